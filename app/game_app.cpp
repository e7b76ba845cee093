#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <string.h>  // NOLINT(modernize-deprecated-headers): strsignal is POSIX

#include "app/autoplay/auto_player.h"
#include "app/autoplay/menu_hub.h"
#include "app/presentation/presenter.h"
#include "app/presentation/screenshot.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_recorder.h"
#include "app/replay/replay_save.h"
#include "app/run_assets.h"
#include "app/run_session.h"
#include "app/scenes/main_scene.h"
#include "app/scenes/runner_scene.h"
#include "app/scripting/scene_targets.h"
#include "app/sim/lab_probe.h"
#include "app/stop_signals.h"
#include "core/level_save_data.h"
#include "engine/backend/headless/pointer_script.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/save_directory.h"
#include "engine/runtime/engine.h"
#include "inventory/gameplay_panel.h"
#include "inventory/inventory_state.h"
#include "persistence/game_state_dump.h"
#include "persistence/upgrade_data.h"
#include "retention/leaderboard_data.h"
#include "retention/league_data.h"
#include "retention/mini_game_data.h"
#include "retention/notification_manager.h"
#include "retention/player_profile.h"
#include "retention/wheel_of_fortune_data.h"
#include "services/debug_options.h"
#include "ui/leaderboard/player_rank_system.h"
#include "ui/menu/bottom_menu_controller.h"
#include "ui/menu/gem_panel.h"
#include "ui/menu/upgrade_item.h"
#include "ui/menu/upgrade_panel.h"
#include "ui/rewards/rate_us_panel.h"
#include "ui/screens/debug_panel.h"
#include "ui/screens/game_settings_handler.h"
#include "ui/screens/screens_assets.h"

namespace {

namespace fs = std::filesystem;

// Hands the code back, so a caller can print the reason and return in one statement.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "merge-defence: %s\n", message.c_str());
    return code;
}

// Empty when the whole text reached the file, else why not ("it is a folder ...", "the disk
// is full").
std::string WriteFile(const fs::path& path, const std::string& text) {
    const std::string problem = engine::WritePlainFile(path, text);
    return problem.empty() ? problem : "it " + problem;
}

nlohmann::json StateDump(MainScene& scene);

// What a replay checks: the hash of the dump's game state (state, level, balances, purchases,
// economy, the battle, bench and board, game time and frames). Screens and lists a later build
// adds to the dump stay out, so its replays of the same play still match.
uint64_t RunStateHash(MainScene& scene) {
    const nlohmann::json dump = StateDump(scene);
    nlohmann::json state = nlohmann::json::object();
    for (const char* key : {"gameState", "level", "gold", "gems", "purchases", "economy", "battle",
                            "inventory", "time", "frames"}) {
        if (const auto it = dump.find(key); it != dump.end()) state[key] = *it;
    }
    return StateHash(state.dump());
}

// One run of the game: the same frames with or without a window. Headless frames are --dt long
// and drawn only for screenshots; window frames take the time they took, are paced to 60 per
// second and drawn every time. Scripts, the automatic player, --seconds, --frames and
// --until-level work in both.
class GameRun {
public:
    // Options, engine and scene are kept by reference and the window by plain pointer, so all of
    // them must outlive the run. RunGame declares them before it.
    GameRun(const LaunchOptions& options, engine::Engine& engine, MainScene& scene,
            engine::SdlWindow* window)
        : _options(options), _engine(engine), _scene(scene), _window(window) {
        if (const GameplayController* battle = scene.battlefield.gameplayController.Get()) {
            _presenter.hitTextPool = battle->hitTextPool;
        }
    }

    // The picture of the run: the PNG for --screenshot.
    Presenter& presenter() { return _presenter; }

