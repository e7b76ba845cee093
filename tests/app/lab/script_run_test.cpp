// Pointer scripts on the real game: a forced tap lands on whatever takes the touch, a disabled
// button included; await waits for an element and says why when it never comes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lab_support.h"

namespace {

using lab_test::Game;
using lab_test::ReadAll;
using lab_test::Scratch;

nlohmann::json Element(const nlohmann::json& dump, const std::string& name) {
    for (const nlohmann::json& e : dump["elements"]) {
        if (e["name"] == name) return e;
    }
    return nullptr;
}

TEST(ScriptRun, AForcedTapOnADisabledButtonDoesWhatAFingerWould) {
    Scratch dir;
    // The battle starts with 10 gold: a turret (4) is affordable, the earning upgrade (20) not.
    std::ofstream(dir / "s.txt") << "await startBattleButton 30\n"
                                    "tap startBattleButton\n"
                                    "await buyButton\n"
                                    "tap zombieValueButton force\n"
                                    "wait 0.2\n"
                                    "tap buyButton force\n"
                                    "wait 0.2\n";
    const auto run = Game({"--headless", "--seconds", "30", "--clock", "2026-06-01T10:00:00",
                           "--save-dir", (dir / "save").string(), "--script",
                           (dir / "s.txt").string(), "--dump-state", (dir / "d.json").string()},
                          dir.path());
    ASSERT_EQ(run.code, 0) << run.output;
    const auto dump = nlohmann::json::parse(ReadAll(dir / "d.json"));
    EXPECT_EQ(dump["purchases"]["zombieValueUpgradesPurchased"], 0.0) << "the disabled button";
    EXPECT_EQ(dump["purchases"]["turretsPurchased"], 1.0) << "the forced tap on an enabled one";
    const nlohmann::json upgrade = Element(dump, "zombieValueButton");
    ASSERT_TRUE(upgrade.is_object()) << dump["elements"].dump();
    EXPECT_EQ(upgrade["tappable"], false);
    EXPECT_EQ(upgrade["why"], "not interactable");
    EXPECT_EQ(upgrade["size"].size(), 2u);
    EXPECT_EQ(Element(dump, "buyButton")["tappable"], true);
    EXPECT_NE(dump["scenes"].dump().find("\"Main\""), std::string::npos) << dump["scenes"];

    // The same tap without force is a wrong script, and says so.
    std::ofstream(dir / "s.txt", std::ios::trunc) << "await startBattleButton 30\n"
                                                     "tap startBattleButton\n"
                                                     "await buyButton\n"
                                                     "tap zombieValueButton\n";
    const auto refused =
        Game({"--headless", "--seconds", "30", "--clock", "2026-06-01T10:00:00", "--save-dir",
              (dir / "save2").string(), "--script", (dir / "s.txt").string()},
             dir.path());
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(
        refused.output.find("s.txt:4: cannot tap 'zombieValueButton': it is not interactable"),
        std::string::npos)
        << refused.output;
}

TEST(ScriptRun, AnAwaitThatTimesOutNamesItsLineAndWhy) {
    Scratch dir;
    // The loading screen covers the menu for longer than two seconds.
    std::ofstream(dir / "s.txt") << "# menu first\nawait startBattleButton 2\n";
    const auto run =
        Game({"--headless", "--seconds", "30", "--clock", "2026-06-01T10:00:00", "--save-dir",
              (dir / "save").string(), "--script", (dir / "s.txt").string()},
             dir.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("s.txt:2: 'startBattleButton' was not tappable within 2 s of game "
                              "time: "),
              std::string::npos)
        << run.output;
}

}  // namespace
