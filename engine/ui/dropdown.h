#pragma once
// Dropdown: a caption showing the chosen option; a click opens a list of the options below it
// (on top of the rest of its canvas, with a transparent blocker behind that closes the list when
// pressed), and choosing one sets value and closes the list.
#include <string>
#include <vector>

#include "engine/events/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string spriteName;
    };

    std::vector<OptionData> options;
    // The localisation phrase each option's text was translated from, same index (none: the
    // options are not phrases).
    std::vector<std::string> optionPhrases;
    Event<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 80.0f;
    glm::vec4 listColor{1.0f};
    glm::vec4 selectedItemColor{0.8f, 0.9f, 1.0f, 1.0f};

    int value() const { return _value; }
    // Clamped to the options (0 with none); raises onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return _list.Get() != nullptr; }
    // The list's root object while it is open (for tests and scripts that pick an item by name).
    GameObject* listObject() const { return _list.Get(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    int Clamp(int v) const;

    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace engine
