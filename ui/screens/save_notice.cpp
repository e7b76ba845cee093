#include "ui/screens/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"

namespace UI {

void SaveNotice::Start() {
    engine::Ref<SaveNotice> self(this);
    _hide = engine::tween::DelayedCall(
        showSeconds,
        [self] {
            if (SaveNotice* notice = self.Get()) notice->gameObject().SetActive(false);
        },
        true);
}

void SaveNotice::OnDestroy() { _hide.Kill(); }

void SaveNotice::OnPointerDown(engine::PointerEventData&) {
    _hide.Kill();
    gameObject().SetActive(false);
}

void SaveTroubleWatch::Update() {
    if (_told || !engine::Prefs().WritesRefused()) return;
    // Once a session: the game keeps playing from memory and saves again by itself.
    _told = true;
    BuildSaveNotice(SaveNotice::Kind::CannotSave);
}

}  // namespace UI
