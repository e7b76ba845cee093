#pragma once
// InventoryPanel: the bottom menu's turret collection sub-screen. The panel itself only shows and
// hides; its cards (InventoryPanelCards) refresh whenever it is shown.
#include "ui/widgets/ui_panel.h"

namespace UI {

class InventoryPanel : public UIPanel {};

}  // namespace UI
