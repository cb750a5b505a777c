// App facts a test sets by hand. Also what the App facade answers before the
// game installs DesktopAppServices.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/AppServices.h"

namespace engine {

class FakeAppServices : public AppServices {
public:
    FakeAppServices() = default;
    // Removes the temporary data folder if this fake made one.
    ~FakeAppServices() override;
    FakeAppServices(const FakeAppServices&) = delete;
    FakeAppServices& operator=(const FakeAppServices&) = delete;

    std::string version = "1.0.0";
    std::string identifier = "com.plume.motodrum";
    std::string productName = "MotoDrum";
    bool developmentBuild = false;
    // Empty: a fresh folder under the system temp folder, made on first use.
    std::filesystem::path dataPath;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    std::string deviceId = "00000000000000000000000000000000";
    int screenWidth = 540;
    int screenHeight = 960;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    std::string clipboard;
    bool quitRequested = false;

    std::string Version() const override { return version; }
    std::string Identifier() const override { return identifier; }
    std::string ProductName() const override { return productName; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }
    std::filesystem::path PersistentDataPath() override;
    Reachability InternetReachability() const override { return reachability; }
    std::string DeviceUniqueIdentifier() override { return deviceId; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    ScreenOrientation Orientation() const override { return orientation; }
    void SetScreenSize(int width, int height) override;
    void SetOrientation(ScreenOrientation value) override { orientation = value; }
    std::string ClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }

private:
    std::filesystem::path m_madeFolder;
};

} // namespace engine
