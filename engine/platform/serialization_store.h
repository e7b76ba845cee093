#pragma once
// The key-value serialization store behind the saveable components: save, load and key test by
// string key, values as JSON text.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class SerializationStore {
public:
    virtual ~SerializationStore() = default;
    virtual void Save(const std::string& key, const std::string& json) = 0;
    virtual std::optional<std::string> Load(const std::string& key) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

SerializationStore& Serialization();
std::unique_ptr<SerializationStore> SetSerialization(std::unique_ptr<SerializationStore> store);

}  // namespace engine
