#pragma once
// InputField: a one-line text entry. A click focuses it and asks the platform for a keyboard
// through a hook the backend installs (an on-screen keyboard on a phone; the desktop backend
// starts text input and feeds what is typed). Only the focused field takes fed text. The text
// never exceeds characterLimit code points (0: no limit) and holds no control characters.
// onValueChanged follows every change; onEndEdit runs when focus ends (submit, a press
// elsewhere, or the field going away).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/event.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    struct KeyboardHook {
        std::function<void(const std::string& text)> open;  // with the field's current text
        std::function<void()> close;
    };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);  // cuts the current text when it is longer

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

    static void SetKeyboardHook(KeyboardHook hook);
    // The current world's focused field, or null.
    static InputField* Focused();
    // What the platform reports, for the focused field.
    static void FeedText(std::string_view utf8);
    static void FeedBackspace();
    static void FeedSubmit();
    // A phone keyboard that edits the whole text and hands it back.
    static void FeedKeyboardText(std::string_view utf8);
    // This frame's edits from engine::Input, in order; the event system calls it every frame.
    static void ApplyTextEdits(const std::vector<TextEdit>& edits);

private:
    void Assign(std::string_view text, bool notify);
    void UpdateLabel();

    std::string _text;
    int _characterLimit = 0;
    bool _focused = false;
};

}  // namespace engine
