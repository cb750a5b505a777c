// Makes the window and its GL context on a thread of its own, so that the set-up
// which needs neither (content, the first scene, its pictures) runs meanwhile:
// loading the GL driver's libraries and opening the display take about as long.
// Until Take returns, the rest of the program must make no SDL call and must not
// rely on the C locale's number format on another thread (SDL briefly sets the
// process locale to open the X input method; the starting thread keeps its own
// "C" locale for that time, see Take).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/Window.h"

namespace engine {

// Loads Mesa's GL driver libraries on a thread of its own: they are the largest
// single cost of making a window (LLVM alone takes tens of milliseconds to map and
// relocate). When the window's thread asks for the driver, the loader waits for
// this one and finds it loaded. Other drivers (none found) are left alone.
// The thread starts at once (no thread can start while a library loads) but loads
// only at Go, or after `holdAtMost`: the loader's lock is held the whole time, and
// SDL's video start-up on the window's thread takes it too (briefly, but it would
// wait for all of the driver). Go is safe from any thread; joins on destruction.
class GlDriverPreload {
public:
    explicit GlDriverPreload(std::chrono::milliseconds holdAtMost = std::chrono::milliseconds(0));
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;
    void Go();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_go = false;
    std::thread m_thread;
};

class WindowStarter {
public:
    // Starts making the window; the calling thread switches to its own "C" locale until Take.
    // `videoStarted` is called on the making thread once SDL's video has started (or failed to).
    explicit WindowStarter(const WindowOptions& options, std::function<void()> videoStarted = {});
    ~WindowStarter(); // waits for the thread
    WindowStarter(const WindowStarter&) = delete;
    WindowStarter& operator=(const WindowStarter&) = delete;

    // Waits for the window, then makes its context current on the calling thread
    // (the one that started it) and publishes the screen size. Null, logged by
    // Window, when none could be made. Later calls return the same window.
    std::shared_ptr<Window> Take();
    bool Taken() const { return m_taken; }
    // When the thread finished, and how long Take waited for it.
    std::chrono::steady_clock::time_point ReadyAt() const { return m_readyAt; }
    double WaitedMs() const { return m_waitedMs; }

private:
    std::thread m_thread;
    std::unique_ptr<Window> m_made; // written by the thread, read after the join
    std::shared_ptr<Window> m_window;
    std::chrono::steady_clock::time_point m_readyAt{};
    double m_waitedMs = 0;
    bool m_taken = false;
    void* m_ownLocale = nullptr; // locale_t of the starting thread until Take
};

} // namespace engine
