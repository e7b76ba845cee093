#pragma once
// Money3D: a coin of the older wallet display's burst. It pops out from its start point in its
// up direction, waits its turn, then flies to the wallet shrinking, spinning about its x axis.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

class Money3D : public engine::Component {
public:
    float moveSpeed = 0.0f;      // not read
    float rotateSpeed = 360.0f;  // degrees per second

    // Positions are local; `i` is the coin's index in its burst.
    void StartAnimation(glm::vec3 startPosition, glm::vec3 endPosition, int i, float spawnRange,
                        float spawnDuration, float scaleDuration, float UIMoveDuration,
                        std::function<void()> completeCallback);
    void Update() override;
    void OnDestroy() override;

    bool isActive() const { return _isActive; }

private:
    bool _isActive = false;
};
