/*
 * Makes one Java VM per process on the first request, remembers either the VM or the reason there
 * is none, and lends it to the bridge for the length of a suite. Suite set-up attaches the VM if
 * it exists, each test's set-up turns a missing one into a failure that prints the stored reason,
 * and suite tear-down only detaches the bridge.
 */
#include "tests/platform/TestJvm.h"

#include <cstdlib>
#include <mutex>

#include "engine/platform/JavaBridge.h"

namespace platform_test {

namespace {

// Both options must appear literally in ASAN_OPTIONS, so handle_segv=0 alone still fails; without
// AddressSanitizer the check compiles away and the answer is true.
bool SanitizerLetsJvmHandleSignals(std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string text = options ? options : "";
    if (text.find("handle_segv=0") == std::string::npos ||
        text.find("allow_user_segv_handler=1") == std::string::npos) {
        error = "under AddressSanitizer the JVM needs ASAN_OPTIONS with handle_segv=0:allow_user_segv_handler=1 "
                "(ctest sets them for the Java suites)";
        return false;
    }
#endif
    (void)error;
    return true;
}

} // namespace

JavaVM* TestJvm(std::string* errorOut) {
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    static std::string error;
    // A failure is final too: later calls get the same null and the same text without another
    // attempt.
    std::call_once(once, [] {
        if (!SanitizerLetsJvmHandleSignals(error)) return;
        // The option array points into this string's buffer, so it must stay alive and unchanged
        // until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + MOTODRUM_JAVA_CLASS_PATH;
        // -Xrs leaves SIGINT/SIGTERM to the test runner; -Xcheck:jni turns misuse of JNI into failures.
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx128m"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            // Callers judge success by the pointer alone, so a failed creation must leave it null.
            vm = nullptr;
            error = "JNI_CreateJavaVM failed";
        }
    });
    if (errorOut) *errorOut = error;
    return vm;
}

void JavaFixture::SetUpTestSuite() {
    if (JavaVM* vm = TestJvm()) engine::JavaBridge::Attach(vm);
}

void JavaFixture::TearDownTestSuite() { engine::JavaBridge::Attach(nullptr); }

void JavaFixture::SetUp() {
    std::string error;
    ASSERT_NE(TestJvm(&error), nullptr) << error;
    ASSERT_TRUE(engine::JavaBridge::IsAvailable());
}

} // namespace platform_test
