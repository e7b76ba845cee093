#pragma once
// RateUsHandler: runs the store review when the rating panel asks for it: a request, and a frame
// later, when the request was granted, the launch. A failed request ends the flow without a word;
// the panel keeps its thank-you state.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "ui/rewards/rate_us_panel.h"

namespace UI {

class RateUsHandler : public engine::Component {
public:
    engine::Ref<RateUsPanel> panel;
    // The game's store page (the screens' settings asset).
    std::string storeUrl;

    void Start() override;
    void OnDestroy() override;

    void StartReviewProcess();

private:
    engine::Routine ReviewFlow();
    bool _subscribed = false;
};

}  // namespace UI
