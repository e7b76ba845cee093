/*
 * Maps names to painter functions in one map shared by the whole process, and draws a sprite by
 * fitting its unit square, centred, into the given box.
 */
#include "engine/draw/sprites.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct NameLess {
    using is_transparent = void;
    // Comparing as string_view lets find() take a view without building a std::string.
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

using Book = std::map<std::string, SpritePainter, NameLess>;

Book& TheBook() {
    static Book book;
    return book;
}

}  // namespace

bool Sprites::Has(std::string_view name) { return TheBook().find(name) != TheBook().end(); }

bool Sprites::Draw(DrawList& dl, std::string_view name, const Box& box, Color tint) {
    const auto it = TheBook().find(name);
    if (it == TheBook().end()) return false;
    // The result tells whether the name is known, so an empty box still returns true.
    if (box.IsEmpty()) return true;
    // A 200 by 100 box gives side 100, starting 50 pixels in from its left edge.
    const float side = std::min(box.width(), box.height());
    const glm::vec2 origin = box.center() - glm::vec2(side * 0.5f);
    DrawList::TransformScope place(dl,
                                   Affine2::Translate(origin) * Affine2::Scale(glm::vec2(side)));
    DrawList::ColorScope color(dl, tint);
    it->second(dl);
    return true;
}

void Sprites::Register(std::string name, SpritePainter painter) {
    TheBook()[std::move(name)] = std::move(painter);
}

std::vector<std::string> Sprites::Names() {
    std::vector<std::string> names;
    names.reserve(TheBook().size());
    for (const auto& [name, painter] : TheBook()) names.push_back(name);
    return names;
}

}  // namespace engine
