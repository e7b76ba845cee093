/*
 * Assembles UI objects in layers: the image and text builders start from CreateUIObject, and the
 * button builder starts from CreateImage, then may add a CreateText child. CreateCanvas stands
 * apart: it creates its object without a parent, while the others require one. Each function
 * returns the component it added last to the new object, and callers reach the object and its
 * rectangle through it.
 */
#include "engine/ui/ui_factory.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

Canvas& CreateCanvas(std::string name, int sortOrder) {
    GameObject& go = GameObject::Create(std::move(name));
    go.AddComponent<RectTransform>();
    go.AddComponent<CanvasScaler>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

RectTransform& CreateUIObject(std::string name, Transform& parent, glm::vec2 size) {
    GameObject& go = GameObject::Create(std::move(name), &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(glm::vec2(0.0f));
    rt.SetSizeDelta(size);
    return rt;
}

Image& CreateImage(std::string name, Transform& parent, glm::vec2 size, glm::vec4 color) {
    RectTransform& rt = CreateUIObject(std::move(name), parent, size);
    Image& image = rt.gameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Text& CreateText(std::string name, Transform& parent, glm::vec2 size, std::string text,
                 int fontSize) {
    RectTransform& rt = CreateUIObject(std::move(name), parent, size);
    Text& label = rt.gameObject().AddComponent<Text>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    return label;
}

Button& CreateButton(std::string name, Transform& parent, glm::vec2 size, std::string label) {
    Image& image = CreateImage(std::move(name), parent, size);
    Button& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    // An empty label creates no child object, so a caller such as MakePurchaseButton can lay out
    // its own texts on the button.
    if (!label.empty()) {
        Text& text = CreateText("Text", image.transform(), size, std::move(label));
        // The size given to CreateText is only a starting value; stretching makes the label fill
        // the button.
        text.GetComponent<RectTransform>()->Stretch();
        text.color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return button;
}

}  // namespace engine
