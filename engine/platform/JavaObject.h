// A Java object held from C++: one JNI global reference, shared by every copy and
// released (from any thread) when the last copy goes. Empty stands for Java null.
#pragma once

#include <memory>

#include <jni.h>

namespace engine {

class JavaObject {
public:
    JavaObject() = default;

    // A new global reference to `ref` (local or global; the caller keeps its own).
    // Null, or no VM attached, gives an empty object.
    static JavaObject FromRef(JNIEnv* env, jobject ref);

    // Valid while this object (or a copy) lives; null when empty.
    jobject Get() const { return m_ref.get(); }
    explicit operator bool() const { return m_ref != nullptr; }
    // Java identity (IsSameObject), so two holders of one object compare equal.
    bool SameAs(const JavaObject& other) const;
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.SameAs(b); }

private:
    std::shared_ptr<_jobject> m_ref;
};

} // namespace engine
