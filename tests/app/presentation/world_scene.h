/*
 * Tests call Build first, which starts the engine, loads a scene of one camera plus whatever their
 * callback adds, and steps it. Render then paints what that camera sees into a new picture. The
 * two share the camera pointer, null until the scene's builder sets it.
 */
#pragma once
// A scene made by the test, seen by a camera at the origin looking along +Z, for the world
// painter's tests.
#include <functional>
#include <memory>

#include "app/presentation/world_painter.h"
#include "app/presentation/world_view.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/render/renderer.h"
#include "tests/app/presentation/battle_screen.h"

namespace present_test {

class WorldScene : public PresentationFixture {
protected:
    void Build(const std::function<void(engine::Scene&)>& content, float fov = 90.0f) {
        StartEngine();
        // The builder holds content by reference, so the scene has to load before Build returns.
        runtime->world().RegisterScene("S", [&, fov](engine::Scene& scene) {
            engine::GameObject& eye = scene.CreateGameObject("Camera");
            camera = &eye.AddComponent<engine::Camera>();
            camera->fieldOfView = fov;
            content(scene);
        });
        // A failed load leaves Build only; the calling test's body carries on.
        ASSERT_NE(runtime->world().LoadScene("S"), nullptr);
        Step();
    }

    engine::Renderer& Add(engine::Scene& scene, const char* name, engine::RenderShape shape,
                          glm::vec3 at, glm::vec3 size, glm::vec4 color, bool shadows = false) {
        engine::GameObject& go = scene.CreateGameObject(name);
        // The camera looks along +Z, so a positive z in at lies ahead of it.
        go.transform().SetPosition(at);
        auto& r = go.AddComponent<engine::Renderer>();
        r.shape = shape;
        // Size goes to the renderer, leaving the transform's scale untouched.
        r.localSize = size;
        r.color = color;
        r.castShadows = shadows;
        return r;
    }

    glm::vec2 screen() const { return {static_cast<float>(kWidth), static_cast<float>(kHeight)}; }

    // Paints the world alone and returns the software renderer's picture of it.
    std::unique_ptr<engine::OffscreenRenderer> Render() {
        auto out = std::make_unique<engine::OffscreenRenderer>(kWidth, kHeight);
        engine::DrawList dl;
        // The painter's screen must match the picture's size, or positions would shift.
        painter.PaintWorld(dl, camera, screen());
        out->BeginFrame(kBackground);
        out->Render(dl);
        return out;
    }

    static constexpr engine::Color kBackground = engine::Color::Hex(0x102030);
    engine::Camera* camera = nullptr;
    WorldPainter painter;
};

}  // namespace present_test
