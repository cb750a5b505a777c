/*
 * Brings up SDL video, a window and an OpenGL ES 3.0 context, then works out whether the back
 * buffer survives a shown frame. Create and CreateForAnotherThread share Make, which fills members
 * only; the sizes reach App and the input module through PublishSize, called by Create or, on the
 * drawing thread, by Adopt. Later size changes take the same QuerySize then PublishSize path, from
 * SetSize or from PumpEvents. The back buffer probe needs the context current, runs once, and
 * decides whether ShowKept copies rectangles or swaps.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/App.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

namespace {
// Mesa unloads its driver when the last context goes away. Keeping the GL driver
// libraries resident makes a second window cheap (tests make many) and lets the
// leak check at exit name Mesa's frames instead of reporting unknown modules.
void KeepGlDriverLoaded() {
#if defined(__linux__)
    // The callback returns 0 each time because any other value would end the walk, and several
    // libraries may need pinning.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            // An object without a file name, such as the main program, gives dlopen nothing to
            // pin.
            if (!path || !*path) return 0;
            for (const char* fragment : {"_dri.so", "libgallium", "libEGL_mesa", "libGLX_mesa", "libglapi", "libEGL.so",
                                         "libGL.so", "libGLX.so"})
                if (std::strstr(path, fragment)) {
                    (void)dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE); // never closed: pinned
                    break;
                }
            return 0;
        },
        nullptr);
#endif
}

#if defined(__linux__)
// A function of a library the process has already loaded, or null: asking through
// SDL_GL_GetProcAddress could hand back a dispatch stub of the other GL API.
void* LoadedFunction(const char* library, const char* name) {
    // RTLD_NOLOAD never brings a library in: a null handle means the process is not using it,
    // which FindKeptBackBuffer reads as that API not being in play.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* function = dlsym(handle, name);
    dlclose(handle); // drops only NOLOAD's reference: SDL still holds the library
    return function;
}

// Matches whole words in a space-separated list, since one extension's name can begin another's.
// Looking for "GLX_a" in "GLX_a_b GLX_a", the first hit is followed by '_' and skipped, the second
// ends the string and counts. A null list gives false.
bool HasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}
#endif
} // namespace

// The calling thread is also the drawing thread here, so the sizes can be published at once.
std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    std::unique_ptr<Window> window = Make(options);
    if (window) window->PublishSize();
    return window;
}

std::unique_ptr<Window> Window::CreateForAnotherThread(const WindowOptions& options,
                                                       const std::function<void()>& videoStarted) {
    std::unique_ptr<Window> window = Make(options, videoStarted);
    // A context can be current on only one thread at a time, so it is released here for Adopt to
    // take on the drawing thread.
    if (window) SDL_GL_MakeCurrent(window->m_window, nullptr);
    // SDL keeps per-thread state (its error text, the current context) that it frees
    // only for threads it made itself; this one ends here.
    SDL_TLSCleanup();
    return window;
}

void Window::Adopt() {
    MakeCurrent();
    PublishSize();
}

// Each failure undoes what was built so far in reverse order and returns null. SDL counts
// subsystem starts, so each successful start is matched by one SDL_QuitSubSystem, here or in the
// destructor.
std::unique_ptr<Window> Window::Make(const WindowOptions& options, const std::function<void()>& videoStarted) {
    const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Called whether or not video started, so that a caller waiting for this moment is released on
    // failure too.
    if (videoStarted) videoStarted();
    if (!videoUp) {
        Log::Warning("window: SDL video unavailable: ", SDL_GetError());
        return nullptr;
    }
    // The attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Sizes below 1 are raised to 1, so a zero or negative option still asks for a valid window.
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             std::max(1, options.width), std::max(1, options.height), flags);
    if (!sdlWindow) {
        Log::Warning("window: not created (", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no driver",
                     "): ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Log::Warning("window: no OpenGL ES 3.0 context: ", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the Window owns both handles, and its destructor does the cleaning up.
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_context = context;
    window->MakeCurrent();
    // The driver may grant another depth than was asked for, so the real value is read back; the
    // requested one stands in only when the query fails.
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &window->m_depthBits) != 0) window->m_depthBits = options.depthBuffer ? 24 : 0;
    // Must follow context creation: only libraries that are already loaded get pinned.
    KeepGlDriverLoaded();
    window->FindKeptBackBuffer();
    if (!window->SetVsync(options.vsync) && options.vsync) Log::Info("window: vsync not available");
    // Members only, with no PublishSize: this may be running on a thread other than the one that
    // draws.
    window->QuerySize();
    Log::Info("window: ", window->m_drawableWidth, "x", window->m_drawableHeight, " pixels, ", window->GlDescription());
    return window;
}

Window::Window() : m_input(std::make_unique<SdlInput>()) {}

// The context goes before the window it draws to, and video last. A Window is constructed only
// after video has started, so the quit balances Make's start.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

// Applies to the context current on the calling thread; false means SDL refused the interval.
bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

// Tries SDL's offscreen driver first, then GLX, then EGL, and leaves Keep::No unless one of them
// proves the buffer is kept. `why` only feeds the log line at the end.
void Window::FindKeptBackBuffer() {
    m_keep = Keep::No;
    const char* why = "the GL stack does not say it keeps the back buffer";
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0) {
        m_keep = Keep::Swap;
        why = "SDL's offscreen pbuffer";
    }
#if defined(__linux__)
    using GetPointer = void* (*)();
    auto glxContext = reinterpret_cast<GetPointer>(LoadedFunction("libGL.so.1", "glXGetCurrentContext"));
    auto eglContext = reinterpret_cast<GetPointer>(LoadedFunction("libEGL.so.1", "eglGetCurrentContext"));
    // Both GL libraries can be loaded at once, so a loaded library proves nothing; the API that
    // reports a current context is the one SDL used.
    if (m_keep == Keep::No && glxContext && glxContext()) {
        auto display = reinterpret_cast<GetPointer>(LoadedFunction("libGL.so.1", "glXGetCurrentDisplay"));
        auto drawable = reinterpret_cast<unsigned long (*)()>(LoadedFunction("libGL.so.1", "glXGetCurrentDrawable"));
        auto query = reinterpret_cast<int (*)(void*, void*, int, int*)>(LoadedFunction("libGL.so.1", "glXQueryContext"));
        auto extensions =
            reinterpret_cast<const char* (*)(void*, int)>(LoadedFunction("libGL.so.1", "glXQueryExtensionsString"));
        void* dpy = display ? display() : nullptr;
        int screen = 0;
        // If the query cannot be made, screen stays 0, the default one. The extension list below
        // is asked for per screen.
        if (dpy && query) (void)query(dpy, glxContext(), 0x800C /* GLX_SCREEN */, &screen);
        if (dpy && drawable && extensions && HasExtension(extensions(dpy, screen), "GLX_MESA_copy_sub_buffer")) {
            m_copySubBuffer = reinterpret_cast<decltype(m_copySubBuffer)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
            m_glxDisplay = dpy;
            m_glxDrawable = drawable();
            // Both are needed by ShowKept, which calls the pointer without a check; if either is
            // missing, m_keep stays No and frames are swapped.
            if (m_copySubBuffer && m_glxDrawable) {
                m_keep = Keep::CopyParts;
                why = "GLX_MESA_copy_sub_buffer";
            }
        } else {
            why = "GLX without GLX_MESA_copy_sub_buffer";
        }
    } else if (m_keep == Keep::No && eglContext && eglContext()) {
        auto display = reinterpret_cast<GetPointer>(LoadedFunction("libEGL.so.1", "eglGetCurrentDisplay"));
        auto surface = reinterpret_cast<void* (*)(int)>(LoadedFunction("libEGL.so.1", "eglGetCurrentSurface"));
        auto query =
            reinterpret_cast<unsigned (*)(void*, void*, int, int*)>(LoadedFunction("libEGL.so.1", "eglQuerySurface"));
        auto setAttribute =
            reinterpret_cast<unsigned (*)(void*, void*, int, int)>(LoadedFunction("libEGL.so.1", "eglSurfaceAttrib"));
        constexpr int kSwapBehaviour = 0x3093, kPreserved = 0x3094; // EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED
        void* dpy = display ? display() : nullptr;
        void* drawSurface = surface ? surface(0x3059 /* EGL_DRAW */) : nullptr;
        // Starts as 0, which is neither swap behaviour, so a failed query counts as not preserved.
        int behaviour = 0;
        // Asked for, not assumed: EGL's default is to lose the back buffer at a swap, and a
        // config without EGL_SWAP_BEHAVIOR_PRESERVED_BIT refuses the request.
        if (dpy && drawSurface && query && query(dpy, drawSurface, kSwapBehaviour, &behaviour) && behaviour != kPreserved &&
            setAttribute && setAttribute(dpy, drawSurface, kSwapBehaviour, kPreserved))
            (void)query(dpy, drawSurface, kSwapBehaviour, &behaviour);
        // Judged by what the surface last reported, not by whether the request was accepted.
        if (behaviour == kPreserved) {
            m_keep = Keep::Swap;
            why = "an EGL surface with its buffer preserved";
        } else {
            why = "an EGL surface whose swap may lose the back buffer";
        }
    }
