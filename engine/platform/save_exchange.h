#pragma once
// A save as a JSON document, for moving it between machines and for looking at it:
// {"format": 1, "prefs": [{"key", "type": "int"|"float"|"string", "value"}],
//  "serialized": [{"key", "json": "<text>"}]}. The game keeps only finite numbers: an export
// leaves out (and names) a stored value that is not one, and an import refuses a document holding
// "nan", "inf" or "-inf", naming the key. Import checks the whole document before it changes
// anything.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/save_file.h"

namespace engine {

class SaveExchange {
public:
    static constexpr int kFormat = 1;

    // Every readable stored key with its type; rows that do not read are named in `skipped`.
    static nlohmann::json Export(SaveFile& file, std::vector<std::string>& skipped);
    // Empty when the document is a save this game can take; else one line naming the JSON path
    // and what was expected there.
    static std::string Validate(const nlohmann::json& document);
    // The document in the text, parsed without recursion past a save's depth and checked; else
    // one line saying what is wrong and where.
    struct Parsed {
        std::optional<nlohmann::json> document;
        std::string problem;
    };
    static Parsed Parse(std::string_view text);
    // A document is small: a few dozen keys, three levels deep.
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{16} << 20;
    // Replaces everything in the save with the document, in one transaction, after a backup of
    // the old content. Empty on success, else the reason; a refused document changes nothing.
    static std::string Import(const std::shared_ptr<SaveFile>& file,
                              const nlohmann::json& document);
};

}  // namespace engine
