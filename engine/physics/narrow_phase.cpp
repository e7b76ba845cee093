/*
 * Exact tests between pairs of shapes: whether they overlap, whether and when one meets another
 * along a straight motion, and where a ray enters one. Spheres and capsules are treated as a
 * segment with a radius, so their tests reduce to squared distances between points, segments and
 * boxes, while two boxes go through separating axes. The sweeps are built on the overlap test and
 * search along the motion for the first contact. No state is kept between calls.
 */
#include "engine/physics/narrow_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::narrow {
namespace {
// Compared with squared lengths, so a segment shorter than about 1e-6 counts as a point.
constexpr float kEps = 1e-12f;

bool Rounded(const WorldShape& s) { return s.kind != ShapeKind::Box; }

// Box-local coordinates of a world point.
glm::vec3 ToLocal(const glm::vec3& p, const WorldShape& box) {
    // The dot products undo the box's rotation only if its axes are unit length and perpendicular.
    const glm::vec3 d = p - box.a;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Narrows the range t0..t1 of the segment that lies within all three slabs. From (-2,0,0) to
// (2,0,0) against half sizes of 1, x leaves 0.25..0.75 and y and z pass as parallel, so it hits.
bool SegmentHitsBoxLocal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    // Slab test of the segment a..b against the box -h..h.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, and the segment is either within the slab
        // along its whole length or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        float lo = (-h[i] - a[i]) / d[i];
        float hi = (h[i] - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

// The margin widens A's half sizes, so between boxes it is added per face of A and not measured as
// a distance from corner to corner.
bool BoxBoxOverlap(const WorldShape& A, const WorldShape& B, float margin) {
    // Separating axes: 3 + 3 face normals and 9 edge cross products.
    const glm::vec3 ha = A.halfSize + glm::vec3(margin);
    const glm::vec3& hb = B.halfSize;
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            // Nearly parallel edges have a cross product near zero, where both sides of the test
            // are about 0 and rounding could report a false gap. The small addition tips such
            // cases towards overlap.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    }
    const glm::vec3 tw = B.a - A.a;
    // The offset between centres in A's frame; the tests below need only this and R, not world
    // axes.
    const float t[3] = {glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2])};
    for (int i = 0; i < 3; ++i) {
        const float ra = ha[i];
        const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const float rb = hb[j];
        // The sum is the offset projected on B's axis j, rebuilt from its components in A's frame.
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            // The axis here is A's axis i crossed with B's axis j. It is not normalised, which is
            // harmless because both sides scale with its length.
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Distance-like measure used to find when a moving sphere first meets a shape.
float SphereGap(const glm::vec3& c, float r, const WorldShape& b) {
    // Zero or less means contact. Inside a box the distance stops at 0, so the gap bottoms out at
    // -r there.
    return PointShapeDistance(c, b) - r;
}

}  // namespace

float PointSegmentDistSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len = glm::dot(ab, ab);
    // len is the squared length, so t is the fraction along a..b of the nearest point on the line.
    // For p (3,4,0) and the segment (0,0,0) to (2,0,0), t = 6/4 is clamped to 1 and the result is
    // 1 + 16 = 17.
    float t = len > kEps ? glm::dot(p - a, ab) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Finds the fractions s and t of the closest points on the two segments. Points are handled first
// because a or e would otherwise be a zero divisor.
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s;
    float t;
    if (a <= kEps && e <= kEps) {
        return glm::dot(r, r);
    }
    if (a <= kEps) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no single closest pair of lines' points, so s starts at 0 and
            // the steps below settle t, then s again if t had to be clamped.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the second point, so s must be solved again for that end. With
            // (0,0,0)-(4,0,0) and (1,2,0)-(1,5,0), t = -6/9 becomes 0, s = 4/16 and the result is
            // 4.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

float PointBoxDistSq(const glm::vec3& p, const WorldShape& box) {
    const glm::vec3 l = ToLocal(p, box);
    // How far the point sticks out past each pair of faces, 0 within them, so a point inside gives
    // 0. Half sizes of 1 and local (3,0,-2) give 4 + 0 + 1 = 5.
    const glm::vec3 excess = glm::max(glm::abs(l) - box.halfSize, glm::vec3(0.0f));
    return glm::dot(excess, excess);
}

float SegmentBoxDistSq(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
    const glm::vec3 la = ToLocal(a, box);
    const glm::vec3 lb = ToLocal(b, box);
    const glm::vec3& h = box.halfSize;
    // Must come first: a segment piercing two opposite faces has both ends and all edges at a
    // positive distance.
    if (SegmentHitsBoxLocal(la, lb, h)) return 0.0f;
    // Apart: the nearest points are an end point against the box, or the segment against an edge.
    auto pointDist = [&h](const glm::vec3& l) {
        const glm::vec3 excess = glm::max(glm::abs(l) - h, glm::vec3(0.0f));
        return glm::dot(excess, excess);
    };
    float best = std::min(pointDist(la), pointDist(lb));
    // The 12 edges: for each axis, the four sign choices of the other two coordinates, with the
    // edge running from -h to h along the axis.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                glm::vec3 e0(0.0f);
                e0[u] = h[u] * static_cast<float>(su);
                e0[v] = h[v] * static_cast<float>(sv);
                glm::vec3 e1 = e0;
                e0[axis] = -h[axis];
                e1[axis] = h[axis];
                best = std::min(best, SegmentSegmentDistSq(la, lb, e0, e1));
            }
        }
    }
    return best;
}

