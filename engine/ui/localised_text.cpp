/*
 * Keeps a label's phrase in a record component beside it and fills the label's text from the
 * localisation service. Both entry points reuse an existing record, so a later call overwrites the
 * earlier choice instead of adding a second record.
 */
#include "engine/ui/localised_text.h"

#include "engine/core/game_object.h"
#include "engine/platform/localisation.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

LocalisedText& RecordOf(Text& label) {
    if (auto* record = label.GetComponent<LocalisedText>()) return *record;
    return label.gameObject().AddComponent<LocalisedText>();
}

}  // namespace

void LocalisedText::Apply() const {
    if (IsFixed()) return;
    if (auto* label = GetComponent<Text>())
        label->SetText(LocalisationService().Translate(phraseName, fallback));
}

Text& Localise(Text& label, std::string_view phraseName, std::string_view fallback) {
    LocalisedText& record = RecordOf(label);
    record.phraseName = phraseName;
    record.fallback = fallback;
    record.Apply();
    return label;
}

Text& KeepUnlocalised(Text& label) {
    LocalisedText& record = RecordOf(label);
    record.phraseName.clear();
    // Takes the text as it stands now, so the label's text must be set first.
    record.fallback = label.text();
    return label;
}

}  // namespace engine
