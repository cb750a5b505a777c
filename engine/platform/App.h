// App facts and system requests for the whole game, through whichever
// AppServices is installed. Until the game installs DesktopAppServices, a
// FakeAppServices answers, so tests need no set-up.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AppServices.h"

namespace engine {

class App {
public:
    // Takes over the services; null puts a fresh FakeAppServices back.
    static void Install(std::unique_ptr<AppServices> services);

    static std::string Version();
    static std::string Identifier();
    static std::string ProductName();
    static bool IsDevelopmentBuild();
    static std::filesystem::path PersistentDataPath();
    static Reachability InternetReachability();
    static std::string DeviceUniqueIdentifier();

    static int ScreenWidth();
    static int ScreenHeight();
    static ScreenOrientation Orientation();
    static void SetScreenSize(int width, int height);
    static void SetOrientation(ScreenOrientation orientation);

    static std::string ClipboardText();
    static void SetClipboardText(const std::string& text);

    static void Quit();
    static bool QuitRequested();
};

} // namespace engine
