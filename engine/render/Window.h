// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, portrait by
// default, resizable and high-DPI aware (sizes in drawable pixels go to App's
// screen size). Works under SDL's offscreen driver (EGL, no X server) and under
// X/Xvfb. PumpEvents turns SDL_QUIT into App::Quit, keeps the screen size current
// and hands every event to the input module and to an optional extra hook.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/UiDrawList.h"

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
    // Whether the back buffer keeps its pixels from one shown frame to the next, as
    // the GL stack reports it (found once, when the context is made): GLX with
    // GLX_MESA_copy_sub_buffer (ShowKept copies rectangles to the window and never
    // swaps), an EGL surface that swaps with its buffer preserved, or SDL's offscreen
    // driver (a pbuffer, which a swap leaves alone). A renderer can then redraw only
    // what changed straight into the window instead of into a copy of its own.
    bool KeepsBackBuffer() const { return m_keep != Keep::No; }
    // Shows these rectangles of the back buffer (pixels, bottom-left origin; the
    // rest of the window may show it too) and leaves the back buffer as it was.
    // Only when KeepsBackBuffer; otherwise it swaps.
    void ShowKept(const ScissorRect* rects, std::size_t count);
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
    void FindKeptBackBuffer(); // with the context current

    enum class Keep { No, Swap, CopyParts };
    Keep m_keep = Keep::No;
    // GLX_MESA_copy_sub_buffer and what it copies from (Keep::CopyParts)
    void (*m_copySubBuffer)(void*, unsigned long, int, int, int, int) = nullptr;
    void* m_glxDisplay = nullptr;
    unsigned long m_glxDrawable = 0;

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
