#pragma once
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace engine {

// A world for transforms and a fresh tween engine installed for each test.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { SetTweens(&tweens); }
    void TearDown() override { SetTweens(nullptr); }

    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }
    Transform& MakeTransform(const char* name = "thing") {
        return GameObject::Create(name).transform();
    }

    World world;
    TweenEngine tweens;
};

}  // namespace engine
