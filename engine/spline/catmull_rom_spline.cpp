/*
 * Fits a smooth curve through a list of points and converts between percent along it and distance
 * travelled. Rebuild turns each pair of neighbouring points into one cubic and tabulates arc
 * lengths; it must run again when the points change. Percent is shared equally among segments,
 * whatever their length, so equal percent steps need not be equal distances. DistanceAt and
 * PercentAtDistance bridge the two, and Travel chains them to move by a length. Non-finite input
 * counts as zero, and results are clamped to the curve.
 */
#include "engine/spline/catmull_rom_spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kSamePoint = 1e-6;
constexpr int kNewtonSteps = 6;

// Eight-point Gauss-Legendre on [-1, 1]: exact for polynomials of degree 15; the speed of a cubic
// over a sixteenth of a segment is far smoother than that asks.
constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

// The square root of the distance gives centripetal spacing, which keeps a segment from looping or
// forming a cusp when gaps are uneven: points 4 apart get a knot step of 2. The floor avoids
// dividing by zero.
double KnotStep(const glm::dvec3& from, const glm::dvec3& to) {
    return std::max(std::sqrt(glm::length(to - from)), 1e-9);
}

}  // namespace

void CatmullRomSpline::Rebuild(std::span<const glm::dvec3> points) {
    _points.clear();
    for (const glm::dvec3& p : points) {
        // Compared with the last kept point, not the last input: of x = 0, 6e-7 and 1.2e-6 the
        // second is dropped and the third kept.
        if (_points.empty() || glm::length(p - _points.back()) >= kSamePoint) _points.push_back(p);
    }
    _segments.clear();
    _cumulative.clear();
    _rows.clear();
    const size_t n = _points.size();
    if (n < 2) return;
    _segments.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::dvec3 p1 = _points[i];
        const glm::dvec3 p2 = _points[i + 1];
        // Past the ends the road goes on straight: a mirrored neighbour.
        const glm::dvec3 p0 = i > 0 ? _points[i - 1] : 2.0 * p1 - p2;
        const glm::dvec3 p3 = i + 2 < n ? _points[i + 2] : 2.0 * p2 - p1;
        const double d01 = KnotStep(p0, p1);
        const double d12 = KnotStep(p1, p2);
        const double d23 = KnotStep(p2, p3);
        // Tangents are scaled by d12 because t runs from 0 to 1 in each segment. Two points 10
        // apart get mirrored neighbours and m1 = m2 = 10 along the line, so the cubic and square
        // terms vanish and the curve is straight.
        const glm::dvec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
        const glm::dvec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
        _segments.push_back(
            {2.0 * p1 - 2.0 * p2 + m1 + m2, -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2, m1, p1});
    }
    _cumulative.reserve(_segments.size() + 1);
    _rows.reserve(_segments.size() * (kRowsPerSegment + 1));
    double total = 0.0;
    for (int s = 0; s < segmentCount(); ++s) {
        _cumulative.push_back(total);
        double within = 0.0;
        // Each segment's rows restart at zero and hold one more entry than it has slices, which is
        // why the lookups step by kRowsPerSegment + 1.
        _rows.push_back(0.0);
        for (int r = 0; r < kRowsPerSegment; ++r) {
            within += SegmentArc(s, static_cast<double>(r) / kRowsPerSegment,
                                 static_cast<double>(r + 1) / kRowsPerSegment);
            _rows.push_back(within);
        }
        total += within;
    }
    _cumulative.push_back(total);
}

// Needs at least one segment, so callers test empty() first. With 4 segments, 0.6 scales to 2.4:
// segment 2, t = 0.4. A percent of 1 would give segment 4, so the cap returns segment 3 with t =
// 1.
void CatmullRomSpline::Locate(double percent, int& segment, double& t) const {
    const double clamped = std::clamp(std::isfinite(percent) ? percent : 0.0, 0.0, 1.0);
    const double scaled = clamped * segmentCount();
    segment = std::min(static_cast<int>(scaled), segmentCount() - 1);
    t = scaled - segment;
}

glm::dvec3 CatmullRomSpline::Position(int segment, double t) const {
    const Segment& s = _segments[static_cast<size_t>(segment)];
    return ((s.a * t + s.b) * t + s.c) * t + s.d;
}

glm::dvec3 CatmullRomSpline::Derivative(int segment, double t) const {
    const Segment& s = _segments[static_cast<size_t>(segment)];
    return (3.0 * s.a * t + 2.0 * s.b) * t + s.c;
}

double CatmullRomSpline::SegmentArc(int segment, double t0, double t1) const {
    const double half = 0.5 * (t1 - t0);
    const double mid = 0.5 * (t1 + t0);
    double sum = 0.0;
    for (size_t i = 0; i < kNodes.size(); ++i) {
        sum += kWeights[i] * (glm::length(Derivative(segment, mid - half * kNodes[i])) +
                              glm::length(Derivative(segment, mid + half * kNodes[i])));
    }
    // The four weights add up to 1 and serve two nodes each, so constant speed gives speed times
    // (t1 - t0).
    return sum * half;
}