    // Record, Play and Probe are optional and belong before Run, whose loop calls whichever of the
    // three exist.
    void Record(std::unique_ptr<ReplayRecorder> recorder) { _recorder = std::move(recorder); }
    // Recorded actions go through the same RunAction as a script's. The callback holds `this`, so
    // the GameRun must not move afterwards.
    void Play(Replay replay) {
        _replay =
            std::make_unique<ReplayPlayer>(std::move(replay), _options.replayFile,
                                           [this](const std::string& a) { return RunAction(a); });
    }
    void Probe() { _probe = std::make_unique<LabProbe>(_scene); }
    const LabProbe* probe() const { return _probe.get(); }

    int Run() {
        const long frames = FrameBudget();
        if (!_options.scriptFile.empty() && !LoadScript()) return 2;
        if (_options.autoplay) StartAutoplay();
        for (long i = 0; frames < 0 || i < frames; ++i) {
            // Asked to stop between frames: the last frame has ended, so its writes are whole.
            if (const int signal = StopSignal()) return Stopped(signal);
            _frame = i;
            float dt = static_cast<float>(_options.dt);
            if (_window) {
                if (_window->PumpEvents()) break;
                dt = _window->WaitForNextFrame();
            }
            const auto frameStart = std::chrono::steady_clock::now();
            // What a frame wrote reaches the disk whole when the frame ends.
            const engine::SaveAction frameWrites;
            if (const std::optional<int> stop = Tick(i, dt)) return *stop;
            _played = i + 1;
            if (_window) Present(frameStart);
            if (!TakeScreenshotWhenDue()) return 1;
            if (ReachedLevel()) {
                engine::Log::Info("menu of level ", *_options.untilLevel, " reached after ",
                                  engine::Time::time(), " s");
                ReportFrameTimes();
                return FinishRecording(i + 1) ? 0 : 1;
            }
        }
        return Finish();
    }

    // Uses the screen size that the input works with, so the picture has the same pixel grid as
    // the pointer positions. On false the reason has been printed, and the caller only returns the
    // code.
    bool TakeScreenshot() {
        const glm::ivec2 size(engine::Input::screenWidth(), engine::Input::screenHeight());
        if (!SaveScreenshotPng(_presenter, _options.screenshotFile, size)) {
            Fail(1, "cannot write the screenshot " + _options.screenshotFile);
            return false;
        }
        engine::Log::Info("screenshot at ", engine::Time::time(), " s: ", _options.screenshotFile);
        return true;
    }

private:
    // Frames to play: the replay's, --frames, --seconds, until the window closes (-1), a short
    // look when nothing is asked, or a cap for --until-level.
    long FrameBudget() const {
        if (_replay) return _replay->frames();
        if (_options.frames) return *_options.frames;
        if (_options.seconds) return std::lround(*_options.seconds / _options.dt);
        if (_window) return -1;
        if (!_options.untilLevel) return static_cast<long>(10.0 / _options.dt);
        return static_cast<long>(3.0 * 3600.0 / _options.dt);
    }

    void StartAutoplay() {
        AutoPlayerOptions autoplay;
        autoplay.seed = _options.seed;
        autoplay.policy = SpendPolicyNamed(_options.autoplayPolicy).value_or(SpendPolicy::Default);
        autoplay.battle = _scene.battlefield.gameplayController;
        autoplay.gameManager = _scene.gameManager;
        if (_scene.runner.levels) {
            autoplay.steerPixels = [&runner = _scene.runner] { return RunnerSteerPixels(runner); };
        }
        autoplay.hubReady = [&scene = _scene] { return MenuHubReady(scene); };
        _autoplayer = std::make_unique<AutoPlayer>(autoplay);
    }

