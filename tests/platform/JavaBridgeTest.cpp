// The Java bridge against the embedded JVM: objects by name, typed calls,
// refused calls and Java exceptions, interfaces implemented in C++, threads.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "tests/platform/TestJvm.h"

namespace {

using engine::JavaArg;
using engine::JavaBridge;
using engine::JavaObject;
using engine::JavaResult;
using engine::JavaValue;
using engine::LogCapture;
using engine::LogLevel;

class JavaBridgeTest : public platform_test::JavaFixture {
protected:
    // No call may leave an exception pending: the next JNI call would be undefined.
    void TearDown() override {
        // Env gives null while no VM is attached, which the last test brings about on purpose, so
        // the exception check is skipped in that state.
        if (JNIEnv* env = JavaBridge::Env()) {
            EXPECT_FALSE(env->ExceptionCheck());
        }
    }

    // Reads the object's text through the bridge's own Call, so the returned String also passes
    // through the Java to UTF-8 conversion. If the value holds anything but a std::string, get_if
    // gives null and the placeholder comes back, which makes the caller's comparison fail with
    // readable text instead of std::get throwing.
    static std::string ToString(const JavaObject& object) {
        JavaResult text = JavaBridge::Call(object, "toString", "()Ljava/lang/String;");
        EXPECT_TRUE(text.ok) << text.error;
        auto* s = std::get_if<std::string>(&text.value);
        return s ? *s : std::string("<not a string>");
    }
};

TEST_F(JavaBridgeTest, MakesAnObjectByNameAndCallsItsMethods) {
    JavaObject list = JavaBridge::NewObject("java.util.ArrayList");
    ASSERT_TRUE(list);

    // The parameter is declared as Object, yet a std::string is accepted: the bridge turns it into
    // a Java String on the way in.
    JavaResult added = JavaBridge::Call(list, "add", "(Ljava/lang/Object;)Z", {std::string("摩托")});
    ASSERT_TRUE(added.ok) << added.error;
    EXPECT_EQ(std::get<bool>(added.value), true);
    // An empty JavaObject crosses as Java null. ArrayList stores nulls, so the size below is 2 and
    // not 1.
    EXPECT_TRUE(JavaBridge::Call(list, "add", "(Ljava/lang/Object;)Z", {JavaObject{}}).ok); // null element

    JavaResult size = JavaBridge::Call(list, "size", "()I");
    ASSERT_TRUE(size.ok);
    EXPECT_EQ(std::get<std::int32_t>(size.value), 2);

    // The declared return type picks the alternative in the result. get is declared to return
    // Object, so even a String element arrives as a JavaObject and needs ToString, while a method
    // declared to return String gives a std::string directly.
    JavaResult first = JavaBridge::Call(list, "get", "(I)Ljava/lang/Object;", {std::int32_t{0}});
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(ToString(std::get<JavaObject>(first.value)), "摩托");
    JavaResult second = JavaBridge::Call(list, "get", "(I)Ljava/lang/Object;", {std::int32_t{1}});
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(std::get<JavaObject>(second.value)) << "a Java null comes back empty";

    JavaResult cleared = JavaBridge::Call(list, "clear", "()V");
    ASSERT_TRUE(cleared.ok);
    // A void method that succeeds leaves the value at std::monostate, so only ok tells success
    // from failure.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cleared.value));
    EXPECT_EQ(ToString(list), "[]");
}

TEST_F(JavaBridgeTest, StaticCallsReturnEachSupportedType) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<JavaArg> args;
        // Carries the expected type as well as the value: the index of the held alternative is
        // compared before the contents.
        JavaValue expected;
    };
    // One row for each kind of return value, with the argument kinds mixed in. For example 255 in
    // radix 16 is 15 * 16 + 15, hence "ff". The unset property shows that null from a method
    // declared to return String arrives as an empty JavaObject, not as an empty std::string.
    const std::vector<Case> cases = {
        {"java.lang.Integer", "parseInt", "(Ljava/lang/String;)I", {std::string("-42")}, std::int32_t{-42}},
        {"java.lang.Boolean", "parseBoolean", "(Ljava/lang/String;)Z", {std::string("TRUE")}, true},
        {"java.lang.Float", "parseFloat", "(Ljava/lang/String;)F", {std::string("1.5")}, 1.5f},
        {"java.lang.Math", "max", "(FF)F", {2.0f, 3.5f}, 3.5f},
        {"java.lang.String", "valueOf", "(Z)Ljava/lang/String;", {false}, std::string("false")},
        {"java.lang.Integer", "toString", "(II)Ljava/lang/String;", {std::int32_t{255}, std::int32_t{16}},
         std::string("ff")},
        {"java.lang.System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
         {std::string("motodrum.no.such.property")}, JavaObject{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        JavaResult result = JavaBridge::CallStatic(c.className, c.method, c.signature, c.args);
        ASSERT_TRUE(result.ok) << result.error;
        // This has to stop the test on a mismatch, because std::get<JavaObject> below throws when
        // another alternative is held.
        ASSERT_EQ(result.value.index(), c.expected.index());
        // A null answer is checked by emptiness and the others by equality. Comparing the floats
        // with == is fine here, since 1.5 and 3.5 are exact in binary.
        if (std::holds_alternative<JavaObject>(c.expected)) {
            EXPECT_FALSE(std::get<JavaObject>(result.value));
        } else {
            EXPECT_EQ(result.value, c.expected);
        }
    }
}

// Java strings are UTF-16: text beyond U+FFFF, NUL and ill-formed UTF-8 must
// cross intact (or as U+FFFD), never as JNI's modified UTF-8.
TEST_F(JavaBridgeTest, TextCrossesAsUtf16) {
    struct Case {
        std::string text;
        // Counted in UTF-16 units, as Java's length() does, not in bytes or characters. U+1F3CD
        // needs the surrogate pair D83C DFCD, so one symbol counts as 2.
        std::int32_t javaLength;
        std::string back;
    };
    // The NUL row passes an explicit length of 3, because building from a plain literal would stop
    // after "a". The literal "\xff" "a" is split so that the "a" is not read as another hex digit.
    // Its stray byte becomes one U+FFFD, giving a length of 2 and coming back as the three bytes
    // EF BF BD followed by "a".
    const std::vector<Case> cases = {
        {"rv-0", 4, "rv-0"},
        {"摩托鼓", 3, "摩托鼓"},
        {"🏍", 2, "🏍"},
        {std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        {"\xff" "a", 2, "\xEF\xBF\xBD" "a"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        // The builder keeps the text on the Java side, so length() measures what Java really
        // received. A round trip alone could hide two conversion errors that cancel each other
        // out.
        JavaObject builder = JavaBridge::NewObject("java.lang.StringBuilder");
        ASSERT_TRUE(JavaBridge::Call(builder, "append", "(Ljava/lang/String;)Ljava/lang/StringBuilder;", {c.text}).ok);
        JavaResult length = JavaBridge::Call(builder, "length", "()I");
        ASSERT_TRUE(length.ok);
        EXPECT_EQ(std::get<std::int32_t>(length.value), c.javaLength);
        EXPECT_EQ(ToString(builder), c.back);
    }
}

TEST_F(JavaBridgeTest, RefusesCallsThatDoNotFitTheSignature) {
    JavaObject list = JavaBridge::NewObject("java.util.ArrayList");
    ASSERT_TRUE(list);
    struct Case {
        const char* method;
        const char* signature;
        std::vector<JavaArg> args;
        // A part of the error text that must appear, so that each row fails for its own reason and
        // not for some other one.
        const char* why;
    };
    // Arguments are numbered from 1 in the errors, and a primitive is not boxed to fit an Object
    // parameter. J, a missing semicolon and text after the return type are all refused as
    // signatures, before any method is looked up. The last two rows are well formed and fail in
    // the lookup: a JNI method is found by its full signature, so size declared with a boolean
    // return does not exist.
    const std::vector<Case> cases = {
        {"get", "(I)Ljava/lang/Object;", {}, "arguments"},
        {"get", "(I)Ljava/lang/Object;", {1.0f}, "argument 1 is float"},
        {"add", "(Ljava/lang/Object;)Z", {true}, "argument 1 is boolean"},
        {"ensureCapacity", "(J)V", {std::int32_t{4}}, "unsupported or malformed signature"},
        {"add", "(Ljava/lang/Object)Z", {std::string("x")}, "unsupported or malformed signature"},
        {"size", "()I junk", {}, "unsupported or malformed signature"},
        {"noSuchMethod", "()V", {}, "NoSuchMethodError"},
        {"size", "()Z", {}, "NoSuchMethodError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        // A new capture for each row, so that an error logged for an earlier row cannot satisfy
        // this one's check.
        LogCapture log;
        JavaResult result = JavaBridge::Call(list, c.method, c.signature, c.args);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[JavaBridge]"));
        // A failed JNI method lookup raises NoSuchMethodError as a pending Java exception, so the
        // bridge must clear it as well as copy its text into the result.
        EXPECT_FALSE(JavaBridge::Env()->ExceptionCheck());
    }
    EXPECT_FALSE(JavaBridge::Call(JavaObject{}, "size", "()I").ok) << "a null target is refused";
    // Two of the refused rows call add. Had either got through, the list would now hold an
    // element.
    EXPECT_EQ(ToString(list), "[]") << "nothing reached the list";
}

TEST_F(JavaBridgeTest, JavaExceptionsAreClearedLoggedAndReported) {
    LogCapture log;
    JavaResult thrown = JavaBridge::CallStatic("java.lang.Integer", "parseInt", "(Ljava/lang/String;)I",
                                               {std::string("not a number")});
    EXPECT_FALSE(thrown.ok);
    EXPECT_NE(thrown.error.find("java.lang.NumberFormatException"), std::string::npos) << thrown.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "java.lang.NumberFormatException"));
    // The exception must already be cleared when the call returns, since the very next bridge call
    // uses the same JNI environment.
    EXPECT_FALSE(JavaBridge::Env()->ExceptionCheck());

    // The bridge goes on working after a failure.
    JavaResult fine = JavaBridge::CallStatic("java.lang.Integer", "parseInt", "(Ljava/lang/String;)I", {std::string("7")});
    ASSERT_TRUE(fine.ok) << fine.error;
    EXPECT_EQ(std::get<std::int32_t>(fine.value), 7);
}

TEST_F(JavaBridgeTest, ObjectsThatCannotBeMadeComeBackEmpty) {
    struct Case {
        const char* className;
        const char* why;
    };
    // NewObject is given only a class name, so it depends on a constructor without arguments.
    // AbstractList does have one, so its lookup succeeds and the failure comes later, when the
    // object is created.
    const std::vector<Case> cases = {
        {"com.example.NoSuchClass", "ClassNotFoundException"},
        {"java.lang.Integer", "NoSuchMethodError"},          // no no-argument constructor
        {"java.lang.Runnable", "NoSuchMethodError"},         // an interface has no constructor
        {"java.util.AbstractList", "InstantiationException"}, // abstract
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        LogCapture log;
        EXPECT_FALSE(JavaBridge::NewObject(c.className));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.why));
        EXPECT_FALSE(JavaBridge::Env()->ExceptionCheck());
    }
}

