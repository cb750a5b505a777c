#include "engine/platform/JavaBridge.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/JavaStrings.h"

namespace engine {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Classes and members looked up once per attached VM. Class lookups by name go
// through `loader` so that threads attached from native code (whose default loader
// on Android is the system one) still see the app's classes.
struct JavaCache {
    JavaVM* vm = nullptr;
    jobject loader = nullptr;              // global; may be null (then FindClass)
    jclass handlerClass = nullptr;         // global; null when the engine's class is missing
    jmethodID handlerInit = nullptr;
    jfieldID handlerId = nullptr;
    jclass classClass = nullptr;
    jmethodID classForName = nullptr;
    jmethodID classIsInterface = nullptr;
    jmethodID classGetLoader = nullptr;
    jmethodID classIsAssignableFrom = nullptr;
    jclass stringClass = nullptr;
    jclass objectClass = nullptr;
    jmethodID objectToString = nullptr;
    jclass systemClass = nullptr;
    jmethodID identityHashCode = nullptr;
    jclass methodClass = nullptr;
    jmethodID methodGetName = nullptr;
    jmethodID methodGetReturnType = nullptr;
    jclass proxyClass = nullptr;
    jmethodID newProxyInstance = nullptr;
    jclass throwableClass = nullptr;
    jmethodID throwableGetStackTrace = nullptr;
    struct Box {
        jclass boxClass = nullptr;   // java.lang.Integer ...
        jobject primitive = nullptr; // Integer.TYPE ...
        jmethodID valueOf = nullptr;
        jmethodID unbox = nullptr;   // intValue() ...
    };
    Box boolean, integer, floating, longBox, doubleBox, shortBox, byteBox, charBox;
    jobject voidType = nullptr;
};

struct ProxyEntry {
    std::string interfaceName;
    JavaBridge::ProxyHandler handler;
};

// The bridge's shared state. Never destroyed: objects that hold Java references
// or proxies (the ads' statics) may be released during static destruction.
struct BridgeState {
    std::mutex cacheMutex;
    std::shared_ptr<const JavaCache> cache; // guarded by cacheMutex
    std::atomic<JavaVM*> vm{nullptr};
    std::mutex proxyMutex;
    std::map<std::int64_t, std::shared_ptr<const ProxyEntry>> proxies; // guarded by proxyMutex
    std::int64_t nextProxyId = 1;                                       // guarded by proxyMutex
};

BridgeState& State() {
    static BridgeState* state = new BridgeState;
    return *state;
}

std::shared_ptr<const JavaCache> Cache() {
    std::lock_guard lock(State().cacheMutex);
    return State().cache;
}

// Detaches, when its thread ends, a thread the bridge attached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;


// Pops every local reference made inside the scope, so threads that never return
// to Java (attached from native code) do not pile them up.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : m_env(env), m_pushed(env->PushLocalFrame(capacity) == 0) {
        if (!m_pushed) env->ExceptionClear();
    }
    ~LocalFrame() {
        if (m_pushed) m_env->PopLocalFrame(nullptr);
    }
    bool Ok() const { return m_pushed; }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_env;
    bool m_pushed;
};

// Clears a pending exception and describes it: "java.lang.X: message (at frame)".
std::optional<std::string> TakeException(JNIEnv* env, const JavaCache* cache) {
    if (!env->ExceptionCheck()) return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    if (thrown && cache && cache->objectToString) {
        auto str = static_cast<jstring>(env->CallObjectMethod(thrown, cache->objectToString));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (str) text = FromJavaString(env, str);
        auto trace = static_cast<jobjectArray>(env->CallObjectMethod(thrown, cache->throwableGetStackTrace));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (trace && env->GetArrayLength(trace) > 0) {
            jobject top = env->GetObjectArrayElement(trace, 0);
            auto where = top ? static_cast<jstring>(env->CallObjectMethod(top, cache->objectToString)) : nullptr;
            if (env->ExceptionCheck()) env->ExceptionClear();
            else if (where) text += " (at " + FromJavaString(env, where) + ")";
        }
    }
    return text;
}

