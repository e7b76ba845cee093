#pragma once
// CatmullRomSpline: a road's centre line through its control points, with an arc-length table so
// that distances along it are exact to well under a millimetre on a road of a hundred metres.
//
// Catmull-Rom rather than Bézier: the curve passes through every control point, so a stage is
// written as the points its road goes through, and the finish stands exactly on the last one; a
// Bézier road needs handles that a stage author would have to place by hand. The centripetal
// form (knot spacing by the square root of the chord) is used because it never loops or cusps
// when control points are unevenly spaced, which the uniform form does.
//
// A position on the spline is a percent from 0 to 1, spread evenly over the segments between
// control points. Rebuild is the only call that allocates; sampling, travel and lengths cost the
// same wherever the position is (a binary search over segments and table rows, then a fixed
// number of refinement steps).
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct SplineSample {
    glm::dvec3 position{0.0};
    glm::dvec3 forward{0.0, 0.0, 1.0};
    glm::dvec3 up{0.0, 1.0, 0.0};
    glm::dvec3 right{1.0, 0.0, 0.0};
    // +Z along forward, +Y along up.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double percent = 0.0;
};

enum class SplineDirection { Forward = 0, Backward = 1 };

class CatmullRomSpline {
public:
    // Rows of the arc-length table per segment.
    static constexpr int kRowsPerSegment = 16;

    // Consecutive points closer than a micrometre count as one. Fewer than two distinct points
    // make an empty spline: length 0, every sample at the one point (or the origin).
    void Rebuild(std::span<const glm::dvec3> points);

    bool empty() const { return _segments.empty(); }
    int segmentCount() const { return static_cast<int>(_segments.size()); }
    const std::vector<glm::dvec3>& points() const { return _points; }

    double Length() const { return _cumulative.empty() ? 0.0 : _cumulative.back(); }
    // Length of the curve between two positions, whichever comes first.
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    // The position reached by running `distance` metres from `from`; stops at the ends.
    double Travel(double from, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    double DistanceAt(double percent) const;
    double PercentAtDistance(double distance) const;

    glm::dvec3 EvaluatePosition(double percent) const;
    SplineSample Evaluate(double percent) const;

private:
    struct Segment {
        // p(t) = a t³ + b t² + c t + d, t in [0, 1]
        glm::dvec3 a, b, c, d;
    };

    void Locate(double percent, int& segment, double& t) const;
    glm::dvec3 Position(int segment, double t) const;
    glm::dvec3 Derivative(int segment, double t) const;
    double SegmentArc(int segment, double t0, double t1) const;

    std::vector<glm::dvec3> _points;
    std::vector<Segment> _segments;
    // Distance from the start at the beginning of each segment, and the total at the end.
    std::vector<double> _cumulative;
    // Per segment, kRowsPerSegment + 1 distances from the segment's start at evenly spaced t.
    std::vector<double> _rows;
};

}  // namespace engine
