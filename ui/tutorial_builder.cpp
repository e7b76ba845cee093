/*
 * Builds the tutorial's hand and hint on a stretched layer and hands the component its targets
 * from the battle screen: the shop's button and economy, the bench and the board. Nothing is
 * shown, moved or stepped here; that is left to the component.
 */
#include "engine/ui/localised_text.h"
#include "inventory/gameplay_panel.h"
#include "ui/tutorial.h"
#include "ui/widget_factory.h"

using namespace UI::Widgets;

Tutorial& BuildTutorial(engine::Transform& overlay, const GameplayPanel& gameplay,
                        Game::GameManager* gameManager) {
    engine::RectTransform& layer = engine::CreateUIObject("TutorialLayer", overlay);
    layer.Stretch();
    auto& tutorial = layer.gameObject().AddComponent<Tutorial>();

    engine::RectTransform& hand =
        engine::CreateUIObject("TutorialHand", layer.transform(), glm::vec2(150.0f));
    // The fingertip of the picture sits near its top middle; the hand hangs below the target.
    hand.SetPivot({0.45f, 0.95f});
    engine::Image& picture = Icon("TutorialHandPicture", hand.transform(), "hand", 150.0f, {0, 0});
    // Picture and hint both opt out of raycasts, so a tap where the hand covers a button or card
    // still reaches it.
    picture.raycastTarget = false;
    engine::Text& hint =
        ShrinkToFit(ValueLabel("TutorialHint", hand.transform(), {520.0f, 70.0f}, {0.0f, -115.0f},
                               "", 44, engine::Palette::TextLight),
                    28);
    hint.raycastTarget = false;
    engine::Localise(hint, "TutorialBuy", "Buy a turret");

    tutorial.gameManager = gameManager;
    tutorial.layer = &layer;
    tutorial.hand = &hand;
    tutorial.hint = &hint;
    // Without an inventory the tutorial is still returned, but its economy and buyButton stay
    // empty.
    if (InventoryController* inventory = gameplay.inventory.Get()) {
        tutorial.economy = inventory->economy;
        if (engine::Button* buy = inventory->buyButton.Get())
            tutorial.buyButton = buy->GetComponent<engine::RectTransform>();
    }
    for (const auto& slot : gameplay.benchSlots) tutorial.benchSlots.push_back(slot);
    for (const auto& slot : gameplay.boardSlots) tutorial.boardSlots.push_back(slot);
    return tutorial;
}
