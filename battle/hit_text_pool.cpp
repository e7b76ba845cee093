/*
 * Shows values as floating labels in two forms. PlayTextSimple gives the draw layer a world anchor
 * and a pixel offset, while PlayText places and turns the label's own transform. Both take a
 * label, wipe what its last showing left, set text and pose, start tweens and book the return. The
 * wipe has to come before the new tweens, since it kills those running on the label.
 */
#include "battle/hit_text_pool.h"

#include <cmath>
#include <cstdio>

#include "battle/battle_context.h"
#include "battle/rotation_math.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/tween/tween.h"

namespace {

// Whole amounts drop the decimals: 12 gives $12, 12.5 gives $12.50.
std::string PlainMoney(float value) {
    char buffer[32];
    const double whole = std::floor(static_cast<double>(value));
    if (whole == static_cast<double>(value)) {
        std::snprintf(buffer, sizeof buffer, "$%.0f", whole);
    } else {
        std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(value));
    }
    return buffer;
}

// Reads and writes go through a Ref, so a label destroyed mid-tween is skipped; the label's id as
// target is what lets Clean kill the tween.
engine::Tween OffsetY(FloatingText& label, float to, float duration) {
    engine::Ref<FloatingText> ref(&label);
    return engine::tween::To<float>([ref] { return ref ? ref->offset.y : 0.0f; },
                                    [ref](float y) {
                                        if (FloatingText* l = ref.Get()) l->offset.y = y;
                                    },
                                    to, duration)
        .SetTarget(label.Id());
}

}  // namespace

std::string HitTextPool::FormatValue(float value) const {
    return numberFormatter ? numberFormatter(value) : PlainMoney(value);
}

// PlayText's shrink is scheduled until 0.7 s, past the return at 0.5 s, so a reused label may
// still carry it. A pending return is targeted at the PoolMember and is not cancelled here.
void HitTextPool::Clean(FloatingText& label) {
    engine::tween::Kill(label.Id());
    engine::tween::Kill(&label.transform());
    label.offset = glm::vec2(0.0f);
}

FloatingText* HitTextPool::GetObjectFromPool(engine::Transform* parent) {
    FloatingText* label = Pop();
    if (label) {
        label->gameObject().SetActive(true);
    } else {
        label = MakeFresh();
        if (!label) return nullptr;
    }
    label->transform().SetParent(parent, true);
    // Set after SetParent, which keeps the world pose and so rewrites the local scale.
    label->transform().SetLocalScale(scale);
    return label;
}

void HitTextPool::PlayTextSimple(const glm::vec3& position, float value) {
    engine::Transform* area = rect ? rect.Get() : poolParent.Get();
    FloatingText* label = GetObjectFromPool(area);
    if (!label) return;
    Clean(*label);
    // The label hangs at the world point as the screen shows it; the draw layer projects the
    // anchor with the main camera and adds the offset in reference pixels.
    label->screenSpace = true;
    label->worldAnchor = position;
    label->transform().SetPosition(position);
    label->text = FormatValue(value);
    engine::Transform& t = label->transform();
    t.SetLocalScale(glm::vec3(0.4f));
    const float startY = label->offset.y;
    engine::tween::LocalScale(t, 1.0f, 0.2f);
    OffsetY(*label, startY + 30.0f, 0.2f);
    // The second pair of tweens runs from 0.3 to 0.5 s, ending with kShowTime: the label pops to
    // full size and 30 pixels up, then settles at 0.9 and 20.
    engine::tween::LocalScale(t, 0.9f, 0.2f).SetDelay(0.3f);
    OffsetY(*label, startY + 20.0f, 0.2f).SetDelay(0.3f);
    if (PoolMember* member = label->GetComponent<PoolMember>()) {
        ReturnLater(*member, kShowTime, false, false);
    }
}

void HitTextPool::PlayText(const glm::vec3& position, float value) {
    FloatingText* label = GenericPool<FloatingText>::GetObjectFromPool();
    if (!label) return;
    Clean(*label);
    label->screenSpace = false;
    // The cast drops the fraction: 1.2345 times 1000 shows 1234.
    label->text =
        std::to_string(static_cast<long long>(static_cast<float>(valueMultiplier) * value));
    const float t = (value - static_cast<float>(minValue)) / static_cast<float>(maxValue);
    label->fontSize = t * 4.8f + 3.8f;
    label->color = weakColor + (strongColor - weakColor) * t;
    glm::vec3 cameraForward(0.0f, 0.0f, 1.0f);
    glm::vec3 cameraPosition = position - cameraForward * 10.0f;
    // The main camera is asked only when there is no brain; a brain without an output camera
    // leaves the default view, 10 units back along z.
    engine::CameraBrain* brain = Reach(battleContext, &BattleContext::brain);
    if (engine::Camera* camera = brain ? brain->outputCamera() : engine::Camera::main()) {
        cameraForward = glm::normalize(camera->transform().forward());
        cameraPosition = camera->transform().position();
    }
    glm::vec3 at = position + glm::vec3(0.0f, 1.0f, 0.0f) * 0.9f - 0.5f * cameraForward;
    at += glm::vec3(1.0f, 0.0f, 0.0f) * engine::Random::Range(-0.35f, 0.35f);
    engine::Transform& tr = label->transform();
    tr.SetPosition(at);
    tr.SetRotation(rotation_math::LookRotation(cameraPosition - at, glm::vec3(0.0f, 1.0f, 0.0f)));
    label->worldAnchor = at;
    engine::tween::LocalMove(tr, glm::vec3(0.0f, 0.4f, 0.0f), 0.3f).SetRelative();
    engine::tween::LocalScale(tr, glm::vec3(0.0f, 0.5f, 0.5f), 0.3f).SetDelay(0.4f);
    if (PoolMember* member = label->GetComponent<PoolMember>()) {
        ReturnLater(*member, kShowTime, false, false);
    }
}
