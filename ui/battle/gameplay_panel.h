#pragma once
// GameplayPanel: the battle screen. It has no behaviour of its own: the inventory's bench, buy
// buttons and next-level button live under it, and dragged turret cards use it as their parent.
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class GameplayPanel : public UIPanel {};

}  // namespace UI::Panels
