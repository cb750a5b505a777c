/*
 * Hosts the start-up on a scene object that is found again through a static handle. Each start-up
 * call loads the settings afresh, then initialises analytics, ads or both, skipping a facade that
 * already reports itself initialised. Delayed actions run as sequences on the same host.
 */
#include "game/ads/PlumeMobBehaviour.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeAnalytics.h"
#include "game/ads/PlumeMob.h"
#include "game/ads/PlumeMobException.h"

namespace Plume::Mob::Internal {

namespace {

engine::Handle<PlumeMobBehaviour>& TheInstance() {
    static engine::Handle<PlumeMobBehaviour> instance;
    return instance;
}

} // namespace

PlumeMobBehaviour* PlumeMobBehaviour::Instance() {
    // The handle tests false once the host is destroyed, so the next call makes a new one.
    if (!TheInstance()) {
        engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
        TheInstance() = object->AddComponent<PlumeMobBehaviour>();
        object->MarkPersistent();
    }
    return TheInstance().Get();
}

void PlumeMobBehaviour::Awake() {
    // Thrown from here the error would escape through the engine's deferred awake
    // (a destructor) and end the process, so a misplaced host says so and stays inert.
    if (GetTransform().Parent() != nullptr) {
        engine::Log::Error(MISPLACED_HOST_MESSAGE);
        SetEnabled(false);
        return;
    }
    engine::Log::Info("[PlumeMob] Initializing PlumeMob v", ::PlumeMob::VERSION, " on GameObject ",
                      GetGameObject().Name());
}

std::shared_ptr<const PlumeSettings> PlumeMobBehaviour::LoadSettings() {
    std::shared_ptr<PlumeMobLoader> loader = PlumeMobLoader::Find();
    if (!loader) throw PlumeMobException("Resources 加载 PlumeSettingsLoader 失败！");
    std::shared_ptr<const PlumeSettings> settings = loader->GetSettings();
    if (!settings) throw PlumeMobException("PlumeSettings is null!");
    return settings;
}

void PlumeMobBehaviour::InitAll(std::function<void()> onInitComplete) {
    // Loaded first, so a missing asset throws before either service is touched. Analytics then
    // goes ahead of ads, so the launch counter is already raised when the splash unit is made.
    std::shared_ptr<const PlumeSettings> settings = LoadSettings();
    InitPlumeAnalytics(*settings);
    InitPlumeAds(*settings, std::move(onInitComplete));
}

void PlumeMobBehaviour::InitAdsOnly(std::function<void()> onInitComplete) {
    // The temporary shared pointer lives until the end of the full statement, which keeps the
    // settings valid for the whole call.
    InitPlumeAds(*LoadSettings(), std::move(onInitComplete));
}

void PlumeMobBehaviour::InitAnalyticsOnly(std::function<void()> onInitComplete) {
    InitPlumeAnalytics(*LoadSettings());
    if (onInitComplete) onInitComplete();
}

void PlumeMobBehaviour::InitPlumeAnalytics(const PlumeSettings& settings) {
    if (PlumeAnalytics::IsInited()) return;
    // If this throws for an empty config, the launch is not counted.
    PlumeAnalytics::Init(settings.AndroidAnalytics);
    PlumeAnalytics::OnAppStarted();
}

void PlumeMobBehaviour::InitPlumeAds(const PlumeSettings& settings, std::function<void()> onComplete) {
    if (!PlumeAds::IsInited()) {
        PlumeAds::Init(settings.AndroidAdSlots, std::move(onComplete));
    } else if (onComplete) {
        // Already initialised: the callback runs at once and no settings are applied again.
        onComplete();
    }
}

void PlumeMobBehaviour::InvokeAfter(std::function<void()> action, const DelayWait& wait) {
    if (!action) return;
    PlumeMobBehaviour* host = Instance();
    // Each call gets a name of its own: starting a sequence under a running name would cancel it.
    const std::string name = "PlumeMob.InvokeAfter#" + std::to_string(++host->_invokeCount);
    host->StartSequence(name, host->RunAfter(std::move(action), wait.Seconds()));
}

// The action is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could dangle by the time it resumes.
engine::Sequence PlumeMobBehaviour::RunAfter(std::function<void()> action, float seconds) {
    co_await engine::WaitSeconds{seconds};
    action();
}

} // namespace Plume::Mob::Internal
