/*
 * Runs the save command inside the test process and checks its exit code, its error text and the
 * files it leaves. Each test works in a temporary folder of its own, which is removed afterwards.
 * Run puts the program and command names in front of the test's words and hands them to
 * RunSaveTool as a command line. The cases expect 0 for success, 2 for wrong words or an unusable
 * input file, and 1 when the save is absent or in use.
 */
#include "app/save_tool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"

namespace {
namespace fs = std::filesystem;

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // string, and it holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "md-save-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override { fs::remove_all(_dir); }

    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };
    Outcome Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"merge-defence", "save"});
        // The pointers borrow the text of words, which must not change from here until the tool
        // returns.
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        Outcome o{};
        o.code = RunSaveTool(static_cast<int>(argv.size()), argv.data(), o.out, o.err);
        return o;
    }
    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    fs::path _dir;
};

TEST_F(SaveToolTest, ExportThenImportIntoAFreshFolderGivesTheSameSave) {
    {
        // The inner block closes the save before the export, which would otherwise be refused as
        // in use.
        std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(_dir / "a" / "save.db");
        ASSERT_NE(file, nullptr);
        engine::SqlitePreferenceStore prefs(file);
        prefs.SetInt("Level", 2);
        prefs.SetFloat("GoldCurrency", 55.5f);
    }
    Outcome exported = Run({"export", Path("a.json"), "--save-dir", Path("a")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    Outcome imported = Run({"import", Path("a.json"), "--save-dir", Path("b")});
    ASSERT_EQ(imported.code, 0) << imported.err;
    ASSERT_EQ(Run({"export", Path("b.json"), "--save-dir", Path("b")}).code, 0);
    std::ifstream a(Path("a.json")), b(Path("b.json"));
    std::string textA((std::istreambuf_iterator<char>(a)), {});
    std::string textB((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(textA, textB);
    // Two equally empty exports would also match, so a stored key is looked for as well.
    EXPECT_NE(textA.find("\"GoldCurrency\""), std::string::npos);
}

TEST_F(SaveToolTest, EachRefusalSaysWhyWithItsExitCode) {
    std::ofstream(Path("newer.json")) << R"({"format": 9, "prefs": [], "serialized": []})";
    std::ofstream(Path("cut.json")) << R"({"format": 1, "prefs": [)";
    std::ofstream(Path("good.json")) << R"({"format": 1, "prefs": [], "serialized": []})";
    // Kept open to the end of the test, so that the cases on this folder meet a save in use.
    std::shared_ptr<engine::SaveFile> held = engine::SaveFile::Open(_dir / "held" / "save.db");
    ASSERT_NE(held, nullptr);
    struct Case {
        std::vector<std::string> words;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{"import", Path("newer.json"), "--save-dir", Path("x")}, 2, "newer version"},
        {{"import", Path("cut.json"), "--save-dir", Path("x")}, 2, "not valid JSON"},
        {{"import", Path("missing.json"), "--save-dir", Path("x")}, 2, "cannot read"},
        {{"export", Path("out.json"), "--save-dir", Path("empty")}, 1, "no save"},
        {{"import", Path("good.json"), "--save-dir", Path("held")}, 1, "in use"},
        {{"export", Path("out.json"), "--save-dir", Path("held")}, 1, "in use"},
        {{"rename", Path("good.json")}, 2, "merge-defence save:"},
        {{"import"}, 2, "FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : ""));
        Outcome o = Run(c.words);
        EXPECT_EQ(o.code, c.code);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    // The first three cases all import into folder x, so one look covers them all.
    EXPECT_FALSE(fs::exists(_dir / "x" / "save.db")) << "a refused import made a save";
}

}  // namespace
