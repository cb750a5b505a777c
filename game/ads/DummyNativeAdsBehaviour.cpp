/*
 * Builds the simulated ad widgets on one persistent host object and times the fake loads. A load
 * request starts a sequence that waits, draws a result and raises one AdsEvents event for the ad
 * id it was given. The pop-up and the banner are built on their first show, and later calls only
 * change and toggle them. Button presses travel back through Press to the owner passed with the
 * latest ShowPopup, which is held weakly so that the host does not keep it alive.
 */
#include "game/ads/DummyNativeAdsBehaviour.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/DummyNativeAds.h"

namespace Plume::Mob::Internal::Ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::Handle<DummyNativeAdsBehaviour> s_instance;

// Canvas units to texture pixels on a 1080 x 1920 screen (720 x 1280 reference),
// so the corners are drawn at the size they are seen.
constexpr float kPixelsPerUnit = 1.5f;

// A white rounded rectangle; the image's colour tints it to the widget's colour.
// Painted when first drawn or read: a headless run shows the pop-up to no one.
std::shared_ptr<engine::Texture> RoundedSprite(Vector2 size, float radius) {
    // Fractions of a pixel are cut off by the casts. The pop-up box of 480 x 360 units gives a 720
    // x 540 texture, and a 200 x 80 button gives 300 x 120 with its radius of 18 units drawn as 27
    // pixels.
    const int width = static_cast<int>(size.x * kPixelsPerUnit), height = static_cast<int>(size.y * kPixelsPerUnit);
    // Captured by value, because the painting can run long after this function has returned.
    return engine::Texture::CreateFromSource(width, height, [width, height, radius] {
        engine::Image image(width, height);
        engine::Painter painter(image);
        painter.FillRoundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), radius * kPixelsPerUnit,
                                engine::Paint(Color::White()));
        return image;
    });
}

// Leaves the anchors as RectTransform::Create sets them; a node that has to stretch, like the
// pop-up panel, is created directly and sets its own.
RectTransform* Node(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The label takes no raycasts, so a tap on a button's caption reaches the button's image beneath
// it. Vertical overflow keeps text visible when it is taller than its rectangle.
engine::Text* AddLabel(GameObject& object, const std::string& text, int fontSize, Color color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->verticalOverflow = engine::VerticalOverflow::Overflow;
    label->raycastTarget = false;
    return label;
}

} // namespace

// Keeps the host in the file-wide handle, so repeated calls share one object and a new one is made
// only when that handle is empty. Returns null when no runtime exists, so callers have to check
// the result.
DummyNativeAdsBehaviour* DummyNativeAdsBehaviour::Instance() {
    if (s_instance) return s_instance.Get();
    if (!engine::Runtime::Current()) {
        engine::Log::Error("[DummyNativeAds] No runtime to host the simulated ads");
        return nullptr;
    }
    GameObject* object = GameObject::Create(OBJECT_NAME);
    object->MarkPersistent();
    s_instance = object->AddComponent<DummyNativeAdsBehaviour>();
    return s_instance.Get();
}

DummyNativeAdsBehaviour::DummyNativeAdsBehaviour() : _loadWait(DummyNativeAds::LOAD_DELAY) {}

// The canvas goes on at once rather than on the first frame: the start-up splash
// may be asked for in the same frame that makes the host.
void DummyNativeAdsBehaviour::Awake() {
    GameObject& object = GetGameObject();
    if (!object.GetComponent<engine::Canvas>()) {
        auto* canvas = object.AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        canvas->sortingOrder = SORTING_ORDER;
    }
    // With the height deciding, 1280 units span the screen's height: at 1920 pixels that is 1.5
    // pixels per unit, the same figure as kPixelsPerUnit.
    if (!object.GetComponent<engine::CanvasScaler>()) {
        auto* scaler = object.AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720, 1280};
        // The height decides, so the banner's 1280-unit placement meets the screen edge on any aspect.
        scaler->matchWidthOrHeight = 1;
    }
    if (!object.GetComponent<engine::GraphicRaycaster>()) object.AddComponent<engine::GraphicRaycaster>();
}

void DummyNativeAdsBehaviour::StartFakeLoad(LoadKind kind, std::string adId) {
    // A name of its own per load, so a new request never cancels one still waiting.
    StartSequence("FakeLoad" + std::to_string(++_loadCount), FakeLoad(kind, std::move(adId)));
}

