#pragma once
// Multicast event: subscribers are added and removed (also while the event is being raised);
// raising with no subscriber does nothing. A subscriber added during a raise is called from the
// next raise on. A handler bound to an object is skipped once that object is destroyed.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(Handler fn) { return AddEntry(nullptr, nullptr, std::move(fn)); }

    // Binds a member of an object; Remove(owner, method) finds it again.
    template <class T>
    Id Add(T* owner, void (T::*method)(Args...)) {
        return AddEntry(owner, MethodKey(method),
                        [owner, method](Args... a) { (owner->*method)(std::forward<Args>(a)...); });
    }

    void Remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
        Compact();
    }

    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto& e : entries_)
            if (!e.removed && e.owner == static_cast<const Object*>(owner) && e.method && *e.method == *key) {
                e.removed = true;
                break;
            }
        Compact();
    }

    void Raise(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy the handler: a subscriber may add to the list, which can move it.
            if (entries_[i].removed) continue;
            if (entries_[i].ownerLife && !entries_[i].ownerLife->alive) continue;
            Handler fn = entries_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        Compact();
    }

private:
    struct Entry {
        Id id;
        const Object* owner;
        std::shared_ptr<detail::Life> ownerLife;
        std::shared_ptr<std::vector<char>> method;
        Handler fn;
        bool removed = false;
    };

    template <class M>
    static std::shared_ptr<std::vector<char>> MethodKey(M method) {
        auto bytes = std::make_shared<std::vector<char>>(sizeof(M));
        std::memcpy(bytes->data(), &method, sizeof(M));
        return bytes;
    }

    Id AddEntry(const Object* owner, std::shared_ptr<std::vector<char>> method, Handler fn) {
        Entry e{++nextId_, owner, owner ? owner->LifeToken() : nullptr, std::move(method), std::move(fn)};
        entries_.push_back(std::move(e));
        return nextId_;
    }

    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
