/*
 * Presents the first touch as a single mouse-like pointer: pressed, held, released, position and
 * movement per frame. Awake picks the camera and the screen density, then Update works out the
 * movement once per frame and leaves it in a state block kept by the world. The static getters
 * read that block, so movement asked for before Update has run is still the previous frame's.
 */
#include "services/input_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

bool IsReleased(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

struct InputHandler::Shared {
    float screenDpi = kFallbackDpi;
    glm::vec2 deltaMousePosition{0.0f};
    engine::Ref<engine::Camera> gameCamera;
    glm::vec3 lastMousePosition{0.0f};
    glm::vec3 firstMousePosition{0.0f};
    const std::vector<engine::Touch>* touchOverride = nullptr;
};

const InputHandler::Shared& InputHandler::Read() {
    return engine::World::CurrentStateOrDefault<Shared>();
}

// Can be null, in which case UseTouches and SetGameCamera drop the change silently.
InputHandler::Shared* InputHandler::Write() { return engine::World::CurrentState<Shared>(); }

// Goes through the component's own world, whereas the static functions use whichever world is
// current.
InputHandler::Shared& InputHandler::shared() const {
    return gameObject().scene().world().State<Shared>();
}

const std::vector<engine::Touch>& InputHandler::Touches() {
    const Shared& s = Read();
    // The override is a borrowed pointer: its vector must stay alive until UseTouches is given
    // null, which brings the engine's touches back.
    return s.touchOverride != nullptr ? *s.touchOverride : engine::Input::touches();
}

glm::vec2 InputHandler::DeltaMousePosition() { return Read().deltaMousePosition; }

glm::vec2 InputHandler::DeltaMouseInchesPosition() {
    const Shared& s = Read();
    // At 160 dpi a move of 320 pixels gives 2 inches. Awake stores only densities above 0, which
    // keeps this division finite.
    return s.deltaMousePosition / s.screenDpi;
}

float InputHandler::GetScreenDPI() { return Read().screenDpi; }

void InputHandler::UseTouches(const std::vector<engine::Touch>* touches) {
    if (Shared* s = Write()) s->touchOverride = touches;
}

bool InputHandler::GetMouseButtonDown() {
    const auto& touches = Touches();
    return !touches.empty() && touches.front().phase == engine::TouchPhase::Began;
}

// Also true in the frame the touch begins, together with GetMouseButtonDown.
bool InputHandler::GetMouseButton() {
    const auto& touches = Touches();
    return !touches.empty() && !IsReleased(touches.front().phase);
}

bool InputHandler::GetMouseButtonUp() {
    const auto& touches = Touches();
    return !touches.empty() && IsReleased(touches.front().phase);
}

glm::vec3 InputHandler::GetMousePosition() {
    // With any touch present exactly one of the three tests holds.
    const auto& touches = Touches();
    if (touches.empty()) {
        // Zero can also be a real position, so callers should test for a touch first.
        return glm::vec3(0.0f);
    }
    return glm::vec3(touches.front().position, 0.0f);
}

engine::Camera* InputHandler::GameCamera() { return Read().gameCamera.Get(); }

void InputHandler::SetGameCamera(engine::Camera* camera) {
    if (Shared* s = Write()) s->gameCamera = camera;
}

void InputHandler::Awake() {
    Shared& s = shared();
    s.gameCamera = engine::Camera::main();
    const float dpi = engine::Input::screenDpi();
    if (dpi > 0.0f) {
        s.screenDpi = dpi;
    } else {
        // Dividing movement by 0 dpi would give infinite inches.
        s.screenDpi = kFallbackDpi;
        engine::Log::Info("the screen reports no density; touch movement assumes ", kFallbackDpi,
                          " dpi");
    }
}

void InputHandler::Update() {
    Shared& s = shared();
    // Tested first because GetMouseButton holds in this frame too. The last position still belongs
    // to the previous touch: going from x 100 to a new press at 500 would otherwise count as a
    // move of 400.
    if (GetMouseButtonDown()) {
        s.firstMousePosition = GetMousePosition();
        s.lastMousePosition = s.firstMousePosition;
        s.deltaMousePosition = glm::vec2(0.0f);
    } else if (GetMouseButton() || GetMouseButtonUp()) {
        const glm::vec3 p = GetMousePosition();
        // The release frame is included, so the final stretch of a swipe counts. From x 100 to 130
        // gives 30, and 130 becomes the next starting point.
        s.deltaMousePosition = glm::vec2(p.x - s.lastMousePosition.x, p.y - s.lastMousePosition.y);
        s.lastMousePosition = p;
    } else {
        s.deltaMousePosition = glm::vec2(0.0f);
    }
}
