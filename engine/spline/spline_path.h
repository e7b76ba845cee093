#pragma once
// SplinePath: a spline on a scene object. Its control points are in the object's local space;
// Rebuild() places them in the world where the object stands now, so a stage turned or moved
// after it was made is rebuilt before it is run. Sampling, travel and lengths are the world
// curve's (see CatmullRomSpline).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/spline/catmull_rom_spline.h"

namespace engine {

class SplinePath : public Component {
public:
    std::vector<glm::vec3> points;

    void Awake() override { Rebuild(); }
    void Rebuild();

    const CatmullRomSpline& spline() const { return _spline; }
    double CalculateLength(double from = 0.0, double to = 1.0) const {
        return _spline.CalculateLength(from, to);
    }
    double Travel(double from, double distance,
                  SplineDirection direction = SplineDirection::Forward) const {
        return _spline.Travel(from, distance, direction);
    }
    SplineSample Evaluate(double percent) const { return _spline.Evaluate(percent); }
    glm::vec3 EvaluatePosition(double percent) const {
        return glm::vec3(_spline.EvaluatePosition(percent));
    }

private:
    CatmullRomSpline _spline;
    std::vector<glm::dvec3> _world;
};

}  // namespace engine
