/*
 * Builds the battle screen's controls in code and returns Refs to them in one struct: bench slots,
 * a second bench above them, three purchase buttons, a next-level button, a wallet display and
 * slots on the board anchors. BuildGameplayPanel calls the helpers in an order that matters,
 * because they pass results through that struct. The wrapped turret prefab and the bench slots
 * must be in it before the shop copies them, and the battle is connected last, once the
 * controllers it writes to exist. Without a battle the same objects are built, but their links to
 * it stay unset.
 */
#include "inventory/gameplay_panel.h"

#include "battle/battle_layers.h"
#include "battle/board_anchor.h"
#include "battle/object_pool.h"
#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "inventory/inventory_item_controller.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// Canvas units. Slots of 190 at a step of 210 leave gaps of 20, so a row of four is 820 wide; a
// card of 160 leaves 15 of its slot showing on each side.
constexpr float kSlotSize = 190.0f;
constexpr float kSlotStep = 210.0f;
constexpr float kCardSize = 160.0f;
constexpr int kBenchColumns = 4;
const glm::vec4 kSlotColor{0.16f, 0.18f, 0.24f, 0.9f};
const glm::vec4 kPanelColor{0.08f, 0.09f, 0.12f, 0.75f};
const glm::vec4 kButtonColor{0.95f, 0.72f, 0.2f, 1.0f};
const glm::vec4 kGunColor{0.95f, 0.55f, 0.25f, 1.0f};

// Anchored to a point of the parent (0..1 on each axis), placed at an offset from it.
RectTransform& Place(RectTransform& rt, glm::vec2 anchor, glm::vec2 position) {
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    return rt;
}

// Dereferences without a check, so the component must sit on an object with a RectTransform, as
// everything made through ui_factory does.
RectTransform& RectOf(engine::Component& c) { return *c.GetComponent<RectTransform>(); }

// The position is an offset from the parent's centre, where CreateText puts a new rectangle. The
// label is no ray target, so a touch on the words goes to the button or card under them.
engine::Text& Label(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position,
                    const std::string& text, int fontSize) {
    engine::Text& label = engine::CreateText(name, parent, size, text, fontSize);
    label.raycastTarget = false;
    RectOf(label).SetAnchoredPosition(position);
    return label;
}

// Pointers to the parts of one button, used to carry them from MakePurchaseButton to the
// controller in BuildShop; it owns none of them. The lock is kept as an object, not an image, so
// that it can be switched active and inactive.
struct PurchaseButton {
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;
    engine::GameObject* lock = nullptr;
};

// x is the offset from the middle of the parent's bottom edge. At 320 wide, the buttons BuildShop
// puts at -350, 0 and 350 stand 30 apart; their tops reach 110 + 85 = 195, below the first bench
// row, whose slots start at 330 - 95 = 235.
PurchaseButton MakePurchaseButton(const std::string& name, std::string_view phrase,
                                  const std::string& title, Transform& parent, float x) {
    engine::Button& button = engine::CreateButton(name, parent, glm::vec2(320.0f, 170.0f));
    if (auto* image = button.GetComponent<engine::Image>()) image->color = kButtonColor;
    Place(RectOf(button), glm::vec2(0.5f, 0.0f), glm::vec2(x, 110.0f));
    engine::Localise(Label("Title", button.transform(), glm::vec2(300.0f, 70.0f),
                           glm::vec2(0.0f, 40.0f), title, 40),
                     phrase, title)
        .color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    // Clear of the lock at the left; a long price ("$22.98K") gives way rather than fill the
    // button.
    engine::Text& price = Label("Price", button.transform(), glm::vec2(220.0f, 70.0f),
                                glm::vec2(25.0f, -35.0f), "", 44);
    // The label spans x from -85 to 135 and the lock from -155 to -105, which leaves 20 between
    // them. Widening the label or moving either one has to keep that gap.
    price.bestFit = true;
    price.bestFitMinSize = 32;
    price.bestFitMaxSize = 44;
    engine::Image& lock =
        engine::CreateImage("PriceLock", button.transform(), glm::vec2(50.0f), glm::vec4(1.0f));
    lock.raycastTarget = false;
    lock.spriteName = "lock";
    RectOf(lock).SetAnchoredPosition(glm::vec2(-130.0f, -35.0f));
    lock.gameObject().SetActive(false);
    return {&button, &price, &lock.gameObject()};
}

