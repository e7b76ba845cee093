#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.
namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top (y is up).
inline float VerticalFraction(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;  // whole rows: 0 upper, 1 middle, 2 lower
    return 1.0f - static_cast<float>(row) * 0.5f;
}

}  // namespace engine
