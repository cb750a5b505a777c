/*
 * Creates missing parent folders, then writes the bytes unchanged in binary mode, replacing any
 * earlier content.
 */
#include "tests/platform/PlatformTestSupport.h"

#include <fstream>

namespace platform_test {

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace platform_test