// The index becomes both the ID and the end of the object name: index 3 gives ID "3" and "islot3".
// A board slot on an anchor with id 3 has the same ID, so only the name prefix and the layer tell
// the two apart.
InventorySlot& MakeBenchSlot(Transform& parent, int index, glm::vec2 position) {
    const std::string id = std::to_string(index);
    engine::Image& image =
        engine::CreateImage("islot" + id, parent, glm::vec2(kSlotSize), kSlotColor);
    image.gameObject().SetLayer(Content::Layers::InventorySlot);
    Place(RectOf(image), glm::vec2(0.5f, 0.0f), position);
    auto& slot = image.gameObject().AddComponent<InventorySlot>();
    slot.ID = id;
    return slot;
}

// Returns a factory that builds a new card under the given parent at each call, and gives null
// when there is no parent. It captures nothing, so it can be copied freely and called long after
// the panel is built.
engine::Prefab<TurretCard> CardPrefab() {
    return [](Transform* parent) -> TurretCard* {
        if (!parent) return nullptr;
        engine::Image& image =
            engine::CreateImage("Card", *parent, glm::vec2(kCardSize), kGunColor);
        auto& card = image.gameObject().AddComponent<InventoryItemController>();
        card.image = &image;
        card.rectTransform = &RectOf(image);
        engine::Text& level =
            Label("Level", image.transform(), glm::vec2(kCardSize), glm::vec2(0.0f), "", 64);
        level.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        card.levelLabel = &level;
        return &card;
    };
}

// The slot hangs under the anchor and so moves with it. Its ID and starting lock state are copied
// from the anchor here; later changes to the anchor's fields do not reach the slot.
TurretSlot& MakeBoardSlot(BoardAnchor& anchor) {
    // The anchor's own painted box gives way to the slot's platform and price display.
    if (auto* painted = anchor.GetComponent<engine::Renderer>()) painted->SetEnabled(false);
    const std::string id = std::to_string(anchor.id);
    GameObject& go = GameObject::Create("tslot" + id, &anchor.transform());
    go.SetLayer(Content::Layers::TurretSlot);
    auto& box = go.AddComponent<engine::BoxCollider>();
    // A trigger reports overlaps and ray hits without pushing bodies away.
    box.isTrigger = true;
    box.size = glm::vec3(1.2f, 1.2f, 0.4f);

    GameObject& mesh = GameObject::Create("Mesh", &go.transform());
    auto& platform = mesh.AddComponent<engine::Renderer>();
    platform.shape = engine::RenderShape::Box;
    platform.localSize = glm::vec3(1.2f, 1.2f, 0.1f);
    platform.color = glm::vec4(0.3f, 0.3f, 0.35f, 1.0f);

    // The cost box has the same size and place as the platform, so the two are separate objects
    // that the slot can show one at a time. The price text is a child of the cost box and
    // disappears with it.
    GameObject& cost = GameObject::Create("Cost", &go.transform());
    auto& lockBox = cost.AddComponent<engine::Renderer>();
    lockBox.shape = engine::RenderShape::Box;
    lockBox.localSize = glm::vec3(1.2f, 1.2f, 0.1f);
    lockBox.color = glm::vec4(0.15f, 0.15f, 0.18f, 1.0f);
    GameObject& label = GameObject::Create("CostText", &cost.transform());
    label.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.2f));
    auto& text = label.AddComponent<FloatingText>();
    text.screenSpace = false;
    text.fontSize = 40.0f;

    auto& slot = go.AddComponent<TurretSlot>();
    slot.ID = id;
    slot.startUnlocked = anchor.startUnlocked;
    slot.mesh = &mesh;
    slot.costComponent = &cost;
    slot.costText = &text;
    return slot;
}

