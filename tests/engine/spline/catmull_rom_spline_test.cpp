/*
 * Checks a spline whose positions are addressed by a percent from 0 to 1 but travelled by distance
 * in metres. Travel turns a distance into a percent, EvaluatePosition turns that into a point, and
 * DistanceAt and CalculateLength measure back the other way, so many tests make the round trip and
 * compare. Expected values come from straight lines, a circle of known length, or a brute-force
 * chord sum. The remaining tests cover the ends, sample directions, degenerate input and
 * rebuilding.
 */
#include "engine/spline/catmull_rom_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::CatmullRomSpline;
using engine::SplineDirection;

// Positions are in metres, so this is the accuracy asked of lengths and travel.
constexpr double kMillimetre = 1e-3;

CatmullRomSpline Build(const std::vector<glm::dvec3>& points) {
    CatmullRomSpline spline;
    spline.Rebuild(points);
    return spline;
}

// Control points on a quarter circle of the given radius in the ground plane, from +X to +Z.
std::vector<glm::dvec3> QuarterCircle(double radius, int points) {
    std::vector<glm::dvec3> out;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point exactly at 90 degrees, so at least two points
        // are needed. With 17 points the step is 5.625 degrees.
        const double a = 0.5 * std::numbers::pi * i / (points - 1);
        out.emplace_back(radius * std::cos(a), 0.0, radius * std::sin(a));
    }
    return out;
}

// The curve's length between two positions by a chord sum fine enough to be exact to far below a
// millimetre: what the arc-length table must agree with.
double ChordLength(const CatmullRomSpline& spline, double from, double to) {
    // On a 100 m curve each chord is about half a millimetre long, so cutting the corners costs
    // next to nothing.
    constexpr int kSteps = 200000;
    double sum = 0.0;
    glm::dvec3 last = spline.EvaluatePosition(from);
    for (int i = 1; i <= kSteps; ++i) {
        // The double factor comes before i, so the division by kSteps is not an integer one.
        const glm::dvec3 p = spline.EvaluatePosition(from + (to - from) * i / kSteps);
        sum += glm::length(p - last);
        last = p;
    }
    return sum;
}

TEST(CatmullRomSpline, StraightRoadOfUnevenPointsIsItsLengthAndTravelsToTheMillimetre) {
    // Unevenly spaced control points: distances must not follow the percent.
    const CatmullRomSpline road =
        Build({{0, 0, 0}, {0, 0, 7}, {0, 0, 31}, {0, 0, 32.5}, {0, 0, 100}});
    EXPECT_NEAR(road.Length(), 100.0, kMillimetre);
    // 6.999 and 7.0 sit just before and on the second control point, and 32.5 is on the fourth,
    // where an error at a segment seam would show.
    for (double d : {0.0, 0.25, 6.999, 7.0, 19.0, 31.9, 32.5, 50.0, 99.999}) {
        SCOPED_TRACE(d);
        const double p = road.Travel(0.0, d);
        EXPECT_NEAR(road.EvaluatePosition(p).z, d, kMillimetre);
        EXPECT_NEAR(road.EvaluatePosition(p).x, 0.0, kMillimetre);
        // DistanceAt must undo Travel from the start.
        EXPECT_NEAR(road.DistanceAt(p), d, kMillimetre);
        EXPECT_NEAR(road.CalculateLength(0.0, p), d, kMillimetre);
    }
}

TEST(CatmullRomSpline, QuarterCircleMatchesItsKnownLength) {
    // A 100 m quarter circle through 17 control points: the curve keeps within a few millimetres
    // of the circle, so its length and its travel follow the circle's to that.
    const double radius = 200.0 / std::numbers::pi;
    // A quarter of a circle with radius 200 / pi is pi / 2 times that radius, which is 100 m.
    const CatmullRomSpline arc = Build(QuarterCircle(radius, 17));
    EXPECT_NEAR(arc.Length(), 100.0, 0.01);
    for (double d : {10.0, 33.3, 50.0, 87.5}) {
        SCOPED_TRACE(d);
        const glm::dvec3 p = arc.EvaluatePosition(arc.Travel(0.0, d));
        EXPECT_NEAR(glm::length(p), radius, 0.01);
        // The angle from +X towards +Z times the radius is the arc length so far: at 50 m the
        // angle is pi / 4, and pi / 4 times 200 / pi is 50.
        EXPECT_NEAR(std::atan2(p.z, p.x) * radius, d, 0.01);
    }
}