    // One frame of input (script, automatic player, replay) and the engine's tick, with the
    // recording's and the replay's hashes; a code to stop with when a script or replay failed.
    std::optional<int> Tick(long i, float dt) {
        if (_script) {
            _script->Step(dt);
            if (!_script->error().empty()) return Fail(2, _script->error());
        }
        if (_autoplayer) _autoplayer->Step(dt);
        if (_replay) {
            dt = _replay->BeforeTick(i);
            if (!_replay->error().empty()) return Fail(2, _replay->error());
        }
        if (_recorder) _recorder->BeforeTick(i, dt);
        engine::ClockService().Advance(dt);
        _engine.Tick(dt);
        if (_replay) _replay->AfterTick();
        if (_recorder) {
            _recorder->AfterTick();
            if (_recorder->HashDue(engine::Time::time())) {
                _recorder->Hash(i, RunStateHash(_scene), engine::Time::time());
            }
        }
        if (_replay && _replay->HashDue(i)) {
            _replay->CheckHash(i, RunStateHash(_scene), engine::Time::time());
            if (!_replay->error().empty()) return Fail(2, _replay->error());
        }
        if (_probe) _probe->AfterTick(_autoplayer ? _autoplayer->actionCount() : 0);
        return std::nullopt;
    }

    void Present(std::chrono::steady_clock::time_point frameStart) {
        _presenter.Render(_window->renderer());
        _window->Present();
        _frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                .count());
    }

    // False when the screenshot was due and could not be written.
    bool TakeScreenshotWhenDue() {
        if (_options.screenshotFile.empty() || _shotTaken) return true;
        if (engine::Time::time() + 1e-4 < _options.screenshotAt) return true;
        _shotTaken = true;
        return TakeScreenshot();
    }

    // The frames ran out (or the window closed): the recording, the replay's last checks, a
    // screenshot not taken yet, and whether --until-level was met.
    int Finish() {
        ReportFrameTimes();
        if (!FinishRecording(_played)) return 1;
        if (_replay) {
            _replay->CheckEnd(RunStateHash(_scene), engine::Time::time());
            if (!_replay->error().empty()) return Fail(2, _replay->error());
            if (const std::string cut = _replay->Incomplete(); !cut.empty()) return Fail(2, cut);
        }
        if (!_options.screenshotFile.empty() && !_shotTaken && !TakeScreenshot()) return 1;
        if (_options.untilLevel) {
            return Fail(1, "the menu of level " + std::to_string(*_options.untilLevel) +
                               " did not show within the run");
        }
        return 0;
    }

    bool FinishRecording(long frames) {
        if (!_recorder || _recorder->Finish(frames, RunStateHash(_scene))) return true;
        Fail(1, "cannot write the replay " + _options.recordFile + ": it " + _recorder->error());
        return false;
    }

    // A stop signal ends the run as a closed window does.
    int Stopped(int signal) {
        engine::Log::Info("stopping on ", strsignal(signal), " after ", _played,
                          " frames: the save is closed on the way out");
        if (!FinishRecording(_played)) return 1;
        ReportFrameTimes();
        return 0;
    }

    // What a window frame cost the machine (update and drawing, not the wait for the frame's
    // turn), so the window's speed can be compared across renderers.
    void ReportFrameTimes() {
        if (_frameMs.empty()) return;
        std::vector<double> sorted = _frameMs;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double ms : sorted) sum += ms;
        const size_t p99 = std::min(sorted.size() - 1, sorted.size() * 99 / 100);
        const double mean = sum / static_cast<double>(sorted.size());
        engine::Log::Info("window frames: ", sorted.size(), ", mean ", mean, " ms, p50 ",
                          sorted[sorted.size() / 2], " ms, p99 ", sorted[p99],
                          " ms of update and drawing (", _window->rendererName(), ")");
        // The picture cache's pages are sized to the screen, not to the game's state: memory
        // figures of the window are judged without them.
        engine::Log::Info("picture pages: ", _presenter.world().pictures().bytes(), " bytes");
    }

    // Builds the script player from two callbacks: one finds the screen target of a name, with a
    // SceneTargets of its own, and the other carries out named actions. A file that does not parse
    // is reported here, and Run then returns 2.
    bool LoadScript() {
        auto parsed = engine::LoadPointerScript(_options.scriptFile);
        if (!parsed.ok()) {
            Fail(2, parsed.error);
            return false;
        }
        _script = std::make_unique<engine::PointerScriptPlayer>(
            std::move(parsed.commands), _options.scriptFile,
            [targets = SceneTargets()](const std::string& name) { return targets.Find(name); },
            [this](const std::string& action) {
                // Recorded only once it has been carried out, so a name that RunAction refuses
                // does not enter the replay. `_frame` is the frame whose tick comes next.
                if (!RunAction(action)) return false;
                if (_recorder) _recorder->Action(_frame, action);
                return true;
            });
        return true;
    }

    // Named actions a script may take besides pointer events.
    bool RunAction(const std::string& action) const {
        // False for an unknown name, and also when the scene has no battle controller or game
        // manager. Names are matched exactly, including case.
        GameplayController* gc = _scene.battlefield.gameplayController.Get();
        Game::GameManager* gm = _scene.gameManager.Get();
        if (!gc || !gm) return false;
        // The debug panel's entries, and what a player's taps would ask of the state machine.
        const DebugOptions debug{gc};
        if (action == "NextLevel") {
            debug.NextLevel();
        } else if (action == "RestartLevel") {
            debug.RestartLevel();
        } else if (action == "PrevLevel") {
            debug.PrevLevel();
        } else if (action == "SkipLevel") {
            gc->SkipLevel();
        } else if (action == "ResetMoney") {
            gc->ResetMoney();
        } else if (action == "StartBattle") {
            gm->CheckConnectionAndStartGameplay();
        } else if (action == "ReturnMenu") {
            gm->ReturnMenu();
        } else {
            return false;
        }
        return true;
    }

    bool ReachedLevel() const {
        if (!_options.untilLevel) return false;
        // The menu counts once its screen is up, after the fade that leads to it.
        Game::GameManager* gm = _scene.gameManager.Get();
        const auto* menu = _scene.screens.menu.Get();
        // A later level counts too: with --until-level 5, the menu of level 6 also ends the run.
        return gm && gm->CurrentGameState == Game::GameState::Menu && menu && menu->IsShown() &&
               Save::LevelSaveData::GetLevel() >= *_options.untilLevel;
    }

    const LaunchOptions& _options;
    engine::Engine& _engine;
    MainScene& _scene;
    std::unique_ptr<engine::PointerScriptPlayer> _script;
    std::unique_ptr<AutoPlayer> _autoplayer;
    std::unique_ptr<ReplayRecorder> _recorder;
    std::unique_ptr<ReplayPlayer> _replay;
    std::unique_ptr<LabProbe> _probe;
    long _frame = 0;
    long _played = 0;
    bool _shotTaken = false;
    // Null in a headless run.
    engine::SdlWindow* _window;
    Presenter _presenter;
    std::vector<double> _frameMs;
};

