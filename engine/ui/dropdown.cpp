/*
 * Builds an option list on demand and keeps the caption in step with the chosen index. A click
 * toggles between Show, which puts a blocker and a column of buttons under the root canvas, and
 * Hide, which destroys both. Pressing an item calls Hide and then SetValue, which clamps the
 * index, refreshes the caption and raises onValueChanged. The _list and _blocker refs hold the
 * open state, and IsExpanded reads _list.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace engine {

// An empty list is handled first because std::clamp needs its low bound not to exceed its high
// one, which would be -1. With three options, 7 becomes 2 and -1 becomes 0.
int Dropdown::Clamp(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int next = Clamp(v);
    // The caption is redrawn even for the same index, since the option's text may have been edited
    // in place.
    if (next == _value) {
        RefreshShownValue();
        return;
    }
    _value = next;
    RefreshShownValue();
    onValueChanged.Raise(_value);
}

void Dropdown::SetValueWithoutNotify(int v) {
    _value = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamped again because options is public and may have shrunk since _value was stored.
    const OptionData* option =
        options.empty() ? nullptr : &options[static_cast<size_t>(Clamp(_value))];
    if (Text* caption = captionText.Get()) caption->SetText(option ? option->text : std::string());
    if (Image* image = captionImage.Get()) {
        image->spriteName = option ? option->spriteName : std::string();
        image->SetEnabled(option && !option->spriteName.empty());
    }
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    // The list and blocker sit under the root canvas, not under this object, so disabling it would
    // leave them on screen.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    const RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Transform& root = canvas->rootCanvas().transform();
    const Ref<Dropdown> me(this);

    // Created before the list so that the list draws later, on top, and its items are hit first.
    Image& blocker = CreateImage("Blocker", root, glm::vec2(0.0f), glm::vec4(0.0f));
    blocker.GetComponent<RectTransform>()->Stretch();
    blocker.gameObject().AddComponent<Button>().onClick.Subscribe([me] {
        if (Dropdown* d = me.Get()) d->Hide();
    });
    _blocker = &blocker.gameObject();

    const float width = self->rect().width();
    const auto count = static_cast<float>(options.size());
    Image& list = CreateImage("Dropdown List", root, {width, itemHeight * count}, listColor);
    auto* listRect = list.GetComponent<RectTransform>();
    // With a top-left pivot the list grows downward from the position set next; five options at
    // height 80 make it 400 tall.
    listRect->SetPivot({0.0f, 1.0f});
    list.transform().SetPosition(self->GetWorldCorners()[0]);  // hangs from our bottom-left
    listRect->Sync();
    _list = &list.gameObject();

    for (size_t i = 0; i < options.size(); ++i) {
        Button& item = CreateButton("Item " + std::to_string(i), list.transform(),
                                    {width, itemHeight}, options[i].text);
        auto* itemRect = item.GetComponent<RectTransform>();
        itemRect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                                itemHeight * static_cast<float>(i), itemHeight);
        itemRect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0.0f, width);
        if (static_cast<int>(i) == _value) {
            if (auto* image = item.GetComponent<Image>()) image->color = selectedItemColor;
        }
        const int index = static_cast<int>(i);
        item.onClick.Subscribe([me, index] {
            Dropdown* d = me.Get();
            if (!d) return;
            // Closing first means onValueChanged handlers already see a collapsed dropdown.
            d->Hide();
            d->SetValue(index);
        });
    }
}

void Dropdown::Hide() {
    // Off at once so the closed list takes no more rays before it is gone.
    for (GameObject* go : {_list.Get(), _blocker.Get()}) {
        if (!go) continue;
        go->SetActive(false);
        Destroy(go);
    }
    // Makes IsExpanded false at once, so Show can build a new list straight away.
    _list.Reset();
    _blocker.Reset();
}

}  // namespace engine
