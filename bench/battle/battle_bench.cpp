// The frame cost of a busy battle: about 300 zombies climbing (walk tweens, side-steps, hits,
// deaths), 50 turrets on the board (40 guns, 10 blades) and 2,000 bullets in flight, some of
// them fired up through the crowd so that they hit, with the preferences in an in-memory store
// or in the game's SQLite save (each frame one save action, as the game's frame loop), measured
// after the pools have grown to their working size, at the load of one battle and at 2, 4 and 8
// times its spawn rate and pools. Reports the frame time as a share of a 60 Hz frame (16.7 ms),
// the heap allocations of steady-state frames, and the first frame apart. The opening case times
// every frame from the first one, while the pools make their pre-fills a slice a frame and the
// battle already asks for copies. With the game's data at hand, also the real main scene from its
// first frame into its first battle, and played by the autoplayer after 50 spawn-rate upgrades:
// the wall time of 60 game seconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/scenes/battlefield.h"
#include "battle/bullet_controller.h"
#include "battle/pool_warmer.h"
#include "bench/common/alloc_counter.h"
#include "core/game_manager.h"
#include "core/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/runtime/engine.h"
#include "persistence/game_economy_manager.h"
#ifdef MD_SPAWN_RATE_CASE
#include "app/autoplay/auto_player.h"
#include "persistence/player_pref_keys.h"
#include "tests/support/scene_harness.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSprayPerFrame = 11;  // 11 × 180 frames of flight ≈ 2,000 bullets in the air
constexpr int kAimedPerFrame = 2;   // fired up the wall through the climbing crowd

struct BusyBattle {
    Game::Tuning tuning;
    Game::GameSettings settings;
    std::unique_ptr<engine::Engine> runtime;
    Battlefield field;
    int sprayLevel = 0;
    int aimed = 0;
    double firstFrameMs = 0.0;
    int firstFrameContacts = 0;
    fs::path saveFolder;

    ~BusyBattle() {
        runtime.reset();
        engine::SetPrefs(nullptr);
        std::error_code ec;
        if (!saveFolder.empty()) fs::remove_all(saveFolder, ec);
    }