double CatmullRomSpline::DistanceAt(double percent) const {
    if (empty()) return 0.0;
    int segment = 0;
    double t = 0.0;
    Locate(percent, segment, t);
    const int row = std::min(static_cast<int>(t * kRowsPerSegment), kRowsPerSegment - 1);
    const double rowStart = static_cast<double>(row) / kRowsPerSegment;
    return _cumulative[static_cast<size_t>(segment)] +
           _rows[static_cast<size_t>(segment) * (kRowsPerSegment + 1) + static_cast<size_t>(row)] +
           SegmentArc(segment, rowStart, t);
}

double CatmullRomSpline::PercentAtDistance(double distance) const {
    if (empty()) return 0.0;
    const double total = Length();
    const double d = std::clamp(std::isfinite(distance) ? distance : 0.0, 0.0, total);
    if (d >= total) return 1.0;
    // The final entry, the total, is left out of the search. With {0, 10, 25} and d = 12 the
    // result is segment 1, 2 units in.
    const auto segEnd = std::upper_bound(_cumulative.begin(), _cumulative.end() - 1, d);
    const int segment = std::max(static_cast<int>(segEnd - _cumulative.begin()) - 1, 0);
    const double local = d - _cumulative[static_cast<size_t>(segment)];
    const auto rowsBegin =
        _rows.begin() + static_cast<std::ptrdiff_t>(segment) * (kRowsPerSegment + 1);
    const auto rowEnd = std::upper_bound(rowsBegin, rowsBegin + kRowsPerSegment, local);
    const int row = std::max(static_cast<int>(rowEnd - rowsBegin) - 1, 0);
    const double rowLength = rowsBegin[row + 1] - rowsBegin[row];
    const double wanted = local - rowsBegin[row];
    const double lo = static_cast<double>(row) / kRowsPerSegment;
    const double hi = static_cast<double>(row + 1) / kRowsPerSegment;
    double t = rowLength > 0.0 ? lo + (hi - lo) * wanted / rowLength : lo;
    // Newton's method: the length error divided by the speed is the correction in t; the clamp
    // holds it inside the row found above.
    for (int i = 0; i < kNewtonSteps; ++i) {
        const double speed = glm::length(Derivative(segment, t));
        if (speed <= 1e-12) break;
        t = std::clamp(t - (SegmentArc(segment, lo, t) - wanted) / speed, lo, hi);
    }
    return (segment + t) / segmentCount();
}

double CatmullRomSpline::CalculateLength(double from, double to) const {
    return std::abs(DistanceAt(to) - DistanceAt(from));
}

double CatmullRomSpline::Travel(double from, double distance, SplineDirection direction) const {
    const double signedDistance = direction == SplineDirection::Forward ? distance : -distance;
    // Running past an end stops there: on a length of 25, going 10 forward from 20 gives 1.0.
    return PercentAtDistance(DistanceAt(from) + signedDistance);
}

glm::dvec3 CatmullRomSpline::EvaluatePosition(double percent) const {
    if (empty()) return _points.empty() ? glm::dvec3(0.0) : _points.front();
    int segment = 0;
    double t = 0.0;
    Locate(percent, segment, t);
    return Position(segment, t);
}

SplineSample CatmullRomSpline::Evaluate(double percent) const {
    SplineSample sample;
    sample.percent = std::clamp(std::isfinite(percent) ? percent : 0.0, 0.0, 1.0);
    sample.position = EvaluatePosition(percent);
    if (empty()) return sample;
    int segment = 0;
    double t = 0.0;
    Locate(percent, segment, t);
    const glm::dvec3 tangent = Derivative(segment, t);
    if (glm::length(tangent) > 1e-12) sample.forward = glm::normalize(tangent);
    // Up is the world's up leaned back to stand square to a ramp; a road going straight up or
    // down keeps the world's forward as its up.
    glm::dvec3 worldUp(0.0, 1.0, 0.0);
    // Close to vertical, the subtraction below would leave almost nothing to normalise.
    if (std::abs(glm::dot(worldUp, sample.forward)) > 0.9999) worldUp = glm::dvec3(0.0, 0.0, 1.0);
    sample.up = glm::normalize(worldUp - glm::dot(worldUp, sample.forward) * sample.forward);
    sample.right = glm::cross(sample.up, sample.forward);
    // The columns are the images of X, Y and Z, so the rotation turns +Z to forward.
    const glm::mat3 basis(glm::vec3(sample.right), glm::vec3(sample.up), glm::vec3(sample.forward));
    sample.rotation = glm::normalize(glm::quat_cast(basis));
    return sample;
}

}  // namespace engine
