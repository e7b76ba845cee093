// The UI's per-frame work on a screen the size of the gameplay screen: layout, draw-item
// collection, pointer raycasts and a drag through the event system. Each reports its heap
// allocations per frame, which must be zero once the vectors have grown.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace {

using namespace engine;

class DragCard : public Component, public IDragHandler {
public:
    void OnDrag(PointerEventData& e) override {
        auto* rt = GetComponent<RectTransform>();
        rt->SetAnchoredPosition(rt->anchoredPosition() + e.delta);
    }
};

// A bench of 16 cards under a mask, a row of 5 tabs, 3 price buttons and a faded panel of labels:
// about 200 UI objects.
struct Screen {
    World world;
    EventSystem events;
    Canvas* canvas = nullptr;
    Text* firstRow = nullptr;

    Screen() {
        Input::Reset();
        Input::SetScreen(540, 960, 160.0f);
        canvas = &CreateCanvas("Canvas");
        Transform& root = canvas->transform();
        Image& bench = CreateImage("Bench", root, {1000, 500});
        bench.gameObject().AddComponent<Mask>();
        for (int i = 0; i < 16; ++i) {
            Image& slot = CreateImage("Slot", bench.transform(), {110, 110});
            slot.GetComponent<RectTransform>()->SetAnchoredPosition(
                {-440.0f + 120.0f * static_cast<float>(i % 8), i < 8 ? 60.0f : -60.0f});
            Image& card = CreateImage("Card", slot.transform(), {100, 100});
            card.spriteName = "turret";
            card.gameObject().AddComponent<DragCard>();
            CreateText("Level", card.transform(), {100, 30}, "Lv 3", 24);
        }
        RectTransform& tabs = CreateUIObject("Tabs", root, {1080, 200});
        tabs.SetAnchoredPosition({0, -860});
        tabs.gameObject().AddComponent<HorizontalLayoutGroup>().spacing = 8;
        for (int i = 0; i < 5; ++i) {
            Button& tab = CreateButton("Tab", tabs.transform(), {200, 200}, "Tab");
            tab.gameObject().AddComponent<LayoutElement>().preferredWidth =
                i == 2 ? 300.0f : 180.0f;
        }
        for (int i = 0; i < 3; ++i) {
            Button& buy = CreateButton("Buy", root, {300, 140}, "$1.25K");
            buy.GetComponent<RectTransform>()->SetAnchoredPosition(
                {-340.0f + 340.0f * static_cast<float>(i), -500});
        }
        Image& panel = CreateImage("Panel", root, {900, 600});
        panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 500});
        panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.8f;
        for (int i = 0; i < 40; ++i) {
            Text& t =
                CreateText("Row", panel.transform(), {800, 14}, "Player " + std::to_string(i), 12);
            t.bestFit = i % 2 == 0;
            if (i == 0) firstRow = &t;
            t.GetComponent<RectTransform>()->SetAnchoredPosition(
                {0, 280.0f - 14.0f * static_cast<float>(i)});
        }
        world.RunStarts();
    }
    ~Screen() { Input::Reset(); }
};

void BM_CollectDrawItems(benchmark::State& state) {
    Screen screen;
    std::vector<UIDrawItem> items;
    Canvas::CollectAllDrawItems(items);
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        Canvas::CollectAllDrawItems(items);
        benchmark::DoNotOptimize(items.data());
        allocations += scope.Count();
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CollectDrawItems);

void BM_RaycastAll(benchmark::State& state) {
    Screen screen;
    std::vector<RaycastResult> hits;
    screen.events.RaycastAll({270, 480}, hits);
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        screen.events.RaycastAll({200, 470}, hits);
        benchmark::DoNotOptimize(hits.data());
        allocations += scope.Count();
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs/ray"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastAll);

// The frame's layout pass over the screen (what every root canvas's LateUpdate does). Left alone,
// the screen costs a compare of the layout stamp; with a label's text changed every frame, the
// pass walks the screen each frame, as it did on every frame before it learned to skip.
void BM_LayoutPass(benchmark::State& state) {
    Screen screen;
    const bool textChanges = state.range(0) != 0;
    Canvas::ForceUpdateCanvases();
    uint64_t allocations = 0;
    bool longer = false;
    for (auto _ : state) {
        if (textChanges) {
            longer = !longer;
            screen.firstRow->SetText(longer ? "Player 00" : "Player 0");
        }
        bench::AllocationScope scope;
        Canvas::ForceUpdateCanvases();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutPass)->ArgName("textChangedEachFrame")->Arg(0)->Arg(1);

// A card held and dragged back and forth: the event system's whole frame step.
void BM_EventSystemDragFrame(benchmark::State& state) {
    Screen screen;
    glm::vec2 p(60, 510);  // over the first card at half scale
    Input::FeedPointer(true, p);
    Input::BeginFrame();
    screen.events.Process();
    float step = 4.0f;
    for (int i = 0; i < 10; ++i) {  // past the drag threshold, vectors grown
        p.x += step;
        Input::FeedPointer(true, p);
        Input::BeginFrame();
        screen.events.Process();
    }
    uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 50 == 0) step = -step;
        p.x += step;
        bench::AllocationScope scope;
        Input::FeedPointer(true, p);
        Input::BeginFrame();
        screen.events.Process();
        allocations += scope.Count();
    }
    state.counters["dragging"] = screen.events.pointerEventData().dragging ? 1 : 0;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventSystemDragFrame);

}  // namespace

BENCHMARK_MAIN();
