// App facts on a Linux desktop: version and names from assets/settings/app.json,
// the XDG data folder, reachability from the routing table, the device id from
// /etc/machine-id.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/platform/AppServices.h"
#include "engine/platform/Clipboard.h"

namespace engine {

struct DesktopAppOptions {
    // From --data-dir; empty means DesktopAppServices::DefaultDataPath().
    std::filesystem::path dataDir;
    // System files the checks read; tests point them at fixtures.
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::filesystem::path routeTable = "/proc/net/route";
    std::filesystem::path netDevices = "/sys/class/net";
};

class DesktopAppServices : public AppServices {
public:
    // Name of the file in the data folder that keeps a generated device id.
    static constexpr const char* DeviceIdFileName = "device-id";

    // Reads the "app" settings and the "engine" reachability mode now.
    explicit DesktopAppServices(DesktopAppOptions options = {});

    // $XDG_DATA_HOME/motodrum, else ~/.local/share/motodrum; a relative
    // XDG_DATA_HOME is ignored, as the XDG rules say.
    static std::filesystem::path DefaultDataPath();

    std::string Version() const override { return m_version; }
    std::string Identifier() const override { return m_identifier; }
    std::string ProductName() const override { return m_productName; }
    // "developmentBuild" in app.json; without it, whether the engine was built with assertions on.
    bool IsDevelopmentBuild() const override { return m_developmentBuild; }
    std::filesystem::path PersistentDataPath() override;
    // "reachability" in engine.json: "none", "lan" and "carrier" answer that; "auto"
    // looks for an IPv4 default route on an interface that is up.
    Reachability InternetReachability() const override;
    // MD5 of the machine id and the game's identifier; without a machine id, a random
    // id made once and kept in the data folder, readable by its owner alone (it keys the saves).
    std::string DeviceUniqueIdentifier() override;

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    ScreenOrientation Orientation() const override;
    void SetScreenSize(int width, int height) override;
    void SetOrientation(ScreenOrientation orientation) override;

    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    // The window layer swaps in the system clipboard; null is ignored.
    void SetClipboard(std::unique_ptr<Clipboard> clipboard);

    void Quit() override { m_quitRequested.store(true); }
    bool QuitRequested() const override { return m_quitRequested.load(); }

private:
    enum class ReachabilityMode { Auto, Fixed };

    Reachability DetectReachability() const;
    bool InterfaceIsUp(const std::string& name) const;
    std::string GeneratedDeviceId();

    DesktopAppOptions m_options;
    std::filesystem::path m_dataPath;
    std::string m_version;
    std::string m_identifier;
    std::string m_productName;
    bool m_developmentBuild = false;
    ReachabilityMode m_reachabilityMode = ReachabilityMode::Auto;
    Reachability m_fixedReachability = Reachability::NotReachable;

    mutable std::mutex m_mutex;
    std::string m_deviceId;
    bool m_dataPathFailureLogged = false;
    int m_screenWidth = 540;
    int m_screenHeight = 960;
    ScreenOrientation m_orientation = ScreenOrientation::Portrait;
    std::unique_ptr<Clipboard> m_clipboard = std::make_unique<MemoryClipboard>();
    std::atomic<bool> m_quitRequested{false};
};

} // namespace engine