    // A warm budget of 0 is the battlefield's own (pre-filled copies made a frame). With
    // `sqliteStore` the preferences live in a save file in a fresh folder, as in the game.
    explicit BusyBattle(int load, int warmBudget = 0, bool sqliteStore = false) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        if (sqliteStore) {
            const fs::path folder =
                fs::temp_directory_path() / ("md_busy_battle_" + std::to_string(::getpid()));
            fs::remove_all(folder);
            fs::create_directories(folder);
            engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(
                engine::SaveFile::Open(folder / "save.db")));
            saveFolder = folder;
        } else {
            engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        }
        engine::SetAnalyticsService(std::make_unique<engine::RecordingAnalytics>());
        engine::SetHapticsService(std::make_unique<engine::RecordingHaptics>());
        auto turrets = std::make_unique<TurretsData>();
        for (int i = 0; i < 5; ++i) {
            TurretData row;
            row.level = i;
            row.type = TurretType::Gun;
            row.stats = {20.0f, 2.0f, 6.0f, 16.0f};
            row.prefab = "gun_" + std::to_string(i);
            row.bulletPrefab = "bullet_" + std::to_string(i);
            row.muzzleParticle = "muzzle_flash";
            row.explosionParticle = "impact_" + std::to_string(i);
            turrets->gunTurrets.push_back(row);
        }
        for (int i = 0; i < 4; ++i) {
            TurretData row;
            row.level = i;
            row.type = TurretType::Blade;
            row.hasScaleSkill = i >= 2;
            row.prefab = "blade_" + std::to_string(i);
            turrets->bladeTurrets.push_back(row);
        }
        auto zombies = std::make_unique<ZombiesData>();
        zombies->zombies = {{0, 60.0f, 1.0f, 1.0f, "zombie_green"},
                            {1, 150.0f, 2.0f, 1.2f, "zombie_blue"},
                            {2, 300.0f, 4.0f, 1.5f, "zombie_red"}};
        settings.turretsData = turrets.get();
        settings.zombiesData = zombies.get();
        // A load of L sends L zombies a burst instead of one (a burst a frame at most).
        settings.zombieSpawnInterval = 0.03f;
        settings.zombieSpawnRateBase = static_cast<float>(load);
        tuning.turretTables["turrets.json"] = std::move(turrets);
        tuning.zombieTables["zombies.json"] = std::move(zombies);

        BattlefieldOptions options;
        options.zombiePoolSizes = {320 * load, 160 * load, 80 * load};
        options.bulletPoolSize = 700;
        options.impactPoolSize = 96;
        options.zombieHitPoolSize = 256;
        options.hitTextPoolSize = 128;
        options.warmCopiesPerFrame = warmBudget;
        options.boardColumns = 10;
        options.boardRows = 5;
        options.startUnlocked = 50;

        runtime = std::make_unique<engine::Engine>(engine::EngineOptions{99});
        engine::World& world = runtime->world();
        RegisterLevelScenes(world);
        world.RegisterScene("Main", [&](engine::Scene& scene) {
            auto& manager = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
            manager.gameSettingslv1 = &settings;
            manager.gameSettingslv2 = &settings;
            field = BuildBattlefield(scene, tuning, options);
            ConnectBattlefield(manager, field);
        });
        world.LoadScene("Main");
    }

    // The battle's first frame, timed, then the battle starts and the turrets take their slots.
    void Open() {
        const auto start = std::chrono::steady_clock::now();
        runtime->Tick(kDt);
        firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        firstFrameContacts = engine::Physics().contactCount();
        field.gameplayController->StartGameplay();
        for (int i = 0; i < 50; ++i) {
            const bool blade = i % 5 == 2;
            PlaceTurret(field, blade ? TurretType::Blade : TurretType::Gun, i % (blade ? 4 : 5), i);
        }
    }

    // The warmer of the battlefield's pools (null where pools pre-fill at once).
    const PoolWarmer* Warmer() const {
        const ZombiePool* pool = field.gameplayController->zombiePoolsController->GetPool(0);
        return pool ? pool->warmer.Get() : nullptr;
    }

    // Bullets fired away from the fight so that 2,000 stay in the air for their whole life.
    void Spray() {
        BulletPoolsController& holder = *field.gameplayController->bulletPoolsController;
        for (int i = 0; i < kSprayPerFrame; ++i) {
            sprayLevel = (sprayLevel + 1) % 5;
            BulletController* b = holder.GetPool(sprayLevel)->GetObjectFromPool();
            // A fan from below the battle, at the guns' own bullet speed: like a gun volley, spread
            // over the 48 units a bullet covers in its 3 s.
            const float side = static_cast<float>(i) - kSprayPerFrame * 0.5f;
            b->Shoot(glm::vec3(side, -14.0f, 0.0f), glm::vec3(side * 0.15f, -1.0f, 0.0f),
                     engine::LayerMask::Of(battlefield::kZombieLayer), 1.0f, 16.0f, sprayLevel);
        }
        // Up the wall from below, across the strip the zombies climb: these meet the crowd.
        for (int i = 0; i < kAimedPerFrame; ++i) {
            sprayLevel = (sprayLevel + 1) % 5;
            BulletController* b = holder.GetPool(sprayLevel)->GetObjectFromPool();
            aimed = (aimed + 1) % 11;
            const float x = -2.5f + 0.5f * static_cast<float>(aimed);
            b->Shoot(glm::vec3(x, -14.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                     engine::LayerMask::Of(battlefield::kZombieLayer), 1.0f, 16.0f, sprayLevel);
        }
    }

    void Frame() {
        // One save action a frame, as the game's frame loop holds.
        const engine::SaveAction frameWrites;
        Spray();
        runtime->Tick(kDt);
    }

    int ZombiesOut() const {
        int out = 0;
        for (const auto& pool : field.gameplayController->zombiePoolsController->pools)
            out += pool->OutCount();
        return out;
    }
    int BulletsOut() const {
        int out = 0;
        for (const auto& pool : field.gameplayController->bulletPoolsController->pools)
            out += pool->OutCount();
        return out;
    }
};

