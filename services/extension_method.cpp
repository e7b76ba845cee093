/*
 * Gives each registered button the same static handler, which raises the shared event if anyone
 * listens.
 */
#include "services/extension_method.h"

#include "engine/ui/button.h"

void ExtensionMethod::PlayButtonClickSound(engine::Button& button) {
    button.onClick.Subscribe(&ExtensionMethod::ClickButton);
}

void ExtensionMethod::ClickButton() {
    if (!OnButtonClicked.IsEmpty()) OnButtonClicked.Raise();
}