// Takes `adId` by value because the sequence is suspended during the wait and a reference to the
// caller's string could dangle by the time it resumes.
engine::Sequence DummyNativeAdsBehaviour::FakeLoad(LoadKind kind, std::string adId) {
    co_await engine::WaitSeconds{_loadWait.Seconds()};
    // Drawn once per load, after the wait, so each load ends in either a loaded or a failed event
    // and not both. With automatic loading on, a load that fails after one second is asked for
    // again by its ad unit about three seconds later.
    const bool success = DummyNativeAds::RandomSuccess();
    switch (kind) {
    case LoadKind::RewardedVideo:
        if (success) {
            engine::Log::Info("[DummyNativeAds] 已加载[激励视频]广告");
            // The id travels with the event because each ad unit compares it with its own and
            // ignores the rest.
            AdsEvents::RaiseRewardedVideoLoadedEvent(adId);
        } else {
            engine::Log::Warning("[DummyNativeAds] 加载[激励视频]广告假装出错");
            AdsEvents::RaiseRewardedVideoFailedToLoadEvent(adId, "Fake error");
        }
        break;
    case LoadKind::Interstitial:
        if (success) {
            engine::Log::Info("[DummyNativeAds] 已加载[插屏]广告");
            AdsEvents::RaiseInterstitialLoadedEvent(adId);
        } else {
            engine::Log::Warning("[DummyNativeAds] 加载[插屏]广告假装出错");
            AdsEvents::RaiseInterstitialFailedEvent(adId, "Fake error");
        }
        break;
    case LoadKind::FullscreenVideo:
        if (success) {
            engine::Log::Info("[DummyNativeAds] 已加载[全屏视频]广告");
            AdsEvents::RaiseFullscreenVideoLoadedEvent(adId);
        } else {
            engine::Log::Warning("[DummyNativeAds] 加载[全屏视频]广告假装出错");
            AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(adId, "Fake error");
        }
        break;
    }
}

// The owner is replaced on every call, so presses go to whoever showed the pop-up last.
void DummyNativeAdsBehaviour::ShowPopup(const std::string& message, bool rewardedButtons,
                                        std::weak_ptr<DummyNativeAds> owner) {
    _owner = std::move(owner);
    // Has to come first: the lines below use handles that BuildPopup fills in.
    if (!_popupAdPanel) BuildPopup();
    _popupMessage->text = message;
    // The OK button and the pair are switched in opposite directions because they occupy the same
    // row and would overlap if shown together.
    _okButton->SetActive(!rewardedButtons);
    _successButton->SetActive(rewardedButtons);
    _failureButton->SetActive(rewardedButtons);
    // The banner is a sibling under the same host and may have been built later, so the panel is
    // moved to the end to be drawn over it.
    _popupAdPanel->GetTransform().SetAsLastSibling();
    _popupAdPanel->SetActive(true);
    EnsureEventSystem();
}

// Only deactivates the panel, which stays built for the next show; before the first show there is
// nothing to hide.
void DummyNativeAdsBehaviour::HidePopup() {
    if (_popupAdPanel) _popupAdPanel->SetActive(false);
}

bool DummyNativeAdsBehaviour::IsPopupShown() const { return _popupAdPanel && _popupAdPanel->ActiveSelf(); }

// Size and position are applied on every call, so showing the banner again moves the one existing
// bar instead of adding another.
void DummyNativeAdsBehaviour::ShowBanner(Vector2 anchoredPosition, Vector2 size) {
    if (!_bannerPanel) BuildBanner();
    auto* rect = _bannerPanel->GetComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
    _bannerPanel->SetActive(true);
}

void DummyNativeAdsBehaviour::HideBanner() {
    if (_bannerPanel) _bannerPanel->SetActive(false);
}

bool DummyNativeAdsBehaviour::IsBannerShown() const { return _bannerPanel && _bannerPanel->ActiveSelf(); }

