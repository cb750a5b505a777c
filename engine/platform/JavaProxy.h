// A Java interface implemented in C++: a java.lang.reflect.Proxy whose calls
// reach a C++ handler. Made by JavaBridge::ImplementInterface; see JavaBridge.h.
#pragma once

#include <cstdint>

#include "engine/platform/JavaObject.h"

namespace engine {

class JavaProxy {
public:
    JavaProxy() = default;
    ~JavaProxy();
    JavaProxy(JavaProxy&& other) noexcept;
    JavaProxy& operator=(JavaProxy&& other) noexcept;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // The Java object to hand to Java code (pass it as an Object argument).
    const JavaObject& Object() const { return m_object; }
    explicit operator bool() const { return static_cast<bool>(m_object); }

    // Forgets the handler: later Java calls on the proxy are logged and answered
    // with zero or null. A call already running on another thread finishes first
    // with the handler it had.
    void Release();

private:
    friend class JavaBridge;
    JavaProxy(std::int64_t handlerId, JavaObject object) : m_handlerId(handlerId), m_object(std::move(object)) {}

    std::int64_t m_handlerId = 0;
    JavaObject m_object;
};

} // namespace engine
