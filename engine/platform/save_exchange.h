#pragma once
// A save as a JSON document, for moving it between machines and for looking at it:
// {"format": 1, "prefs": [{"key", "type": "int"|"float"|"string", "value"}],
//  "serialized": [{"key", "json": "<text>"}]}. Floats that are not finite are the strings
// "nan", "inf" and "-inf". Import checks the whole document before it changes anything.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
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
    // Replaces everything in the save with the document, in one transaction, after a backup of
    // the old content. Empty on success, else the reason; a refused document changes nothing.
    static std::string Import(const std::shared_ptr<SaveFile>& file,
                              const nlohmann::json& document);
};

}  // namespace engine
