// The bridge to Java code through JNI: make objects by class name, call their
// methods by name and JNI signature with typed arguments, implement a Java
// interface in C++. The engine uses jni.h only and never links a JVM: whoever owns
// one (SDL on Android, the tests' embedded JVM) hands it in with Attach.
//
// Every operation may be called from any thread (the thread is attached to the VM
// on first use and detached when it ends), frees its local references before it
// returns, and never leaves a Java exception pending: a thrown exception is
// cleared, logged as an error and returned as a failure with its description.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <jni.h>

#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaProxy.h"

namespace engine {

// An argument of a Java call: String, boolean, int, float or any object (an empty
// JavaObject passes null). Its kind must match the signature's parameter.
using JavaArg = std::variant<std::string, bool, std::int32_t, float, JavaObject>;

// A value coming back from Java: nothing (void), String, boolean, int, float, or
// another object. A null String arrives as an empty JavaObject.
using JavaValue = std::variant<std::monostate, std::string, bool, std::int32_t, float, JavaObject>;

struct JavaResult {
    bool ok = false;
    JavaValue value;
    // When !ok: the Java exception's description ("java.lang.X: message") or why
    // the bridge refused the call.
    std::string error;

    explicit operator bool() const { return ok; }
};

class JavaBridge {
public:
    // Hands in the VM (null forgets it, and with it every proxy's handler; the same
    // VM again changes nothing). Attach runs on a thread that may load the app's
    // classes (the main thread): class lookups later use that class loader.
    static void Attach(JavaVM* vm);
    static bool IsAvailable();
    static JavaVM* Vm();

    // This thread's JNI environment, attaching the thread as a daemon on first use;
    // null without a VM. Threads attached here are detached when they exit.
    static JNIEnv* Env();
    // Detaches now, if the bridge attached this thread.
    static void DetachCurrentThread();

    // `className` dotted ("java.util.ArrayList"); the no-argument constructor.
    // Empty on failure (logged).
    static JavaObject NewObject(std::string_view className);

    // Calls an instance method by name and signature, e.g. ("Init",
    // "(Ljava/lang/String;ZI)V"). Supported parameter and return types: String,
    // boolean, int, float, any object or array (and void for the return). Argument
    // kinds are checked against the signature before anything is called.
    [[nodiscard]] static JavaResult Call(const JavaObject& target, std::string_view method,
                                         std::string_view signature, const std::vector<JavaArg>& args = {});
    [[nodiscard]] static JavaResult CallStatic(std::string_view className, std::string_view method,
                                               std::string_view signature, const std::vector<JavaArg>& args = {});

    // Receives each call made on a proxy: the Java method's name and its arguments
    // (boxed primitives arrive unboxed; null as an empty JavaObject). The answer is
    // converted to the method's return type (a missing or mismatched answer gives
    // 0, false or null). Runs on the calling Java thread. Nothing is thrown into
    // Java (on Android an uncaught exception on any thread ends the app): a C++
    // exception from the handler is logged and answered like a missing answer.
    using ProxyHandler = std::function<JavaValue(const std::string& method, const std::vector<JavaValue>& args)>;

    // A Java object implementing the interface `interfaceName` (dotted) whose calls
    // go to `handler` for as long as the returned proxy lives. hashCode, equals and
    // toString are answered by the bridge (identity semantics). Empty on failure
    // (logged).
    static JavaProxy ImplementInterface(std::string_view interfaceName, ProxyHandler handler);

    // The dotted name of the engine's Java class that carries proxy calls to C++.
    static constexpr const char* HANDLER_CLASS = "com.plume.motodrum.engine.NativeInvocationHandler";

private:
    friend class JavaProxy;
    friend class JavaObject;
    static void ReleaseHandler(std::int64_t id);
    // This thread's environment for `vm` (which may no longer be the attached one).
    static JNIEnv* EnvFor(JavaVM* vm);
};

} // namespace engine