void BM_BusyBattleFrame(benchmark::State& state) {
    BusyBattle battle(static_cast<int>(state.range(0)), 0, state.range(1) != 0);
    battle.Open();
    // Warm-up: the battle fills up and every pool, list and tween record grows to its size.
    for (int i = 0; i < 60 * 40; ++i) battle.Frame();

    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    uint64_t allocations = 0;
    long frames = 0;
    long zombies = 0;
    long bullets = 0;
    long contacts = 0;
    long begins = 0;
    long colliders = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        battle.Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += scope.Count();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        state.SetIterationTime(ms / 1000.0);
        if (frameMs.size() < frameMs.capacity()) frameMs.push_back(ms);
        ++frames;
        zombies += battle.ZombiesOut();
        bullets += battle.BulletsOut();
        // Zombie pairs keep no contact record; they count here as touching pairs all the same.
        contacts +=
            engine::Physics().contactCount() + engine::Physics().lastStepEntryOnlyTouchCount();
        begins += engine::Physics().lastStepBeginCount();
        colliders += static_cast<long>(engine::Physics().colliderCount());
    }
    std::sort(frameMs.begin(), frameMs.end());
    auto at = [&](double q) {
        return frameMs.empty() ? 0.0 : frameMs[static_cast<size_t>(q * (frameMs.size() - 1))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["p99_share_of_16.7ms"] = at(0.99) / (1000.0 / 60.0);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["zombies_out"] =
        frames ? static_cast<double>(zombies) / static_cast<double>(frames) : 0.0;
    state.counters["bullets_out"] =
        frames ? static_cast<double>(bullets) / static_cast<double>(frames) : 0.0;
    // Live trigger contacts and registered colliders after each step: the physics step's load.
    state.counters["contacts"] =
        frames ? static_cast<double>(contacts) / static_cast<double>(frames) : 0.0;
    state.counters["begins"] =
        frames ? static_cast<double>(begins) / static_cast<double>(frames) : 0.0;
    state.counters["colliders"] =
        frames ? static_cast<double>(colliders) / static_cast<double>(frames) : 0.0;
    state.counters["kills"] = static_cast<double>(battle.field.stats->kills());
    state.counters["first_frame_ms"] = battle.firstFrameMs;
    state.counters["first_frame_contacts"] = battle.firstFrameContacts;
}
BENCHMARK(BM_BusyBattleFrame)
    ->ArgNames({"load", "sqlite"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3600)
    ->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The opening of the busy battle, each frame timed from the very first: the pools' pre-fills are
// made, woken and parked in these frames (a slice a frame), and the battle asks for zombies and
// bullets from its second frame on, before the pre-fills are done. One iteration is one fresh
// battlefield; the time is its worst opening frame. The frames while the pools still warm and the
// ones after are also reported apart, so that what the warm-up adds is not hidden in what a
// filling battle costs anyway; so are the scene's build and each battle's worst frame.
void BM_BattleOpening(benchmark::State& state) {
    constexpr int kOpeningFrames = 120;
    const int load = static_cast<int>(state.range(0));
    std::vector<double> first;
    std::vector<double> second;
    std::vector<double> worst;
    std::vector<double> worstWarming;
    std::vector<double> worstAfter;
    std::vector<double> warmFrames;
    std::vector<double> builds;
    for (auto _ : state) {
        const auto buildStart = std::chrono::steady_clock::now();
        BusyBattle battle(load, static_cast<int>(state.range(1)));
        builds.push_back(MsSince(buildStart));
        const PoolWarmer* warmer = battle.Warmer();
        battle.Open();
        double worstMs = battle.firstFrameMs;
        double warmingMs = battle.firstFrameMs;
        double afterMs = 0.0;
        int warming = 1;
        for (int i = 1; i < kOpeningFrames; ++i) {
            const bool warm = warmer && !warmer->IsDone();
            const auto start = std::chrono::steady_clock::now();
            battle.Frame();
            const double ms = MsSince(start);
            if (i == 1) second.push_back(ms);
            worstMs = std::max(worstMs, ms);
            if (warm) {
                ++warming;
                warmingMs = std::max(warmingMs, ms);
            } else {
                afterMs = std::max(afterMs, ms);
            }
        }
        first.push_back(battle.firstFrameMs);
        worst.push_back(worstMs);
        worstWarming.push_back(warmingMs);
        worstAfter.push_back(afterMs);
        warmFrames.push_back(warming);
        state.SetIterationTime(worstMs / 1000.0);
    }
    state.counters["first_frame_ms"] = Median(first);
    state.counters["second_frame_ms"] = Median(second);
    state.counters["worst_opening_frame_ms"] = Median(worst);
    state.counters["worst_opening_frame_max_ms"] = *std::max_element(worst.begin(), worst.end());
    state.counters["warm_up_frames"] = Median(warmFrames);
    state.counters["worst_warm_up_frame_ms"] = Median(worstWarming);
    state.counters["worst_frame_after_warm_up_ms"] = Median(worstAfter);
    // The scene's build (every object of the battlefield, before its first frame).
    state.counters["scene_build_ms"] = Median(builds);
    // Each battle's worst frame, in the order they ran.
    for (size_t i = 0; i < worst.size(); ++i)
        state.counters["battle" + std::to_string(i + 1) + "_worst_ms"] = worst[i];
}
// Budget 0 is the battlefield's own; the other one makes every pre-fill in the first frame.
BENCHMARK(BM_BattleOpening)
    ->ArgNames({"load", "budget"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1 << 20}})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

#ifdef MD_SPAWN_RATE_CASE
// A long session's battle as a player meets it: the shipped data and main scene at level 2 (a
// battle that never ends), the spawn-rate upgrades bought in earlier battles read from the store
// as the game reads them, the autoplayer placing and merging (no cap on the upgrades: bursts of
// the formula's size, a thousand at most). One iteration is one battle's first 60 game seconds;
// the time is their wall time. Kills, zombies out and the cost per zombie show how the cost
// grows with the crowd.
// What the timed minutes of the crowd benchmark saw, over all its iterations.
struct CrowdRun {
    long zombiesPeak = 0;
    long contactsPeak = 0;
    long begins = 0;
    long stepsTaken = 0;
    long kills = 0;
    long zombieFrames = 0;
    double wallSeconds = 0.0;
};

// Plays the menu until the battle is on, as a player would; false (with the reason given to the
// benchmark) when it never starts or did not read the stored upgrades.
bool EnterBattle(benchmark::State& state, test_support::SceneHarness& harness, AutoPlayer& player,
                 float upgrades) {
    const Battlefield& field = harness.scene().battlefield;
    const float dt = test_support::SceneHarness::kDt;
    // Into the battle first: the counters are read when it is built.
    for (int i = 0; i < 60 * 30; ++i) {
        const GameplayController* battle = field.gameplayController.Get();
        if (battle && battle->IsActive()) break;
        player.Step(dt);
        harness.Step();
    }
    const GameEconomyManager* economy = field.economy.Get();
    if (!economy || !field.gameplayController || !field.gameplayController->IsActive()) {
        state.SkipWithError("the autoplayer never started a battle");
        return false;
    }
    if (economy->spawnRateUpgradesPurchased != upgrades) {
        state.SkipWithError("the battle did not read the stored spawn-rate upgrades");
        return false;
    }
    return true;
}

// The timed game seconds of one iteration: the automatic player at work, the crowd counted.
void PlayCrowd(test_support::SceneHarness& harness, AutoPlayer& player, float gameSeconds,
               CrowdRun& run) {
    const Battlefield& field = harness.scene().battlefield;
    const float dt = test_support::SceneHarness::kDt;
    const int frames = static_cast<int>(gameSeconds / dt);
    for (int i = 0; i < frames; ++i) {
        player.Step(dt);
        harness.Step();
        long out = 0;
        if (const GameplayController* battle = field.gameplayController.Get()) {
            for (const auto& pool : battle->zombiePoolsController->pools) out += pool->OutCount();
        }
        run.zombiesPeak = std::max(run.zombiesPeak, out);
        run.zombieFrames += out;
        run.contactsPeak =
            std::max<long>(run.contactsPeak, engine::Physics().contactCount() +
                                                 engine::Physics().lastStepEntryOnlyTouchCount());
        run.begins += engine::Physics().lastStepBeginCount();
        ++run.stepsTaken;
    }
    run.kills += field.stats ? field.stats->kills() : 0;
}

void ReportCrowdRun(benchmark::State& state, const CrowdRun& run, float gameSeconds) {
    const auto runs = static_cast<double>(state.iterations());
    const auto steps = static_cast<double>(run.stepsTaken);
    state.counters["ms_per_frame"] = run.wallSeconds * 1000.0 / steps;
    state.counters["zombies_out_mean"] = static_cast<double>(run.zombieFrames) / steps;
    // Wall time per zombie out per frame: flat when the cost grows with the crowd, not faster.
    state.counters["us_per_zombie_frame"] =
        run.zombieFrames ? run.wallSeconds * 1e6 / static_cast<double>(run.zombieFrames) : 0.0;
    state.counters["wall_s_per_60_game_s"] = run.wallSeconds / runs;
    state.counters["times_real_time"] = gameSeconds * runs / run.wallSeconds;
    state.counters["zombies_out_peak"] = static_cast<double>(run.zombiesPeak);
    state.counters["contacts_peak"] = static_cast<double>(run.contactsPeak);
    state.counters["kills_per_battle"] = static_cast<double>(run.kills) / runs;
    state.counters["begins_per_frame"] =
        run.stepsTaken ? static_cast<double>(run.begins) / steps : 0.0;
}

void BM_SpawnRateUpgrades(benchmark::State& state) {
    setenv("MD_SOURCE_DIR", MD_SOURCE_DIR, 0);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    constexpr float kGameSeconds = 60.0f;
    const auto upgrades = static_cast<float>(state.range(0));
    CrowdRun run;
    for (auto _ : state) {
        test_support::SceneHarnessOptions options;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        options.startLevel = 2;
        test_support::SceneHarness harness(options);
        if (!harness.loadError.empty()) {
            state.SkipWithError(("the game's data did not load: " + harness.loadError).c_str());
            return;
        }
        PlayerPrefKeys::SetSpawnRateUpgradesPurchased(upgrades);
        harness.Build();
        AutoPlayerOptions autoplay;
        autoplay.seed = 5;
        autoplay.battle = harness.scene().battlefield.gameplayController;
        autoplay.gameManager = harness.scene().gameManager;
        AutoPlayer player(autoplay);
        if (!EnterBattle(state, harness, player, upgrades)) return;
        const auto start = std::chrono::steady_clock::now();
        PlayCrowd(harness, player, kGameSeconds, run);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        run.wallSeconds += seconds;
    }
    ReportCrowdRun(state, run, kGameSeconds);
}
// The real main scene from its first frame to two seconds into the first battle, the autoplayer
// tapping through the intro, the loading screen and the menu. The scene's build and first frame
// are timed together (the harness runs that frame as part of the build). Budget 0 is the game's
// own; the other one makes every pre-fill in the first frame, as the pools did before they had a
// warmer.
void BM_MainSceneOpening(benchmark::State& state) {
    setenv("MD_SOURCE_DIR", MD_SOURCE_DIR, 0);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    constexpr int kBattleFrames = 120;
    std::vector<double> build;
    std::vector<double> menuWorst;
    std::vector<double> battleStart;
    std::vector<double> battleWorst;
    for (auto _ : state) {
        test_support::SceneHarnessOptions options;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        options.battlefield.warmCopiesPerFrame = static_cast<int>(state.range(0));
        test_support::SceneHarness harness(options);
        if (!harness.loadError.empty()) {
            state.SkipWithError(("the game's data did not load: " + harness.loadError).c_str());
            return;
        }
        auto start = std::chrono::steady_clock::now();
        harness.Build();
        build.push_back(MsSince(start));
        const Battlefield& field = harness.scene().battlefield;
        AutoPlayerOptions autoplay;
        autoplay.seed = 5;
        autoplay.battle = field.gameplayController;
        autoplay.gameManager = harness.scene().gameManager;
        AutoPlayer player(autoplay);
        const float dt = test_support::SceneHarness::kDt;
        double worstMenu = 0.0;
        double startMs = -1.0;
        double worstBattle = 0.0;
        int battleFrames = 0;
        for (int i = 0; i < 60 * 30 && battleFrames < kBattleFrames; ++i) {
            const GameplayController* battle = field.gameplayController.Get();
            const bool inBattle = battle && battle->IsActive();
            player.Step(dt);
            start = std::chrono::steady_clock::now();
            harness.Step();
            const double ms = MsSince(start);
            battle = field.gameplayController.Get();
            if (inBattle) {
                worstBattle = std::max(worstBattle, ms);
                ++battleFrames;
            } else if (battle && battle->IsActive()) {
                startMs = ms;  // the frame in which the battle started
            } else {
                worstMenu = std::max(worstMenu, ms);
            }
        }
        if (startMs < 0.0) {
            state.SkipWithError("the autoplayer never started a battle");
            return;
        }
        menuWorst.push_back(worstMenu);
        battleStart.push_back(startMs);
        battleWorst.push_back(worstBattle);
        state.SetIterationTime(std::max({worstMenu, startMs, worstBattle}) / 1000.0);
    }
    state.counters["build_and_first_frame_ms"] = Median(build);
    state.counters["worst_frame_before_battle_ms"] = Median(menuWorst);
    state.counters["battle_start_frame_ms"] = Median(battleStart);
    state.counters["worst_battle_frame_first_2s_ms"] = Median(battleWorst);
}
BENCHMARK(BM_MainSceneOpening)
    ->ArgName("budget")
    ->Arg(0)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// Level 2's spawn formula reaches bursts of a thousand, the crowd of thousands that its long
// battles build up, at about 80 upgrades.
BENCHMARK(BM_SpawnRateUpgrades)
    ->ArgName("upgrades")
    ->Arg(0)
    ->Arg(30)
    ->Arg(40)
    ->Arg(50)
    ->Arg(65)
    ->Arg(80)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
#endif

}  // namespace

BENCHMARK_MAIN();
