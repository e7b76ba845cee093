#pragma once
// The screens' shared widgets, built in code: full-screen panels, backdrops, rounded windows,
// big buttons with a lip, icons and labels in the screens' palette. Every label a player reads
// is made from a phrase (translated now, English as the fallback, recorded on the label); texts
// that are numbers or that a panel fills at run time are value labels.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace UI::Widgets {

// A phrase of the localisation tables and its English text.
struct Phrase {
    std::string_view name;
    std::string_view english;
};

// Images the draw layer paints as rounded boxes, and the circle sprite of the fade.
inline constexpr const char* kRounded = "ui_rounded";
inline constexpr const char* kCircleSprite = "ui_circle";
inline constexpr const char* kHomeSprite = "ui_home";
inline constexpr const char* kTurretTabSprite = "ui_tab_turret";

inline glm::vec4 C(engine::Color c) { return c.ToVec4(); }
inline engine::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetComponent<engine::RectTransform>();
}

engine::RectTransform& At(engine::RectTransform& rt, glm::vec2 position,
                          glm::vec2 anchor = {0.5f, 0.5f});

// A full-screen UI object with a canvas group and the panel component T.
template <typename T>
T& Panel(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rt = engine::CreateUIObject(name, parent);
    rt.Stretch();
    rt.gameObject().AddComponent<engine::CanvasGroup>();
    return rt.gameObject().AddComponent<T>();
}

engine::Image& Backdrop(const std::string& name, engine::Transform& parent, engine::Color color);

engine::Text& Label(const std::string& name, engine::Transform& parent, glm::vec2 size,
                    glm::vec2 position, Phrase phrase, int fontSize,
                    engine::Color color = Content::Palette::TextLight);
// A number, or a text a panel sets at run time (through Localise when it is a phrase).
engine::Text& ValueLabel(const std::string& name, engine::Transform& parent, glm::vec2 size,
                         glm::vec2 position, std::string text, int fontSize,
                         engine::Color color = Content::Palette::TextLight);

// Lets a label shrink down to `minSize` where a translation is longer than its box; a text that
// fits keeps its font size.
engine::Text& ShrinkToFit(engine::Text& label, int minSize);

engine::Image& Icon(const std::string& name, engine::Transform& parent, const std::string& sprite,
                    float size, glm::vec2 position, engine::Color tint = engine::Color::White());

// A rounded window with a shadow under it and a header band.
engine::Image& Window(const std::string& name, engine::Transform& parent, glm::vec2 size,
                      glm::vec2 position);

// A big rounded button with a darker lip under it, a white label (none for an empty phrase) and
// a press animation.
engine::Button& BigButton(const std::string& name, engine::Transform& parent, glm::vec2 size,
                          glm::vec2 position, Phrase label, engine::Color fill, int fontSize = 64);
engine::Text* LabelOf(engine::Button& button);

// A gold title with a dark shadow, one line box per line of the translated text.
void Title(engine::Transform& parent, Phrase text, float y, int size = 110);
// The game's name as a title: a name, the same in every language.
void GameTitle(engine::Transform& parent, float y, int size);

// The sprites the screens draw that the sprite table does not have yet.
void RegisterSprites();

}  // namespace UI::Widgets
