#include "engine/render/WindowStarter.h"

#include <clocale>
#include <locale.h>

namespace engine {

WindowStarter::WindowStarter(const WindowOptions& options) {
    // SDL's X11 start-up calls setlocale(LC_ALL, "") and back around XOpenIM; a
    // thread-local "C" locale keeps strtod and printf here unaffected meanwhile.
    if (locale_t own = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        uselocale(own);
        m_ownLocale = own;
    }
    m_thread = std::thread([this, options] {
        m_made = Window::CreateForAnotherThread(options);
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
