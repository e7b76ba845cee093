// Every label of the built screens in German and French: which phrase it shows (as recorded on
// the label), that every table has it, and that no English is left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/localisation.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/text.h"
#include "tests/ui/screens_fixture.h"
#include "ui/screens/debug_panel.h"

namespace {

using engine::Localisation;

// These names serve both as file names under assets/localisation and as keys of the tables.
// English is among them because every translation is compared with it.
constexpr const char* kLanguages[] = {"English", "German", "French"};

// Amounts, levels, percentages, multipliers and lone signs: what a label may show without a
// phrase.
constexpr std::string_view kNumberSuffixes[] = {"X",  "K",   "M",   "B",   "T",  "Qa",
                                                "Qi", "Sex", "Sep", "Oct", "Non"};

// Gathers the letters wherever they stand and wants them to equal one whole suffix, with at least
// one digit beside them. "1.5K" passes, "K" alone does not, "100%" passes for having no letters,
// and so does an empty text.
bool IsNumberOrSign(std::string_view text) {
    std::string letters;
    bool digits = false;
    for (char c : text) {
        // The character functions are undefined for negative values, which the bytes of a UTF-8
        // letter can be where char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u)) {
            digits = true;
        } else if (std::isalpha(u)) {
            letters += c;
        } else if (std::string_view(" %$.,+-").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return letters.empty() ||
           (digits && std::ranges::find(kNumberSuffixes, letters) != std::end(kNumberSuffixes));
}

// Adds a language parameter to the existing screens fixture and holds all three tables, parsed
// apart from the service the game uses, as the reference to compare the labels with.
class ScreensLocalisationTest : public ScreensTest,
                                public ::testing::WithParamInterface<const char*> {
protected:
    ScreensLocalisationTest() {
        for (const char* language : kLanguages) {
            const std::string file = assetsDir + "/localisation/" + language + ".json";
            std::ifstream in(file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            Localisation::TableResult parsed = Localisation::ParseTable(text, file);
            // A table that fails to parse is reported here and left out; CheckPhrase then finds an
            // empty table in its place and reports each phrase as lacking.
            EXPECT_TRUE(parsed.table) << parsed.error;
            if (parsed.table) tables[language] = std::move(*parsed.table);
        }
    }
    // The order matters: the world with its labels goes down while the localisation service still
    // stands, and only then is the service removed.
    ~ScreensLocalisationTest() override {
        TearDownWorld();
        engine::SetLocalisationService(nullptr);
    }

    // Call it before Launch, so the scene is built with this service in place. Any language but
    // German reports the French culture, so a further one needs its own branch.
    void UseLanguage(const std::string& language) {
        auto service = std::make_unique<Localisation>(assetsDir + "/localisation");
        ASSERT_TRUE(service->SetLanguage(language));
        // The scene turns the localisation switch on, which follows the device: report the
        // language's culture, as --language does.
        service->SetReportedCulture(language == "German" ? "de_DE.UTF-8" : "fr_FR.UTF-8");
        engine::SetLocalisationService(std::move(service));
    }

    // Every label of the loaded scenes, hidden screens included.
    static std::vector<engine::Text*> AllLabels() {
        std::vector<engine::Text*> labels;
        for (engine::Scene* scene : engine::World::Current()->LoadedScenes()) {
            for (engine::GameObject* root : scene->GetRootGameObjects()) {
                // The true takes in inactive objects; without it the walk would miss the screens
                // that are hidden at this moment.
                root->GetComponentsInChildren(labels, true);
            }
        }
        return labels;
    }

    static std::vector<engine::Dropdown*> AllDropdowns() {
        std::vector<engine::Dropdown*> dropdowns;
        for (engine::Scene* scene : engine::World::Current()->LoadedScenes()) {
            for (engine::GameObject* root : scene->GetRootGameObjects()) {
                root->GetComponentsInChildren(dropdowns, true);
            }
        }
        return dropdowns;
    }

    // Swaps each line break for one space, so "a\nb" equals "a b"; other differences in spacing
    // still count.
    static std::string Words(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    // The phrase is in every table, the label shows the language's text, the code's English is
    // the English table's, and the translation is not the English.
    void CheckPhrase(const std::string& where, const std::string& phrase, const std::string& shown,
                     const std::string& english, const std::string& language) {
        for (const char* table : kLanguages) {
            EXPECT_TRUE(tables[table].contains(phrase))
                << table << ".json lacks \"" << phrase << "\" (" << where << ")";
        }
        // The loop above has already reported a missing phrase, and at() below would throw on it.
        if (!tables[language].contains(phrase) || !tables["English"].contains(phrase)) return;
        // A label may break its phrase into lines to fit; the words stay the phrase's.
        EXPECT_EQ(Words(shown), Words(tables[language].at(phrase))) << where;
        EXPECT_EQ(english, tables["English"].at(phrase))
            << where << ": the code's English differs from English.json";
        // Compared as shown, so a phrase spelled alike in both languages fails here too.
        EXPECT_NE(shown, english) << where << " shows English in " << language;
        checkedPhrases.insert(phrase);
    }

    // Climbs to the root and puts each parent's name in front, giving paths such as
    // "ScreensCanvas/MenuPanel/...". The test below relies on the first two parts being canvas and
    // screen.
    static std::string PathOf(const engine::Component& c) {
        std::string path = c.gameObject().name();
        for (engine::Transform* t = c.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    std::map<std::string, Localisation::Table> tables;
    // Phrases that got as far as the comparison, whether or not it passed. The test reads them at
    // the end to prove that a loading tip was among them.
    std::set<std::string> checkedPhrases;
};

TEST_P(ScreensLocalisationTest, EveryLabelShowsATranslatedPhraseANumberOrAFixedText) {
    const std::string language = GetParam();
    UseLanguage(language);
    assets.settings.loadingHalfSeconds = 0.5f;
    Launch();
    // On the loading screen, so its tip is up too.
    ASSERT_TRUE(RunUntil(Game::GameState::Loading, 3.0f));

    // A dropdown's caption repeats the chosen option, whose phrase is checked here, so the
    // captions are remembered and the label walk skips them.
    std::set<const engine::Text*> captions;
    for (engine::Dropdown* dropdown : AllDropdowns()) {
        const std::string where = PathOf(*dropdown);
        // Phrase i belongs to option i. This has to stop the test, since the loop indexes the
        // phrases by the number of options.
        ASSERT_EQ(dropdown->optionPhrases.size(), dropdown->options.size()) << where;
        for (size_t i = 0; i < dropdown->options.size(); ++i) {
            const std::string& phrase = dropdown->optionPhrases[i];
            // A phrase that English lacks gives an empty string here, which is never compared:
            // CheckPhrase reports the gap and returns first.
            const std::string english =
                tables["English"].contains(phrase) ? tables["English"].at(phrase) : "";
            CheckPhrase(where + " option " + std::to_string(i), phrase, dropdown->options[i].text,
                        english, language);
        }
        if (const engine::Text* caption = dropdown->captionText.Get()) {
            captions.insert(caption);
            EXPECT_TRUE(std::ranges::any_of(
                dropdown->options, [&](const auto& o) { return o.text == caption->text(); }))
                << where << " caption \"" << caption->text() << "\" is none of its options";
        }
    }

    std::set<std::string> screensWithPhrases;
    int fixed = 0;
    for (engine::Text* label : AllLabels()) {
        if (label->text().empty() || captions.contains(label)) continue;
        // The debug panel is a developer's tool; its labels stay English.
        if (label->GetComponentInParent<UI::DebugPanel>(true)) continue;
        const std::string where = PathOf(*label);
        const auto* record = label->GetComponent<engine::LocalisedText>();
        // A label without a record was given its text directly, which is allowed only for amounts
        // and signs that read the same in every language.
        if (!record) {
            EXPECT_TRUE(IsNumberOrSign(label->text()))
                << where << " shows \"" << label->text() << "\" without a phrase";
            continue;
        }
        // A fixed text is meant to stay the same in every language, so it must equal its fallback
        // and needs no table entry.
        if (record->IsFixed()) {
            EXPECT_EQ(label->text(), record->fallback) << where;
            ++fixed;
            continue;
        }
        CheckPhrase(where, record->phraseName, label->text(), record->fallback, language);
        // Cuts the path at its second slash: "ScreensCanvas/MenuPanel/Title" becomes
        // "ScreensCanvas/MenuPanel". A path with fewer slashes is kept whole, because find then
        // returns npos.
        screensWithPhrases.insert(where.substr(0, where.find('/', where.find('/') + 1)));
    }

    // The walk reached every screen and the battle screen's contents, hidden or not.
    for (const char* screen : {"ScreensCanvas/IntroPanel", "ScreensCanvas/LoadingPanel",
                               "ScreensCanvas/MenuPanel", "ScreensCanvas/GameplayPanel",
                               "ScreensCanvas/FinishSuccessPanel", "ScreensCanvas/FinishFailPanel",
                               "ScreensCanvas/NoConnectionPanel", "ScreensCanvas/SettingsPanel"}) {
        EXPECT_TRUE(screensWithPhrases.contains(screen)) << screen << " has no translated label";
    }
    EXPECT_GT(fixed, 0) << "the game's name is expected as a fixed text";
    const bool tipShown = std::ranges::any_of(
        checkedPhrases, [](const std::string& p) { return p.starts_with("Tip"); });
    EXPECT_TRUE(tipShown) << "the loading tip was not checked";
}

// English is left out because CheckPhrase demands a text that differs from the English one.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensLocalisationTest, ::testing::Values("German", "French"));

// Uses the plain fixture, so it has no destructor to remove the service and does that itself at
// the end, again after the world.
TEST_F(ScreensTest, RecordedLabelFollowsALanguageChange) {
    auto service = std::make_unique<Localisation>(assetsDir + "/localisation");
    engine::SetLocalisationService(std::move(service));
    Launch();
    engine::GameObject* back = engine::World::Current()->Find("settingsBackButton");
    ASSERT_TRUE(back);
    // The true finds the label even while its screen is hidden.
    auto* label = back->GetComponentInChildren<engine::Text>(true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Back");
    // The change goes to the live service, and Apply then looks the recorded phrase up again, so
    // the label needs no rebuilding to change from "Back" to "Zurück".
    ASSERT_TRUE(engine::LocalisationService().SetLanguage("German"));
    label->GetComponent<engine::LocalisedText>()->Apply();
    EXPECT_EQ(label->text(), "Zurück");
    TearDownWorld();
    engine::SetLocalisationService(nullptr);
}

}  // namespace
