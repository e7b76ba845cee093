/*
 * Runs the command line's "save" command, which writes the save out as a JSON document or replaces
 * the save with such a document. RunSaveTool() parses the arguments into SaveToolOptions and
 * passes them to Export() or Import(). Nothing is printed here: the texts go back in out and err,
 * and the result is the exit code, 0 for done, 1 for trouble with the save or the export's target,
 * 2 for a bad command line or an unusable document.
 */
#include "app/save_tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/plain_file.h"

#include "engine/platform/save_directory.h"
#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"

namespace {
namespace fs = std::filesystem;

// The parser writes file and saveDir through references, and the chosen subcommand's callback sets
// action.
struct SaveToolOptions {
    std::string action;
    std::string file;
    std::string saveDir;
};

// The folder of the save: --save-dir, else the per-user default; empty with `err` set when none.
fs::path SaveFolder(const SaveToolOptions& options, std::string& err) {
    if (!options.saveDir.empty()) return options.saveDir;
    if (std::optional<fs::path> folder = engine::DefaultSaveDirectory()) return *folder;
    err = "merge-defence save: no save folder; use --save-dir";
    return {};
}

// Why the export may not write `target`: a file of the save itself (the live database, its logs,
// a backup), or anything but a regular file. Empty when it may.
std::string RefuseExportTarget(const fs::path& folder, const fs::path& target) {
    // weakly_canonical follows the links in the part of a path that exists and keeps the rest, so
    // a target not yet written can be compared too. On failure it gives an empty path, which is
    // tested for below.
    std::error_code ec;
    const fs::path saveFolder = fs::weakly_canonical(folder, ec);
    const fs::path where = fs::weakly_canonical(target, ec);
    const auto inside = [&](const fs::path& dir) {
        // Compares whole path components: dir holds where when all of dir was matched. So /a/save
        // holds /a/save/x but not /a/save2/x.
        auto [end, _] = std::mismatch(dir.begin(), dir.end(), where.begin(), where.end());
        return end == dir.end();
    };
    // Any file there, and any name the save may yet take (its logs, a backup), is the save's.
    const bool saveName = where.filename().string().rfind("save.db", 0) == 0 ||
                          inside(fs::weakly_canonical(folder / "backups", ec));
    // A new name such as export.json may be written into the save folder, but save.db-wal is
    // refused even when no such file exists. symlink_status looks at the link itself, so a link
    // that leads nowhere still counts as a file there.
    if (!saveFolder.empty() && !where.empty() && inside(saveFolder) &&
        (saveName || fs::exists(fs::symlink_status(target, ec)))) {
        return "it is a file of the save folder " + folder.string() +
               "; write the export elsewhere";
    }
    // A hard or symbolic link elsewhere to a file of the save is the save too.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        // Compares the files behind the paths, not the names, so a link with another name is
        // found. A target that does not exist yet matches nothing.
        if (fs::equivalent(entry.path(), target, ec)) {
            return "it is the save's own file " + entry.path().string() +
                   "; write the export elsewhere";
        }
    }
    if (std::string refused = engine::RefuseOutputTarget(target); !refused.empty()) {
        return "it " + refused;
    }
    return {};
}