// Runs `callable` on a Java thread of an executor and waits for its answer.
JavaObject RunOnJavaThread(const JavaObject& callable) {
    JavaResult executor = JavaBridge::CallStatic("java.util.concurrent.Executors", "newSingleThreadExecutor",
                                                 "()Ljava/util/concurrent/ExecutorService;");
    EXPECT_TRUE(executor.ok) << executor.error;
    const JavaObject pool = std::get<JavaObject>(executor.value);
    JavaResult future = JavaBridge::Call(pool, "submit", "(Ljava/util/concurrent/Callable;)Ljava/util/concurrent/Future;",
                                         {callable});
    EXPECT_TRUE(future.ok) << future.error;
    // get() blocks until the callable has finished, so whatever the handler captured by reference
    // is still alive while it runs.
    JavaResult answer = JavaBridge::Call(std::get<JavaObject>(future.value), "get", "()Ljava/lang/Object;");
    // Shut down before the answer is examined, so the executor's thread can end even when the
    // callable failed. That thread is not a daemon and would otherwise stay alive.
    EXPECT_TRUE(JavaBridge::Call(pool, "shutdown", "()V").ok);
    EXPECT_TRUE(answer.ok) << answer.error;
    return answer.ok ? std::get<JavaObject>(answer.value) : JavaObject{};
}

