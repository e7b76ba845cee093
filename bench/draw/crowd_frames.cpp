/*
 * Plays one battle and draws each of its frames several ways, either to time them or to compare
 * their pixels. When timing, the battle moves on once per frame, then every drawer in turn
 * rebuilds the draw list and draws it, and the samples kept in each Drawer become percentiles at
 * the end. When comparing, the battle stands still while one list after another is drawn with
 * pictures and scenery layers switched off or on. Both paths borrow the battle's presenter, change
 * its picture switch and lend it a local renderer to measure text, so both must take that renderer
 * back before returning.
 */
#include "bench/draw/crowd_frames.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <span>

#include "app/presentation/presenter.h"
#include "bench/common/alloc_counter.h"
#include "content/palette.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/backend/sdl/sdl_renderer.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The calling thread's own processor time: on a loaded machine the wall clock also counts the
// time other programs held the core.
double ThreadCpuMs() {
    // This clock covers only the thread that asks, so work a drawer hands to other threads shows
    // in the wall time but not here.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Nearest rank on a sorted copy, so the caller's samples keep their order. With 240 samples and p
// = 0.99, 0.99 * 239 + 0.5 = 237.11 gives index 237, the third largest; p = 0.5 gives index 120.
// No samples give 0.
double Percentile(std::vector<double> ms, double p) {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
    return ms[std::min(at, ms.size() - 1)];
}

// A window's renderer with its calls batched (SDL's dummy video driver unless another is set):
// SDL queues every geometry call, as a GPU renderer's queue does, and runs the queue only at the
// flush, which is left out of the timing. So the time to Render() is the CPU time to build the
// calls and hand them over; the pictures' pages go up as textures.
struct QueuedRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    explicit QueuedRenderer(glm::ivec2 size) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // SDL reads this hint when the renderer is created, so it has to be set before that call.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // When any step here fails, `renderer` stays null; callers test it before drawing on this
        // path.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench_draw", 0, 0, size.x, size.y, SDL_WINDOW_HIDDEN);
        if (window) sdl = SDL_CreateRenderer(window, -1, 0);
        if (sdl) renderer = std::make_unique<engine::SdlRenderer>(sdl, engine::FontPaths{});
    }
    ~QueuedRenderer() {
        // Goes first, while the SDL renderer it was built on still exists; the SDL renderer in
        // turn goes before its window.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (window || sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// One way of drawing together with its samples. `pictures` is handed to the world painter before
// each of its frames, because the drawers share one presenter and the one before may have left the
// switch the other way.
struct Drawer {
    std::string name;
    std::function<void(const engine::DrawList&)> draw;
    bool pictures = true;
    // One entry per timed frame, in milliseconds; `total` spans both the building of the list and
    // the drawing.
    std::vector<double> total, build, cpu;
    // Sums over the timed frames, divided by their number only when the figures are made.
    uint64_t allocations = 0;
    uint64_t buildAllocations = 0;
};

// Walks both buffers four bytes a pixel and ignores the fourth. A pixel's difference is the
// largest of its three channels: (10, 20, 30) against (10, 60, 25) gives 40, which counts both as
// differing and as more than 32 apart. The mean is taken over these per-pixel maxima, and pixels
// that match pull it down. `size` must be that of both buffers, since the shares are worked out
// from it.
void ReportDifference(const char* what, const CrowdRecipe& recipe, glm::ivec2 size, int zombies,
                      std::span<const uint8_t> a, std::span<const uint8_t> b) {
    int largest = 0;
    size_t differ = 0, far = 0;
    double sum = 0.0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int{a[i + k]} - int{b[i + k]}));
        largest = std::max(largest, d);
        sum += d;
        if (d > 0) ++differ;
        if (d > 32) ++far;
    }
    const int pixels = size.x * size.y;
    std::printf(
        "%s %dx%d, %s: %d zombies; largest channel difference %d, mean %.2f; %zu of %d "
        "pixels differ, %zu (%.2f%%) by more than 32\n",
        recipe.name, size.x, size.y, what, zombies, largest, sum / pixels, differ, pixels, far,
        100.0 * static_cast<double>(far) / pixels);
}

// One drawer's frame: the list built from the battle as it stands and drawn, timed (wall and
// the thread's CPU) and its allocations counted when `timed`.
void TimeOneFrame(Drawer& d, Presenter& presenter, engine::DrawList& list, glm::ivec2 size,
                  bool timed) {
    // Set before the clocks start, so the switch itself is not timed.
    presenter.world().SetUsePictures(d.pictures);
    const AllocationScope allocations;
    const double cpuBegin = ThreadCpuMs();
    const Clock::time_point begin = Clock::now();
    list.Clear();
    presenter.Draw(list, glm::vec2(size));
    const uint64_t buildAllocations = allocations.Count();
    const Clock::time_point built = Clock::now();
    d.draw(list);
    const Clock::time_point end = Clock::now();
    const double cpuEnd = ThreadCpuMs();
    // Untimed frames do all the same work, so whatever the painters and renderers keep between
    // frames is warm by the first sample.
    if (!timed) return;
    d.cpu.push_back(cpuEnd - cpuBegin);
    d.build.push_back(Ms(begin, built));
    d.total.push_back(Ms(begin, end));
    d.allocations += allocations.Count();
    d.buildAllocations += buildAllocations;
}

