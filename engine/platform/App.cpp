/*
 * Gives the game static access to one installed AppServices object. Each query or request passes
 * through WithServices, which locks the shared mutex, runs a small lambda on the current services
 * and hands back its result. Install uses the same mutex to swap the object, so calls from several
 * threads run one at a time.
 */
#include "engine/platform/App.h"

#include <mutex>
#include <utility>

#include "engine/platform/FakeAppServices.h"

namespace engine {

namespace {

// The mutex sits beside the pointer it guards; the default object is in place before the first
// Install.
struct Installed {
    std::mutex mutex;
    std::unique_ptr<AppServices> services = std::make_unique<FakeAppServices>();
};

Installed& TheInstalled() {
    // C++ makes this first-use construction thread-safe, and it does not depend on the order in
    // which other static objects are built.
    static Installed installed;
    return installed;
}

// The lock spans the call so Install cannot free the services under a caller on another thread.
template <class Call> auto WithServices(Call call) {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    // The plain `auto` return type yields a value, not a reference, so a returned string or path
    // stays valid after the lock is released and the services are replaced. The mutex is not
    // recursive, so services must not call App from inside a call.
    return call(*installed.services);
}

} // namespace

void App::Install(std::unique_ptr<AppServices> services) {
    if (!services) services = std::make_unique<FakeAppServices>();
    // Declared outside the locked block so that the old services are destroyed after the mutex is
    // free; their destructor may then take time, or call App, without blocking on this lock.
    std::unique_ptr<AppServices> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        old = std::exchange(installed.services, std::move(services));
    }
}

std::string App::Version() {
    return WithServices([](AppServices& app) { return app.Version(); });
}

std::string App::Identifier() {
    return WithServices([](AppServices& app) { return app.Identifier(); });
}

std::string App::ProductName() {
    return WithServices([](AppServices& app) { return app.ProductName(); });
}

bool App::IsDevelopmentBuild() {
    return WithServices([](AppServices& app) { return app.IsDevelopmentBuild(); });
}

std::filesystem::path App::PersistentDataPath() {
    return WithServices([](AppServices& app) { return app.PersistentDataPath(); });
}

Reachability App::InternetReachability() {
    return WithServices([](AppServices& app) { return app.InternetReachability(); });
}

std::string App::DeviceUniqueIdentifier() {
    return WithServices([](AppServices& app) { return app.DeviceUniqueIdentifier(); });
}

// Width and height are read under separate locks, so a SetScreenSize on another thread can fall
// between the two calls.
int App::ScreenWidth() {
    return WithServices([](AppServices& app) { return app.ScreenWidth(); });
}

int App::ScreenHeight() {
    return WithServices([](AppServices& app) { return app.ScreenHeight(); });
}

ScreenOrientation App::Orientation() {
    return WithServices([](AppServices& app) { return app.Orientation(); });
}

void App::SetScreenSize(int width, int height) {
    WithServices([&](AppServices& app) { app.SetScreenSize(width, height); });
}

void App::SetOrientation(ScreenOrientation orientation) {
    WithServices([&](AppServices& app) { app.SetOrientation(orientation); });
}

std::string App::ClipboardText() {
    return WithServices([](AppServices& app) { return app.ClipboardText(); });
}

void App::SetClipboardText(const std::string& text) {
    WithServices([&](AppServices& app) { app.SetClipboardText(text); });
}

// Only passes the request on and returns; the caller keeps running, and the loop learns of it
// through QuitRequested.
void App::Quit() {
    WithServices([](AppServices& app) { app.Quit(); });
}

bool App::QuitRequested() {
    return WithServices([](AppServices& app) { return app.QuitRequested(); });
}

} // namespace engine
