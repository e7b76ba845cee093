#pragma once
// Builds common UI objects in code, the way the scene builders and templates assemble screens.
// Every function creates a GameObject with a RectTransform (and the named widget) under the parent;
// the new rectangle is centred in its parent with the given size.
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;

// A root canvas with a CanvasScaler for the 1080×1920 reference, in the active scene.
Canvas& CreateCanvas(std::string name, int sortOrder = 0);
RectTransform& CreateUIObject(std::string name, Transform& parent,
                              glm::vec2 size = {100.0f, 100.0f});
Image& CreateImage(std::string name, Transform& parent, glm::vec2 size,
                   glm::vec4 color = glm::vec4(1.0f));
Text& CreateText(std::string name, Transform& parent, glm::vec2 size, std::string text,
                 int fontSize = 36);
// An image with a Button tinting it, and a label filling it (no label when the text is empty).
Button& CreateButton(std::string name, Transform& parent, glm::vec2 size, std::string label = {});

}  // namespace engine
