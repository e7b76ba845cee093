/*
 * Builds a frame by appending layer after layer to one draw list, which a backend then renders.
 * Render makes the backend the text measurer, refills the presenter's own list through Draw and
 * submits it. The measurer also goes into engine::Text, which is shared beyond this object.
 */
#include "app/presentation/presenter.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"

Presenter::~Presenter() {
    // The UI must not keep calling a measurer that may go away with its backend.
    if (_installedMeasurer) engine::Text::SetMeasurer({});
}

void Presenter::SetTextMeasurer(const engine::TextMeasurer* measurer) {
    // Render comes through here every frame, so an unchanged measurer must not reinstall the
    // callback.
    if (measurer == _measurer && _installedMeasurer == (measurer != nullptr)) return;
    _measurer = measurer;
    _list.SetTextMeasurer(measurer);
    if (measurer) {
        // The UI draws its texts bold, so best fit measures bold too.
        engine::Text::SetMeasurer([measurer](std::string_view text, std::string_view, int size) {
            return measurer->MeasureText(text, static_cast<float>(size), engine::FontWeight::Bold);
        });
        _installedMeasurer = true;
    } else if (_installedMeasurer) {
        engine::Text::SetMeasurer({});
        _installedMeasurer = false;
    }
}

void Presenter::Draw(engine::DrawList& out, glm::vec2 screen) {
    // `out` may be a caller's list, which SetTextMeasurer never reached; without a measurer it
    // keeps its own.
    if (_measurer) out.SetTextMeasurer(_measurer);
    _world.PaintSky(out, screen);
    _world.PaintWorld(out, engine::Camera::main(), screen);
    _world.PaintLabels(out, hitTextPool.Get());
    _ui.SetPictures(_world.stillPictures());
    _ui.Paint(out, screen);
}

void Presenter::Draw(engine::DrawList& out) {
    Draw(out, glm::vec2(static_cast<float>(engine::Input::screenWidth()),
                        static_cast<float>(engine::Input::screenHeight())));
}

void Presenter::Render(engine::DrawBackend& backend) {
    // The backend stays installed after this call, so it must outlive the presenter or be replaced
    // first.
    SetTextMeasurer(&backend);
    // Draw only appends, so last frame's commands would otherwise be drawn again.
    _list.Clear();
    const glm::ivec2 size = backend.OutputSize();
    Draw(_list, glm::vec2(size));
    backend.BeginFrame(engine::Color::Black());
    backend.Render(_list);
}
