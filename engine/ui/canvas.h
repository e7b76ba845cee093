#pragma once
// Canvas: the root of a UI tree. A root canvas covers the screen: its rectangle is the screen size
// divided by the scale factor (from a CanvasScaler on the same object, else 1) and it sits at the
// screen centre scaled by that factor, so everything below it is laid out in canvas units and
// lands in screen pixels. Inside a canvas, hierarchy order is drawing order (a parent before its
// children, earlier siblings first). Between root canvases, a higher sortOrder draws on top; equal
// orders draw in the order the canvases were enabled. A canvas below another canvas is part of its
// root's tree and its own sortOrder is not used.
//
// Camera mode keeps the same screen-space geometry; the camera is only handed to conversions and
// to the draw layer, which decides how it composes the canvas with the world.
//
// Who calls what: the frame loop's LateUpdate runs layout for every root canvas; the EventSystem
// walks canvases for pointer rays; the draw layer calls CollectAllDrawItems once per frame. The
// static calls walk the current world's canvases.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

class Camera;
class GameObject;
class Graphic;
class RectTransform;
struct RaycastResult;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;
    // Not owned and never dereferenced here; passed on to the draw layer and conversions.
    Camera* worldCamera = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    RectTransform& rectTransform() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    float scaleFactor() const;
    // The screen size this canvas covers: the input's screen unless overridden (tests, captures).
    glm::vec2 screenSize() const;

    // Lays out this canvas's tree: layout groups run top-down and every RectTransform is brought up
    // to date. Does nothing when no input of the layout changed since the last pass (the world's
    // layout stamp, the screen size and the scale factor), so every frame and every walk can ask.
    void UpdateLayout();
    // Appends this canvas's draw items (root canvases only) in drawing order. The vector is the
    // caller's to reuse; nothing is allocated once it has grown.
    void CollectDrawItems(std::vector<UIDrawItem>& out);
    // Every root canvas, back to front, after clearing the vector.
    static void CollectAllDrawItems(std::vector<UIDrawItem>& out);
    // Appends the ray-target graphics under a screen point, topmost first.
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& out);

    static void ForceUpdateCanvases();
    // Enabled root canvases, back to front.
    static const std::vector<Canvas*>& RootCanvasesInDrawOrder();

    // For the current world's canvases.
    static void SetScreenSizeOverride(glm::vec2 size);
    static void ClearScreenSizeOverride() { SetScreenSizeOverride(glm::vec2(0.0f)); }

private:
    friend class RectTransform;
    void DriveRootRect();

    int _enableSequence = 0;
    // What the last pass saw; a pass that itself changed an input is not counted as settled.
    bool _layoutSettled = false;
    uint64_t _laidOutStamp = 0;
    glm::vec2 _laidOutScreen{0.0f};
    float _laidOutScale = 0.0f;
    // One world's enabled canvases (World::State).
    struct Lists;
    Lists& lists() const;
};

}  // namespace engine
