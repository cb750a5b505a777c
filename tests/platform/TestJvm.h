// The embedded JVM of the Java bridge suites: made once per test process on first
// use and kept to the end (a JVM cannot be made again after it is destroyed).
// Suites attach it to JavaBridge for their run and detach it after, so the rest
// of the process sees no VM and keeps choosing the simulated ads.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <jni.h>

namespace platform_test {

// Null, with `error` set, when no JVM can be made (or the sanitizer options that
// let the JVM handle its own signals are missing).
JavaVM* TestJvm(std::string* error = nullptr);

// A fixture whose suite attaches the test JVM to JavaBridge; tests fail at once
// when there is none.
class JavaFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

} // namespace platform_test
