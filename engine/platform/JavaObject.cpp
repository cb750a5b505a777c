#include "engine/platform/JavaObject.h"

#include "engine/platform/JavaBridge.h"

namespace engine {

JavaObject JavaObject::FromRef(JNIEnv* env, jobject ref) {
    JavaVM* vm = nullptr;
    if (!env || !ref || env->GetJavaVM(&vm) != JNI_OK) return {};
    jobject global = env->NewGlobalRef(ref);
    if (!global) return {};
    JavaObject object;
    // The reference belongs to the VM that made it, whichever thread drops the last copy.
    object.m_ref = std::shared_ptr<_jobject>(global, [vm](jobject r) {
        if (JNIEnv* e = JavaBridge::EnvFor(vm)) e->DeleteGlobalRef(r);
    });
    return object;
}

bool JavaObject::SameAs(const JavaObject& other) const {
    if (!m_ref || !other.m_ref) return !m_ref && !other.m_ref;
    JNIEnv* env = JavaBridge::Env();
    return env && env->IsSameObject(m_ref.get(), other.m_ref.get()) == JNI_TRUE;
}

} // namespace engine