// A save that was set aside is told on screen too: restored from a backup, or a fresh start.
UI::SaveNotice::Kind SaveNoticeFor(const engine::SaveOpenReport& open) {
    // Tested first, so a save that was both moved aside and restored is announced as restored.
    if (open.restoredFrom) return UI::SaveNotice::Kind::Restored;
    if (open.movedAside) return UI::SaveNotice::Kind::StartedFresh;
    return UI::SaveNotice::Kind::None;
}

nlohmann::json StateDump(MainScene& scene) {
    nlohmann::json dump = DumpGameState(scene.gameManager.Get(), scene.battlefield.economy.Get());
    dump["battle"] = BattleState(scene.battlefield);
    dump["inventory"] = InventoryState(scene.gameplay);
    dump["panels"] = UI::ShownPanels(scene.screens);
    dump["gems"] = UI::GemBalance(scene.screens.gemPanel.Get());
    dump["bottomMenu"] = UI::BottomMenuState(scene.screens.bottomMenuController.Get());
    dump["features"] = UI::FeatureStates(scene.featureSwitches.Get());
    dump["time"] = engine::Time::time();
    dump["frames"] = engine::Time::frameCount();
    const SceneTargets targets;
    dump["tappable"] = targets.TappableNames();
    nlohmann::json elements = nlohmann::json::array();
    for (const engine::Tappable::Element& e : targets.Elements()) {
        nlohmann::json element = {
            {"name", e.name},
            {"tappable", e.target.tappable()},
            {"why", e.reason.empty() ? nlohmann::json(nullptr) : nlohmann::json(e.reason)}};
        if (e.target.point) element["point"] = {e.target.point->x, e.target.point->y};
        if (e.size) element["size"] = {e.size->x, e.size->y};
        if (!e.target.tappable() && e.reason != "hidden") element["detail"] = e.target.why;
        elements.push_back(std::move(element));
    }
    dump["elements"] = std::move(elements);
    nlohmann::json scenes = nlohmann::json::array();
    if (const engine::World* world = engine::World::Current()) {
        for (const engine::Scene* scene : world->LoadedScenes()) scenes.push_back(scene->name());
    }
    dump["scenes"] = std::move(scenes);
    dump["upgrades"] = Casual::Scripts::UpgradesState(scene.screens.upgradePanel.Get(),
                                                      scene.upgradeSaveData.Get());
    dump["wheel"] = UI::WheelState(scene.screens.wheel.Get());
    dump["notifications"] = Retention::NotificationsState(engine::NotificationsService());
    dump["dailyMissions"] = DailyMissionsState(scene.dailyMissions.Get());
    dump["loginRewards"] = LoginRewardsState(scene.loginRewards.Get());
    dump["leaderboard"] =
        UI::LeaderboardState(scene.leaderboard.rank.Get(), scene.leaderboard.panel.Get(),
                             scene.leaderboard.league.Get());
    dump["profile"] = Retention::ProfileState();
    dump["rateUs"] = UI::RateUsState(scene.screens.rateUs.Get());
    const BattleClock* clock = scene.battleClock.Get();
    dump["paused"] = clock != nullptr && clock->IsPaused();
    dump["timeScale"] = engine::Time::timeScale();
    dump["tutorialStep"] =
        ToString(scene.tutorial ? scene.tutorial->step() : Tutorial::Step::Finished);
    dump["stats"] = UI::Panels::StatsState(scene.battleHud.statsPanel.Get());
    if (scene.runnerStats)
        dump["stats"]["runner"] = UI::Panels::RunnerStatsState(scene.runnerStats.Get());
    if (scene.runner.levels) dump["runner"] = RunnerState(scene.runner);
    dump["miniGame"] = UI::MiniGameState(scene.screens.miniGame.Get());
    dump["window"] = UI::Panels::WindowState(scene.screens.settings.Get());
    return dump;
}

