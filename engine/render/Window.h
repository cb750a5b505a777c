// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, portrait by
// default, resizable and high-DPI aware (sizes in drawable pixels go to App's
// screen size). Works under SDL's offscreen driver (EGL, no X server) and under
// X/Xvfb. PumpEvents turns SDL_QUIT into App::Quit, keeps the screen size current
// and hands every event to the input module and to an optional extra hook.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInput;

struct WindowOptions {
    std::string title = "MotoDrum";
    int width = 540;   // window units (pixels unless the desktop scales)
    int height = 960;
    bool resizable = true;
    bool vsync = true; // turn off when frames advance by a fixed time
    bool hidden = false;
    // Off when every 3D pass draws into a buffer of its own (the renderer then does):
    // a screen-sized buffer less.
    bool depthBuffer = true;
};

class Window {
public:
    // Nothing (after logging why) when SDL video, the window or the context
    // cannot be made; the caller then runs headless.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    // As Create, for a window made on one thread and drawn on from another: the
    // context is left current on no thread and App's screen size is not touched;
    // the drawing thread calls Adopt before anything else. The making thread is
    // expected to end after it (SDL's per-thread state is released here).
    // `videoStarted`, if set, is called on the making thread once SDL's video
    // subsystem has started (or failed to), before the window and its GL driver.
    static std::unique_ptr<Window> CreateForAnotherThread(const WindowOptions& options = {},
                                                          const std::function<void()>& videoStarted = {});
    // Makes the context current on this thread and publishes the screen size.
    void Adopt();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue; call once per frame, before Runtime::Frame.
    void PumpEvents();
    // Sleeps until an event is queued or `milliseconds` pass (the event stays queued).
    void WaitForEvent(int milliseconds);
    // Sees every event after the built-in handling (tools, debug overlays).
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { m_eventHook = std::move(hook); }

    void SwapBuffers();
    // True once after the system asked for the window to be drawn again (shown,
    // uncovered, resized): a renderer that skips unchanged frames must redraw.
    bool TakeExposed() {
        const bool e = m_exposed;
        m_exposed = false;
        return e;
    }
    [[nodiscard]] bool SetVsync(bool on);
    void MakeCurrent();

    // The framebuffer in pixels and the window in SDL units; PixelScale is their ratio.
    int DrawableWidth() const { return m_drawableWidth; }
    int DrawableHeight() const { return m_drawableHeight; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float PixelScale() const;
    // Whether the window's framebuffer has a depth buffer (asked for, and given).
    bool HasDepthBuffer() const { return m_depthBits > 0; }
    void SetSize(int width, int height);

    SDL_Window* Handle() const { return m_window; }
    // "OpenGL ES 3.2 Mesa ..." and the renderer's name, for logs.
    std::string GlDescription() const;

private:
    Window();
    static std::unique_ptr<Window> Make(const WindowOptions& options, const std::function<void()>& videoStarted = {});
    void RefreshSize();
    void QuerySize();   // SDL's sizes into the members only
    void PublishSize(); // the members to App and the input module

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0, m_height = 0;
    int m_drawableWidth = 0, m_drawableHeight = 0;
    int m_depthBits = 0;
    std::unique_ptr<SdlInput> m_input; // turns SDL events into the input module's touches and keys
    std::function<void(const SDL_Event&)> m_eventHook;
    bool m_exposed = true;
};

} // namespace engine
