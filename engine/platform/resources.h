#pragma once
// Text resources by path relative to the assets root (--assets DIR). Paths are checked: an
// absolute path, a ".." step or a symbolic link leading out of the root is refused.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    virtual ~Resources() = default;
    // The file's text, or nullopt with the reason in the error log.
    virtual std::optional<std::string> LoadText(std::string_view relativePath) = 0;
};

struct ResolvedPath {
    std::optional<std::filesystem::path> path;  // canonical, inside the root
    std::string error;
};
// The checks alone: where `relativePath` leads under `root`, or why it is refused.
ResolvedPath ResolveResourcePath(const std::filesystem::path& root, std::string_view relativePath);

class FileResources : public Resources {
public:
    explicit FileResources(std::filesystem::path root) : _root(std::move(root)) {}
    std::optional<std::string> LoadText(std::string_view relativePath) override;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// Resources held in memory, by relative path (tests, tools).
class MemoryResources : public Resources {
public:
    std::optional<std::string> LoadText(std::string_view relativePath) override;
    std::map<std::string, std::string, std::less<>> files;
};

// The service in force; until one is installed, files under ./assets.
Resources& ResourcesService();
std::unique_ptr<Resources> SetResourcesService(std::unique_ptr<Resources> service);

}  // namespace engine