// Runs only while there is no panel. It fills the message, button and panel handles that ShowPopup
// relies on, so a widget added here needs its handle set before this returns.
void DummyNativeAdsBehaviour::BuildPopup() {
    // The dimmer catches every tap, so nothing behind the ad reacts while it is up.
    RectTransform* panel = RectTransform::Create("PopupAd", &GetTransform());
    // Anchors on opposite corners with a zero size delta make the panel exactly as large as the
    // canvas, whatever its aspect.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    panel->SetAnchoredPosition({0, 0});
    auto* dimmer = panel->GetGameObject().AddComponent<engine::UiImage>();
    dimmer->color = Color{0, 0, 0, 0.75f};
    dimmer->raycastTarget = true;

    RectTransform* box = Node("Box", panel->GetTransform(), {0, 50}, {480, 360});
    auto* boxImage = box->GetGameObject().AddComponent<engine::UiImage>();
    boxImage->sprite = RoundedSprite({480, 360}, 28);
    boxImage->color = Color{0.2f, 0.2f, 0.2f, 1};
    // Taps on the box fall through to the dimmer, which absorbs them.
    boxImage->raycastTarget = false;

    RectTransform* message = Node("Message", box->GetTransform(), {0, 60}, {400, 120});
    _popupMessage = AddLabel(message->GetGameObject(), "", 32, Color{0.95f, 0.95f, 0.95f, 1});

    // One sprite serves all three buttons; each image's colour tints it green or red.
    auto buttonSprite = RoundedSprite({200, 80}, 18);
    // Captures the box and the sprite by reference, so it may be called only within this function.
    // The click listener made inside copies what it needs, since it is called later.
    auto makeButton = [&](const std::string& name, Vector2 position, Color color, const std::string& label,
                          void (DummyNativeAds::*handler)()) {
        RectTransform* rect = Node(name, box->GetTransform(), position, {200, 80});
        GameObject& object = rect->GetGameObject();
        auto* image = object.AddComponent<engine::UiImage>();
        image->sprite = buttonSprite;
        image->color = color;
        image->raycastTarget = true;
        auto* button = object.AddComponent<engine::Button>();
        button->targetGraphic = image;
        // The button is a child of this host and dies with it, so `this` outlives the listener.
        button->onClick.Add([this, handler] { Press(handler); });
        RectTransform* text = Node("Text", rect->GetTransform(), {0, 0}, {200, 80});
        AddLabel(text->GetGameObject(), label, 28, Color::White());
        return engine::Handle<GameObject>(&object);
    };
    const Color green{0, 215 / 255.0f, 113 / 255.0f, 0.8f};
    const Color red{1, 60 / 255.0f, 60 / 255.0f, 0.8f};
    // The pair sits 110 units either side of the centre. With widths of 200, the failure button
    // covers -210 to -10 and the success button 10 to 210, a gap of 20, while the OK button covers
    // -100 to 100.
    _okButton = makeButton("OkButton", {0, -80}, green, "确定", &DummyNativeAds::OnOkButtonPressed);
    _successButton = makeButton("SuccessButton", {110, -80}, green, "看广告成功", &DummyNativeAds::OnSuccessButtonPressed);
    _failureButton = makeButton("FailureButton", {-110, -80}, red, "看广告失败", &DummyNativeAds::OnFailureButtonPressed);

    _popupAdPanel = &panel->GetGameObject();
}

// The position and size given here are provisional, as ShowBanner sets both straight afterwards.
// The bar takes raycasts, so taps on it do not reach what lies behind.
void DummyNativeAdsBehaviour::BuildBanner() {
    RectTransform* bar = Node("BannerAd", GetTransform(), {0, 0}, {640, 100});
    auto* image = bar->GetGameObject().AddComponent<engine::UiImage>();
    image->color = Color{0.2f, 0.2f, 0.2f, 1};
    image->raycastTarget = true;
    RectTransform* text = Node("Text", bar->GetTransform(), {0, 0}, {640, 100});
    AddLabel(text->GetGameObject(), "横幅广告", 40, Color::White());
    _bannerPanel = &bar->GetGameObject();
}

// The buttons need an event system to receive taps. One that is already current is reused; the one
// made here is not marked persistent as the host is, and ShowPopup repeats the check on every
// show.
void DummyNativeAdsBehaviour::EnsureEventSystem() {
    if (engine::EventSystem::Current()) return;
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The locked pointer keeps the owner alive until the handler returns, even if the handler drops
// the last other reference. A press after the owner has gone does nothing.
void DummyNativeAdsBehaviour::Press(void (DummyNativeAds::*handler)()) {
    if (auto owner = _owner.lock()) ((*owner).*handler)();
}

} // namespace Plume::Mob::Internal::Ads
