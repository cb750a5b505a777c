// Base of everything that lives in a scene, and the liveness-checked handle
// that every reference kept across frames must use.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
} // namespace detail

class Object {
public:
    Object() : m_life(std::make_shared<detail::Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_life->alive = false; }

    // False once Destroy has been asked for (the object still exists until the frame ends).
    bool IsAlive() const { return m_life->alive && !m_destroyRequested; }
    bool DestroyRequested() const { return m_destroyRequested; }
    std::uint64_t InstanceId() const { return m_instanceId; }

    const std::shared_ptr<detail::Life>& LifeToken() const { return m_life; }

protected:
    friend class Runtime;
    std::shared_ptr<detail::Life> m_life;
    bool m_destroyRequested = false;
    std::uint64_t m_instanceId = 0;
};

// Reads as empty once its target has been destroyed; check it on every use.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            m_life = target->LifeToken();
            m_target = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return m_life && m_life->alive ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_life.reset();
        m_target = nullptr;
    }

private:
    std::shared_ptr<detail::Life> m_life;
    T* m_target = nullptr;
};

} // namespace engine