// A replay brings the settings it was made with; the folder it plays in must hold no save.
std::optional<std::string> ApplyReplay(const Replay& replay, LaunchOptions& options) {
    // These assignments replace whatever the command line set. The assets folder is the exception:
    // one given with --assets wins over the recorded one.
    options.seed = replay.seed;
    options.dt = replay.dt;
    options.clock = replay.clock;
    options.clockSpeed = replay.clockSpeed;
    options.language = replay.language;
    options.offline = replay.offline;
    options.debug = replay.debug;
    if (options.assetsDir.empty()) options.assetsDir = replay.assetsDir;
    options.windowWidth = replay.screen.width;
    options.windowHeight = replay.screen.height;
    options.levelType = replay.levelType;
    options.showHand = replay.showHand;
    // Needs `options.saveDir` in its final form; RunGame fills in the scratch folder before the
    // call when none was given.
    std::string problem = PutReplaySave(replay.save, options.saveDir);
    if (!problem.empty()) return problem;
    return std::nullopt;
}

// A temporary folder of its own for a replay that was given none; gone when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "merge-defence-replay-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so it needs a buffer it may
        // change. On failure `_path` stays empty, which RunGame tests.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    // With a copy, two objects would own one folder, and the first to go would delete it under the
    // other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// Loads --replay and takes the settings it was made with; a replay given no save folder plays