float PointShapeDistance(const glm::vec3& p, const WorldShape& s) {
    if (s.kind == ShapeKind::Box) return std::sqrt(PointBoxDistSq(p, s));
    // Negative inside a rounded shape, unlike the box case. Spheres come this way too, so a
    // sphere's b must equal its a.
    return std::sqrt(PointSegmentDistSq(p, s.a, s.b)) - s.radius;
}

bool Overlap(const WorldShape& A, const WorldShape& B, float margin) {
    if (Rounded(A) && Rounded(B)) {
        // Distances are compared squared, with touching counted as overlap. Squaring drops the
        // sign, so radii plus margin must not be negative.
        const float r = A.radius + B.radius + margin;
        if (A.kind == ShapeKind::Sphere && B.kind == ShapeKind::Sphere) {
            const glm::vec3 d = A.a - B.a;
            return glm::dot(d, d) <= r * r;
        }
        return SegmentSegmentDistSq(A.a, A.b, B.a, B.b) <= r * r;
    }
    if (Rounded(A) || Rounded(B)) {
        const WorldShape& round = Rounded(A) ? A : B;
        const WorldShape& box = Rounded(A) ? B : A;
        const float r = round.radius + margin;
        const float d = round.kind == ShapeKind::Sphere ? PointBoxDistSq(round.a, box)
                                                        : SegmentBoxDistSq(round.a, round.b, box);
        return d <= r * r;
    }
    return BoxBoxOverlap(A, B, margin);
}

