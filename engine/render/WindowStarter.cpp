#include "engine/render/WindowStarter.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {
#if defined(__linux__)
// Mesa's DRI drivers are one file under many names (swrast_dri.so, iris_dri.so, ...),
// so loading one loads the one GLX will pick. Where Mesa looks: LIBGL_DRIVERS_PATH's
// first folder, else "dri" beside its GLX vendor library.
std::filesystem::path MesaDriverFolder(void* glxVendor) {
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        const std::string all(paths);
        return all.substr(0, all.find(':'));
    }
    link_map* map = nullptr;
    if (dlinfo(glxVendor, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) return {};
    return std::filesystem::path(map->l_name).parent_path() / "dri";
}

void PreloadMesaDriver() {
    // Opened as glvnd and Mesa open them; never closed (Window pins them anyway).
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!glx) return;
    const std::filesystem::path folder = MesaDriverFolder(glx);
    if (folder.empty()) return;
    std::error_code ec;
    const std::filesystem::path driver = folder / "swrast_dri.so";
    if (std::filesystem::is_regular_file(driver, ec)) (void)dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}
#endif
} // namespace

GlDriverPreload::GlDriverPreload(std::chrono::milliseconds holdAtMost) {
#if defined(__linux__)
    m_thread = std::thread([this, holdAtMost] {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, holdAtMost, [this] { return m_go; });
        }
        PreloadMesaDriver();
    });
#else
    (void)holdAtMost;
#endif
}

void GlDriverPreload::Go() {
    {
        std::lock_guard lock(m_mutex);
        m_go = true;
    }
    m_wake.notify_one();
}

GlDriverPreload::~GlDriverPreload() {
    Go();
    if (m_thread.joinable()) m_thread.join();
}

WindowStarter::WindowStarter(const WindowOptions& options, std::function<void()> videoStarted) {
    // SDL's X11 start-up calls setlocale(LC_ALL, "") and back around XOpenIM; a
    // thread-local "C" locale keeps strtod and printf here unaffected meanwhile.
    if (locale_t own = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        uselocale(own);
        m_ownLocale = own;
    }
    m_thread = std::thread([this, options, videoStarted = std::move(videoStarted)] {
        m_made = Window::CreateForAnotherThread(options, videoStarted);
        m_readyAt = std::chrono::steady_clock::now();
    });
}

WindowStarter::~WindowStarter() {
    if (m_thread.joinable()) m_thread.join();
    if (m_ownLocale) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(static_cast<locale_t>(m_ownLocale));
    }
}

std::shared_ptr<Window> WindowStarter::Take() {
    if (m_taken) return m_window;
    m_taken = true;
    const auto start = std::chrono::steady_clock::now();
    if (m_thread.joinable()) m_thread.join();
    m_waitedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (m_ownLocale) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(static_cast<locale_t>(m_ownLocale));
        m_ownLocale = nullptr;
    }
    if (m_made) {
        m_made->Adopt();
        m_window = std::move(m_made);
    }
    return m_window;
}

} // namespace engine
