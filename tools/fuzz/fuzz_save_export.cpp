// `save export` reading any file in the place of the save: the open sets a bad one aside (or
// plays on with what reads), and what is exported is a document that JSON can hold and an
// import takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "tools/fuzz/fuzz_check.h"
#include "tools/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.Empty();
    scratch.Write("save.db", std::string(reinterpret_cast<const char*>(data), size));
    engine::SaveOpenReport report;
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(
        scratch.Path() / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) {
        fuzz::Require(!report.problem.empty() && report.problem.find('\n') == std::string::npos,
                      "a save that is not used says why in one line", report.problem);
        return 0;
    }
    std::vector<std::string> skipped;
    const nlohmann::json document = engine::SaveExchange::Export(*file, skipped);
    const std::string text = document.dump();  // throws, so aborts, on a byte JSON cannot hold
    fuzz::Require(engine::SaveExchange::Validate(document).empty(),
                  "an export is a document an import takes", text);
    return 0;
}
