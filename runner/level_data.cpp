/*
 * Splits a level's comma-separated stage list into ids.
 */
#include "runner/level_data.h"

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> StageIdsOf(const LevelData& level) {
    std::vector<std::string> out;
    const std::string all = Trim(level.stageIDs);
    size_t start = 0;
    // The test allows a pass at the very end, so blank text gives one empty id, and "3," gives "3"
    // and an empty one.
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        const std::string entry = Trim(all.substr(start, comma - start));
        // Without an underscore, find returns npos and the whole entry is kept.
        out.push_back(entry.substr(0, entry.find('_')));
        start = comma + 1;
    }
    return out;
}
