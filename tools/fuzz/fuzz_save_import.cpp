// `save import` of any document: refused with one line naming where, or taken whole, so that
// the save then exports the very keys the document gave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "tools/fuzz/fuzz_check.h"
#include "tools/fuzz/fuzz_scratch.h"

// Takes a document through parsing, importing into a new save and exporting again. The result is
// compared by the number of keys in the two sections, prefs and serialized, not by their values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SaveExchange::Parsed parsed = engine::SaveExchange::Parse(text);
    if (!parsed.document) {
        // These checks are made one by one, without RequireClearMessage, because Parse receives
        // only the text and has no file name to put in its message.
        fuzz::Require(!parsed.problem.empty(), "a refusal says what is wrong", parsed.problem);
        fuzz::Require(parsed.problem.find('\n') == std::string::npos, "a refusal is one line",
                      parsed.problem);
        fuzz::Require(parsed.problem.size() <= fuzz::kMaxMessageChars, "a refusal is short",
                      parsed.problem);
        return 0;
    }
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    // Must come before the open: keys left by an earlier input would otherwise be exported too and
    // upset the counts below.
    scratch.Empty();
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(scratch.Path() / "save.db");
    fuzz::Require(file != nullptr, "a fresh save opens", "");
    const std::string problem = engine::SaveExchange::Import(file, *parsed.document);
    fuzz::Require(problem.empty(), "a document that passed its checks is imported", problem);
    std::vector<std::string> skipped;
    const nlohmann::json exported = engine::SaveExchange::Export(*file, skipped);
    // Export lists here the keys it left out; after a successful import there may be none.
    fuzz::Require(skipped.empty(), "an imported save exports every key", exported.dump());
    fuzz::Require(exported["prefs"].size() == (*parsed.document)["prefs"].size() &&
                      exported["serialized"].size() == (*parsed.document)["serialized"].size(),
                  "an import keeps every key of the document", exported.dump());
    return 0;
}
