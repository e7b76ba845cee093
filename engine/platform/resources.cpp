/*
 * Loads text resources from a folder or from memory, through the service held in a lazily built
 * slot. For files, ResolveResourcePath() first turns the relative path into a canonical one inside
 * the root, and LoadText() opens only that result. Refusals travel as a message in ResolvedPath
 * and are logged by LoadText().
 */
#include "engine/platform/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::unique_ptr<Resources>& ResourcesSlot() {
    static std::unique_ptr<Resources> service = std::make_unique<FileResources>("assets");
    return service;
}

// Compares whole path steps, not characters, so /srv/assets_old is not inside /srv/assets. Both
// paths must be canonical, or links and dots would make the comparison meaningless.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text.substr(0, 200)).append("\"");
    return quoted;
}
}  // namespace

ResolvedPath ResolveResourcePath(const fs::path& root, std::string_view relativePath) {
    const std::string shown = "resource " + Quoted(relativePath);
    if (relativePath.empty()) return {std::nullopt, "resource path is empty"};
    // File system calls end a name at the first NUL, so the name opened would differ from the name
    // checked.
    if (relativePath.find('\0') != std::string_view::npos) {
        return {std::nullopt, shown + " refused: it contains a NUL character"};
    }
    fs::path relative{std::string(relativePath)};
    // Joining with an absolute right-hand path discards the left one: "/srv/assets" / "/etc/hosts"
    // gives "/etc/hosts".
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return {std::nullopt, shown + " refused: resource paths are relative to the assets folder"};
    }
    // Refuses a ".." step even where the path would stay inside, as in "a/../b.json"; a name like
    // "..b" passes, since the whole step is compared.
    for (const fs::path& step : relative) {
        if (step == "..")
            return {std::nullopt, shown + " refused: it leads out of the assets folder"};
    }
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec)
        return {std::nullopt,
                "assets folder " + root.string() + " cannot be read: " + ec.message()};
    // canonical() needs the path to exist, so a missing file already ends here.
    fs::path full = fs::canonical(canonicalRoot / relative, ec);
    if (ec) return {std::nullopt, shown + " not found under " + canonicalRoot.string()};
    // Symbolic links are followed by canonical(); where they end up is what counts.
    if (!IsInside(canonicalRoot, full)) {
        return {std::nullopt, shown + " refused: it leads out of the assets folder"};
    }
    // Stops directories, including the root itself, which the path "." resolves to.
    if (!fs::is_regular_file(full, ec)) return {std::nullopt, shown + " is not a file"};
    return {full, {}};
}

std::optional<std::string> FileResources::LoadText(std::string_view relativePath) {
    ResolvedPath resolved = ResolveResourcePath(_root, relativePath);
    if (!resolved.path) {
        Log::Error(resolved.error);
        return std::nullopt;
    }
    std::ifstream in(*resolved.path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit on text, so an empty
    // file lands in this branch along with real failures.
    if (!in || !(text << in.rdbuf())) {
        // An empty file reads as an empty text, not as a failure.
        std::error_code sizeError;
        if (in && fs::file_size(*resolved.path, sizeError) == 0 && !sizeError) return std::string();
        Log::Error("resource ", Quoted(relativePath), " cannot be read");
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::string> MemoryResources::LoadText(std::string_view relativePath) {
    // The path must equal the key exactly: "./a.json" does not find "a.json".
    auto it = files.find(relativePath);
    if (it == files.end()) {
        Log::Error("resource ", Quoted(relativePath), " not found");
        return std::nullopt;
    }
    return it->second;
}

Resources& ResourcesService() { return *ResourcesSlot(); }

std::unique_ptr<Resources> SetResourcesService(std::unique_ptr<Resources> service) {
    if (!service) service = std::make_unique<FileResources>("assets");
    std::swap(service, ResourcesSlot());
    return service;
}

}  // namespace engine