// Builds only the display. The model it shows is not set here: BuildGameplayPanel links it when
// there is a battle.
Casual::Scripts::CurrencyController& MakeWallet(Transform& parent, int coinPoolSize) {
    RectTransform& root = engine::CreateUIObject("wallet", parent, glm::vec2(360.0f, 110.0f));
    Place(root, glm::vec2(0.0f, 1.0f), glm::vec2(210.0f, -90.0f));
    engine::Image& icon = engine::CreateImage("CoinIcon", root.transform(), glm::vec2(90.0f),
                                              glm::vec4(1.0f, 0.82f, 0.15f, 1.0f));
    icon.raycastTarget = false;
    icon.spriteName = "coin";
    RectOf(icon).SetAnchoredPosition(glm::vec2(-125.0f, 0.0f));
    // Left-aligned beside the coin and shrinking to fit, so "17.92K" ends before the pause button.
    engine::Text& amount = Label("Amount", root.transform(), glm::vec2(210.0f, 100.0f),
                                 glm::vec2(40.0f, 0.0f), "", 56);
    // The label spans x from -65 to 145 and the icon ends at -80, so the digits start 15 to the
    // right of the coin.
    amount.alignment = engine::TextAnchor::MiddleLeft;
    amount.bestFit = true;
    amount.bestFitMinSize = 36;
    amount.bestFitMaxSize = 56;

    // The coins fly to the pool's own rectangle, over the icon.
    RectTransform& poolRect =
        engine::CreateUIObject("CoinPool", root.transform(), glm::vec2(90.0f));
    // The same offset as the icon's; moving the icon means moving this too, or the coins will land
    // beside it.
    poolRect.SetAnchoredPosition(glm::vec2(-125.0f, 0.0f));
    auto& pool = poolRect.gameObject().AddComponent<ObjectPool>();
    pool.poolSize = coinPoolSize;
    pool.poolParent = &poolRect.transform();
    pool.poolObject = [](Transform* p) -> Transform* {
        if (!p) return nullptr;
        engine::Image& coin =
            engine::CreateImage("Coin", *p, glm::vec2(80.0f), glm::vec4(1.0f, 0.82f, 0.15f, 1.0f));
        // Coins in flight pass over other controls and must not take their touches.
        coin.raycastTarget = false;
        coin.spriteName = "coin";
        return &coin.transform();
    };

    auto& wallet = root.gameObject().AddComponent<Casual::Scripts::CurrencyController>();
    wallet.currencyText = &amount;
    wallet.moneyPool = &pool;
    wallet.currencyType = Game::CurrencyType::Gold;
    wallet.scaleEase = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return wallet;
}

// The button goes in the parent's top right corner, while the NextLevelButton component is added
// to the parent object itself. The parent must therefore have room for a component that outlives
// the button's visibility.
NextLevelButton& MakeNextLevelButton(Transform& parent) {
    engine::Button& button =
        engine::CreateButton("nextLevelButton", parent, glm::vec2(340.0f, 150.0f));
    if (auto* image = button.GetComponent<engine::Image>())
        image->color = glm::vec4(0.3f, 0.8f, 0.4f, 1.0f);
    Place(RectOf(button), glm::vec2(1.0f, 1.0f), glm::vec2(-200.0f, -100.0f));
    engine::Localise(Label("Title", button.transform(), glm::vec2(320.0f, 60.0f),
                           glm::vec2(0.0f, 35.0f), "Next level", 36),
                     "NextLevel", "Next level")
        .color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    engine::Text& cost = Label("Cost", button.transform(), glm::vec2(320.0f, 60.0f),
                               glm::vec2(0.0f, -30.0f), "", 40);
    engine::Image& lock = engine::CreateImage("Lock", button.transform(), glm::vec2(60.0f),
                                              glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    lock.raycastTarget = false;
    lock.spriteName = "lock";
    RectOf(lock).SetAnchoredPosition(glm::vec2(-140.0f, 0.0f));
    // The controller sits beside the button, not on it: the button's object is hidden from level 2
    // on, and a hidden component would miss the gold changes.
    auto& next = button.transform().parent()->gameObject().AddComponent<NextLevelButton>();
    next.button = &button;
    next.costText = &cost;
    next.lockImage = &lock.gameObject();
    return next;
}

}  // namespace

// Wraps a turret prefab so that each turret it makes knows which card to create and under which
// parent. An empty inner prefab still gives a callable wrapper, which then returns null, so
// callers must check the turret and not the prefab. Wrapping an already wrapped prefab works too:
// the outer wrapper writes last, so its parent wins.
engine::Prefab<TurretController> WithBenchCard(engine::Prefab<TurretController> turretPrefab,
                                               engine::Transform& cardParent) {
    // Held as a Ref because the returned function is stored and runs long after this call.
    engine::Ref<engine::Transform> parentRef = &cardParent;
    engine::Prefab<TurretCard> card = CardPrefab();
    return [turretPrefab = std::move(turretPrefab), parentRef,
            card](Transform* parent) -> TurretController* {
        TurretController* turret = turretPrefab ? turretPrefab(parent) : nullptr;
        if (!turret) return nullptr;
        turret->itemPrefab = card;
        turret->itemParent = parentRef;
        return turret;
    };
}

