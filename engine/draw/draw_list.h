#pragma once
// DrawList: the frame's 2D drawing in screen pixels (origin bottom left, y up). Game and UI code
// append shapes and text during the frame; a DrawBackend draws the list in layer order, and within
// a layer in the order things were added. Shapes go through the current transform, colour state and
// clip rectangle. Clearing keeps every buffer, so a steady frame allocates nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw/affine.h"
#include "engine/draw/box.h"
#include "engine/draw/color.h"
#include "engine/draw/picture.h"
#include "engine/draw/text_measurer.h"

namespace engine {

// Named layers; any int works, lower draws first.
namespace draw_layer {
inline constexpr int Background = 0;
inline constexpr int World = 100;
inline constexpr int WorldOverlay = 200;
inline constexpr int Ui = 300;
inline constexpr int UiOverlay = 400;
inline constexpr int Transition = 500;
inline constexpr int Debug = 600;
}  // namespace draw_layer

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVAlign { Bottom = 0, Middle = 1, Top = 2 };

struct TextStyle {
    float size = 32.0f;
    Color color = Color::White();
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    // Outline width in pixels at this size; 0 for none. Numbers over busy art want 2-4.
    float outline = 0.0f;
    Color outlineColor = Color::Black();
    // Drop shadow offset in pixels (y up); drawn when the shadow colour has alpha.
    glm::vec2 shadowOffset{0.0f, -3.0f};
    Color shadowColor = Color::Clear();
    // In a box: shrink the size until the widest line fits the box width.
    bool shrinkToFit = false;
};

struct DrawVertex {
    glm::vec2 position;
    Rgba8 color;
};

// One line of text, laid out: `position` is the top-left corner of its line box.
struct TextRun {
    uint32_t offset = 0;
    uint32_t length = 0;
    glm::vec2 position{0.0f};
    float size = 0.0f;
    float width = 0.0f;  // as the measurer saw it
    FontWeight weight = FontWeight::Regular;
    Rgba8 color;
    float outline = 0.0f;
    Rgba8 outlineColor;
    glm::vec2 shadowOffset{0.0f};
    Rgba8 shadowColor{0, 0, 0, 0};
};

enum class DrawCommandKind : uint8_t { Triangles = 0, Text = 1, Pictures = 2 };

struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::Triangles;
    bool clipped = false;
    int layer = 0;
    uint32_t sequence = 0;
    Box clip;
    // Triangles: a range of indices(); Text: index into textRuns(); Pictures: a range of quads().
    uint32_t first = 0;
    uint32_t count = 0;
};

// Where a list stood at one moment: what was drawn between two marks can be measured or copied
// into another list.
struct DrawMark {
    uint32_t commands = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t quads = 0;
    uint32_t texts = 0;
};

class DrawList {
public:
    DrawList();

    // Empties the list, keeping its memory. Transform, colour and clip stacks are reset too.
    void Clear();
    // Used for text boxes; the approximate measurer when null. Not owned.
    void SetTextMeasurer(const TextMeasurer* measurer);
    const TextMeasurer& textMeasurer() const { return *_measurer; }

    // State stacks. Every Push needs its Pop; the scope helpers below do that.
    void SetLayer(int layer) { _layer = layer; }
    int layer() const { return _layer; }
    void PushTransform(const Affine2& transform);  // applied inside the current one
    void PopTransform();
    const Affine2& transform() const { return _transforms.back(); }
    // Clip to a rectangle (through the current transform's bounding box), inside the current clip.
    void PushClip(const Box& box);
    void PopClip();
    // Multiplies every colour drawn (tint and alpha); PushAlpha is the alpha-only case for fades.
    void PushTint(Color multiply);
    void PushAlpha(float alpha) { PushTint(Color::White(alpha)); }
    // Moves every colour drawn towards `towards` by `amount` (a hit flash), keeping alpha.
    void PushFlash(Color towards, float amount);
    void PopColor();

