#pragma once
// GraphicQualityController: the player's choice of graphics quality (Low, Mid, High) on the
// settings' drop-down. It stores the choice under "Quality" (Mid on a fresh install), announces
// it, and the performance controller applies it. At start-up it announces the stored level once,
// when it is created, so the performance controller must be created before it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/events/world_event.h"
#include "engine/ui/dropdown.h"

enum class GraphicQuality { Low = 0, Mid = 1, High = 2 };

class GraphicQualityController : public engine::Component {
public:
    static inline engine::WorldEvent<struct GraphicQualityOnGraphicQualitySetList, GraphicQuality>
        OnGraphicQualitySet;

    engine::Ref<engine::Dropdown> dropdown;

    void Awake() override;
    void OnDestroy() override;

    void UpdateQuality(GraphicQuality qualityLevel);
    // The level in force: Low until one is set.
    GraphicQuality graphicQuality() const { return _graphicQuality; }
    void UpdateQuality(int qualityLevel);

    // The stored level; a value outside the enumeration (a damaged save) reads as Mid.
    static GraphicQuality StoredQuality();

private:
    void OnDropdownChanged(int value) { UpdateQuality(value); }
    bool _subscribed = false;
    GraphicQuality _graphicQuality = GraphicQuality::Low;
};
