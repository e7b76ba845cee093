// Pictures: a cached cell placed on screen as one quad.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_list_detail.h"

namespace engine {

using namespace draw_detail;

// Places a cell of a page on screen as a quad of three transformed corners, the cell's rectangle
// and a tint, then counts it into a draw command. A missing page, an empty cell or a fully
// transparent tint adds nothing.
void DrawList::DrawPicture(const Picture& picture, glm::vec2 at, float rotation, float scale,
                           Color tint) {
    if (!picture.page || picture.w <= 0 || picture.h <= 0) return;
    const Rgba8 shade = (tint * _colors.back().multiply).ToRgba8();
    if (shade.a == 0) return;
    const Affine2& t = _transforms.back();
    const Affine2 place = t * Affine2::Place(at, rotation, glm::vec2(scale));
    const glm::vec2 w(static_cast<float>(picture.w), 0.0f), h(0.0f, static_cast<float>(picture.h));
    DrawQuad q;
    q.bottomLeft = place.Apply(-picture.origin);
    // Without rotation or scale the corner snaps to whole pixels, 10.6 becoming 11, and the
    // whole-number size keeps the other corners there too.
    if (place.xAxis == glm::vec2(1.0f, 0.0f) && place.yAxis == glm::vec2(0.0f, 1.0f)) {
        q.bottomLeft = glm::floor(q.bottomLeft + 0.5f);
        q.bottomRight = q.bottomLeft + w;
        q.topLeft = q.bottomLeft + h;
    } else {
        q.bottomRight = q.bottomLeft + place.ApplyVector(w);
        q.topLeft = q.bottomLeft + place.ApplyVector(h);
    }
    q.page = picture.page;
    q.x = static_cast<uint16_t>(picture.x);
    q.y = static_cast<uint16_t>(picture.y);
    q.w = static_cast<uint16_t>(picture.w);
    q.h = static_cast<uint16_t>(picture.h);
    q.tint[0] = shade.r;
    q.tint[1] = shade.g;
    q.tint[2] = shade.b;
    q.tint[3] = shade.a;

    const bool clipped = !_clips.empty();
    // The command is given the index this quad is about to take, so it must be opened before the
    // push.
    DrawCommand& cmd =
        OpenCommand(DrawCommandKind::Pictures, _layer, clipped, clipped ? _clips.back() : Box{},
                    static_cast<uint32_t>(_quads.size()));
    _quads.push_back(q);
    ++cmd.count;
}

}  // namespace engine