namespace {

// Centre of cell i, measured from the middle of the bottom edge, where MakeBenchSlot anchors. Rows
// fill from left to right and stack upwards: with baseY 330, cell 0 is at (-315, 330), cell 3 at
// (315, 330) and cell 5, in column 1 of row 1, at (-105, 540).
glm::vec2 BenchCell(int i, float baseY) {
    const int column = i % kBenchColumns;
    const int row = i / kBenchColumns;
    const float x = (static_cast<float>(column) - (kBenchColumns - 1) * 0.5f) * kSlotStep;
    return glm::vec2(x, baseY + static_cast<float>(row) * kSlotStep);
}

// The second bench: a panel above the main rows, hidden until its toggle opens it.
void BuildSecondaryBench(engine::Transform& panel, const GameplayPanelOptions& options,
                         GameplayPanel& out) {
    // Rounds up to whole rows: 5 slots give (5 + 3) / 4 = 2, and 0 slots give 0.
    const int mainRows = (options.benchSlots + kBenchColumns - 1) / kBenchColumns;
    // With two main rows this is 330 + 420 + 20 = 770. The 330 is the main bench's base, written
    // again in BuildBench and in the toggle's position below; the three must change together.
    const float secondaryBase = 330.0f + static_cast<float>(mainRows) * kSlotStep + 20.0f;
    // The panel object spans the screen so its slots share the main bench's coordinates; only a
    // backing behind its own rows is painted, so the battle above stays in full view.
    engine::Image& secondary =
        engine::CreateImage("SecondaryBench", panel, glm::vec2(0.0f), glm::vec4(0.0f));
    // Stretched over the whole screen, this invisible image would otherwise take every touch meant
    // for what lies under it.
    secondary.raycastTarget = false;
    secondary.GetComponent<RectTransform>()->Stretch();
    const int secondaryRows = (options.secondaryBenchSlots + kBenchColumns - 1) / kBenchColumns;
    if (secondaryRows > 0) {
        const float rowsHeight = static_cast<float>(secondaryRows) * kSlotStep;
        engine::Image& back = engine::CreateImage(
            "SecondaryBenchBack", secondary.transform(),
            glm::vec2(kBenchColumns * kSlotStep + 20.0f, rowsHeight + 10.0f), kPanelColor);
        back.raycastTarget = false;
        back.materialName = "ui_rounded";
        // Cells are placed by their centres, so the middle of the block is half of (height - one
        // step) above the first row. Two rows from 770 give 770 + 105 = 875, and the 430 high
        // backing covers 660 to 1090, clear of the main slots, which end at 635.
        Place(RectOf(back), glm::vec2(0.5f, 0.0f),
              glm::vec2(0.0f, secondaryBase + (rowsHeight - kSlotStep) * 0.5f));
    }
    for (int i = 0; i < options.secondaryBenchSlots; ++i) {
        // Numbering carries on from the main bench, so IDs are unique across both benches and, as
        // the main slots were added first, a slot's place in benchSlots equals its ID.
        out.benchSlots.emplace_back(&MakeBenchSlot(secondary.transform(), options.benchSlots + i,
                                                   BenchCell(i, secondaryBase)));
    }
    // A child of the panel and not of the second bench, so hiding the bench leaves the button that
    // opens it on screen. It is made even when the second bench has no slots.
    engine::Button& toggle =
        engine::CreateButton("benchToggleButton", panel, glm::vec2(100.0f, 180.0f), "+");
    Place(RectOf(toggle), glm::vec2(0.5f, 0.0f), glm::vec2(480.0f, 330.0f + kSlotStep * 0.5f));
    engine::Image& closeSymbol =
        engine::CreateImage("BenchCloseSymbol", toggle.transform(), glm::vec2(70.0f));
    closeSymbol.raycastTarget = false;
    closeSymbol.spriteName = "close";
    closeSymbol.color = glm::vec4(0.85f, 0.25f, 0.2f, 1.0f);
    auto& secondaryController = secondary.gameObject().AddComponent<SecondaryInventoryController>();
    secondaryController.button = &toggle;
    // Finds the "+" label that CreateButton made. With an empty label text there would be no Text
    // to find, since the close symbol is an image.
    secondaryController.openSymbol = toggle.gameObject().GetComponentInChildren<engine::Text>();
    secondaryController.closeSymbol = &closeSymbol.gameObject();
    out.secondaryInventory = &secondaryController;
}

void BuildBench(engine::Transform& panel, const GameplayPanelOptions& options, GameplayPanel& out) {
    RectTransform& bench = engine::CreateUIObject("Bench", panel, glm::vec2(0.0f));
    bench.Stretch();
    for (int i = 0; i < options.benchSlots; ++i) {
        out.benchSlots.emplace_back(&MakeBenchSlot(bench.transform(), i, BenchCell(i, 330.0f)));
    }
    BuildSecondaryBench(panel, options, out);
}

// The shop's three buttons and the controller that sells through them.
void BuildShop(engine::Transform& panel, GameplayController* battle, GameplayPanel& out) {
    const PurchaseButton buy = MakePurchaseButton("buyButton", "Turret", "Turret", panel, -350.0f);
    const PurchaseButton value =
        MakePurchaseButton("zombieValueButton", "Earning", "Earning", panel, 0.0f);
    const PurchaseButton rate =
        MakePurchaseButton("spawnRateButton", "SpawnRate", "Spawn rate", panel, 350.0f);
    auto& inventory = panel.gameObject().AddComponent<InventoryController>();
    // A copy of the list, holding main and secondary slots alike. Slots added to the panel struct
    // after this point would not reach the controller.
    for (const auto& slot : out.benchSlots) inventory.inventorySlots.push_back(slot);
    inventory.buyButton = buy.button;
    inventory.buyButtonText = buy.price;
    inventory.earningUpgradeButton = value.button;
    inventory.earningUpgradeButtonText = value.price;
    inventory.spawnRateUpgradeButton = rate.button;
    inventory.spawnRateUpgradeButtonText = rate.price;
    inventory.buyButtonLock = buy.lock;
    inventory.earningUpgradeButtonLock = value.lock;
    inventory.spawnRateUpgradeButtonLock = rate.lock;
    inventory.turretControllerPrefab = out.turretPrefab;
    if (battle) inventory.economy = battle->economy;
    out.inventory = &inventory;
}

// The battle's controller and context reach every part of the panel, and every turret made
// from now on (bought, restored, merged) gets its bench card.
void ConnectToBattle(GameplayController& battle, BattleContext* context, GameplayPanel& out) {
    // The inventory, next-level button and tap input are used here without a null check, so all
    // three must be built before this call. The context itself may be null and is then passed on
    // as null.
    battle.inventoryController = out.inventory;
    // Replaces the battle's own prefab with the wrapped one. Code that reads it from the context
    // later gets turrets with cards; a copy taken earlier still makes them without.
    if (context) context->turretPrefab = out.turretPrefab;
    for (const auto& slot : out.benchSlots) {
        if (slot) slot->battleContext = context;
    }
    for (const auto& slot : out.boardSlots) {
        if (slot) slot->battleContext = context;
    }
    out.inventory->battleContext = context;
    out.nextLevelButton->battleContext = context;
    out.tapInput->battleContext = context;
}

}  // namespace