    // Filled shapes. Edges get a 1-pixel soft fringe so they do not look jagged.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color);
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color ca, Color cb, Color cc);
    void ConvexPolygon(std::span<const glm::vec2> points, Color color);
    void ConvexPolygon(std::span<const glm::vec2> points, std::span<const Color> colors);
    void Rect(const Box& box, Color color);
    // Vertical gradient, bottom to top.
    void RectGradient(const Box& box, Color bottom, Color top);
    void RoundRect(const Box& box, float radius, Color color);
    void RoundRectGradient(const Box& box, float radius, Color bottom, Color top);
    void RoundRectOutline(const Box& box, float radius, float thickness, Color color);
    // A soft shadow under a panel or button: the rounded box fading out over `blur` pixels.
    void RoundRectShadow(const Box& box, float radius, float blur, Color color);
    void Circle(glm::vec2 center, float radius, Color color);
    void CircleGradient(glm::vec2 center, float radius, Color inner, Color outer);
    void Ellipse(glm::vec2 center, glm::vec2 radii, Color color, float rotation = 0.0f);
    // A blob shadow on the ground: an ellipse whose outer half fades to nothing.
    void BlobShadow(glm::vec2 center, glm::vec2 radii, Color color);
    // The band between radius - thickness and radius.
    void Ring(glm::vec2 center, float radius, float thickness, Color color);
    // A rounded bar from a to b (bullets, barrels, arms).
    void Capsule(glm::vec2 a, glm::vec2 b, float radius, Color color);
    // Angles in radians, counter-clockwise from +x; `from` to `to` may be either way round.
    void Pie(glm::vec2 center, float radius, float from, float to, Color color);
    // An arc band, outer edge at `radius`, like Ring.
    void Arc(glm::vec2 center, float radius, float thickness, float from, float to, Color color);
    void Line(glm::vec2 a, glm::vec2 b, float thickness, Color color);
    void Polyline(std::span<const glm::vec2> points, float thickness, Color color,
                  bool closed = false);
    // A regular star (sprites, rewards): `points` tips between the two radii.
    void Star(glm::vec2 center, float outerRadius, float innerRadius, int points, Color color,
              float rotation = 0.0f);

    // A cached picture as one quad: the painter's (0,0) at `at`, turned and scaled about it,
    // through the current transform and tint (a flash does not reach pictures). Unturned and
    // unscaled, it lands on whole pixels so it is a copy of the cell.
    void DrawPicture(const Picture& picture, glm::vec2 at, float rotation = 0.0f,
                     float scale = 1.0f, Color tint = Color::White());

    // Text at an anchor: align says which edge or the centre sits on `anchor.x`, valign which
    // edge or the middle sits on `anchor.y`. Lines break at '\n'.
    void Text(std::string_view text, glm::vec2 anchor, const TextStyle& style);
    // Text aligned inside a box.
    void Text(std::string_view text, const Box& box, const TextStyle& style);

    // What a backend reads. Commands() come sorted by layer, then by the order added.
    std::span<const DrawCommand> Commands() const;
    std::span<const DrawVertex> vertices() const { return _vertices; }
    std::span<const uint32_t> indices() const { return _indices; }
    std::span<const TextRun> textRuns() const { return _texts; }
    std::span<const DrawQuad> quads() const { return _quads; }
    std::string_view TextOf(const TextRun& run) const {
        return std::string_view(_chars).substr(run.offset, run.length);
    }
    bool IsEmpty() const { return _commands.empty(); }
    DrawMark Mark() const;
    // The commands in the order added, which marks count (Commands() sorts them by layer).
    std::span<const DrawCommand> CommandsAsAdded() const { return _commands; }
    // Copies what `from` drew between two of its marks to the end of this list, in its order,
    // with the layers and clips it was drawn with, moved by `offset`.
    void Append(const DrawList& from, const DrawMark& begin, const DrawMark& end,
                glm::vec2 offset = glm::vec2(0.0f));
    // What was drawn between two marks covers this box (triangles, quads and text lines); empty
    // when nothing was.
    Box BoundsBetween(const DrawMark& begin, const DrawMark& end) const;
    size_t triangleCount() const { return _indices.size() / 3; }

    // RAII helpers for the state stacks.
    class TransformScope {
    public:
        TransformScope(DrawList& dl, const Affine2& t) : _dl(dl) { _dl.PushTransform(t); }
        ~TransformScope() { _dl.PopTransform(); }
        TransformScope(const TransformScope&) = delete;
        TransformScope& operator=(const TransformScope&) = delete;

    private:
        DrawList& _dl;
    };
    class ClipScope {
    public:
        ClipScope(DrawList& dl, const Box& box) : _dl(dl) { _dl.PushClip(box); }
        ~ClipScope() { _dl.PopClip(); }
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        DrawList& _dl;
    };
    class ColorScope {
    public:
        ColorScope(DrawList& dl, Color multiply) : _dl(dl) { _dl.PushTint(multiply); }
        ColorScope(DrawList& dl, Color towards, float amount) : _dl(dl) {
            _dl.PushFlash(towards, amount);
        }
        ~ColorScope() { _dl.PopColor(); }
        ColorScope(const ColorScope&) = delete;
        ColorScope& operator=(const ColorScope&) = delete;

    private:
        DrawList& _dl;
    };
    class LayerScope {
    public:
        LayerScope(DrawList& dl, int layer) : _dl(dl), _previous(dl.layer()) { dl.SetLayer(layer); }
        ~LayerScope() { _dl.SetLayer(_previous); }
        LayerScope(const LayerScope&) = delete;
        LayerScope& operator=(const LayerScope&) = delete;

    private:
        DrawList& _dl;
        int _previous;
    };

