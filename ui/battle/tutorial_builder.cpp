/*
 * Creates the tutorial component with its pointing hands and hint lines, then gives it the
 * buttons, slots and models it works with. BuildTutorial makes one pointer on the battle overlay
 * and, when a menu overlay is given, a second on the menu, with hand and hint hidden at first.
 * Button rectangles are looked up through the inventory controller, so its buttons must already be
 * set when this runs.
 */
#include "engine/core/scene.h"
#include "engine/ui/localised_text.h"
#include "inventory/gameplay_panel.h"
#include "ui/battle/tutorial.h"
#include "ui/widgets/widget_factory.h"

using namespace UI::Widgets;

namespace {

Tutorial::Pointer BuildPointer(const std::string& name, engine::Transform& overlay,
                               glm::vec2 hintSize) {
    engine::RectTransform& layer = engine::CreateUIObject(name + "Layer", overlay);
    layer.Stretch();
    engine::RectTransform& hand =
        engine::CreateUIObject(name + "Hand", layer.transform(), glm::vec2(150.0f));
    // The fingertip of the picture sits near its top middle: the pivot the hand turns about.
    hand.SetPivot({0.45f, 0.95f});
    engine::Image& picture = Icon(name + "HandPicture", hand.transform(), "hand", 150.0f, {0, 0});
    // The picture lets touches through, so the hand can lie over a button without taking its tap.
    picture.raycastTarget = false;
    // Beside the hand, not on it, so that it reads upright whichever way the hand points.
    engine::Text& hint = ShrinkToFit(ValueLabel(name + "Hint", layer.transform(), hintSize,
                                                {0.0f, 0.0f}, "", 44, Content::Palette::TextLight),
                                     30);
    hint.raycastTarget = false;
    engine::Localise(hint, "TutorialBuy", "Buy a turret");
    // Hand and hint are switched off separately because they are siblings under the layer; hiding
    // one leaves the other showing.
    hand.gameObject().SetActive(false);
    hint.gameObject().SetActive(false);
    return {&layer, &hand, &hint};
}

// An unset button gives null rather than a crash, so the tutorial's button fields may be null.
engine::RectTransform* RectOfButton(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    return b ? b->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

Tutorial& BuildTutorial(engine::Scene& scene, engine::Transform& battleOverlay,
                        engine::Transform* menuOverlay, const GameplayPanel& gameplay,
                        Game::GameManager* gameManager, UI::PopupPanel* dailyRewards) {
    auto& tutorial = scene.CreateGameObject("Tutorial").AddComponent<Tutorial>();
    tutorial.battle = BuildPointer("Tutorial", battleOverlay, {760.0f, 70.0f});
    // Two lines that fit between the menu's side columns of buttons.
    if (menuOverlay) tutorial.menu = BuildPointer("MenuTutorial", *menuOverlay, {600.0f, 120.0f});
    tutorial.gameManager = gameManager;
    tutorial.dailyRewards = dailyRewards;
    // Without an inventory controller the economy, battle context and buttons keep their defaults,
    // while the slots below are still copied.
    if (InventoryController* inventory = gameplay.inventory.Get()) {
        tutorial.economy = inventory->economy;
        tutorial.battleContext = inventory->battleContext;
        tutorial.buyButton = RectOfButton(inventory->buyButton);
        tutorial.earningButton = RectOfButton(inventory->earningUpgradeButton);
        tutorial.spawnRateButton = RectOfButton(inventory->spawnRateUpgradeButton);
    }
    // The panel's order is kept, so the slots are appended in the same sequence as the panel lists
    // them.
    for (const auto& slot : gameplay.benchSlots) tutorial.benchSlots.push_back(slot);
    for (const auto& slot : gameplay.boardSlots) tutorial.boardSlots.push_back(slot);
    return tutorial;
}
