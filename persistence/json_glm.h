/*
 * Teaches nlohmann::json to convert glm::vec3 in both directions by specialising its serializer.
 */
#pragma once
// glm vectors in stored values: [x, y, z].
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace nlohmann {

template <>
struct adl_serializer<glm::vec3> {
    static void to_json(json& out, const glm::vec3& v) { out = json::array({v.x, v.y, v.z}); }
    static void from_json(const json& in, glm::vec3& v) {
        // The size must match exactly; an element that is not a number throws from get instead.
        if (!in.is_array() || in.size() != 3) {
            throw json::type_error::create(302, "expected an array of 3 numbers", &in);
        }
        v = glm::vec3(in.at(0).get<float>(), in.at(1).get<float>(), in.at(2).get<float>());
    }
};

}  // namespace nlohmann
