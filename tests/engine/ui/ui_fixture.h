#pragma once
// A world with one 1080×1920 canvas on a screen of the same size (scale 1), an event system, and
// helpers that drive the first touch through the input, one frame per call.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::Reset();
        Input::SetScreen(1080, 1920, 160.0f);
        Canvas::ClearScreenSizeOverride();
        InputField::SetKeyboardHook({});
        canvas = &CreateCanvas("Canvas");
    }
    ~UiTest() override { Input::Reset(); }

    Transform& root() { return canvas->transform(); }

    // A rectangle placed by its centre in canvas (= screen, at scale 1) pixels.
    RectTransform& Place(RectTransform& rt, glm::vec2 center, glm::vec2 size) {
        rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rt.SetPivot(glm::vec2(0.5f));
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(center);
        return rt;
    }
    template <typename T>
    static RectTransform& RectOf(T& component) {
        return *component.template GetComponent<RectTransform>();
    }

    void Frame() {
        Input::BeginFrame();
        events.Process();
        world.RunStarts();
        world.RunUpdates();
        world.RunLateUpdates();
        world.ProcessDestroys();
    }
    void Down(glm::vec2 p) {
        Input::FeedPointer(true, p);
        Frame();
    }
    void Move(glm::vec2 p) {
        Input::FeedPointer(true, p);
        Frame();
    }
    void Up(glm::vec2 p) {
        Input::FeedPointer(false, p);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    World world;
    EventSystem events;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
