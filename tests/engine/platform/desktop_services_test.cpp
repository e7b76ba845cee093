/*
 * Installs the whole set of desktop services over a temporary folder and uses them through their
 * global accessors, as a game run would. Uninstalling and installing again with the same options
 * plays the part of a second run. The other tests vary one condition each: the culture, a save
 * path that is no folder, and a save that is already held. The report returned by the install
 * tells these outcomes apart.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/analytics.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/localisation.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/reachability.h"
#include "engine/platform/resources.h"
#include "engine/platform/save_file.h"
#include "engine/platform/serialization_store.h"
#include "engine/platform/url_opener.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class DesktopServicesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, and before dir is destroyed, so the global
    // services do not outlive the folder they write to.
    void TearDown() override { UninstallDesktopServices(); }

    // Builds equal options at each call; two installs in one test therefore share a save folder,
    // which the check of kept progress relies on.
    DesktopServiceOptions Options() const {
        DesktopServiceOptions options;
        options.saveDirectory = dir / "save";
        // The environment variable wins over the path compiled in. The folder has to hold the real
        // assets, since the tests load language texts from it.
        const char* source = std::getenv("MD_SOURCE_DIR");
        options.assetsDirectory = fs::path(source ? source : MD_TEST_SOURCE_DIR) / "assets";
        options.offline = true;
        options.clockStart = ParseIsoDateTime("2026-06-01T10:00:00").value;
        options.clockSpeed = 2.0;
        options.openBrowser = false;
        return options;
    }

    test::TempDir dir;
};

TEST_F(DesktopServicesTest, InstalledServicesKeepProgressAcrossRuns) {
    DesktopServicesReport report = InstallDesktopServices(Options());
    ASSERT_TRUE(report.saveOpen);
    EXPECT_EQ(report.saveDirectory, dir / "save");
    EXPECT_EQ(ClockService().Now(), *ParseIsoDateTime("2026-06-01T10:00:00").value);
    // 1.5 s at the speed of 2.0 set in Options moves the clock by 3 s.
    ClockService().Advance(1.5);
    EXPECT_EQ(FormatIsoDateTime(ClockService().Now()), "2026-06-01T10:00:03");
    EXPECT_EQ(ReachabilityService().Current(), NetworkReachability::NotReachable);
    EXPECT_TRUE(ResourcesService().LoadText("localisation/English.json").has_value());
    EXPECT_FALSE(UrlOpenerService().Open("mailto:someone"));
    Prefs().SetInt("Level", 2);
    Serialization().Save("UpgradesupgradeSaveDataItems", "[1]");
    AnalyticsService().Initialize();
    AnalyticsService().DesignEvent("HighStarRated");
    UninstallDesktopServices();

    // Back to the defaults: nothing of the save answers.
    EXPECT_FALSE(Prefs().HasKey("Level"));

    ASSERT_TRUE(InstallDesktopServices(Options()).saveOpen);
    // The fallback 1 differs from the stored 2, so a lost value cannot pass.
    EXPECT_EQ(Prefs().GetInt("Level", 1), 2);
    EXPECT_EQ(Serialization().Load("UpgradesupgradeSaveDataItems"), "[1]");
    EXPECT_TRUE(fs::exists(dir / "save" / "analytics.jsonl"));
}

TEST_F(DesktopServicesTest, LanguageChoiceIsWhatTheDeviceReports) {
    DesktopServiceOptions options = Options();
    options.culture = "de";
    InstallDesktopServices(options);
    EXPECT_EQ(LocalisationService().ReportedCulture(), "de");
    LocalisationService().SetLocalisationActive(true);
    EXPECT_EQ(LocalisationService().CurrentLanguage(), "German");
    // Both arguments are "Back", so "Zurück" can only come from the German texts.
    EXPECT_EQ(LocalisationService().Translate("Back", "Back"), "Zurück");
}

TEST_F(DesktopServicesTest, NoUsableSaveFolderMeansPlayingOnInMemoryStores) {
    std::ofstream(dir / "save") << "a file where the folder should be";
    // Has to exist before the install, which is when the warning is logged.
    test::CapturedLog log;
    DesktopServicesReport report = InstallDesktopServices(Options());
    EXPECT_FALSE(report.saveOpen);
    Prefs().SetInt("Level", 3);
    EXPECT_EQ(Prefs().GetInt("Level", 1), 3);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "without a save file"));
}

TEST_F(DesktopServicesTest, ASaveHeldByAnotherProcessIsReportedInUseAndNotTouched) {
    // This handle in the test itself stands in for the other process. It opens the same save.db
    // the install will try, and has to be released before the second install can succeed.
    std::shared_ptr<SaveFile> held = SaveFile::Open(dir / "save" / "save.db");
    ASSERT_NE(held, nullptr);
    DesktopServicesReport report = InstallDesktopServices(Options());
    EXPECT_TRUE(report.saveInUse);
    EXPECT_FALSE(report.saveOpen);
    EXPECT_FALSE(fs::exists(dir / "save" / "backups")) << "a held save was copied";
    UninstallDesktopServices();
    held.reset();
    report = InstallDesktopServices(Options());
    EXPECT_FALSE(report.saveInUse);
    EXPECT_TRUE(report.saveOpen);
    // The first start of a day keeps a copy.
    EXPECT_TRUE(fs::exists(dir / "save" / "backups"));
}

}  // namespace
}  // namespace engine