GameplayPanel BuildGameplayPanel(engine::Transform& panel, GameplayController* battle,
                                 const std::vector<engine::Ref<BoardAnchor>>& boardAnchors,
                                 engine::Transform* walletParent,
                                 const GameplayPanelOptions& options) {
    GameplayPanel out;
    out.root = &panel;
    BattleContext* context = battle ? battle->battleContext.Get() : nullptr;
    // Taken from the context before ConnectToBattle writes the wrapped version back. The cards'
    // parent is the panel itself, not the slot a card belongs to.
    out.turretPrefab =
        WithBenchCard(context ? context->turretPrefab : engine::Prefab<TurretController>{}, panel);

    BuildBench(panel, options, out);
    BuildShop(panel, battle, out);

    NextLevelButton& next = MakeNextLevelButton(panel);
    next.gameplayController = battle;
    out.nextLevelButton = &next;

    Casual::Scripts::CurrencyController& wallet =
        MakeWallet(walletParent ? *walletParent : panel, options.coinPoolSize);
    if (battle) wallet.wallet = battle->wallet;
    out.wallet = &wallet;

    for (const auto& anchorRef : boardAnchors) {
        BoardAnchor* anchor = anchorRef.Get();
        // Empty anchors are skipped, so boardSlots can be shorter than boardAnchors and an index
        // in one need not match the other; use the slot's ID instead.
        if (!anchor) continue;
        TurretSlot& slot = MakeBoardSlot(*anchor);
        if (battle) slot.economy = battle->economy;
        out.boardSlots.emplace_back(&slot);
    }
    // Zombies climb past the board; their triggers have no business with the slot boxes.
    engine::Physics().IgnoreLayerCollision(Content::Layers::TurretSlot, battlefield::kZombieLayer);

    out.tapInput = &panel.gameObject().AddComponent<WorldTapInput>();
    if (battle) ConnectToBattle(*battle, context, out);
    return out;
}
