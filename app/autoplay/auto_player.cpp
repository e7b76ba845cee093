#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/scripting/scene_targets.h"
#include "battle/battle_context.h"
#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_placement.h"
#include "inventory/turret_slot.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"

namespace {

using ValueType = GameEconomyManager::ValueType;

// More than any screen holds; the search stops at the first missing name.
constexpr int kMaxSlots = 64;
// An upgrade is worth it over another turret while it costs at most this many turrets.
constexpr float kUpgradeOverTurret = 1.5f;
constexpr int kTurretsBeforeUpgrades = 3;
constexpr float kSaverTurretShare = 10.0f;

// A turret on the bench or the board, with the name of the slot element that a drag starts from or
// ends on.
struct Piece {
    std::string element;
    TurretKind kind;
    bool isMaxLevel = false;
};

// One board slot. `piece` is empty when no turret stands there; the sorting into free, locked and
// manned tests `unlocked` first.
struct BoardPlace {
    std::string element;
    bool unlocked = false;
    std::optional<Piece> piece;
};

// An empty slot, passed as null, gives nullopt, so the result can go straight into
// BoardPlace::piece.
std::optional<Piece> PieceOf(const TurretController* turret, const std::string& element) {
    if (!turret) return std::nullopt;
    const DraggedTurret d = TurretPlacement::AsDragged(*turret);
    return Piece{element, d.kind, d.isMaxLevel};
}

std::string Describe(const TurretKind& kind) {
    std::ostringstream out;
    out << ToString(kind.type) << " " << kind.level;
    return out.str();
}

// Made only for a note that is written: the player thinks many times for each thing it does.
std::string GoldText() {
    std::ostringstream out;
    out << "(gold " << CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold) << ")";
    return out.str();
}

}  // namespace

std::optional<SpendPolicy> SpendPolicyNamed(std::string_view name) {
    if (name == "default") return SpendPolicy::Default;
    if (name == "saver") return SpendPolicy::Saver;
    if (name == "rusher") return SpendPolicy::Rusher;
    if (name == "best-return") return SpendPolicy::BestReturn;
    return std::nullopt;
}

AutoPlayer::AutoPlayer(AutoPlayerOptions options)
    : _options(std::move(options)), _random(_options.seed) {}

engine::GameObject* AutoPlayer::Object(const std::string& name) {
    return _names.Find(engine::World::Current(), name).object;
}

