#include "engine/platform/FakeAppServices.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

FakeAppServices::~FakeAppServices() {
    if (m_madeFolder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(m_madeFolder, error);
}

std::filesystem::path FakeAppServices::PersistentDataPath() {
    if (dataPath.empty()) {
        // Unique per fake, so parallel test processes never share saved data.
        std::string pattern = (std::filesystem::temp_directory_path() / "motodrum-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_madeFolder = pattern;
            dataPath = pattern;
        } else {
            Log::Error("App: cannot make a temporary data folder");
        }
    }
    std::error_code error;
    std::filesystem::create_directories(dataPath, error);
    return dataPath;
}

void FakeAppServices::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;
    screenWidth = width;
    screenHeight = height;
}

} // namespace engine