JavaResult Fail(std::string what, std::string why) {
    Log::Error("[JavaBridge] ", what, " failed: ", why);
    JavaResult result;
    result.error = std::move(why);
    return result;
}

std::string Slashed(std::string_view dotted) {
    std::string out(dotted);
    for (char& c : out)
        if (c == '.') c = '/';
    return out;
}

// A local reference to the class, or null with `error` set.
jclass FindClassByName(JNIEnv* env, const JavaCache& cache, std::string_view dotted, std::string& error) {
    jclass found = nullptr;
    if (cache.loader && cache.classForName) {
        jstring name = ToJavaString(env, dotted);
        found = static_cast<jclass>(
            env->CallStaticObjectMethod(cache.classClass, cache.classForName, name, JNI_TRUE, cache.loader));
        env->DeleteLocalRef(name);
    } else {
        found = env->FindClass(Slashed(dotted).c_str());
    }
    if (auto e = TakeException(env, &cache)) {
        error = *e;
        return nullptr;
    }
    if (!found) error = "class not found";
    return found;
}

// The parameter and return kinds of a JNI method signature the bridge can pass.
enum class Kind { Void, Boolean, Int, Float, String, Object };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Void: return "void";
    case Kind::Boolean: return "boolean";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "String";
    case Kind::Object: return "Object";
    }
    return "?";
}

struct Signature {
    std::vector<Kind> params;
    Kind result = Kind::Void;
};

// One type starting at `pos`; false for types the bridge does not pass (long, double...).
bool ParseType(std::string_view sig, size_t& pos, Kind& kind) {
    if (pos >= sig.size()) return false;
    const char c = sig[pos];
    if (c == 'Z' || c == 'I' || c == 'F' || c == 'V') {
        kind = c == 'Z' ? Kind::Boolean : c == 'I' ? Kind::Int : c == 'F' ? Kind::Float : Kind::Void;
        ++pos;
        return true;
    }
    if (c == '[') {
        size_t p = pos;
        while (p < sig.size() && sig[p] == '[') ++p;
        if (p >= sig.size()) return false;
        if (sig[p] == 'L') {
            const size_t end = sig.find(';', p);
            if (end == std::string_view::npos || end == p + 1) return false;
            p = end + 1;
        } else if (std::string_view("ZBCSIJFD").find(sig[p]) != std::string_view::npos) {
            ++p;
        } else {
            return false;
        }
        kind = Kind::Object;
        pos = p;
        return true;
    }
    if (c == 'L') {
        const size_t end = sig.find(';', pos);
        if (end == std::string_view::npos || end == pos + 1) return false;
        kind = sig.substr(pos, end + 1 - pos) == "Ljava/lang/String;" ? Kind::String : Kind::Object;
        pos = end + 1;
        return true;
    }
    return false;
}

std::optional<Signature> ParseSignature(std::string_view sig) {
    if (sig.empty() || sig[0] != '(') return std::nullopt;
    Signature out;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')') {
        Kind kind;
        if (!ParseType(sig, pos, kind) || kind == Kind::Void) return std::nullopt;
        out.params.push_back(kind);
    }
    if (pos >= sig.size()) return std::nullopt;
    ++pos;
    if (!ParseType(sig, pos, out.result) || pos != sig.size()) return std::nullopt;
    return out;
}

const char* ArgKindName(const JavaArg& arg) {
    switch (arg.index()) {
    case 0: return "String";
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "float";
    default: return "Object";
    }
}

bool ArgFits(const JavaArg& arg, Kind kind) {
    switch (kind) {
    case Kind::Boolean: return std::holds_alternative<bool>(arg);
    case Kind::Int: return std::holds_alternative<std::int32_t>(arg);
    case Kind::Float: return std::holds_alternative<float>(arg);
    // Null (an empty object) or an object the method checks itself; a text becomes a String.
    case Kind::String:
    case Kind::Object: return std::holds_alternative<std::string>(arg) || std::holds_alternative<JavaObject>(arg);
    case Kind::Void: return false;
    }
    return false;
}

