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
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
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
} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    std::unique_ptr<Window> window = Make(options);
    if (window) window->PublishSize();
    return window;
}

std::unique_ptr<Window> Window::CreateForAnotherThread(const WindowOptions& options,
                                                       const std::function<void()>& videoStarted) {
    std::unique_ptr<Window> window = Make(options, videoStarted);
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

std::unique_ptr<Window> Window::Make(const WindowOptions& options, const std::function<void()>& videoStarted) {
    const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (videoStarted) videoStarted();
    if (!videoUp) {
        Log::Warning("window: SDL video unavailable: ", SDL_GetError());
        return nullptr;
    }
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
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_context = context;
    window->MakeCurrent();
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &window->m_depthBits) != 0) window->m_depthBits = options.depthBuffer ? 24 : 0;
    KeepGlDriverLoaded();
    if (!window->SetVsync(options.vsync) && options.vsync) Log::Info("window: vsync not available");
    window->QuerySize();
    Log::Info("window: ", window->m_drawableWidth, "x", window->m_drawableHeight, " pixels, ", window->GlDescription());
    return window;
}

Window::Window() : m_input(std::make_unique<SdlInput>()) {}

Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

float Window::PixelScale() const { return m_width > 0 ? static_cast<float>(m_drawableWidth) / m_width : 1.0f; }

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

void Window::PublishSize() {
    App::SetScreenSize(m_drawableWidth, m_drawableHeight);
    m_input->SetWindowSize(m_width, m_height, PixelScale());
}

void Window::WaitForEvent(int milliseconds) {
    if (milliseconds <= 0) return;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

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
        if (InputSystem* input = InputSystem::Current()) m_input->Forward(event, *input);
        // The input module tracks window units from the event; keep its pixel scale in step.
        if (event.type == SDL_WINDOWEVENT) m_input->SetWindowSize(m_width, m_height, PixelScale());
        if (m_eventHook) m_eventHook(event);
    }
}

std::string Window::GlDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

} // namespace engine