// Null both when no object has the name and when the object lacks the component, so callers test
// one pointer. The template can stay in this source file because it is private and its uses are
// all here.
template <typename T>
T* AutoPlayer::Named(const std::string& name) {
    engine::GameObject* go = Object(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// Active, and not on a screen that its canvas groups hide from the pointer.
bool AutoPlayer::Shown(const std::string& name) {
    engine::GameObject* go = Object(name);
    return go && go->activeInHierarchy() && engine::CanvasGroup::EffectiveFor(*go).blocksRaycasts;
}

bool AutoPlayer::Pressable(const std::string& name) {
    auto* button = Named<engine::Button>(name);
    return button && Shown(name) && button->IsInteractable();
}

// Where the player would put a finger on the named element: anywhere it shows on screen. It does
// not wait for a covering fade or panel to go, so its timing matches the seeded runs recorded
// before scripts learned to refuse covered elements. A shared name takes the full search, which
// picks the best placed of the objects.
std::optional<glm::vec2> AutoPlayer::PointOf(const std::string& name) {
    const NamedObjects::Entry entry = _names.Find(engine::World::Current(), name);
    if (!entry.object) return std::nullopt;
    return entry.unique ? _targets.Point(*entry.object) : _targets.Find(name).point;
}

void AutoPlayer::Step(float realDt) {
    // A queued gesture goes first and the think timer stands still meanwhile, so the pause between
    // decisions counts from the end of the gesture. With 8 drag frames a drag is 1 press, 8 moves
    // and 2 releases: 11 calls of Step.
    if (_planIndex < _plan.size()) {
        const PointerFrame& frame = _plan[_planIndex++];
        engine::Input::FeedPointer(frame.down, frame.position);
        // Emptying the plan with its last frame lets the next gesture be appended from index 0.
        if (_planIndex == _plan.size()) {
            _plan.clear();
            _planIndex = 0;
        }
        return;
    }
    _thinkTimer -= realDt;
    if (_thinkTimer > 0.0f) return;
    // The pause is drawn before thinking, so every think spends this number even when it finds
    // nothing to do. The order of the draws decides what a seed plays; moving this line changes
    // seeded runs.
    _thinkTimer = _random.Range(_options.minThinkSeconds, _options.maxThinkSeconds);
    Think();
}

void AutoPlayer::Think() {
    Game::GameManager* manager = _options.gameManager.Get();
    if (!manager) return;
    if (manager->CurrentGameState == Game::GameState::Gameplay) {
        _visit = {};
        ThinkInBattle();
    } else {
        ThinkOutsideBattle();
    }
}

bool AutoPlayer::ThinkOutsideBattle() {
    if (_options.hubReady && RatePrompt()) return true;
    // What closes a screen comes before the features; the start of a battle comes after them.
    const std::string start = "startBattleButton";
    for (const std::string& name : _options.menuElements) {
        if (name == start) continue;
        if (Pressable(name) || (Shown(name) && !Named<engine::Button>(name))) {
            return TapElement(name, "tap " + name);
        }
    }
    if (ThinkInHub()) return true;
    if (std::find(_options.menuElements.begin(), _options.menuElements.end(), start) !=
            _options.menuElements.end() &&
        Pressable(start)) {
        return TapElement(start, "tap " + start);
    }
    // The menu starts a battle from a touch anywhere on its start area.
    Game::GameManager* manager = _options.gameManager.Get();
    if (manager && manager->CurrentGameState == Game::GameState::Menu) {
        const glm::vec2 centre(static_cast<float>(engine::Input::screenWidth()) * 0.5f,
                               static_cast<float>(engine::Input::screenHeight()) * 0.5f);
        QueueTap(centre);
        Note("tap the menu to start");
        return true;
    }
    return false;
}

namespace {

// A drag the automatic player decided on: from one element to another, and what it is for.
struct Drag {
    std::string from;
    std::string to;
    std::string why;
};

// Merges: a bench card onto an equal board turret fights at once; then bench pairs, then board
// pairs.
std::optional<Drag> ChooseMerge(const std::vector<Piece>& bench,
                                const std::vector<BoardPlace>& board) {
    for (const Piece& card : bench) {
        if (card.isMaxLevel) continue;
        for (const BoardPlace& place : board) {
            if (place.piece && place.piece->kind == card.kind) {
                return Drag{card.element, place.element,
                            "merge " + Describe(card.kind) + " onto the board"};
            }
        }
    }
    for (size_t i = 0; i < bench.size(); ++i) {
        for (size_t j = i + 1; j < bench.size(); ++j) {
            if (!bench[i].isMaxLevel && bench[i].kind == bench[j].kind) {
                return Drag{bench[j].element, bench[i].element,
                            "merge " + Describe(bench[i].kind) + " on the bench"};
            }
        }
    }
    for (size_t i = 0; i < board.size(); ++i) {
        for (size_t j = i + 1; j < board.size(); ++j) {
            const auto& a = board[i].piece;
            const auto& b = board[j].piece;
            if (a && b && !a->isMaxLevel && a->kind == b->kind) {
                return Drag{board[j].element, board[i].element,
                            "merge " + Describe(a->kind) + " on the board"};
            }
        }
    }
    return std::nullopt;
}

struct BoardCount {
    std::vector<const BoardPlace*> free;
    std::vector<const BoardPlace*> locked;
    int manned = 0;
};

BoardCount CountBoard(const std::vector<BoardPlace>& board) {
    BoardCount count;
    for (const BoardPlace& place : board) {
        if (!place.unlocked) {
            count.locked.push_back(&place);
        } else if (place.piece) {
            ++count.manned;
        } else {
            count.free.push_back(&place);
        }
    }
    return count;
}

// One of the strongest bench cards onto a free board slot, both drawn at random.
Drag ChoosePlacement(const std::vector<Piece>& bench, const std::vector<const BoardPlace*>& free,
                     AutoplayRandom& random) {
    const int best =
        std::max_element(bench.begin(), bench.end(), [](const Piece& a, const Piece& b) {
            return a.kind.level < b.kind.level;
        })->kind.level;
    std::vector<const Piece*> strongest;
    for (const Piece& p : bench) {
        if (p.kind.level == best) strongest.push_back(&p);
    }
    const Piece& card =
        *strongest[static_cast<size_t>(random.Range(0, static_cast<int>(strongest.size())))];
    const BoardPlace& place =
        *free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
    return {card.element, place.element, "place " + Describe(card.kind) + " on the board"};
}

}  // namespace

bool AutoPlayer::ThinkInBattle() {
    // The board moves on screen while the camera blends in; wait for it to settle.
    GameplayController* battle = _options.battle.Get();
    const GameEconomyManager* economy = battle ? battle->economy.Get() : nullptr;
    if (!economy) return false;
    const CameraController* rig = battle->cameraController.Get();
    if (engine::CameraBrain* brain = rig ? rig->brain.Get() : nullptr;
        brain && brain->isBlending()) {
        return false;
    }
    if (Pressable("nextLevelButton"))
        return TapElement("nextLevelButton", "next level " + GoldText());
    if (_options.steerPixels) return SteerRunner();

    std::vector<Piece> bench;
    bool benchHasRoom = false;
    for (int i = 0; i < kMaxSlots; ++i) {
        const std::string name = "islot" + std::to_string(i);
        auto* slot = Named<InventorySlot>(name);
        if (!slot) break;
        if (!Shown(name)) continue;
        if (slot->IsSlotEmpty()) {
            benchHasRoom = true;
        } else if (auto piece = PieceOf(slot->GetPlacedTurret(), name)) {
            bench.push_back(*piece);
        }
    }
    std::vector<BoardPlace> board;
    for (int i = 0; i < kMaxSlots; ++i) {
        const std::string name = "tslot" + std::to_string(i);
        auto* slot = Named<TurretSlot>(name);
        if (!slot) break;
        if (!PointOf(name)) continue;
        board.push_back({name, slot->IsSlotUnlocked(), PieceOf(slot->GetPlacedTurret(), name)});
    }

    if (const std::optional<Drag> merge = ChooseMerge(bench, board)) {
        return DragElements(merge->from, merge->to, merge->why);
    }
    const BoardCount count = CountBoard(board);
    if (!bench.empty() && !count.free.empty()) {
        const Drag place = ChoosePlacement(bench, count.free, _random);
        return DragElements(place.from, place.to, place.why);
    }
    const float money = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    if (!bench.empty() && count.free.empty() && !count.locked.empty() &&
        money >= economy->GetRawValue(ValueType::TurretSlotCost)) {
        return TapElement(count.locked.front()->element, "buy board slot " + GoldText());
    }
    return Spend(*economy, benchHasRoom, count.manned);
}

bool AutoPlayer::Spend(const GameEconomyManager& economy, bool benchHasRoom, int manned) {
    const float turretPrice = economy.GetRawValue(ValueType::TurretCost);
    struct Upgrade {
        const char* element;
        const char* what;
        ValueType price;
    };
    const Upgrade upgrades[] = {
        {"zombieValueButton", "earning upgrade", ValueType::ZombieValueUpgradeCost},
        {"spawnRateButton", "spawn-rate upgrade", ValueType::SpawnRateCost}};
    const Game::GameSettings& tuning = economy.Settings();
    // Income added per gold of the upgrade: its factor's gain over its price.
    auto returnOf = [&](const Upgrade& u) {
        const float factor = u.price == ValueType::ZombieValueUpgradeCost
                                 ? tuning.zombieValueCoefficient
                                 : tuning.zombieSpawnRateCoefficient;
        return (factor - 1.0f) / std::max(1e-6f, economy.GetRawValue(u.price));
    };
    const Upgrade* cheapest = nullptr;
    const Upgrade* aimed = nullptr;  // the one a saver or best-return player saves for
    for (const Upgrade& u : upgrades) {
        if (!Shown(u.element)) continue;
        const bool better =
            !aimed || (_options.policy == SpendPolicy::BestReturn
                           ? returnOf(u) > returnOf(*aimed)
                           : economy.GetRawValue(u.price) < economy.GetRawValue(aimed->price));
        if (better) aimed = &u;
        if (!Pressable(u.element)) continue;
        if (!cheapest || economy.GetRawValue(u.price) < economy.GetRawValue(cheapest->price)) {
            cheapest = &u;
        }
    }
    bool upgradeWorthIt = false;
    bool turretWorthIt = true;
    const bool manned3 = manned >= kTurretsBeforeUpgrades;
    switch (_options.policy) {
        case SpendPolicy::Default:
            upgradeWorthIt = cheapest && manned3 &&
                             (!benchHasRoom || economy.GetRawValue(cheapest->price) <=
                                                   turretPrice * kUpgradeOverTurret);
            break;
        case SpendPolicy::Rusher:
            upgradeWorthIt = cheapest && manned3 && !benchHasRoom;
            break;
        case SpendPolicy::Saver:
            upgradeWorthIt = cheapest && manned3;
            // Small change only: a turret is bought while it costs a tenth of the next upgrade.
            turretWorthIt = !manned3 || !aimed ||
                            turretPrice * kSaverTurretShare <= economy.GetRawValue(aimed->price);
            break;
        case SpendPolicy::BestReturn:
            if (aimed && manned3) {
                cheapest = Pressable(aimed->element) ? aimed : nullptr;
                upgradeWorthIt = cheapest != nullptr;
                turretWorthIt = turretPrice < economy.GetRawValue(aimed->price);
            }
            break;
    }
    if (upgradeWorthIt)
        return TapElement(cheapest->element,
                          std::string("buy ") + cheapest->what + " " + GoldText());

    if (!turretWorthIt) return false;
    if (benchHasRoom && Pressable("buyButton"))
        return TapElement("buyButton", "buy turret " + GoldText());
    return false;
}

void AutoPlayer::QueueTap(glm::vec2 at) {
    _plan.push_back({true, at});
    _plan.push_back({false, at});
    // A short pause, as a finger lifts before the next touch.
    _plan.push_back({false, at});
}

// The pointer reaches `to` while still down, one frame before the release. With 8 frames, the
// second move lies 2/8, a quarter, of the way along. The lower limit of 1 keeps that last move
// even when `dragFrames` is 0 or less.
void AutoPlayer::QueueDrag(glm::vec2 from, glm::vec2 to) {
    _plan.push_back({true, from});
    const int frames = std::max(1, _options.dragFrames);
    for (int i = 1; i <= frames; ++i) {
        _plan.push_back(
            {true, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames))});
    }
    _plan.push_back({false, to});
    _plan.push_back({false, to});
}

