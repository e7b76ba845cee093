#include "app/presentation/screenshot.h"

#include "app/presentation/presenter.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/core/log.h"

bool SaveScreenshotPng(Presenter& presenter, const std::string& path, glm::ivec2 size) {
    engine::OffscreenRenderer renderer(size.x, size.y);
    if (!renderer.ok()) {
        engine::Log::Error("screenshot: no ", size.x, "x", size.y, " picture for ", path);
        return false;
    }
    presenter.Render(renderer);
    // The renderer goes away here; the presenter must not measure with it afterwards.
    presenter.SetTextMeasurer(nullptr);
    return renderer.SaveScreenshot(path);
}
