#pragma once
// Object is the base of everything the scene owns (game objects and components). Each live object
// has a slot in a table; a Ref<T> names the slot and its generation, so a Ref to a destroyed
// object reads as null instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot, so a default id is null
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // True until Destroy takes effect at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

protected:
    void MarkDestroyRequested() { _destroyRequested = true; }

private:
    ObjectId _id;
    bool _destroyRequested = false;
};

// A weak reference: null when empty or once its object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object)
        : _id(object ? object->Id() : ObjectId{}) {}  // NOLINT(google-explicit-constructor)
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { _id = {}; }
    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

}  // namespace engine