// in a scratch folder of its own. A code to stop with when it cannot be played.
std::optional<int> TakeReplay(LaunchOptions& options, std::optional<Replay>& replay,
                              std::optional<ScratchFolder>& scratch) {
    if (options.replayFile.empty()) return std::nullopt;
    ReplayParseResult parsed = LoadReplay(options.replayFile);
    if (!parsed.replay) return Fail(2, parsed.error);
    replay = std::move(parsed.replay);
    if (!replay->build.empty() && replay->build != BuildName()) {
        std::fprintf(stderr,
                     "merge-defence: warning: %s was recorded by build %s; this is build %s, "
                     "which may play it differently (its state hashes will tell)\n",
                     options.replayFile.c_str(), replay->build.c_str(), BuildName().c_str());
    }
    if (options.saveDir.empty()) {
        scratch.emplace();
        if (scratch->path().empty()) return Fail(1, "no temporary folder for the replay's save");
        options.saveDir = scratch->path().string();
    }
    if (auto problem = ApplyReplay(*replay, options)) return Fail(2, *problem);
    return std::nullopt;
}

// A recording runs on a clock that moves only with the frames, so its replay sees the same
// dates; without --clock it starts at the present moment. The save it starts from goes into
// the recording.
nlohmann::json PrepareRecording(LaunchOptions& options) {
    if (options.recordFile.empty()) return {};
    if (options.clock.empty()) {
        options.clock = engine::FormatIsoDateTime(engine::SystemClock().Now());
    }
    const std::optional<fs::path> folder =
        options.saveDir.empty() ? engine::DefaultSaveDirectory() : fs::path(options.saveDir);
    return folder ? SaveForReplay(*folder) : nlohmann::json{};
}

// Empty when the command line's service settings hold; else why not.
std::string ServicesFor(const LaunchOptions& options, const fs::path& assets,
                        engine::DesktopServiceOptions& out) {
    out.saveDirectory = options.saveDir;
    out.assetsDirectory = assets;
    out.offline = options.offline;
    out.clockSpeed = options.clockSpeed;
    out.culture = options.language;
    out.openBrowser = !options.headless;
    if (options.clock.empty()) return "";
    auto parsed = engine::ParseIsoDateTime(options.clock);
    if (!parsed.value) return "--clock: " + parsed.error;
    out.clockStart = parsed.value;
    return "";
}

void SetScreen(const LaunchOptions& options, const engine::SdlWindow* window,
               const std::optional<Replay>& replay) {
    if (window) {
        const glm::ivec2 size = window->drawableSize();
        engine::Input::SetScreen(size.x, size.y, window->dpi());
    } else {
        engine::Input::SetScreen(options.windowWidth, options.windowHeight,
                                 replay ? replay->screen.dpi : 160.0f);
    }
}

// The settings a replay of this run needs, read once the screen is set.
Replay RecordingHeader(const LaunchOptions& options, const fs::path& assets, nlohmann::json save) {
    Replay header;
    header.build = BuildName();
    header.seed = options.seed;
    header.dt = options.dt;
    header.clock = options.clock;
    header.clockSpeed = options.clockSpeed;
    header.language = options.language;
    header.offline = options.offline;
    header.debug = options.debug;
    header.assetsDir = options.assetsDir.empty() ? "" : fs::absolute(assets).string();
    header.screen = {engine::Input::screenWidth(), engine::Input::screenHeight(),
                     engine::Input::screenDpi()};
    header.levelType = options.levelType;
    header.showHand = options.showHand;
    header.save = std::move(save);
    return header;
}