// Needs `steerPixels` to be set, which ThinkInBattle tests: calling an empty std::function throws.
bool AutoPlayer::SteerRunner() {
    const std::optional<float> pixels = _options.steerPixels();
    // Within a few pixels the runner already takes the coin.
    if (!pixels || std::abs(*pixels) < 6.0f) return false;
    // A swipe across the upper road, clear of the panel's buttons at the bottom.
    const glm::vec2 from(static_cast<float>(engine::Input::screenWidth()) * 0.5f,
                         static_cast<float>(engine::Input::screenHeight()) * 0.35f);
    QueueDrag(from, from + glm::vec2(*pixels, 0.0f));
    Note(std::string("steer ") + (*pixels < 0.0f ? "left" : "right") + " for a coin");
    return true;
}

bool AutoPlayer::TapElement(const std::string& name, const std::string& why) {
    const std::optional<glm::vec2> at = PointOf(name);
    if (!at) return false;
    QueueTap(*at);
    Note(why);
    return true;
}

// Both points are fixed when the drag is decided, so the gesture does not follow an element that
// moves meanwhile. If either is missing, nothing is queued or counted.
bool AutoPlayer::DragElements(const std::string& from, const std::string& to,
                              const std::string& why) {
    const std::optional<glm::vec2> a = PointOf(from);
    const std::optional<glm::vec2> b = PointOf(to);
    if (!a || !b) return false;
    QueueDrag(*a, *b);
    Note(why + " (" + from + " -> " + to + ")");
    return true;
}

void AutoPlayer::Note(const std::string& what) {
    ++_actions;
    _lastAction = what;
    engine::Log::Info("autoplay: ", what);
}