namespace {
// Both sweeps: with `toi` null only whether they met.
bool Sweep(const WorldShape& A, const glm::vec3& motion, const WorldShape& B, float margin,
           float* toiOut) {  // NOLINT(readability-non-const-parameter): written through `toi`
    float ignored = 0.0f;
    // Gives the code below one place to write, whether or not the caller wants the time.
    float& toi = toiOut ? *toiOut : ignored;
    const float travel = glm::length(motion);
    // Too short a motion to search along: only the final pose is tested, and a contact counts as
    // time 0.
    if (travel <= 1e-7f) {
        toi = 0.0f;
        return Overlap(A, B, margin);
    }
    // A is given where the motion ends, so the start is found by going back; at(0) is the start
    // and at(1) is A.
    const WorldShape start = A.Translated(-motion);
    if (Overlap(start, B, margin)) {
        toi = 0.0f;
        return true;
    }
    auto at = [&](float t) { return start.Translated(motion * t); };
    if (A.kind == ShapeKind::Sphere) {
        // A ball sweeps a capsule; find the first moment along it by narrowing down on the gap,
        // which is convex along a straight path.
        WorldShape swept = A;
        swept.kind = ShapeKind::Capsule;
        swept.a = start.a;
        swept.b = A.a;
        // The capsule covers every position of the ball, so this settles whether they meet; the
        // search below only finds when.
        if (!Overlap(swept, B, margin)) return false;
        if (!toiOut) return true;
        const float r = A.radius + margin;
        auto gap = [&](float t) { return SphereGap(start.a + motion * t, r, B); };
        float lo = 0.0f, hi = 1.0f;
        // Golden section search for any moment of contact. The ratio lets one of the two samples
        // be reused each round, so a round costs one new gap. A ball of radius 1 moving 10 towards
        // a like ball 10 away samples 0.382, 0.618, 0.764 and 0.854, where the gap is first below
        // 0.
        constexpr float kGolden = 0.6180339887f;
        float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
        float f1 = gap(x1), f2 = gap(x2);
        for (int i = 0; i < 24 && f1 > 0.0f && f2 > 0.0f; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = gap(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = gap(x2);
            }
        }
        // If no sample touched, the end of the motion is tried, then the middle of the bracket: a
        // graze too slight for the samples still counts as a hit, since the capsule test found
        // one.
        float inside =
            f1 <= 0.0f ? x1 : (f2 <= 0.0f ? x2 : (gap(1.0f) <= 0.0f ? 1.0f : (x1 + x2) * 0.5f));
        // The start is known to be apart, and the convex gap crosses 0 once before a touching
        // moment, so halving closes in on first contact. In the example above, 0.854 narrows to
        // 0.8.
        float outside = 0.0f;
        for (int i = 0; i < 16; ++i) {
            const float mid = (inside + outside) * 0.5f;
            (gap(mid) <= 0.0f ? inside : outside) = mid;
        }
        toi = inside;
        return true;
    }
    // Capsules and boxes: test the shape at steps no longer than half its thickness.
    const float thickness = A.kind == ShapeKind::Capsule
                                ? A.radius
                                : std::min({A.halfSize.x, A.halfSize.y, A.halfSize.z});
    // A capsule of radius 0.5 travelling 3 takes 6 steps. The floor of 1e-4 keeps a flat box from
    // dividing by zero.
    const int steps =
        std::clamp(static_cast<int>(std::ceil(travel / std::max(thickness, 1e-4f))), 1, 64);
    for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        if (!Overlap(at(t), B, margin)) continue;
        if (!toiOut) return true;
        // The step before was apart, or was the start tested above, so the change to contact lies
        // within this one step.
        float outside = static_cast<float>(k - 1) / static_cast<float>(steps);
        float inside = t;
        for (int i = 0; i < 12; ++i) {
            const float mid = (inside + outside) * 0.5f;
            (Overlap(at(mid), B, margin) ? inside : outside) = mid;
        }
        toi = inside;
        return true;
    }
    return false;
}
}  // namespace

// `a` is the shape at the end of `motion`, and toi is a fraction of the motion from 0 to 1. When
// nothing is met along a motion long enough to search, toi is left as it was.
bool SweptOverlap(const WorldShape& a, const glm::vec3& motion, const WorldShape& b, float margin,
                  float& toi) {
    return Sweep(a, motion, b, margin, &toi);
}

// Same answer as SweptOverlap without refining the time, so it costs less.
bool SweptMeets(const WorldShape& a, const glm::vec3& motion, const WorldShape& b, float margin) {
    return Sweep(a, motion, b, margin, nullptr);
}

namespace {
// Solves the quadratic for unit u, whose leading coefficient is then 1. From the origin along x to
// a sphere of radius 1 at x = 5, b = -5, cc = 24 and disc = 1, giving t = 4.
std::optional<float> RaySphere(const glm::vec3& o, const glm::vec3& u, const glm::vec3& c,
                               float r) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, u);
    const float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from it.
    if (cc > 0.0f && b > 0.0f) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    return std::max(-b - std::sqrt(disc), 0.0f);
}
}  // namespace

