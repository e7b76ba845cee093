#pragma once
// A rectangle in screen pixels for drawing: position is the bottom-left corner, y up. Anything
// with `position` and `size` members (the UI's Rect) converts to it.
#include <algorithm>
#include <concepts>

#include <glm/glm.hpp>

namespace engine {

template <typename T>
concept RectLike = requires(const T& r) {
    { r.position } -> std::convertible_to<glm::vec2>;
    { r.size } -> std::convertible_to<glm::vec2>;
};

struct Box {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    constexpr Box() = default;
    constexpr Box(glm::vec2 position_, glm::vec2 size_) : position(position_), size(size_) {}
    constexpr Box(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    template <RectLike R>
    requires(!std::same_as<R, Box>) constexpr Box(const R& r)
        : position(r.position), size(r.size) {}  // NOLINT: implicit on purpose

    static constexpr Box MinMax(glm::vec2 min, glm::vec2 max) { return {min, max - min}; }
    static constexpr Box Centered(glm::vec2 center, glm::vec2 size) {
        return {center - size * 0.5f, size};
    }

    constexpr glm::vec2 min() const { return position; }
    constexpr glm::vec2 max() const { return position + size; }
    constexpr glm::vec2 center() const { return position + size * 0.5f; }
    constexpr float width() const { return size.x; }
    constexpr float height() const { return size.y; }
    constexpr bool IsEmpty() const { return size.x <= 0.0f || size.y <= 0.0f; }

    // Shrunk by `amount` on every side (grown for a negative amount).
    constexpr Box Inset(float amount) const {
        return {position + glm::vec2(amount), size - glm::vec2(2.0f * amount)};
    }
    Box Intersect(const Box& o) const {
        const glm::vec2 lo = glm::max(min(), o.min());
        const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    constexpr bool Contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
               p.y <= position.y + size.y;
    }
    bool operator==(const Box&) const = default;
};

}  // namespace engine
