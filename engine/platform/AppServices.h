// Facts about the running game and its device, and the few requests it makes of
// the system (clipboard, quit). The game reaches them through the App facade.
// Implementations: DesktopAppServices (the game), FakeAppServices (tests).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class AppServices {
public:
    virtual ~AppServices() = default;

    virtual std::string Version() const = 0;
    virtual std::string Identifier() const = 0;
    virtual std::string ProductName() const = 0;
    // A build for the makers (more logging from platform plug-ins), not for players.
    virtual bool IsDevelopmentBuild() const = 0;

    // Where the game keeps what it saves; the folder exists when this returns
    // (unless it cannot be made, which is logged).
    virtual std::filesystem::path PersistentDataPath() = 0;
    // Whether the internet can be reached and over what; the check sends nothing.
    virtual Reachability InternetReachability() const = 0;
    // The same 32 hex digits on every run of this game on this device.
    virtual std::string DeviceUniqueIdentifier() = 0;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual ScreenOrientation Orientation() const = 0;
    // The renderer reports the real surface; sizes below 1 are ignored.
    virtual void SetScreenSize(int width, int height) = 0;
    virtual void SetOrientation(ScreenOrientation orientation) = 0;

    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // Asks the main loop to stop after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

} // namespace engine