// u must be unit length, so that the result is a distance. A ray starting inside the shape hits at
// 0 with the normal facing back along it.
std::optional<RayShapeHit> RayCast(const glm::vec3& o, const glm::vec3& u, const WorldShape& s) {
    if (s.kind == ShapeKind::Box) {
        const glm::vec3 lo = ToLocal(o, s);
        const glm::vec3 lu{glm::dot(u, s.axes[0]), glm::dot(u, s.axes[1]), glm::dot(u, s.axes[2])};
        const glm::vec3& h = s.halfSize;
        if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) {
            return RayShapeHit{0.0f, -u};
        }
        // Starting at 0 rejects boxes behind the origin: their exit distance is negative, which
        // makes tmin exceed tmax.
        float tmin = 0.0f;
        float tmax = std::numeric_limits<float>::infinity();
        int entryAxis = -1;
        float entrySign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(lu[i]) < 1e-12f) {
                if (lo[i] < -h[i] || lo[i] > h[i]) return std::nullopt;
                continue;
            }
            const float inv = 1.0f / lu[i];
            float t1 = (-h[i] - lo[i]) * inv;
            float t2 = (h[i] - lo[i]) * inv;
            float sign = -1.0f;  // entering through the negative face
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            if (t1 > tmin) {
                tmin = t1;
                entryAxis = i;
                entrySign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return std::nullopt;
        }
        // No slab was entered beyond distance 0, so there is no face to take a normal from and -1
        // must not reach the index below.
        if (entryAxis < 0) return std::nullopt;
        return RayShapeHit{tmin, s.axes[entryAxis] * entrySign};
    }
    if (PointSegmentDistSq(o, s.a, s.b) <= s.radius * s.radius) return RayShapeHit{0.0f, -u};
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 normal(0.0f);
    auto consider = [&](const std::optional<float>& t, const glm::vec3& centre) {
        if (t && *t < best) {
            best = *t;
            normal = glm::normalize(o + u * *t - centre);
        }
    };
    // Whole end spheres are tested. A hit on the part buried in the capsule loses to the nearer
    // hit on the side.
    consider(RaySphere(o, u, s.a, s.radius), s.a);
    if (s.kind == ShapeKind::Capsule) {
        consider(RaySphere(o, u, s.b, s.radius), s.b);
        // The side: a ray against the infinite cylinder, kept where it lands between the ends.
        const glm::vec3 axis = s.b - s.a;
        const float len = glm::length(axis);
        if (len > 1e-7f) {
            const glm::vec3 n = axis / len;
            const glm::vec3 m = o - s.a;
            // Removing the parts along the axis leaves a ray against a circle. What remains of u
            // is no longer unit length, hence the coefficient a.
            const glm::vec3 up = u - n * glm::dot(u, n);
            const glm::vec3 mp = m - n * glm::dot(m, n);
            const float a = glm::dot(up, up);
            // A ray parallel to the axis can enter only through an end, which the spheres have
            // covered.
            if (a > 1e-12f) {
                const float b = glm::dot(mp, up);
                const float c = glm::dot(mp, mp) - s.radius * s.radius;
                const float disc = b * b - a * c;
                if (disc >= 0.0f) {
                    const float t = (-b - std::sqrt(disc)) / a;
                    if (t >= 0.0f && t < best) {
                        const glm::vec3 p = o + u * t;
                        const float along = glm::dot(p - s.a, n);
                        // Beyond the ends the infinite cylinder is not part of the capsule.
                        if (along >= 0.0f && along <= len) {
                            best = t;
                            normal = glm::normalize(p - (s.a + n * along));
                        }
                    }
                }
            }
        }
    }
    // best is still infinite when no candidate was hit.
    if (!std::isfinite(best)) return std::nullopt;
    return RayShapeHit{best, normal};
}

}  // namespace engine::narrow
