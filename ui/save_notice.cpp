/*
 * Hides the notice through a delayed call or an earlier tap, whichever comes first.
 */
#include "ui/save_notice.h"

#include "engine/core/game_object.h"

namespace UI {

void SaveNotice::Start() {
    // The callback tests this reference first, so it never touches a destroyed notice.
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

}  // namespace UI
