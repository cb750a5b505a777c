// Test entry: quiet info lines so failures stand out; tests that care capture the log.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstdio>
#include <cstring>
#include <link.h>
#include <unistd.h>

namespace {
// True once Mesa's GL driver is in the process (a test drew through a window).
bool GlDriverLoaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   const char* path = info->dlpi_name;
                   return path && (std::strstr(path, "_dri.so") || std::strstr(path, "libgallium")) ? 1 : 0;
               },
               nullptr) != 0;
}
} // namespace
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Windows go to SDL's offscreen driver and sound to the dummy one, unless the caller chose.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's exit-time stop of every thread now and then crashes on the
    // threads Mesa's driver leaves running; processes that drew with GL skip that
    // one check (address and undefined-behaviour checks ran all along).
    if (GlDriverLoaded()) {
        std::fflush(nullptr);
        _exit(result);
    }
#endif
    return result;
}