TEST(CatmullRomSpline, ArcLengthTableAgreesWithTheCurveToAMillimetreOn100Metres) {
    struct Case {
        const char* name;
        std::vector<glm::dvec3> points;
    };
    const std::vector<Case> cases = {
        {"quarter circle, few points", QuarterCircle(200.0 / std::numbers::pi, 4)},
        {"S-bend with a ramp", {{0, 0, 0}, {0, 0, 20}, {15, 2, 40}, {-15, 4, 60}, {0, 4, 85}}},
        {"hairpin of uneven points", {{0, 0, 0}, {0, 0, 40}, {3, 0, 45}, {6, 0, 40}, {6, 0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatmullRomSpline spline = Build(c.points);
        // The total is checked first, then runs that begin inside the curve, where the table has
        // to be read at both ends.
        EXPECT_NEAR(spline.Length(), ChordLength(spline, 0.0, 1.0), kMillimetre);
        for (double from : {0.0, 0.13, 0.5}) {
            for (double distance : {1.0, 17.3, 42.0}) {
                const double to = spline.Travel(from, distance);
                // A run that reaches the end is cut short there and covers less than the distance
                // asked for, so it can't be compared.
                if (to >= 1.0) continue;
                EXPECT_NEAR(ChordLength(spline, from, to), distance, kMillimetre)
                    << "from " << from << " by " << distance;
            }
        }
    }
}

TEST(CatmullRomSpline, TravelAcrossControlPointsAddsUp) {
    const CatmullRomSpline road = Build({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
    // Each segment spans a third of the percent; 0.3 is a metre before the point at (0, 0, 10).
    const double start = 0.3;
    // About one metre is left in the first segment, so some seven metres fall in the second, which
    // is longer and has a different ratio of percent to distance.
    const double across = road.Travel(start, 8.0);
    EXPECT_GT(across, 1.0 / 3.0) << "eight metres from 0.3 cross the control point";
    EXPECT_NEAR(road.CalculateLength(start, 1.0 / 3.0), 1.0, 0.01);
    EXPECT_NEAR(road.CalculateLength(start, across), 8.0, kMillimetre);
    // Two short runs end where one long run does.
    EXPECT_NEAR(road.Travel(road.Travel(start, 3.0), 5.0), across, 1e-9);
    // Going back the same distance must land on the starting percent, again across the control
    // point.
    EXPECT_NEAR(road.Travel(across, 8.0, SplineDirection::Backward), start, 1e-9);
}

TEST(CatmullRomSpline, TravelStopsAtTheEnds) {
    const CatmullRomSpline road = Build({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    // The ends are compared exactly: an overlong run gives 1.0 or 0.0 itself, not a value close to
    // it.
    EXPECT_EQ(road.Travel(0.5, 1000.0), 1.0);
    EXPECT_EQ(road.Travel(0.5, 1000.0, SplineDirection::Backward), 0.0);
    EXPECT_EQ(road.Travel(0.0, -5.0), 0.0);
    // With ten metres in each half, 0.25 is 5 m along and 1.0 is 20 m, which leaves 15. The larger
    // percent comes first on purpose.
    EXPECT_NEAR(road.CalculateLength(1.0, 0.25), 15.0, kMillimetre) << "order does not matter";
}

TEST(CatmullRomSpline, SamplesAtTheEndsStandOnTheEndPointsFacingAlongTheRoad) {
    const CatmullRomSpline road = Build({{2, 1, 3}, {2, 1, 13}, {12, 1, 23}, {22, 1, 23}});
    struct Case {
        double percent;
        glm::dvec3 position;
        glm::dvec3 forward;
    };
    for (const Case& c : {Case{0.0, {2, 1, 3}, {0, 0, 1}}, Case{1.0, {22, 1, 23}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.percent);
        const engine::SplineSample s = road.Evaluate(c.percent);
        EXPECT_NEAR(glm::length(s.position - c.position), 0.0, 1e-9);
        // A dot product of 1 between unit vectors means they point the same way.
        EXPECT_NEAR(glm::dot(s.forward, c.forward), 1.0, 1e-6);
        EXPECT_NEAR(glm::dot(s.up, glm::dvec3(0, 1, 0)), 1.0, 1e-6);
        // Fixes the handedness: up +Y crossed with forward +Z gives right +X.
        EXPECT_NEAR(glm::dot(s.right, glm::cross(s.up, s.forward)), 1.0, 1e-6);
        // The rotation must carry local +Z to forward and local +X to right. It works in floats,
        // hence the looser tolerance.
        const glm::vec3 turnedForward = s.rotation * glm::vec3(0, 0, 1);
        const glm::vec3 turnedRight = s.rotation * glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::dot(glm::dvec3(turnedForward), s.forward), 1.0, 1e-5);
        EXPECT_NEAR(glm::dot(glm::dvec3(turnedRight), s.right), 1.0, 1e-5);
    }
}

TEST(CatmullRomSpline, UpStandsSquareToARamp) {
    const CatmullRomSpline ramp = Build({{0, 0, 0}, {0, 5, 10}, {0, 10, 20}});
    const engine::SplineSample s = ramp.Evaluate(0.5);
    EXPECT_NEAR(glm::dot(s.up, s.forward), 0.0, 1e-9);
    // The climb is 5 in 10, so forward is about (0, 0.447, 0.894) and the up vector square to it
    // about (0, 0.894, -0.447).
    EXPECT_GT(s.up.y, 0.8);
    EXPECT_LT(s.up.z, 0.0) << "leans back against the climb";
    EXPECT_NEAR(s.right.x, 1.0, 1e-9);
}

TEST(CatmullRomSpline, TooFewOrRepeatedPointsGiveAnEmptyRoadNotACrash) {
    struct Case {
        const char* name;
        std::vector<glm::dvec3> points;
        glm::dvec3 sampled;
    };
    const std::vector<Case> cases = {
        {"none", {}, {0, 0, 0}},
        {"one", {{1, 2, 3}}, {1, 2, 3}},
        {"one point twice", {{1, 2, 3}, {1, 2, 3}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without two distinct points there is no segment: lengths and travel are zero, and a
        // sample returns the one known point, or the origin if there is none.
        const CatmullRomSpline spline = Build(c.points);
        EXPECT_TRUE(spline.empty());
        EXPECT_EQ(spline.Length(), 0.0);
        EXPECT_EQ(spline.Travel(0.0, 5.0), 0.0);
        EXPECT_EQ(spline.Evaluate(0.7).position, c.sampled);
    }
    // A repeated point inside a road is dropped, not a division by zero.
    const CatmullRomSpline road = Build({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}});
    // Four points with one repeat leave three distinct ones, and so two segments.
    EXPECT_EQ(road.segmentCount(), 2);
    EXPECT_NEAR(road.Length(), 20.0, kMillimetre);
}

TEST(CatmullRomSpline, NonFinitePositionsReadAsTheStart) {
    const CatmullRomSpline road = Build({{0, 0, 0}, {0, 0, 10}});
    EXPECT_EQ(road.Travel(std::nan(""), 2.0), road.Travel(0.0, 2.0));
    // An infinite distance reads as the start, unlike a large finite one, which stops at the far
    // end.
    EXPECT_EQ(road.PercentAtDistance(std::numeric_limits<double>::infinity()), 0.0);
}

TEST(CatmullRomSpline, RebuildReplacesTheRoad) {
    CatmullRomSpline road = Build({{0, 0, 0}, {0, 0, 10}});
    road.Rebuild(std::vector<glm::dvec3>{{0, 0, 0}, {30, 0, 0}, {30, 0, 30}});
    EXPECT_EQ(road.segmentCount(), 2);
    // The new corner has 60 m of straight chords against 10 m for the old road, so a leftover
    // length would fail here.
    EXPECT_GT(road.Length(), 50.0);
    EXPECT_NEAR(glm::length(road.EvaluatePosition(1.0) - glm::dvec3(30, 0, 30)), 0.0, 1e-9);
}

}  // namespace
