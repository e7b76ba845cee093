/*
 * Asks the world for a new layout when an element's preferred width changes or the element is
 * switched on or off.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void LayoutElement::SetPreferredWidth(float width) {
    // An unchanged width triggers no layout.
    if (width == preferredWidth) return;
    preferredWidth = width;
    gameObject().scene().world().NoteLayoutChange();
}

void LayoutElement::OnEnable() { gameObject().scene().world().NoteLayoutChange(); }

void LayoutElement::OnDisable() { gameObject().scene().world().NoteLayoutChange(); }

}  // namespace engine