// What the frame just drawn held: the crowd, the list's size and the painter's counts.
void NoteScene(CrowdFigures& out, const LiveBattle& battle, const engine::DrawList& list,
               const Presenter& presenter, bool timed) {
    out.zombies = battle.zombies();
    out.triangles = list.triangleCount();
    out.quads = list.quads().size();
    const WorldPaintStats& stats = presenter.world().stats();
    out.bullets = stats.bullets;
    out.particles = stats.particles;
    out.turrets = stats.turrets;
    out.boxFaces = stats.boxFaces;
    out.shapes = stats.shapes;
    const SceneryLayers::Figures& scenery = presenter.world().sceneryLayers().figures();
    out.sceneryItems = scenery.scenery;
    out.liveItems = scenery.live;
    out.layers = scenery.layers;
    out.repeated = scenery.repeated;
    // Added up over the timed frames, while the assignments above leave the values of the last
    // frame noted.
    if (timed) out.layersPaintedWhileTimed += static_cast<uint64_t>(scenery.painted);
}

}  // namespace

CrowdFigures MeasureCrowd(const CrowdRecipe& recipe, glm::ivec2 size, int frames, int warmFrames,
                          int bands, const std::string& only) {
    CrowdFigures out;
    out.scene = recipe.name;
    out.size = size;
    LiveBattle battle(recipe, size);
    // The caller gets the scene's name and size with no drawers and zero counts.
    if (!battle.ok()) return out;
    battle.Resize(size);
    Presenter& presenter = battle.presenter();
    engine::OffscreenRenderer one(size.x, size.y, {}, 1);
    engine::OffscreenRenderer banded(size.x, size.y, {}, bands);
    engine::OffscreenRenderer peer(size.x, size.y, {}, 1, engine::OffscreenTriangles::Sdl);
    QueuedRenderer queued(size);
    presenter.SetTextMeasurer(&one);

    // The closure holds a reference to the renderer, not a copy, so the renderers must outlive
    // `drawers`; declaring them first ensures that.
    auto offscreen = [](engine::OffscreenRenderer& r) {
        return [&r](const engine::DrawList& list) {
            r.BeginFrame(Content::Palette::SkyBottom);
            r.Render(list);
            (void)r.Pixels();  // waits for anything queued
        };
    };
    std::vector<Drawer> drawers;
    auto add = [&](std::string name, std::function<void(const engine::DrawList&)> draw,
                   bool pictures = true) {
        // The drawer's whole name must occur in `only`: "ours_bands,gpu_submit" runs those two,
        // while "ours" alone runs none.
        if (!only.empty() && only.find(name) == std::string::npos) return;
        Drawer d;
        d.name = std::move(name);
        d.draw = std::move(draw);
        d.pictures = pictures;
        drawers.push_back(std::move(d));
    };
    add("ours_one_band", offscreen(one));
    add("ours_bands", offscreen(banded));
    // Uses the same renderer as ours_one_band, so the two differ only in the picture switch.
    add("shapes_one_band", offscreen(one), false);
    add("sdl_software_one_thread", offscreen(peer));
    if (queued.renderer) {
        add("gpu_submit", [&queued](const engine::DrawList& list) {
            queued.renderer->BeginFrame(Content::Palette::SkyBottom);
            queued.renderer->Render(list);
        });
    }

    engine::DrawList list;
    uint64_t paintedBefore = 0;
    for (int frame = 0; frame < warmFrames + frames; ++frame) {
        // Once per frame and outside the drawers' loop, so they all draw the same moment of the
        // battle.
        battle.Step();
        const bool timed = frame >= warmFrames;
        // painted() is a running total; taking it before the first timed frame is drawn lets the
        // warm-up's share be subtracted below. With 30 warm frames that is frame 30.
        if (frame == warmFrames) paintedBefore = presenter.world().pictures().painted();
        for (Drawer& d : drawers) {
            TimeOneFrame(d, presenter, list, size, timed);
            // Runs after TimeOneFrame has taken its end times, and keeps queued calls from piling
            // up into the next frame.
            if (queued.sdl && d.name == "gpu_submit") SDL_RenderFlush(queued.sdl);
            // A list built with pictures off is not noted, so the quads and layers reported belong
            // to picture drawing.
            if (d.pictures && (d.name == "ours_one_band" || out.zombies == 0))
                NoteScene(out, battle, list, presenter, timed);
        }
    }
    // The last drawer run may have been shapes_one_band, which leaves pictures off.
    presenter.world().SetUsePictures(true);
    out.pictureBytes = presenter.world().pictures().bytes();
    out.layerBytes = presenter.world().sceneryLayers().bytes();
    out.stillPictureBytes = presenter.world().stillPictureCache().bytes();
    out.pictures = presenter.world().pictures().pictureCount();
    out.paintedWhileTimed = presenter.world().pictures().painted() - paintedBefore;
    for (const Drawer& d : drawers) {
        // Filled by position, and all but the name are doubles: swapping two values would still
        // compile, so keep to the order of DrawerFigures.
        out.drawers.push_back({d.name, Percentile(d.total, 0.5), Percentile(d.total, 0.99),
                               Percentile(d.build, 0.5), Percentile(d.build, 0.99),
                               frames > 0 ? static_cast<double>(d.allocations) / frames : 0.0,
                               frames > 0 ? static_cast<double>(d.buildAllocations) / frames : 0.0,
                               Percentile(d.cpu, 0.5), Percentile(d.cpu, 0.99)});
    }
    // The battle was declared before `one` and so is destroyed after it; without this its
    // presenter would be left pointing at a dead renderer.
    presenter.SetTextMeasurer(nullptr);
    return out;
}

