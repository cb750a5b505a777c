// A self-signed TLS certificate for 127.0.0.1, made by the test that needs it.
#pragma once

#include <filesystem>
#include <optional>

namespace platform_test {

struct TestCertificate {
    std::filesystem::path certificateFile; // PEM, also usable as the CA bundle
    std::filesystem::path keyFile;         // PEM, unencrypted
};

// An EC P-256 key and a certificate naming only IP 127.0.0.1, valid for a day.
std::optional<TestCertificate> MakeTestCertificate(const std::filesystem::path& folder);

} // namespace platform_test