// The lab report and the state dump a run was asked for; a run stopped by a bad script or
// replay (code 2) writes neither.
int WriteRunReports(const LaunchOptions& options, const GameRun& run, MainScene& scene, int code) {
    if (code == 2) return code;
    if (run.probe()) {
        const std::string problem =
            WriteFile(options.labReportFile, run.probe()->Report().dump() + "\n");
        if (!problem.empty()) {
            code =
                Fail(1, "cannot write the lab report to " + options.labReportFile + ": " + problem);
        }
    }
    if (!options.dumpStateFile.empty()) {
        const std::string problem = WriteFile(
            options.dumpStateFile,
            StateDump(scene).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
        if (!problem.empty()) {
            code =
                Fail(1, "cannot write the state dump to " + options.dumpStateFile + ": " + problem);
        }
    }
    return code;
}

// The engine, the main scene and the run of frames, with the reports at the end.
int PlayScene(const LaunchOptions& options, const RunAssets& assets,
              const engine::DesktopServicesReport& report, const RunDevices& devices,
              std::optional<Replay>& replay, nlohmann::json recordedSave) {
    engine::Engine engine({options.seed});
    SetScreen(options, devices.window(), replay);
    MainScene scene;
    MainSceneOptions sceneOptions;
    sceneOptions.saveNotice = SaveNoticeFor(report.open);
    sceneOptions.showHand = options.showHand;
    sceneOptions.displayMode = devices.displayMode();
    RegisterScenes(engine.world(), assets.Data(options.debug), scene, sceneOptions);
    if (!engine.world().LoadScene(kMainSceneName)) return Fail(1, "the main scene did not load");

    GameRun run(options, engine, scene, devices.window());
    if (replay) run.Play(std::move(*replay));
    if (!options.recordFile.empty()) {
        std::string error;
        auto recorder = ReplayRecorder::Open(
            options.recordFile, RecordingHeader(options, assets.folder, std::move(recordedSave)),
            error);
        if (!recorder) return Fail(1, error);
        run.Record(std::move(recorder));
    }
    if (!options.labReportFile.empty()) run.Probe();
    return WriteRunReports(options, run, scene, run.Run());
}

int RunGameWithStopSignals(const LaunchOptions& given) {
    LaunchOptions options = given;
    std::optional<Replay> replay;
    std::optional<ScratchFolder> scratch;
    if (const std::optional<int> stop = TakeReplay(options, replay, scratch)) return *stop;
    nlohmann::json recordedSave = PrepareRecording(options);
    RunAssets assets;
    if (const std::string problem = LoadRunAssets(options, assets); !problem.empty()) {
        return Fail(2, problem);
    }
    engine::DesktopServiceOptions services;
    if (const std::string problem = ServicesFor(options, assets.folder, services);
        !problem.empty()) {
        return Fail(2, problem);
    }

    // From here on each guard closes what it opened, on every way out: the sound device and
    // the window's place first, the save last.
    const DesktopServicesGuard desktop(services);
    const engine::DesktopServicesReport& report = desktop.report();
    if (report.saveInUse) {
        return Fail(1, "the save in " + report.saveDirectory->string() +
                           " is in use by another copy of the game");
    }
    if (!report.saveOpen) engine::Log::Warning("no save file: progress of this run is not kept");
    if (options.listNotifications) {
        std::printf("%s\n",
                    Retention::NotificationsState(engine::NotificationsService()).dump(2).c_str());
        return 0;
    }
    // The window and the sound device come first: sounds may start as soon as the scene does.
    RunDevices devices;
    if (!options.headless) {
        if (const std::string problem = devices.OpenWindow(options); !problem.empty()) {
            return Fail(1, problem);
        }
    }
    return PlayScene(options, assets, report, devices, replay, std::move(recordedSave));
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    const StopSignalsGuard signals;
    return RunGameWithStopSignals(options);
}
