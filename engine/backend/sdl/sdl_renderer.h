#pragma once
// SdlRenderer: draws DrawLists with an SDL renderer (a window's, or a software one on a surface)
// through SDL_RenderGeometry, and text through SdlText.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/draw/draw_backend.h"

struct SDL_Renderer;

namespace engine {

class SdlRenderer final : public DrawBackend {
public:
    // The SDL renderer is not owned and must outlive this one.
    SdlRenderer(SDL_Renderer* renderer, FontPaths fonts);
    ~SdlRenderer() override;

    void BeginFrame(Color clear) override;
    void Render(const DrawList& drawList) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    glm::ivec2 OutputSize() const override;
    glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const override;

    bool fontsLoaded() const { return _text->ok(); }
    size_t cachedTextCount() const { return _text->cachedCount(); }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SDL_Renderer* _renderer;
    std::unique_ptr<SdlText> _text;
    std::vector<float> _xy;
    std::vector<int> _indices;
};

}  // namespace engine
