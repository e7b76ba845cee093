#pragma once
// CurrencyPanel: holds the gold wallet display; the panel manager shows it beside the battle
// screen during a battle and hides it at every other state.
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class CurrencyPanel : public UIPanel {};

}  // namespace UI::Panels