// Checks the arguments against the signature and converts them; the local
// references made belong to the caller's frame.
std::optional<std::string> BuildArgs(JNIEnv* env, const Signature& sig, const std::vector<JavaArg>& args,
                                     std::vector<jvalue>& out) {
    if (args.size() != sig.params.size())
        return "signature takes " + std::to_string(sig.params.size()) + " arguments, " + std::to_string(args.size()) +
               " given";
    out.assign(args.size(), jvalue{});
    for (size_t i = 0; i < args.size(); ++i) {
        if (!ArgFits(args[i], sig.params[i]))
            return "argument " + std::to_string(i + 1) + " is " + ArgKindName(args[i]) + ", the signature wants " +
                   KindName(sig.params[i]);
        if (auto* s = std::get_if<std::string>(&args[i])) {
            out[i].l = ToJavaString(env, *s);
            if (!out[i].l) return "out of memory making a String";
        } else if (auto* b = std::get_if<bool>(&args[i])) {
            out[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (auto* n = std::get_if<std::int32_t>(&args[i])) {
            out[i].i = *n;
        } else if (auto* f = std::get_if<float>(&args[i])) {
            out[i].f = *f;
        } else {
            out[i].l = std::get<JavaObject>(args[i]).Get();
        }
    }
    return std::nullopt;
}

JavaValue ObjectResult(JNIEnv* env, Kind kind, jobject value) {
    if (!value) return JavaObject{};
    if (kind == Kind::String) return FromJavaString(env, static_cast<jstring>(value));
    return JavaObject::FromRef(env, value);
}

// Invokes the method the way its return kind needs; the exception check is the caller's.
JavaValue Invoke(JNIEnv* env, jobject target, jclass cls, jmethodID id, Kind result, const jvalue* args) {
    switch (result) {
    case Kind::Void:
        target ? env->CallVoidMethodA(target, id, args) : env->CallStaticVoidMethodA(cls, id, args);
        return std::monostate{};
    case Kind::Boolean:
        return (target ? env->CallBooleanMethodA(target, id, args) : env->CallStaticBooleanMethodA(cls, id, args)) ==
               JNI_TRUE;
    case Kind::Int:
        return static_cast<std::int32_t>(target ? env->CallIntMethodA(target, id, args)
                                                : env->CallStaticIntMethodA(cls, id, args));
    case Kind::Float:
        return static_cast<float>(target ? env->CallFloatMethodA(target, id, args)
                                         : env->CallStaticFloatMethodA(cls, id, args));
    case Kind::String:
    case Kind::Object: {
        jobject value = target ? env->CallObjectMethodA(target, id, args) : env->CallStaticObjectMethodA(cls, id, args);
        if (env->ExceptionCheck()) return std::monostate{};
        return ObjectResult(env, result, value);
    }
    }
    return std::monostate{};
}

// The shared body of Call and CallStatic: `target` null means a static method of `cls`.
JavaResult CallMethod(const std::string& what, jobject target, std::string_view className, std::string_view method,
                      std::string_view signature, const std::vector<JavaArg>& args) {
    auto cache = Cache();
    JNIEnv* env = JavaBridge::Env();
    if (!env || !cache) return Fail(what, "no Java VM attached");
    const auto sig = ParseSignature(signature);
    if (!sig) return Fail(what, "unsupported or malformed signature " + std::string(signature));
    LocalFrame frame(env, static_cast<jint>(16 + args.size()));
    if (!frame.Ok()) return Fail(what, "out of local references");

    jclass cls = nullptr;
    std::string error;
    if (target) {
        cls = env->GetObjectClass(target);
    } else if (!(cls = FindClassByName(env, *cache, className, error))) {
        return Fail(what, error);
    }
    const std::string name(method), sigText(signature);
    jmethodID id = target ? env->GetMethodID(cls, name.c_str(), sigText.c_str())
                          : env->GetStaticMethodID(cls, name.c_str(), sigText.c_str());
    if (auto e = TakeException(env, cache.get())) return Fail(what, *e);
    if (!id) return Fail(what, "no such method");

    std::vector<jvalue> values;
    if (auto bad = BuildArgs(env, *sig, args, values)) return Fail(what, *bad);
    JavaResult result;
    result.value = Invoke(env, target, cls, id, sig->result, values.empty() ? nullptr : values.data());
    if (auto e = TakeException(env, cache.get())) return Fail(what, *e);
    result.ok = true;
    return result;
}

// --- the native side of the engine's invocation handler ---

// Every helper below may leave a Java exception pending; callers check before
// their next JNI call and let a pending one travel back to the Java caller.
jobject Box(JNIEnv* env, const JavaCache::Box& box, jvalue value) {
    return env->CallStaticObjectMethodA(box.boxClass, box.valueOf, &value);
}

bool IsType(JNIEnv* env, jobject type, jobject primitive) { return primitive && env->IsSameObject(type, primitive); }

// Converts the handler's answer to what the Java method returns; mismatches give
// the type's zero (a primitive return must never be null: the proxy would throw).
jobject BoxAnswer(JNIEnv* env, const JavaCache& c, jobject returnType, const JavaValue& answer,
                  const std::string& method) {
    auto mismatch = [&] {
        Log::Warning("[JavaBridge] proxy method ", method, " gave no answer of its return type; returning zero");
    };
    if (IsType(env, returnType, c.voidType)) return nullptr;
    jvalue v{};
    if (IsType(env, returnType, c.boolean.primitive)) {
        if (auto* b = std::get_if<bool>(&answer)) v.z = *b ? JNI_TRUE : JNI_FALSE;
        else mismatch();
        return Box(env, c.boolean, v);
    }
    if (IsType(env, returnType, c.integer.primitive)) {
        if (auto* n = std::get_if<std::int32_t>(&answer)) v.i = *n;
        else mismatch();
        return Box(env, c.integer, v);
    }
    if (IsType(env, returnType, c.floating.primitive)) {
        if (auto* f = std::get_if<float>(&answer)) v.f = *f;
        else mismatch();
        return Box(env, c.floating, v);
    }
    for (const JavaCache::Box* other : {&c.longBox, &c.doubleBox, &c.shortBox, &c.byteBox, &c.charBox})
        if (IsType(env, returnType, other->primitive)) {
            mismatch();
            return Box(env, *other, v);
        }
    // A reference type: convert, then make sure the method may return it.
    jobject out = nullptr;
    if (auto* s = std::get_if<std::string>(&answer)) out = ToJavaString(env, *s);
    else if (auto* b = std::get_if<bool>(&answer)) out = Box(env, c.boolean, jvalue{.z = static_cast<jboolean>(*b)});
    else if (auto* n = std::get_if<std::int32_t>(&answer)) out = Box(env, c.integer, jvalue{.i = *n});
    else if (auto* f = std::get_if<float>(&answer)) out = Box(env, c.floating, jvalue{.f = *f});
    else if (auto* o = std::get_if<JavaObject>(&answer)) out = o->Get() ? env->NewLocalRef(o->Get()) : nullptr;
    if (env->ExceptionCheck()) return nullptr;
    if (out && !env->IsInstanceOf(out, static_cast<jclass>(returnType))) {
        Log::Warning("[JavaBridge] proxy method ", method, " answered a value its return type cannot hold; returning null");
        env->DeleteLocalRef(out);
        return nullptr;
    }
    return out;
}

JavaValue UnboxArgument(JNIEnv* env, const JavaCache& c, jobject value) {
    if (!value) return JavaObject{};
    if (env->IsInstanceOf(value, c.stringClass)) return FromJavaString(env, static_cast<jstring>(value));
    if (env->IsInstanceOf(value, c.boolean.boxClass)) return env->CallBooleanMethod(value, c.boolean.unbox) == JNI_TRUE;
    if (env->IsInstanceOf(value, c.integer.boxClass))
        return static_cast<std::int32_t>(env->CallIntMethod(value, c.integer.unbox));
    if (env->IsInstanceOf(value, c.floating.boxClass))
        return static_cast<float>(env->CallFloatMethod(value, c.floating.unbox));
    return JavaObject::FromRef(env, value);
}

jint IdentityHash(JNIEnv* env, const JavaCache& c, jobject object) {
    return env->CallStaticIntMethod(c.systemClass, c.identityHashCode, object);
}

// Identity answers for the three java.lang.Object methods a proxy forwards.
std::optional<jobject> ObjectMethod(JNIEnv* env, const JavaCache& c, const std::string& name, jobject proxy,
                                    jobjectArray args, jint argc, std::int64_t id) {
    if (name == "hashCode" && argc == 0) {
        const jint hash = IdentityHash(env, c, proxy);
        if (env->ExceptionCheck()) return nullptr;
        return Box(env, c.integer, jvalue{.i = hash});
    }
    if (name == "equals" && argc == 1) {
        jobject other = env->GetObjectArrayElement(args, 0);
        if (env->ExceptionCheck()) return nullptr;
        return Box(env, c.boolean, jvalue{.z = env->IsSameObject(proxy, other)});
    }
    if (name == "toString" && argc == 0) {
        std::string iface = "proxy";
        {
            std::lock_guard lock(State().proxyMutex);
            if (auto it = State().proxies.find(id); it != State().proxies.end()) iface = it->second->interfaceName;
        }
        const jint hash = IdentityHash(env, c, proxy);
        if (env->ExceptionCheck()) return nullptr;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(hash));
        return ToJavaString(env, iface + "@" + hex);
    }
    return std::nullopt;
}

jobject JNICALL NativeInvoke(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args) {
    auto cache = Cache();
    if (!cache) {
        // The VM was detached from the bridge while Java still holds the proxy.
        Log::Warning("[JavaBridge] proxy call after the Java VM was detached; ignored");
        return nullptr;
    }
    const JavaCache& c = *cache;
    const std::int64_t id = env->GetLongField(self, c.handlerId);
    auto nameRef = static_cast<jstring>(env->CallObjectMethod(method, c.methodGetName));
    if (env->ExceptionCheck()) return nullptr;
    const std::string name = FromJavaString(env, nameRef);
    env->DeleteLocalRef(nameRef);
    const jint argc = args ? env->GetArrayLength(args) : 0;

    if (auto answer = ObjectMethod(env, c, name, proxy, args, argc, id)) return *answer;

    // An exception escaping into a Java thread of an Android app ends the app, so
    // a released or failing handler answers the return type's zero instead.
    std::shared_ptr<const ProxyEntry> entry;
    {
        std::lock_guard lock(State().proxyMutex);
        if (auto it = State().proxies.find(id); it != State().proxies.end()) entry = it->second;
    }
    JavaValue answer;
    if (!entry) {
        Log::Warning("[JavaBridge] call of ", name, " on a proxy whose handler has been released; ignored");
    } else {
        std::vector<JavaValue> values;
        values.reserve(static_cast<size_t>(argc));
        for (jint i = 0; i < argc; ++i) {
            jobject element = env->GetObjectArrayElement(args, i);
            if (env->ExceptionCheck()) return nullptr;
            values.push_back(UnboxArgument(env, c, element));
            if (env->ExceptionCheck()) return nullptr;
            if (element) env->DeleteLocalRef(element);
        }
        try {
            answer = entry->handler(name, values);
        } catch (const std::exception& e) {
            Log::Error("[JavaBridge] handler of ", entry->interfaceName, ".", name, " threw: ", e.what());
            answer = std::monostate{};
        } catch (...) {
            Log::Error("[JavaBridge] handler of ", entry->interfaceName, ".", name, " threw");
            answer = std::monostate{};
        }
    }
    jobject returnType = env->CallObjectMethod(method, c.methodGetReturnType);
    if (env->ExceptionCheck()) return nullptr;
    return BoxAnswer(env, c, returnType, answer, name);
}

// Looks everything up on the attaching thread; missing core classes mean a broken VM.
std::shared_ptr<JavaCache> BuildCache(JavaVM* vm, JNIEnv* env) {
    auto c = std::make_shared<JavaCache>();
    c->vm = vm;
    bool ok = true;
    auto global = [&](jobject local) -> jobject {
        if (!local) {
            env->ExceptionClear();
            ok = false;
            return nullptr;
        }
        jobject g = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        return g;
    };
    auto cls = [&](const char* name) { return static_cast<jclass>(global(env->FindClass(name))); };
    auto method = [&](jclass k, const char* name, const char* sig, bool isStatic = false) -> jmethodID {
        if (!k) return nullptr;
        jmethodID id = isStatic ? env->GetStaticMethodID(k, name, sig) : env->GetMethodID(k, name, sig);
        if (!id) {
            env->ExceptionClear();
            ok = false;
        }
        return id;
    };
    auto box = [&](JavaCache::Box& b, const char* name, const char* sig, const char* unboxName, const char* unboxSig,
                   const char* valueOfSig) {
        b.boxClass = cls(name);
        if (!b.boxClass) return;
        jfieldID type = env->GetStaticFieldID(b.boxClass, "TYPE", "Ljava/lang/Class;");
        if (!type) {
            env->ExceptionClear();
            ok = false;
            return;
        }
        b.primitive = global(env->GetStaticObjectField(b.boxClass, type));
        b.valueOf = method(b.boxClass, "valueOf", valueOfSig, true);
        b.unbox = method(b.boxClass, unboxName, unboxSig);
        (void)sig;
    };

    c->classClass = cls("java/lang/Class");
    c->classForName = method(c->classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;", true);
    c->classIsInterface = method(c->classClass, "isInterface", "()Z");
    c->classGetLoader = method(c->classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    c->classIsAssignableFrom = method(c->classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    c->stringClass = cls("java/lang/String");
    c->objectClass = cls("java/lang/Object");
    c->objectToString = method(c->objectClass, "toString", "()Ljava/lang/String;");
    c->systemClass = cls("java/lang/System");
    c->identityHashCode = method(c->systemClass, "identityHashCode", "(Ljava/lang/Object;)I", true);
    c->methodClass = cls("java/lang/reflect/Method");
    c->methodGetName = method(c->methodClass, "getName", "()Ljava/lang/String;");
    c->methodGetReturnType = method(c->methodClass, "getReturnType", "()Ljava/lang/Class;");
    c->proxyClass = cls("java/lang/reflect/Proxy");
    c->newProxyInstance = method(c->proxyClass, "newProxyInstance",
                                 "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;",
                                 true);
    c->throwableClass = cls("java/lang/Throwable");
    c->throwableGetStackTrace = method(c->throwableClass, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
    box(c->boolean, "java/lang/Boolean", "Z", "booleanValue", "()Z", "(Z)Ljava/lang/Boolean;");
    box(c->integer, "java/lang/Integer", "I", "intValue", "()I", "(I)Ljava/lang/Integer;");
    box(c->floating, "java/lang/Float", "F", "floatValue", "()F", "(F)Ljava/lang/Float;");
    box(c->longBox, "java/lang/Long", "J", "longValue", "()J", "(J)Ljava/lang/Long;");
    box(c->doubleBox, "java/lang/Double", "D", "doubleValue", "()D", "(D)Ljava/lang/Double;");
    box(c->shortBox, "java/lang/Short", "S", "shortValue", "()S", "(S)Ljava/lang/Short;");
    box(c->byteBox, "java/lang/Byte", "B", "byteValue", "()B", "(B)Ljava/lang/Byte;");
    box(c->charBox, "java/lang/Character", "C", "charValue", "()C", "(C)Ljava/lang/Character;");
    if (jclass voidClass = env->FindClass("java/lang/Void")) {
        jfieldID type = env->GetStaticFieldID(voidClass, "TYPE", "Ljava/lang/Class;");
        if (type) c->voidType = global(env->GetStaticObjectField(voidClass, type));
        env->DeleteLocalRef(voidClass);
    }
    if (env->ExceptionCheck() || !ok || !c->voidType) {
        env->ExceptionClear();
        Log::Error("[JavaBridge] the attached Java VM lacks core classes; the bridge stays off");
        return nullptr;
    }

    // The engine's handler class, and through it the loader of the app's classes.
    jclass handler = env->FindClass(Slashed(JavaBridge::HANDLER_CLASS).c_str());
    if (!handler) {
        env->ExceptionClear();
        Log::Error("[JavaBridge] ", JavaBridge::HANDLER_CLASS,
                   " is not on the class path: Java interfaces cannot be implemented");
    } else {
        static const JNINativeMethod natives[] = {
            {const_cast<char*>("invoke"),
             const_cast<char*>("(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
             reinterpret_cast<void*>(&NativeInvoke)}};
        jfieldID field = env->GetFieldID(handler, "handlerId", "J");
        jmethodID init = env->GetMethodID(handler, "<init>", "(J)V");
        if (!field || !init || env->RegisterNatives(handler, natives, 1) != JNI_OK) {
            env->ExceptionClear();
            Log::Error("[JavaBridge] ", JavaBridge::HANDLER_CLASS, " does not fit the bridge");
        } else {
            c->handlerId = field;
            c->handlerInit = init;
            c->loader = env->CallObjectMethod(handler, c->classGetLoader);
            if (env->ExceptionCheck()) env->ExceptionClear();
            if (c->loader) c->loader = global(c->loader);
            c->handlerClass = static_cast<jclass>(global(handler));
            handler = nullptr;
        }
        if (handler) env->DeleteLocalRef(handler);
    }
    return c;
}

void ReleaseCache(JNIEnv* env, const JavaCache& c) {
    if (!env) return;
    for (jobject ref :
         {c.loader, static_cast<jobject>(c.handlerClass), static_cast<jobject>(c.classClass),
          static_cast<jobject>(c.stringClass), static_cast<jobject>(c.objectClass), static_cast<jobject>(c.systemClass),
          static_cast<jobject>(c.methodClass), static_cast<jobject>(c.proxyClass),
          static_cast<jobject>(c.throwableClass), c.voidType})
        if (ref) env->DeleteGlobalRef(ref);
    for (const JavaCache::Box* b :
         {&c.boolean, &c.integer, &c.floating, &c.longBox, &c.doubleBox, &c.shortBox, &c.byteBox, &c.charBox}) {
        if (b->boxClass) env->DeleteGlobalRef(b->boxClass);
        if (b->primitive) env->DeleteGlobalRef(b->primitive);
    }
}

} // namespace

void JavaBridge::Attach(JavaVM* vm) {
    // Attaching the attached VM again keeps its proxies working.
    if (vm && vm == State().vm.load()) return;
    std::shared_ptr<const JavaCache> old;
    std::shared_ptr<JavaCache> next;
    if (vm) {
        JNIEnv* env = EnvFor(vm);
        if (!env) {
            Log::Error("[JavaBridge] cannot attach this thread to the Java VM; the bridge stays off");
        } else {
            next = BuildCache(vm, env);
        }
    }
    {
        std::lock_guard lock(State().cacheMutex);
        old = std::exchange(State().cache, next);
        State().vm.store(next ? vm : nullptr);
    }
    // Entries of the old VM's proxies cannot be reached any more.
    if (old) {
        ReleaseCache(EnvFor(old->vm), *old);
        std::lock_guard lock(State().proxyMutex);
        State().proxies.clear();
    }
    if (next) Log::Info("[JavaBridge] Java VM attached");
}

bool JavaBridge::IsAvailable() { return State().vm.load() != nullptr; }

JavaVM* JavaBridge::Vm() { return State().vm.load(); }

JNIEnv* JavaBridge::Env() {
    JavaVM* vm = State().vm.load();
    return vm ? EnvFor(vm) : nullptr;
}

JNIEnv* JavaBridge::EnvFor(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    // A thread the bridge attached earlier to another VM is let go first.
    if (t_attached.vm && t_attached.vm != vm) t_attached.vm->DetachCurrentThread();
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("motodrum-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        Log::Error("[JavaBridge] attaching a thread to the Java VM failed");
        t_attached.vm = nullptr;
        return nullptr;
    }
    t_attached.vm = vm;
    return env;
}

void JavaBridge::DetachCurrentThread() {
    if (t_attached.vm) t_attached.vm->DetachCurrentThread();
    t_attached.vm = nullptr;
}

JavaObject JavaBridge::NewObject(std::string_view className) {
    const std::string what = "new " + std::string(className);
    auto cache = Cache();
    JNIEnv* env = Env();
    if (!env || !cache) {
        Fail(what, "no Java VM attached");
        return {};
    }
    LocalFrame frame(env, 8);
    if (!frame.Ok()) {
        Fail(what, "out of local references");
        return {};
    }
    std::string error;
    jclass cls = FindClassByName(env, *cache, className, error);
    if (!cls) {
        Fail(what, error);
        return {};
    }
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    if (auto e = TakeException(env, cache.get())) {
        Fail(what, *e);
        return {};
    }
    jobject made = init ? env->NewObject(cls, init) : nullptr;
    if (auto e = TakeException(env, cache.get())) {
        Fail(what, *e);
        return {};
    }
    if (!made) {
        Fail(what, "no object made");
        return {};
    }
    return JavaObject::FromRef(env, made);
}

JavaResult JavaBridge::Call(const JavaObject& target, std::string_view method, std::string_view signature,
                            const std::vector<JavaArg>& args) {
    const std::string what = "call of " + std::string(method) + std::string(signature);
    if (!target) return Fail(what, "the target object is null");
    return CallMethod(what, target.Get(), {}, method, signature, args);
}

JavaResult JavaBridge::CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                                  const std::vector<JavaArg>& args) {
    const std::string what = "call of " + std::string(className) + "." + std::string(method) + std::string(signature);
    return CallMethod(what, nullptr, className, method, signature, args);
}

JavaProxy JavaBridge::ImplementInterface(std::string_view interfaceName, ProxyHandler handler) {
    const std::string what = "implementing " + std::string(interfaceName);
    auto cache = Cache();
    JNIEnv* env = Env();
    if (!env || !cache) {
        Fail(what, "no Java VM attached");
        return {};
    }
    if (!cache->handlerClass) {
        Fail(what, std::string(HANDLER_CLASS) + " is not available");
        return {};
    }
    if (!handler) {
        Fail(what, "no handler given");
        return {};
    }
    LocalFrame frame(env, 16);
    if (!frame.Ok()) {
        Fail(what, "out of local references");
        return {};
    }
    std::string error;
    jclass iface = FindClassByName(env, *cache, interfaceName, error);
    if (!iface) {
        Fail(what, error);
        return {};
    }
    const bool isInterface = env->CallBooleanMethod(iface, cache->classIsInterface) == JNI_TRUE;
    if (auto e = TakeException(env, cache.get())) {
        Fail(what, *e);
        return {};
    }
    if (!isInterface) {
        Fail(what, "not an interface");
        return {};
    }

    std::int64_t id;
    {
        std::lock_guard lock(State().proxyMutex);
        id = State().nextProxyId++;
        State().proxies[id] = std::make_shared<const ProxyEntry>(ProxyEntry{std::string(interfaceName), std::move(handler)});
    }
    auto forget = [&](const std::string& why) {
        ReleaseHandler(id);
        Fail(what, why);
        return JavaProxy{};
    };
    jobject carrier = env->NewObject(cache->handlerClass, cache->handlerInit, static_cast<jlong>(id));
    if (auto e = TakeException(env, cache.get())) return forget(*e);
    jobject loader = env->CallObjectMethod(iface, cache->classGetLoader);
    if (auto e = TakeException(env, cache.get())) return forget(*e);
    jobjectArray interfaces = env->NewObjectArray(1, cache->classClass, iface);
    if (auto e = TakeException(env, cache.get())) return forget(*e);
    jobject proxy = env->CallStaticObjectMethod(cache->proxyClass, cache->newProxyInstance, loader, interfaces, carrier);
    if (auto e = TakeException(env, cache.get())) return forget(*e);
    if (!proxy) return forget("no proxy made");
    return JavaProxy(id, JavaObject::FromRef(env, proxy));
}

void JavaBridge::ReleaseHandler(std::int64_t id) {
    std::shared_ptr<const ProxyEntry> dropped; // destroyed outside the lock
    std::lock_guard lock(State().proxyMutex);
    if (auto it = State().proxies.find(id); it != State().proxies.end()) {
        dropped = std::move(it->second);
        State().proxies.erase(it);
    }
}

} // namespace engine
