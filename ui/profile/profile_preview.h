#pragma once
// ProfilePreview: a row that shows the player's profile as the leaderboard shows it (picture,
// flag, name); the profile panel keeps it in step with every change. A name wider than the row is
// drawn cut with an ellipsis; the stored name is never touched.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI {

class ProfilePreview : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> flag;
    engine::Ref<engine::Text> nameText;

    void SetName(const std::string& name);
    void SetIcon(const std::string& sprite);
    void SetFlag(const std::string& sprite);
};

// The longest start of `text` (whole code points) that, with "…" after it, measures at most
// `width` at the label's font and size; `text` itself when it fits.
std::string CutToWidth(std::string_view text, const engine::Text& label, float width);

}  // namespace UI
