#pragma once
// What a drawing backend offers: draws a frame's DrawList, shows it, saves it as a picture and
// measures text with the fonts it draws with. The SDL window and the offscreen software renderer
// implement it.
#include <string>

#include <glm/glm.hpp>

#include "engine/draw/color.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/text_measurer.h"

namespace engine {

class DrawBackend : public TextMeasurer {
public:
    // Starts a frame filled with one colour.
    virtual void BeginFrame(Color clear) = 0;
    virtual void Render(const DrawList& drawList) = 0;
    virtual void Present() = 0;
    // Writes what has been drawn so far as a PNG. False (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Pixel size of what is drawn to.
    virtual glm::ivec2 OutputSize() const = 0;
};

}  // namespace engine
