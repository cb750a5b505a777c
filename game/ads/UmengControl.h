// Starts the analytics plug-in with the game's app key and channel, and sends the
// game's analytics events through it.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace game {

class UmengControl {
public:
    static constexpr const char* CHANNEL = "huawei";

    // Adds InitUmeng as a start hook: once, after the first scene has loaded.
    static void RegisterStartHook(engine::Runtime& runtime);

    static void Event(const std::string& name);
    static void Event(const std::string& name, const std::string& even);

private:
    // A missing or malformed app key leaves the plug-in unstarted (events stay queued) and is logged.
    static void InitUmeng();
};

} // namespace game