int Export(const SaveToolOptions& options, std::string& out, std::string& err) {
    const fs::path folder = SaveFolder(options, err);
    if (folder.empty()) return 1;
    // Checked before the save is opened and before anything is written to the target.
    if (std::string refused = RefuseExportTarget(folder, options.file); !refused.empty()) {
        err = "merge-defence save export: will not write " + options.file + ": " + refused;
        return 1;
    }
    std::error_code ec;
    // Gives a folder without a save its own message, before the path goes to Open().
    if (!fs::is_regular_file(folder / "save.db", ec)) {
        err = "merge-defence save export: there is no save in " + folder.string();
        return 1;
    }
    engine::SaveOpenReport report;
    std::shared_ptr<engine::SaveFile> file =
        engine::SaveFile::Open(folder / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) {
        err = "merge-defence save export: the save in " + folder.string() +
              " cannot be read: " + report.problem;
        return 1;
    }
    std::vector<std::string> skipped;
    const nlohmann::json document = engine::SaveExchange::Export(*file, skipped);
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // by default dump() would throw on them and one bad string would stop the export.
    if (std::string problem = engine::WritePlainFile(
            options.file,
            document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
        !problem.empty()) {
        err =
            "merge-defence save export: " + options.file + " " + problem + "; nothing was exported";
        return 1;
    }
    // Left-out entries do not fail the export: err can hold text while the result is 0.
    for (const std::string& line : skipped)
        err += "merge-defence save export: left out " + line + "\n";
    out = "exported " + std::to_string(document["prefs"].size()) + " preferences and " +
          std::to_string(document["serialized"].size()) + " saved values to " + options.file;
    return 0;
}

int Import(const SaveToolOptions& options, std::string& out, std::string& err) {
    // The document is read and parsed before the save folder is even looked up, so a bad one
    // returns 2 with the save unopened.
    engine::PlainFileText text =
        engine::ReadPlainFile(options.file, engine::SaveExchange::kMaxDocumentBytes);
    if (!text.text) {
        err = "merge-defence save import: cannot read " + options.file + ": " + text.error;
        return 2;
    }
    engine::SaveExchange::Parsed parsed = engine::SaveExchange::Parse(*text.text);
    if (!parsed.document) {
        err = "merge-defence save import: " + options.file + ": " + parsed.problem +
              "; the save was not changed";
        return 2;
    }
    const nlohmann::json& document = *parsed.document;
    const fs::path folder = SaveFolder(options, err);
    if (folder.empty()) return 1;
    engine::SaveOpenReport report;
    // Export() first asks for an existing save.db; here the path goes to Open() without that
    // check.
    std::shared_ptr<engine::SaveFile> file =
        engine::SaveFile::Open(folder / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) {
        err = "merge-defence save import: the save in " + folder.string() +
              " cannot be opened: " + report.problem;
        return 1;
    }
    if (std::string problem = engine::SaveExchange::Import(file, document); !problem.empty()) {
        err = "merge-defence save import: " + problem;
        return 1;
    }
    // The counts come from the document, not from the save. It is const, and operator[] on a const
    // json must not be given a missing key, so both keys have to be there by now.
    out = "imported " + std::to_string(document["prefs"].size()) + " preferences and " +
          std::to_string(document["serialized"].size()) + " saved values into " +
          (folder / "save.db").string() + "; the old save is kept in " +
          engine::SaveFile::BackupFolder(folder / "save.db").string();
    return 0;
}
}  // namespace

bool IsSaveToolCall(int argc, const char* const* argv) {
    // argc is tested first, so argv[1] is not read when the program got no arguments.
    return argc >= 2 && std::string(argv[1]) == "save";
}

int RunSaveTool(int argc, const char* const* argv, std::string& out, std::string& err) {
    SaveToolOptions options;
    CLI::App app{"Export the save as JSON, or replace it with an exported one."};
    app.name("merge-defence save");
    // Exactly one subcommand is required, so action is set once parsing succeeds, and whatever is
    // not "export" below is "import".
    app.require_subcommand(1);
    for (const char* action : {"export", "import"}) {
        CLI::App* sub = app.add_subcommand(
            action, std::string(action) == "export" ? "Write every stored key with its type to FILE"
                                                    : "Check FILE and replace the save with it");
        sub->add_option("FILE", options.file, "The JSON document")->required();
        sub->add_option("--save-dir", options.saveDir, "Folder of the save file");
        // action is captured by value because the loop variable ends with each round, while the
        // callback runs later, inside parse().
        sub->callback([&options, action] { options.action = action; });
    }
    try {
        // The parser takes the first element for the program's name. Moving on by one puts "save"
        // in that place, so "save export f.json" is read as the subcommand export with the file
        // f.json.
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is a kind of ParseError, so it must be caught first; otherwise asking for
        // help would return 2 as an error.
        out = app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err = std::string("merge-defence save: ") + e.what() +
              "\nRun `merge-defence save --help` for the options.";
        return 2;
    }
    return options.action == "export" ? Export(options, out, err) : Import(options, out, err);
}
