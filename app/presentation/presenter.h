#pragma once
// Presenter: one frame of the picture: the sky, the world, the world's labels, then the UI on
// top (whose last canvases include full-screen fades). The window loop and the headless
// screenshot path call it once per frame with the backend that draws the list.
#include <glm/glm.hpp>

#include "app/presentation/ui_painter.h"
#include "app/presentation/world_painter.h"
#include "battle/hit_text_pool.h"
#include "engine/draw/draw_backend.h"
#include "engine/draw/draw_list.h"

class Presenter {
public:
    Presenter() = default;
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The fonts' measurer, for text boxes in the list and for the UI's best fit. Not owned; it
    // must outlive the presenter or be replaced (null goes back to the approximation).
    void SetTextMeasurer(const engine::TextMeasurer* measurer);

    // Appends the frame to `out` for a screen of `screen` pixels.
    void Draw(engine::DrawList& out, glm::vec2 screen);
    // The same for the screen size the input reports (what cameras and canvases use).
    void Draw(engine::DrawList& out);
    // Clears the presenter's own list, draws the frame at the backend's size and renders it;
    // the caller presents it or saves it.
    void Render(engine::DrawBackend& backend);

    // The battle's floating gold labels drawn over the world; set once the scene is built.
    engine::Ref<HitTextPool> hitTextPool;

    WorldPainter& world() { return _world; }
    const WorldPainter& world() const { return _world; }
    UIPainter& ui() { return _ui; }
    const engine::DrawList& drawList() const { return _list; }

private:
    WorldPainter _world;
    UIPainter _ui;
    engine::DrawList _list;
    const engine::TextMeasurer* _measurer = nullptr;
    bool _installedMeasurer = false;
};
