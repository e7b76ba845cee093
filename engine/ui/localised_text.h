#pragma once
// LocalisedText: the record of what a label shows, on the label's object: a phrase of the
// localisation tables with the English text that stands in when the current table lacks it, or
// a text the design keeps as it is in every language (the game's name). Screen builders give one
// to every label a player reads; panels that change a label's phrase at run time go through
// Localise too, so a check over the screens can always tell which phrase a label shows.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class Text;

class LocalisedText final : public Component {
public:
    std::string phraseName;  // empty: the text stays as it is
    std::string fallback;    // the English text

    bool IsFixed() const { return phraseName.empty(); }
    // Puts the phrase's text in the current language on the label (after a language change).
    void Apply() const;
};

// Gives `label` the phrase's text in the current language and records the phrase beside it.
Text& Localise(Text& label, std::string_view phraseName, std::string_view fallback);
// Records that `label` keeps its text in every language.
Text& KeepUnlocalised(Text& label);

}  // namespace engine