private:
    struct ColorState {
        Color multiply = Color::White();
        Color flash = Color::White();
        float flashAmount = 0.0f;
    };

    Rgba8 Shade(const Color& c) const;
    // Starts or continues a triangles command for the current layer and clip.
    void BeginTriangles();
    // The command that takes what is added next: the last one when it is of the same kind, layer
    // and clip (text never continues), or a new one starting at `first`.
    DrawCommand& OpenCommand(DrawCommandKind kind, int layer, bool clipped, const Box& clip,
                             uint32_t first);
    uint32_t AddVertex(glm::vec2 p, Rgba8 c);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Builds from `_scratch` (already in screen space).
    void FillScratch(const Rgba8* colors, bool perVertex, float feather);
    void FanScratch(glm::vec2 center, Rgba8 centerColor, Rgba8 rimColor, bool closed,
                    float feather);
    void StrokeScratch(bool closed, float thickness, Rgba8 color);
    void ToScratch(std::span<const glm::vec2> local);
    void RoundRectPath(const Box& box, float radius, std::vector<glm::vec2>& out) const;
    void EllipsePath(glm::vec2 center, glm::vec2 radii, float rotation, float from, float to,
                     bool closedLoop, std::vector<glm::vec2>& out) const;
    int SegmentsFor(float radius, float sweep) const;
    void TextAt(std::string_view text, glm::vec2 anchor, const TextStyle& style, float size);
    void AddTextLine(std::string_view line, glm::vec2 topLeftLocal, float width, float size,
                     const TextStyle& style);

    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<TextRun> _texts;
    std::vector<DrawQuad> _quads;
    std::string _chars;
    std::vector<DrawCommand> _commands;
    bool _inLayerOrder = true;
    mutable std::vector<DrawCommand> _sortedCommands;
    mutable bool _sortedValid = false;

    std::vector<Affine2> _transforms;
    std::vector<Box> _clips;  // back() is the clip in force; empty means none
    std::vector<ColorState> _colors;
    int _layer = draw_layer::World;
    uint32_t _sequence = 0;

    std::vector<glm::vec2> _path;     // local-space outline being built
    std::vector<glm::vec2> _scratch;  // the same in screen space
    std::vector<Rgba8> _scratchColors;
    std::vector<glm::vec2> _normals;

    const TextMeasurer* _measurer;
    static const ApproxTextMeasurer kApproxMeasurer;
};

}  // namespace engine
