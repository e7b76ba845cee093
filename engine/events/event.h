#pragma once
// Event<Args...>: a multicast listener list, used by the game's event bus and by every event that
// lives on a component.
//
// - A listener is (target, member function), or a free function without a target. Two listeners
//   are equal when both parts are equal, so a listener built afresh from the same object and
//   member function unsubscribes the one subscribed earlier.
// - Subscribe appends (duplicates allowed); Unsubscribe removes the last equal listener.
// - Raise calls a snapshot of the list in subscription order, synchronously. The list is
//   copy-on-write: subscribing or unsubscribing during a raise changes the next raise, never the
//   one in progress.
// Everything runs on the main thread; a raise allocates nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Names a listener added as a function object, for removing it later.
struct ListenerHandle {
    uint64_t value = 0;
    bool operator==(const ListenerHandle&) const = default;
};

template <typename... Args>
class Event {
public:
    using FreeFunction = void (*)(Args...);

    template <typename T>
    void Subscribe(T* target, void (T::*member)(Args...)) {
        Install(Add(MakeMember(target, member)));
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*member)(Args...)) {
        Install(Remove(MakeMember(target, member)));
    }
    template <typename T>
    void Subscribe(T* target, void (T::*member)(Args...) const) {
        Install(Add(MakeMember(target, member)));
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*member)(Args...) const) {
        Install(Remove(MakeMember(target, member)));
    }
    void Subscribe(FreeFunction function) { Install(Add(MakeFree(function))); }
    void Unsubscribe(FreeFunction function) { Install(Remove(MakeFree(function))); }

    // A function object (a lambda with captures); removed only through its handle.
    ListenerHandle Subscribe(std::function<void(Args...)> function) {
        const uint64_t handle = ++_nextHandle;
        Listener l;
        l.function = std::move(function);
        l.handle = handle;
        Install(Add(std::move(l)));
        return {handle};
    }
    void Unsubscribe(ListenerHandle handle) {
        Listener l;
        l.handle = handle.value;
        Install(Remove(l));
    }

    void Raise(Args... args) const {
        if (!_listeners || _listeners->empty()) return;
        // Holding the snapshot keeps it alive even if a listener replaces the list.
        const std::shared_ptr<const List> snapshot = _listeners;
        for (const Listener& l : *snapshot) l.Invoke(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }
    bool IsEmpty() const { return ListenerCount() == 0; }
    void Clear() { _listeners.reset(); }

private:
    struct Listener {
        void* target = nullptr;
        void (*thunk)(void*, const unsigned char*, Args...) = nullptr;
        alignas(std::max_align_t) unsigned char member[16] = {};
        std::function<void(Args...)> function;
        uint64_t handle = 0;

        void Invoke(Args... args) const {
            if (thunk) {
                thunk(target, member, args...);
            } else if (function) {
                function(args...);
            }
        }
        bool Equals(const Listener& o) const {
            if (handle != 0 || o.handle != 0) return handle == o.handle;
            return target == o.target && thunk == o.thunk &&
                   std::memcmp(member, o.member, sizeof member) == 0;
        }
    };
    using List = std::vector<Listener>;

    // Member is a plain or a const member function of T.
    template <typename T, typename Member>
    static Listener MakeMember(T* target, Member member) {
        static_assert(sizeof(Member) <= sizeof(Listener::member));
        Listener l;
        l.target = target;
        std::memcpy(l.member, &member, sizeof(Member));
        l.thunk = [](void* t, const unsigned char* bytes, Args... args) {
            Member m;
            std::memcpy(&m, bytes, sizeof(Member));
            (static_cast<T*>(t)->*m)(args...);
        };
        return l;
    }

    static Listener MakeFree(FreeFunction function) {
        static_assert(sizeof(FreeFunction) <= sizeof(Listener::member));
        Listener l;
        std::memcpy(l.member, &function, sizeof(FreeFunction));
        l.thunk = [](void*, const unsigned char* bytes, Args... args) {
            FreeFunction f;
            std::memcpy(&f, bytes, sizeof(FreeFunction));
            f(args...);
        };
        return l;
    }

    // The list is copied only while a raise (or a copy of this event) holds it: thousands of
    // pooled copies subscribing one by one would otherwise copy it once each.
    bool Unshared() const { return _listeners && _listeners.use_count() == 1; }

    std::shared_ptr<List> Add(Listener listener) {
        std::shared_ptr<List> next = Unshared()   ? std::move(_listeners)
                                     : _listeners ? std::make_shared<List>(*_listeners)
                                                  : std::make_shared<List>();
        next->push_back(std::move(listener));
        return next;
    }

    std::shared_ptr<List> Remove(const Listener& listener) {
        if (!_listeners) return nullptr;
        for (size_t i = _listeners->size(); i-- > 0;) {
            if (!(*_listeners)[i].Equals(listener)) continue;
            std::shared_ptr<List> next =
                Unshared() ? std::move(_listeners) : std::make_shared<List>(*_listeners);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            return next;
        }
        return _listeners;  // nothing equal: the list stays as it was
    }

    void Install(std::shared_ptr<List> list) { _listeners = std::move(list); }

    std::shared_ptr<List> _listeners;
    inline static uint64_t _nextHandle = 0;
};

}  // namespace engine