TEST_F(JavaBridgeTest, ProxyReceivesCallsFromAJavaThread) {
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the handler writes these on the executor's thread while the test reads them
    // on its own.
    std::atomic<int> calls{0};
    // Starts as true, so the final check passes only if the handler ran and found itself on
    // another thread.
    std::atomic<bool> onMainThread{true};
    engine::JavaProxy proxy =
        JavaBridge::ImplementInterface("java.util.concurrent.Callable", [&](const std::string& method, const auto& args) {
            EXPECT_EQ(method, "call");
            EXPECT_TRUE(args.empty());
            onMainThread = std::this_thread::get_id() == mainThread;
            ++calls;
            return JavaValue{std::string("答案")};
        });
    ASSERT_TRUE(proxy);

    // The handler answers with a std::string, and call() is declared to return Object, so the
    // answer comes back as a Java String held in a JavaObject.
    JavaObject answer = RunOnJavaThread(proxy.Object());
    ASSERT_TRUE(answer);
    EXPECT_EQ(ToString(answer), "答案");
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMainThread.load()) << "the call ran on the executor's thread";
}

TEST_F(JavaBridgeTest, ProxyArgumentsArriveUnboxedAndAnswersAreBoxed) {
    // No lock is needed: Java calls the proxy on the thread that called apply, so the handler has
    // returned before seen is read.
    std::vector<JavaValue> seen;
    engine::JavaProxy function =
        JavaBridge::ImplementInterface("java.util.function.BiFunction", [&](const std::string&, const auto& args) {
            seen = args;
            return JavaValue{std::int32_t{99}};
        });
    ASSERT_TRUE(function);
    // Makes a real java.lang.Integer to pass as an object. The handler must see it as a plain
    // std::int32_t of 5, not as a JavaObject.
    JavaResult boxed = JavaBridge::CallStatic("java.lang.Integer", "valueOf", "(I)Ljava/lang/Integer;", {std::int32_t{5}});
    ASSERT_TRUE(boxed.ok);
    JavaResult result = JavaBridge::Call(function.Object(), "apply",
                                         "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                                         {std::get<JavaObject>(boxed.value), std::string("二")});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ToString(std::get<JavaObject>(result.value)), "99") << "an int answer to an Object method is an Integer";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], JavaValue{std::int32_t{5}});
    EXPECT_EQ(seen[1], JavaValue{std::string("二")});

    // Primitive returns: the proxy unboxes what the handler answered; a wrong or
    // missing answer gives zero instead of a NullPointerException in Java.
    struct Case {
        const char* interfaceName;
        const char* method;
        const char* signature;
        JavaValue answer;
        JavaValue expected;
    };
    // The first two rows answer with the right type. A string for an int gives 0, no answer for a
    // boolean gives false, and no answer for an Object method is simply null.
    const std::vector<Case> cases = {
        {"java.util.function.IntSupplier", "getAsInt", "()I", std::int32_t{42}, std::int32_t{42}},
        {"java.util.function.BooleanSupplier", "getAsBoolean", "()Z", true, true},
        {"java.util.function.IntSupplier", "getAsInt", "()I", std::string("oops"), std::int32_t{0}},
        {"java.util.function.BooleanSupplier", "getAsBoolean", "()Z", std::monostate{}, false},
        {"java.util.function.Supplier", "get", "()Ljava/lang/Object;", std::monostate{}, JavaObject{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interfaceName) + "." + c.method);
        engine::JavaProxy proxy =
            JavaBridge::ImplementInterface(c.interfaceName, [&](const std::string&, const auto&) { return c.answer; });
        ASSERT_TRUE(proxy);
        JavaResult got = JavaBridge::Call(proxy.Object(), c.method, c.signature);
        // The call counts as successful even in the rows with a wrong or missing answer: the
        // mismatch is absorbed on the proxy's side and the caller sees only the zero value.
        ASSERT_TRUE(got.ok) << got.error;
        ASSERT_EQ(got.value.index(), c.expected.index());
        if (std::holds_alternative<JavaObject>(c.expected)) {
            EXPECT_FALSE(std::get<JavaObject>(got.value));
        } else {
            EXPECT_EQ(got.value, c.expected);
        }
    }
}

TEST_F(JavaBridgeTest, ProxyAnswersObjectMethodsWithIdentity) {
    int handlerCalls = 0;
    engine::JavaProxy runnable = JavaBridge::ImplementInterface("java.lang.Runnable", [&](const auto&, const auto&) {
        ++handlerCalls;
        return JavaValue{};
    });
    engine::JavaProxy other = JavaBridge::ImplementInterface("java.lang.Runnable", [](const auto&, const auto&) {
        return JavaValue{};
    });
    ASSERT_TRUE(runnable && other);

    // hashCode, equals and toString are answered without reaching the handler. The hash must equal
    // System.identityHashCode, which is what a plain Java object would return.
    JavaResult hash = JavaBridge::Call(runnable.Object(), "hashCode", "()I");
    JavaResult identity = JavaBridge::CallStatic("java.lang.System", "identityHashCode", "(Ljava/lang/Object;)I",
                                                 {runnable.Object()});
    ASSERT_TRUE(hash.ok && identity.ok);
    EXPECT_EQ(hash.value, identity.value);
    EXPECT_EQ(JavaBridge::Call(runnable.Object(), "equals", "(Ljava/lang/Object;)Z", {runnable.Object()}).value,
              JavaValue{true});
    EXPECT_EQ(JavaBridge::Call(runnable.Object(), "equals", "(Ljava/lang/Object;)Z", {other.Object()}).value,
              JavaValue{false});
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that it
    // begins with the interface's name.
    EXPECT_EQ(ToString(runnable.Object()).rfind("java.lang.Runnable@", 0), 0u);

    // Java collections rely on exactly these three.
    JavaObject set = JavaBridge::NewObject("java.util.HashSet");
    // HashSet finds the bucket through hashCode and then confirms with equals, so a proxy whose
    // hash changed between calls would be lost in the set.
    ASSERT_TRUE(JavaBridge::Call(set, "add", "(Ljava/lang/Object;)Z", {runnable.Object()}).ok);
    EXPECT_EQ(JavaBridge::Call(set, "contains", "(Ljava/lang/Object;)Z", {runnable.Object()}).value, JavaValue{true});
    EXPECT_EQ(JavaBridge::Call(set, "contains", "(Ljava/lang/Object;)Z", {other.Object()}).value, JavaValue{false});
    // Still zero after every identity call above. Only run(), a method of the interface itself,
    // gets through to the handler.
    EXPECT_EQ(handlerCalls, 0);

    ASSERT_TRUE(JavaBridge::Call(runnable.Object(), "run", "()V").ok);
    EXPECT_EQ(handlerCalls, 1);
}

// Nothing may be thrown into Java: on Android an exception escaping on one of the
// ad network's threads would end the app.
TEST_F(JavaBridgeTest, ThrowingHandlerAndReleasedProxyAnswerZeroWithoutThrowingIntoJava) {
    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void and not fit a handler that returns a JavaValue.
    engine::JavaProxy throwing = JavaBridge::ImplementInterface("java.util.function.IntSupplier", [](const auto&, const auto&) -> JavaValue {
        throw std::runtime_error("boom");
    });
    ASSERT_TRUE(throwing);
    {
        LogCapture log;
        JavaResult result = JavaBridge::Call(throwing.Object(), "getAsInt", "()I");
        // The C++ exception does not show as a failed call. Java receives 0, and only the log
        // names the interface, the method and the message.
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.value, JavaValue{std::int32_t{0}});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "java.util.function.IntSupplier.getAsInt threw: boom"));
    }

    int calls = 0;
    engine::JavaProxy proxy = JavaBridge::ImplementInterface("java.util.function.IntSupplier", [&](const auto&, const auto&) {
        ++calls;
        return JavaValue{std::int32_t{7}};
    });
    // A second reference to the same Java object, so it can still be called after the proxy has
    // let go of its handler.
    const JavaObject keptByJava = proxy.Object(); // as Java code keeps a listener
    ASSERT_EQ(JavaBridge::Call(keptByJava, "getAsInt", "()I").value, JavaValue{std::int32_t{7}});
    proxy.Release();
    LogCapture log;
    JavaResult result = JavaBridge::Call(keptByJava, "getAsInt", "()I");
    ASSERT_TRUE(result.ok) << result.error;
    // The answer is 0 instead of the handler's 7, and calls stays at 1 from before the release, so
    // the handler was not entered again.
    EXPECT_EQ(result.value, JavaValue{std::int32_t{0}});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "handler has been released"));
    EXPECT_TRUE(JavaBridge::Call(keptByJava, "hashCode", "()I").ok) << "identity still answers";
}

