/*
 * Tells the game about the desktop it runs on and holds the state that it shares with the window
 * layer. The settings are read once, in the constructor, and do not change afterwards, so their
 * getters take no lock. Reachability in auto mode is worked out afresh on each call from the route
 * table and the interface files, while the device id is made on first request and then cached.
 * m_mutex guards the id, screen size, orientation, clipboard and the log-once flag; it is not
 * recursive, so code holding it must not call a method that takes it.
 */
#include "engine/platform/DesktopAppServices.h"

#include <cctype>
#include <cstdlib>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>
#include <pwd.h>
#include <random>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

constexpr unsigned long RouteUp = 0x1;     // RTF_UP in /proc/net/route
constexpr unsigned long InterfaceUp = 0x1; // IFF_UP in /sys/class/net/*/flags

// System files end their values with a newline, which would make ParseHex fail and would change
// the device id's seed. Text that is all white space comes back empty.
std::string Trim(std::string text) {
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    size_t end = text.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The whole text must be a number, or the result is empty rather than a partial value. strtoul in
// base 16 takes an optional "0x", so "0003" from the route table and "0x1003" from an interface's
// flags file both parse.
std::optional<unsigned long> ParseHex(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// Writes two lowercase digits per byte, high half first: 0xa7 becomes "a7". Sixteen bytes thus
// give the 32 characters IsDeviceId asks for.
std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

// Accepts just the form Hex gives for 16 bytes. isxdigit also takes A to F, so capitals are turned
// down separately.
bool IsDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

// Mobile broadband modems name their interfaces like this (kernel, systemd and Android names).
bool IsCarrierInterface(const std::string& name) {
    // rfind with position 0 matches at the start alone, so "wwan0" counts and "xwwan0" does not.
    for (const char* prefix : {"wwan", "wwp", "rmnet", "ccmni"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// A missing key is not fatal: the warning is logged and the value stays empty.
std::string ReadSetting(const char* key) {
    std::string value = Settings::GetString("app", key, "");
    if (value.empty()) Log::Warning("App: app.json has no \"", key, "\"");
    return value;
}

} // namespace

// m_options must stay declared before m_dataPath: members are initialised in declaration order,
// and the data path is read from m_options because the parameter has been moved from by then.
DesktopAppServices::DesktopAppServices(DesktopAppOptions options)
    : m_options(std::move(options)),
      m_dataPath(m_options.dataDir.empty() ? DefaultDataPath() : m_options.dataDir),
      m_version(ReadSetting("version")),
      m_identifier(ReadSetting("identifier")),
      m_productName(ReadSetting("productName")) {
#ifdef NDEBUG
    // The build type supplies just the default; a value in app.json wins in both kinds of build.
    m_developmentBuild = Settings::GetBool("app", "developmentBuild", false);
#else
    m_developmentBuild = Settings::GetBool("app", "developmentBuild", true);
#endif
    const std::string mode = Settings::GetString("engine", "reachability", "auto");
    if (mode == "none") {
        m_reachabilityMode = ReachabilityMode::Fixed;
        m_fixedReachability = Reachability::NotReachable;
    } else if (mode == "lan") {
        m_reachabilityMode = ReachabilityMode::Fixed;
        m_fixedReachability = Reachability::ViaLocalAreaNetwork;
    } else if (mode == "carrier") {
        m_reachabilityMode = ReachabilityMode::Fixed;
        m_fixedReachability = Reachability::ViaCarrierData;
    } else if (mode != "auto") {
        // The mode stays at its initial Auto, so a misspelt value behaves like "auto".
        Log::Warning("App: engine.json has an unknown \"reachability\" mode; checking the network instead");
    }
}

std::filesystem::path DesktopAppServices::DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME is not an absolute path either, so it falls through to the home
    // folder.
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "motodrum";

    const char* home = std::getenv("HOME");
    std::filesystem::path homePath = home ? home : "";
    if (!homePath.is_absolute()) {
        // With HOME unset or relative, the user's password entry is asked, and the temporary
        // folder is the last resort.
        const passwd* entry = ::getpwuid(::getuid());
        homePath = entry && entry->pw_dir ? entry->pw_dir : std::filesystem::temp_directory_path();
    }
    return homePath / ".local" / "share" / "motodrum";
}

// Creating the folder on each call costs little when it exists and brings it back if it was
// deleted meanwhile. The path is returned even when creation fails, so callers must expect their
// own file operations to fail; the error is logged once per object.
std::filesystem::path DesktopAppServices::PersistentDataPath() {
    std::error_code error;
    std::filesystem::create_directories(m_dataPath, error);
    if (error) {
        std::lock_guard lock(m_mutex);
        if (!m_dataPathFailureLogged)
            Log::Error("App: cannot create the data folder ", m_dataPath.string(), ": ", error.message());
        m_dataPathFailureLogged = true;
    }
    return m_dataPath;
}

Reachability DesktopAppServices::InternetReachability() const {
    if (m_reachabilityMode == ReachabilityMode::Fixed) return m_fixedReachability;
    return DetectReachability();
}

Reachability DesktopAppServices::DetectReachability() const {
    std::optional<std::string> table = Files::ReadAll(m_options.routeTable);
    if (!table) return Reachability::NotReachable;

    Reachability best = Reachability::NotReachable;
    std::istringstream lines(*table);
    std::string line;
    std::getline(lines, line); // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        std::optional<unsigned long> routeFlags = ParseHex(flags);
        // A default route has both destination and mask zero. A row "eth0 00000000 0100A8C0 0003 0
        // 0 100 00000000" qualifies, since 0x0003 has the RouteUp bit set.
        if (destination != "00000000" || mask != "00000000" || !routeFlags || !(*routeFlags & RouteUp)) continue;
        if (!InterfaceIsUp(name)) continue;
        // A non-carrier interface settles the answer at once. A carrier one is only remembered,
        // because a later row may still name a local network.
        if (!IsCarrierInterface(name)) return Reachability::ViaLocalAreaNetwork;
        best = Reachability::ViaCarrierData;
    }
    return best;
}

bool DesktopAppServices::InterfaceIsUp(const std::string& name) const {
    // The name comes from a system file, but a path made from it must stay inside the devices folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
    const std::filesystem::path device = m_options.netDevices / name;
    std::optional<std::string> flagsText = Files::ReadAll(device / "flags");
    std::optional<unsigned long> flags = flagsText ? ParseHex(Trim(*flagsText)) : std::nullopt;
    if (!flags || !(*flags & InterfaceUp)) return false;
    // Switched on but without a link (cable out, radio off) is not up. "unknown" is
    // what tunnels and loopback report, and they do carry traffic.
    std::optional<std::string> state = Files::ReadAll(device / "operstate");
    // A missing operstate file is treated like "unknown", leaving the decision to the flags
    // already checked.
    const std::string operState = state ? Trim(*state) : "unknown";
    return operState == "up" || operState == "unknown";
}

std::string DesktopAppServices::DeviceUniqueIdentifier() {
    // Held through the whole computation, so two threads asking first cannot each generate a
    // different id.
    std::lock_guard lock(m_mutex);
    if (!m_deviceId.empty()) return m_deviceId;

    std::optional<std::string> machineId = Files::ReadAll(m_options.machineIdFile);
    std::string seed = machineId ? Trim(*machineId) : "";
    if (seed.empty()) {
        m_deviceId = GeneratedDeviceId();
        return m_deviceId;
    }
    // Mixing in the identifier gives games on one machine different ids. It also means that
    // changing "identifier" in app.json changes the id, and with it the key to existing saves.
    seed += m_identifier;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(seed.data(), seed.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("App: MD5 is unavailable; using a generated device id");
        m_deviceId = GeneratedDeviceId();
        return m_deviceId;
    }
    // An MD5 digest is 16 bytes, so this id has the same 32-digit form as a generated one.
    m_deviceId = Hex(digest, length);
    return m_deviceId;
}

std::string DesktopAppServices::GeneratedDeviceId() {
    // Called with m_mutex held. The data folder is made here, not through
    // PersistentDataPath, which would take the lock again.
    std::error_code error;
    // The error is not checked here: if the folder cannot be made, the read finds nothing and the
    // failed write below is what gets logged.
    std::filesystem::create_directories(m_dataPath, error);
    const std::filesystem::path file = m_dataPath / DeviceIdFileName;
    if (std::optional<std::string> stored = Files::ReadAll(file)) {
        std::string id = Trim(*stored);
        if (IsDeviceId(id)) {
            // The id keys the progress cipher: a copy older runs left readable to all is made the owner's alone.
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace, error);
            // A failed permission change does not matter to the result; replacing a valid id would
            // lose the key to the saves.
            return id;
        }
        Log::Warning("App: ", file.string(), " does not hold a device id; making a new one");
    }

    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Not secret, only unique: a weaker source still serves if OpenSSL's fails.
        std::random_device device;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    std::string id = Hex(bytes, sizeof bytes);
    // The newline is trimmed off again on the next read. If the write fails, the id still serves
    // this run, as the caller caches it.
    if (!Files::WriteAtomic(file, id + "\n", 0600))
        Log::Error("App: cannot keep the device id; it will change on the next run");
    return id;
}

int DesktopAppServices::ScreenWidth() const {
    std::lock_guard lock(m_mutex);
    return m_screenWidth;
}

int DesktopAppServices::ScreenHeight() const {
    std::lock_guard lock(m_mutex);
    return m_screenHeight;
}

ScreenOrientation DesktopAppServices::Orientation() const {
    std::lock_guard lock(m_mutex);
    return m_orientation;
}

// If either side is below 1 the whole call is dropped and the last good size, 540 x 960 at first,
// stays.
void DesktopAppServices::SetScreenSize(int width, int height) {
    // A minimised window reports 0 x 0; layout divides by these.
    if (width < 1 || height < 1) return;
    std::lock_guard lock(m_mutex);
    m_screenWidth = width;
    m_screenHeight = height;
}

void DesktopAppServices::SetOrientation(ScreenOrientation orientation) {
    std::lock_guard lock(m_mutex);
    m_orientation = orientation;
}

std::string DesktopAppServices::ClipboardText() const {
    std::lock_guard lock(m_mutex);
    // Needs no null check: m_clipboard starts as a MemoryClipboard and SetClipboard refuses null.
    // The lock keeps the object from being replaced, and so destroyed, during the call.
    return m_clipboard->GetText();
}

void DesktopAppServices::SetClipboardText(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_clipboard->SetText(text);
}

void DesktopAppServices::SetClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (!clipboard) return;
    std::lock_guard lock(m_mutex);
    // The previous clipboard is destroyed here with m_mutex held, so a Clipboard's destructor must
    // not call back into the locking methods of this class.
    m_clipboard = std::move(clipboard);
}

} // namespace engine