bool SaveCrowdPictures(const CrowdRecipe& recipe, glm::ivec2 size, const std::string& shapesPng,
                       const std::string& picturesPng) {
    LiveBattle battle(recipe, size);
    if (!battle.ok()) return false;
    battle.Resize(size);
    Presenter& presenter = battle.presenter();
    engine::OffscreenRenderer shapes(size.x, size.y, {}, 1);
    engine::OffscreenRenderer pictures(size.x, size.y, {}, 1);
    engine::OffscreenRenderer unlayered(size.x, size.y, {}, 1);
    presenter.SetTextMeasurer(&shapes);
    engine::DrawList list;
    bool ok = true;
    // The scenery's layers and the repeated items' pictures are made once things have held
    // still for a while: the same frame is drawn until they are.
    for (int pass = 0; pass < 3; ++pass) {
        // Pass 0 has pictures and layers off, pass 1 pictures only, pass 2 both. The battle is not
        // stepped between them, so differences come from the way of drawing.
        engine::OffscreenRenderer& r = pass == 0 ? shapes : pass == 1 ? unlayered : pictures;
        presenter.world().SetUsePictures(pass > 0);
        presenter.world().SetUseSceneryLayers(pass == 2);
        for (int frame = 0; frame < (pass == 2 ? 40 : 1); ++frame) {
            // Each draw replaces the list, so only the last of the 40 in pass 2 is rendered.
            list.Clear();
            presenter.Draw(list, glm::vec2(size));
        }
        r.BeginFrame(Content::Palette::SkyBottom);
        r.Render(list);
        // Cuts the four characters of ".png": "a_pictures.png" becomes "a_pictures_unlayered.png".
        // The path must therefore end in that extension.
        const std::string unlayeredPng =
            picturesPng.substr(0, picturesPng.size() - 4) + "_unlayered.png";
        // The save stands before `&& ok`, so an earlier failure does not stop the later pictures
        // from being written.
        ok = r.SaveScreenshot(pass == 0 ? shapesPng : pass == 1 ? unlayeredPng : picturesPng) && ok;
    }
    const SceneryLayers::Figures& scenery = presenter.world().sceneryLayers().figures();
    std::printf(
        "%s %dx%d: %d scenery items in %d layers, %d live items drawn as the frame before\n",
        recipe.name, size.x, size.y, scenery.scenery, scenery.layers, scenery.repeated);
    ReportDifference("without the scenery's layers against with them", recipe, size,
                     battle.zombies(), unlayered.Pixels(), pictures.Pixels());
    presenter.world().SetUsePictures(true);
    // The GPU path's picture of the same list: its pages as textures through SDL's geometry.
    {
        QueuedRenderer queued(size);
        // `list` still holds pass 2's frame, with pictures and layers. Where no such renderer can
        // be made, this picture is skipped and the result is not counted as a failure.
        if (queued.renderer) {
            queued.renderer->BeginFrame(Content::Palette::SkyBottom);
            queued.renderer->Render(list);
            const std::string gpuPng = picturesPng.substr(0, picturesPng.size() - 4) + "_gpu.png";
            ok = queued.renderer->SaveScreenshot(gpuPng) && ok;
        }
    }
    ReportDifference("shape by shape against pictures and layers", recipe, size, battle.zombies(),
                     shapes.Pixels(), pictures.Pixels());
    presenter.SetTextMeasurer(nullptr);
    return ok;
}

}  // namespace bench