TEST_F(JavaBridgeTest, RefusesInterfacesThatCannotBeImplemented) {
    // A valid handler, so the refusals in the loop can come only from the names: one class does
    // not exist, and the other exists but is not an interface.
    const auto handler = [](const auto&, const auto&) { return JavaValue{}; };
    for (const char* name : {"com.example.NoSuchInterface", "java.util.ArrayList"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(JavaBridge::ImplementInterface(name, handler));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[JavaBridge] implementing"));
    }
    // The interface is fine this time. Without a handler the proxy is refused all the same.
    EXPECT_FALSE(JavaBridge::ImplementInterface("java.lang.Runnable", nullptr));
}

// getAllStackTraces has an entry for each live thread only. The text of its key set contains every
// thread's name, so a plain substring search tells whether a thread is still attached.
std::string JavaThreadNames() {
    JavaResult threads = JavaBridge::CallStatic("java.lang.Thread", "getAllStackTraces", "()Ljava/util/Map;");
    if (!threads.ok) return "<" + threads.error + ">";
    JavaResult keys = JavaBridge::Call(std::get<JavaObject>(threads.value), "keySet", "()Ljava/util/Set;");
    JavaResult text = JavaBridge::Call(std::get<JavaObject>(keys.value), "toString", "()Ljava/lang/String;");
    return std::get<std::string>(text.value);
}

TEST_F(JavaBridgeTest, NativeThreadsAreAttachedOnUseAndDetachedWhenTheyEnd) {
    std::string nameInThread;
    JavaObject madeInThread;
    // The worker does nothing to attach itself: its first bridge call has to do that, and the
    // thread then shows up in Java under the name the bridge gave it.
    std::thread worker([&] {
        JavaResult current = JavaBridge::CallStatic("java.lang.Thread", "currentThread", "()Ljava/lang/Thread;");
        if (!current.ok) return;
        JavaResult name = JavaBridge::Call(std::get<JavaObject>(current.value), "getName", "()Ljava/lang/String;");
        if (name.ok) nameInThread = std::get<std::string>(name.value);
        // JNI local references die when their thread detaches, so this object remains usable after
        // the join only if the bridge holds it by a global reference.
        madeInThread = JavaBridge::NewObject("java.lang.Object");
    });
    // The join makes the plain variables written by the worker visible here, and it must come
    // before the thread list is read, since the worker is detached only as it ends.
    worker.join();
    EXPECT_EQ(nameInThread, "motodrum-native");
    EXPECT_EQ(JavaThreadNames().find("motodrum-native"), std::string::npos) << "the worker was detached";
    // A reference made on one thread is used and released on another.
    EXPECT_TRUE(madeInThread);
    EXPECT_FALSE(ToString(madeInThread).empty());
    madeInThread = {};
}

TEST_F(JavaBridgeTest, WithoutAVmEveryOperationFailsQuietly) {
    // Kept so that the VM can be attached again at the end: Attach(nullptr) takes it away from the
    // whole bridge, not just from this test.
    JavaVM* vm = JavaBridge::Vm();
    // Made while the VM is still there, so the Call below fails for want of a VM and not because
    // its target is null.
    JavaObject made = JavaBridge::NewObject("java.lang.Object");
    JavaBridge::Attach(nullptr);
    {
        LogCapture log;
        EXPECT_FALSE(JavaBridge::IsAvailable());
        EXPECT_EQ(JavaBridge::Env(), nullptr);
        EXPECT_FALSE(JavaBridge::NewObject("java.lang.Object"));
        EXPECT_FALSE(JavaBridge::Call(made, "hashCode", "()I").ok);
        EXPECT_FALSE(JavaBridge::CallStatic("java.lang.System", "gc", "()V").ok);
        EXPECT_FALSE(JavaBridge::ImplementInterface("java.lang.Runnable", [](const auto&, const auto&) { return JavaValue{}; }));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no Java VM attached"));
    }
    made = {}; // released through the VM that made it
    JavaBridge::Attach(vm);
    EXPECT_TRUE(JavaBridge::IsAvailable());
}

} // namespace
