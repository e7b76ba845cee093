/*
 * Keeps at most one text field per world in focus and routes keyboard input to it. The static Feed
 * calls look up that field and do nothing without one. Text changes all end in Assign, which
 * cleans the text, refreshes the label and can raise onValueChanged. Taking focus opens the
 * platform keyboard through a process-wide hook; losing it closes the keyboard and raises
 * onEndEdit.
 */
#include "engine/ui/input_field.h"

#include <utility>

#include "engine/core/world_registry.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// The platform's one keyboard, for the whole process; the focused field is each world's.
InputField::KeyboardHook& Hook() {
    static InputField::KeyboardHook hook;
    return hook;
}

// UTF-8 continuation bytes have 10 as their top bits: 0xA9 masks to 0x80, while the lead byte 0xC3
// masks to 0xC0.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops control characters and cuts to the limit on a code-point boundary.
std::string Clean(std::string_view in, int limit) {
    std::string out;
    out.reserve(in.size());
    int points = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        if (!IsContinuation(c)) {
            // Stops at the first lead byte over the limit, when the last kept character is
            // complete: limit 1 turns C3 A9 41 into C3 A9. A limit of 0 means none.
            if (limit > 0 && points == limit) break;
            ++points;
        } else if (out.empty()) {
            continue;  // a stray continuation byte cannot start the text
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

void InputField::Assign(std::string_view text, bool notify) {
    std::string next = Clean(text, _characterLimit);
    // Compared after cleaning, so typing past the limit raises nothing.
    if (next == _text) return;
    _text = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Raise(_text);
}

void InputField::SetText(std::string_view text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Applies the new limit to the current text, notifying only if that changes it.
    Assign(std::string(_text), true);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->SetText(_text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::Start() { UpdateLabel(); }

void InputField::ActivateInputField() {
    if (_focused) return;
    // The other field goes first, so its keyboard close and onEndEdit come before this field's
    // open.
    if (InputField* other = Focused(); other && other != this) other->DeactivateInputField();
    _focused = true;
    WorldInstance<InputField>::Set(*this);
    if (Hook().open) Hook().open(_text);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the hook and the event, so a handler that deactivates this field again
    // returns at once.
    _focused = false;
    WorldInstance<InputField>::Clear(*this);
    if (Hook().close) Hook().close();
    onEndEdit.Raise(_text);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::SetKeyboardHook(KeyboardHook hook) { Hook() = std::move(hook); }

InputField* InputField::Focused() { return WorldInstance<InputField>::Get(); }

void InputField::FeedText(std::string_view utf8) {
    if (InputField* f = Focused()) f->SetText(f->_text + std::string(utf8));
}

void InputField::FeedBackspace() {
    InputField* f = Focused();
    if (!f || f->_text.empty()) return;
    // Removes one whole code point from the end: for 61 C3 A9 the loop drops A9, the next step
    // drops C3, and 61 remains.
    std::string next = f->_text;
    while (!next.empty() && IsContinuation(next.back())) next.pop_back();
    if (!next.empty()) next.pop_back();
    f->SetText(next);
}

void InputField::FeedSubmit() {
    if (InputField* f = Focused()) f->DeactivateInputField();
}

void InputField::FeedKeyboardText(std::string_view utf8) {
    if (InputField* f = Focused()) f->SetText(utf8);
}

void InputField::ApplyTextEdits(const std::vector<TextEdit>& edits) {
    // Focus is looked up anew for each edit, so text after a Submit is dropped unless a handler
    // has focused a field.
    for (const TextEdit& edit : edits) {
        switch (edit.kind) {
            case TextEdit::Kind::Insert:
                FeedText(edit.utf8);
                break;
            case TextEdit::Kind::Replace:
                FeedKeyboardText(edit.utf8);
                break;
            case TextEdit::Kind::Backspace:
                FeedBackspace();
                break;
            case TextEdit::Kind::Submit:
                FeedSubmit();
                break;
        }
    }
}

}  // namespace engine
