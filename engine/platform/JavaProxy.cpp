/*
 * Keeps one handler registration and its Java object under a single owner: moves carry both
 * across, and an id of 0 marks an owner with no handler left to release.
 */
#include "engine/platform/JavaProxy.h"

#include <utility>

#include "engine/platform/JavaBridge.h"

namespace engine {

JavaProxy::~JavaProxy() { Release(); }

JavaProxy::JavaProxy(JavaProxy&& other) noexcept
    : m_handlerId(std::exchange(other.m_handlerId, 0)), m_object(std::move(other.m_object)) {
    other.m_object = {};
}

JavaProxy& JavaProxy::operator=(JavaProxy&& other) noexcept {
    if (this != &other) {
        // Overwriting the id first would leave the old handler registered.
        Release();
        m_handlerId = std::exchange(other.m_handlerId, 0);
        m_object = std::move(other.m_object);
        other.m_object = {};
    }
    return *this;
}

void JavaProxy::Release() {
    if (m_handlerId != 0) JavaBridge::ReleaseHandler(m_handlerId);
    m_handlerId = 0;
    m_object = {};
}

} // namespace engine