#endif
    Log::Info("window: back buffer ", m_keep == Keep::No ? "not known to be kept between frames (" : "kept between frames (",
              why, ")");
}

// With CopyParts only the listed rectangles reach the window and no swap happens. In the other
// modes the whole buffer is swapped and the rectangles are ignored. Empty rectangles are skipped,
// and a count of 0 copies nothing.
void Window::ShowKept(const ScissorRect* rects, std::size_t count) {
    if (m_keep != Keep::CopyParts) {
        SwapBuffers();
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (rects[i].width > 0 && rects[i].height > 0)
            m_copySubBuffer(m_glxDisplay, m_glxDrawable, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
}

// Drawable pixels per window unit, taken from the widths: 1080 pixels over 540 units gives 2. A
// width of 0 gives 1 instead of a division by zero.
float Window::PixelScale() const { return m_width > 0 ? static_cast<float>(m_drawableWidth) / m_width : 1.0f; }

// Reads the sizes back straight away, so callers need not wait for the resize event to pass
// through PumpEvents.
void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(m_window, std::max(1, width), std::max(1, height));
    RefreshSize();
}

void Window::RefreshSize() {
    QuerySize();
    PublishSize();
}

void Window::QuerySize() {
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
}

// Uses App and the input module, so it belongs on the drawing thread. App gets pixels; the input
// module gets window units and the scale between the two.
void Window::PublishSize() {
    App::SetScreenSize(m_drawableWidth, m_drawableHeight);
    m_input->SetWindowSize(m_width, m_height, PixelScale());
}

// Zero or less returns at once; SDL would take -1 as waiting without limit. Events already queued
// are looked for first, and passing null to the wait leaves the new event in the queue for
// PumpEvents.
void Window::WaitForEvent(int milliseconds) {
    if (milliseconds <= 0) return;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

// The order within one event matters: sizes are refreshed first, so the input module and the hook
// see an event with the new sizes in place. A quit does not stop the loop; the rest of the queue
// is still handled.
void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) App::Quit();
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(m_window) &&
            (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
            RefreshSize();
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESTORED))
            m_exposed = true;
        // Without a current InputSystem the event is not forwarded, but the hook below still gets
        // it.
        if (InputSystem* input = InputSystem::Current()) m_input->Forward(event, *input);
        // The input module tracks window units from the event; keep its pixel scale in step.
        if (event.type == SDL_WINDOWEVENT) m_input->SetWindowSize(m_width, m_height, PixelScale());
        if (m_eventHook) m_eventHook(event);
    }
}

// Needs the context current: glGetString returns null without one, and the text then shows "?".
std::string Window::GlDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

} // namespace engine
