// Loading the screens' assets from a folder: a file that is not a readable asset of a sane size
// stops the start with one line naming it and what was expected.
#include "ui/screens/screens_assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/content.h"

namespace {

namespace fs = std::filesystem;

// Each instance is a private copy of five shipped asset files in a new temporary folder, removed
// again with the instance. A test can therefore spoil one file without touching the source tree or
// the next case.
class ScreensAssetFolder {
public:
    ScreensAssetFolder() {
        // mkdtemp creates the folder and writes the real name over the X's in place, so it needs a
        // mutable string and not the literal itself.
        std::string pattern = (fs::temp_directory_path() / "md-screens-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dir = pattern;
        // Without MD_SOURCE_DIR the test has to run from the source root. This copy_file overload
        // throws when a source file is missing, so a wrong root ends the test at once.
        const char* root = std::getenv("MD_SOURCE_DIR");
        const fs::path assets = fs::path(root ? root : ".") / "assets";
        for (const char* name : {"tips.json", "ui.json", "multipliers.json", "sounds.json",
                                 "sprite_animations.json"}) {
            fs::copy_file(assets / name, _dir / name);
        }
    }
    ~ScreensAssetFolder() {
        // The overload with an error code reports failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    const fs::path& dir() const { return _dir; }

private:
    fs::path _dir;
};

// The stream is a temporary: it empties an existing file, writes, and closes at the end of the
// statement, so the text is on disk before the loader reads it.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(ScreensAssetsLoad, AFileThatIsNoAssetStopsTheStartWithItsName) {
    Content::RegisterAll();
    // One way to break one file. The function gets the path of the copied file inside the case's
    // own folder.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
        std::string expected;  // after the file's path
    };
    // Columns count from 1 and point at the offending token. In UiDeeplyNested the text before the
    // brackets is 13 characters and the object is depth 1, so the 16th bracket, at column 29, is
    // the first at depth 17. In MultiplierBeyondADouble 1e400 begins at column 30. TipsTooBig
    // writes 2 * 1024 * 1024 = 2097152 bytes, twice the limit.
    const Case cases[] = {
        {"TipsAreAFolder", "tips.json",
         [](const fs::path& p) {
             // A folder cannot take the name of a file that still exists, so the copied file goes
             // first.
             fs::remove(p);
             fs::create_directory(p);
         },
         ": expected a file, found a folder"},
        {"UiIsAFolder", "ui.json",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         ": expected a file, found a folder"},
        {"MultipliersAreAFolder", "multipliers.json",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         ": expected a file, found a folder"},
        {"SoundsAreAFolder", "sounds.json",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         ": expected a file, found a folder"},
        {"SoundsMissing", "sounds.json", [](const fs::path& p) { fs::remove(p); },
         ": expected a file, found none"},
        {"TipsTooBig", "tips.json",
         [](const fs::path& p) { Write(p, std::string(2 * 1024 * 1024, ' ')); },
         ": expected a file of at most 1048576 bytes, found 2097152 bytes"},
        {"UiDeeplyNested", "ui.json",
         [](const fs::path& p) { Write(p, "{\"fadeType\": " + std::string(50000, '[')); },
         ": line 1, column 29: expected lists and objects nested at most 16 deep, found deeper"},
        {"MultiplierBeyondADouble", "multipliers.json",
         [](const fs::path& p) { Write(p, R"({"rewardMultipliers": [2, 3, 1e400, 3, 2]})"); },
         ": line 1, column 30: expected a number that fits a double, found 1e400"},
        {"MultiplierUnknownKey", "multipliers.json",
         [](const fs::path& p) {
             Write(p, R"({"rewardMultipliers": [2, 3, 5, 3, 2], "rotateAngles": [1, 2]})");
         },
         ": /rotateAngles: unknown key"},
        {"AngleBeyondAFloat", "multipliers.json",
         [](const fs::path& p) {
             // 1e300 fits a double, so it gets past the number check that stops 1e400 above and is
             // refused by the angle's range instead. The 0 in the expected path is its index in
             // the list.
             Write(p, R"({"rewardMultipliers": [2, 3, 5, 3, 2], "rotateAngle": [1e300, 2]})");
         },
         ": /rotateAngle/0: expected an angle from -90 to 90, found 1e+300"},
        {"SoundEffectUnknownKey", "sounds.json",
         [](const fs::path& p) {
             Write(p, R"({"effects": {"ButtonClick": {"clip": "click", "volum": 1}},
                          "music": {"theme": "theme", "rotation": ["theme"],
                                    "ambience": ["theme"]}})");
         },
         ": /effects/ButtonClick/volum: unknown key"},
        {"ReviewLevelZero", "ui.json", [](const fs::path& p) { Write(p, R"({"reviewLevel": 0})"); },
         ": /reviewLevel: expected a whole level number from 1 to 100000, found 0"},
        {"ReviewLevelNotWhole", "ui.json",
         [](const fs::path& p) { Write(p, R"({"reviewLevel": 2.5})"); },
         ": /reviewLevel: expected a whole level number from 1 to 100000, found 2.5"},
        {"SoundsUnknownTopKey", "sounds.json",
         [](const fs::path& p) { Write(p, R"({"effects": {}, "musik": {}})"); },
         ": /musik: unknown key"},
    };
    // The folder is made anew for each case, so exactly one file is bad and the error can only
    // come from that one.
    for (const Case& c : cases) {
        ScreensAssetFolder folder;
        const fs::path file = folder.dir() / c.file;
        c.spoil(file);
        auto loaded = UI::LoadScreensAssets(folder.dir());
        ASSERT_FALSE(loaded.ok()) << c.name;
        // The whole message is compared, not a part: SoundsMissing must give the file's full path
        // followed by ": expected a file, found none".
        EXPECT_EQ(loaded.error().ToString(), file.string() + c.expected) << c.name;
    }
}

TEST(ScreensAssetsLoad, TheShippedAssetsLoad) {
    Content::RegisterAll();
    ScreensAssetFolder folder;
    auto loaded = UI::LoadScreensAssets(folder.dir());
    // Asserted, not expected, because the checks below read the value, which a failed load does
    // not have.
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    EXPECT_FALSE(loaded.value().tips.empty());
    EXPECT_EQ(loaded.value().multipliers.rewardMultipliers.size(), 5u);
    // The level-1 win arms the rating prompt, so normal play reaches it.
    EXPECT_EQ(loaded.value().settings.reviewLevel, 2);
}

TEST(ScreensAssetsLoad, WithoutAReviewLevelThePromptWaitsForLevelThree) {
    Content::RegisterAll();
    ScreensAssetFolder folder;
    // An empty object is a valid ui.json. The default of 3 differs from the shipped 2, so this
    // also shows that the number does not come from the copied file.
    Write(folder.dir() / "ui.json", "{}");
    auto loaded = UI::LoadScreensAssets(folder.dir());
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    EXPECT_EQ(loaded.value().settings.reviewLevel, 3);
}

}  // namespace
