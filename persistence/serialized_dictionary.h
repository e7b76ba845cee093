#pragma once
// SerializedDictionary: a dictionary that is stored as two parallel lists, keys and values. The
// upgrade table, the sound table and the runner's stage table are built on it.
#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace Save {

template <typename K, typename V>
class SerializedDictionary : public std::map<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    // Before storing: the lists take the entries in enumeration order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After restoring the lists: pairs up to the shorter list; a later duplicate key wins.
    void OnAfterDeserialize() {
        this->clear();
        const size_t n = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < n; ++i) this->insert_or_assign(keyData[i], valueData[i]);
    }
};

template <typename K, typename V>
void to_json(nlohmann::json& out, const SerializedDictionary<K, V>& dictionary) {
    SerializedDictionary<K, V> copy = dictionary;
    copy.OnBeforeSerialize();
    out = nlohmann::json{{"keyData", copy.keyData}, {"valueData", copy.valueData}};
}

template <typename K, typename V>
void from_json(const nlohmann::json& in, SerializedDictionary<K, V>& dictionary) {
    in.at("keyData").get_to(dictionary.keyData);
    in.at("valueData").get_to(dictionary.valueData);
    dictionary.OnAfterDeserialize();
}

}  // namespace Save
