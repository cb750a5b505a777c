// The renderer module. Each frame (the Render step, after the late updates) it draws
// every enabled camera in depth order into its viewport: clear per the camera's flags
// (Skybox: a vertical gradient from the horizon, which is the fog colour when fog is
// on, up to the background colour, drawn after the opaque renderers on the far plane),
// opaque renderers front to back, transparent ones back to front; then the UI draw list in one pass in screen pixels with a scissor
// per command; then it presents. With a window the frame is kept (in the window's
// back buffer where the GL stack keeps it between frames, else off screen) and a
// frame redraws only the screen rectangle where something changed since the last
// one (a moved renderer's old and new bounds, changed UI quads) under a scissor,
// or nothing at all when nothing changed; a moved camera, light, fog or UI
// structure redraws it whole, and a run of whole frames (a race) draws straight
// into the window. Lighting: the first directional Light plus
// RenderSettings' ambient colour and distance fog.
// Made without a window it is inert: it makes no GL call, and reads give empty or
// transparent images, so headless runs keep every component without drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Bounds.h"
#include "engine/render/Image.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class GlDevice;
class Mesh;
class RenderTexture;
class UiDrawList;
class Window;
struct Material;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0; // sky and UI commands included
    int triangles = 0;
    int culled = 0;    // renderers outside a camera's view, summed over cameras
    long long redrawnPixels = 0; // 0 when nothing changed and nothing was drawn
};

class RenderSystem final : public System {
public:
    // Headless.
    RenderSystem();
    // Draws into the window's GL context; null, or programs that do not build
    // (logged), leave it headless.
    explicit RenderSystem(std::shared_ptr<Window> window);
    // For a window still being made: the first Render or DrawFrame calls `window`
    // (which may wait for it) and goes on as the constructor above would. Until
    // then it draws nothing and reads as headless.
    explicit RenderSystem(std::function<std::shared_ptr<Window>()> window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current runtime's render system, or null.
    static RenderSystem* Current();

    bool IsHeadless() const { return m_device == nullptr; }
    Window* GetWindow() const { return m_window.get(); }

    // Asked once per frame for the UI to draw over the cameras; null draws none.
    void SetUiDrawListProvider(std::function<const UiDrawList*()> provider) { m_uiProvider = std::move(provider); }

    // On by default with a window; off draws every frame whole, straight into the window.
    void SetPartialRedraw(bool on);
    bool PartialRedraw() const { return m_partial; }
    // On by default: where the window keeps its back buffer between frames
    // (Window::KeepsBackBuffer), partial frames are drawn straight into it (the 3D
    // view through the scene buffer if the window has no depth buffer) and only their
    // rectangles shown; off, or elsewhere, they go
    // into a screen-sized off-screen frame that is copied whole into the window.
    void SetKeptFrameInWindow(bool on);
    bool KeptFrameInWindow() const { return m_keptValid && m_keptInWindow; } // the last frame was kept there
    // The last frame is drawn and waits for the next frame's 3D view to be queued before it is shown.
    bool SwapAwaited() const { return m_swapPending; }
    // The 3D view's resolution as a fraction of the screen's, for runs of frames
    // that change everywhere (a race); the UI stays at full resolution. 1 (the
    // default) draws it at full size; values outside [0.25, 1] are clamped.
    void SetSceneScale(float scale);
    float SceneScale() const { return m_sceneScale; }
    // Off by default: partial frames draw their 3D view at full size (the menu stays
    // sharp once it settles). On (a race), they draw it at the scene scale, in the
    // scene buffer the whole frames left, so a still moment (the grid before the
    // start) redraws only what moves and looks as its moving frames do. Where that
    // cannot be kept (the window keeps no back buffer, or has a depth buffer), every
    // frame is then drawn whole.
    void SetKeptAtSceneScale(bool on);
    bool KeptAtSceneScale() const { return m_keptAtSceneScale; }
    // On: the kept frame and the scene buffer keep 16-bit depth, half the storage of
    // the default 24 (4 MiB less at 1080x1920): enough for cameras whose clip planes
    // are close together (the menu's turntable, 1 to 100 m), not for a race's long
    // view. Off again at every scene change.
    void SetShortDepthRange(bool on);
    // The next frame is drawn whole whatever changed.
    void ForceFullRedraw() { m_forceFull = true; }
    // A next frame that is drawn whole goes straight into the window, not into the
    // kept frame: for a launch's first frame, which has no earlier picture to keep
    // and which making and copying the kept frame would only hold back. The kept
    // frame then starts with the first frame that changes only part of the screen
    // (drawn whole into it once). That frame's 3D view is drawn at full size, as
    // in the kept frame, whatever the scene scale.
    void DrawNextWholeFrameStraight() {
        m_lastWhole = true;
        m_straightAtFullSize = true;
    }

    // DrawFrame, then any requested screenshot, then Present.
    void Render() override;
    // Frees the kept frame and the scene buffer: the next scene's first frame is drawn
    // whole, and they are not held while that scene is built and its pictures uploaded.
    void OnSceneUnloaded() override;
    void DrawFrame();
    // Shows the last drawn frame; does nothing when the last DrawFrame drew nothing.
    void Present();

    // The screen as the last DrawFrame left it (valid until Present), top row first,
    // alpha forced to 255. Empty when headless.
    Image ReadPixels();
    // PNG of ReadPixels; false (logged) when headless or the file cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    // Saved by the next Render between drawing and presenting (the result is logged).
    void RequestScreenshot(std::string path) { m_pendingScreenshots.push_back(std::move(path)); }

    // Draws one camera into the target, whether or not the camera is enabled (icon
    // cameras stay disabled so the frame does not draw them). False when headless.
    [[nodiscard]] bool RenderCameraToTexture(const Camera& camera, RenderTexture& target);
    // The target's pixels, top row first, alpha kept; transparent when headless or never drawn.
    Image ReadRenderTexture(const RenderTexture& target);
    // A temporary target of that size, the camera drawn into it, read back.
    Image RenderToImage(const Camera& camera, int width, int height);

    const RenderStats& LastFrameStats() const { return m_stats; }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Matrix4 model;
        Vector3 center; // world bounds sphere
        float radius;
        int layer;
        int order;
        float depth; // along the current camera's forward axis
    };
    // What one frame drew, to find what the next one changes.
    struct ItemKey {
        const Mesh* mesh;
        std::uint64_t meshVersion;
        const Material* material;
        const Texture* texture;
        std::uint64_t textureVersion;
        Color color;
        Vector2 uvOffset, uvScale;
        unsigned flags;
        Matrix4 model;
        int layer, order;
        bool operator==(const ItemKey& o) const;
    };
    struct CameraView {
        int x0, y0, x1, y1; // pixels, bottom-left origin
        Matrix4 viewProj;
        unsigned cullingMask;
    };
    struct Snapshot {
        int width = 0, height = 0;
        std::vector<float> globals; // cameras, light, fog: any change redraws all
        std::vector<CameraView> views;
        std::vector<ItemKey> keys;
        std::vector<Bounds> bounds; // the mesh's own box per key
        std::vector<UiVertex> uiVertices;
        std::vector<std::uint32_t> uiIndices;
        std::vector<std::uint64_t> uiCommands; // texture, version, clip and range per command
    };
    enum class Change { None, Part, Whole };
    void TakeSnapshot(const std::vector<Camera*>& cameras, const UiDrawList* ui, int width, int height, Snapshot& out) const;
    Change Compare(const Snapshot& before, const Snapshot& now, std::vector<ScissorRect>& areas) const;
    void DrawLayers(const std::vector<Camera*>& cameras, const UiDrawList* list, int w, int h, bool scaled, float scale,
                    const ScissorRect* area);
    void Collect();
    void DrawCamera(const Camera& camera, const RenderTexture* target, int targetWidth, int targetHeight);
    int ScreenWidth() const;
    int ScreenHeight() const;

    std::shared_ptr<Window> m_window; // outlives the device: the context must exist while it frees
    std::unique_ptr<GlDevice> m_device;
    std::function<const UiDrawList*()> m_uiProvider;
    std::vector<std::string> m_pendingScreenshots;
    std::vector<Item> m_items;
    std::vector<int> m_opaque, m_transparent;
    RenderStats m_stats;
    Snapshot m_last, m_now;
    std::vector<ScissorRect> m_areas;
    bool m_hasLast = false;
    bool m_partial = true;
    bool m_forceFull = false;
    bool m_keptValid = false;  // the kept frame holds the last frame
    bool m_keptInWindow = false; // ... and the kept frame is the window's back buffer
    bool m_keepInWindow = true;
    bool KeepInWindow() const;
    bool m_lastWhole = false;  // the last drawn frame changed everywhere
    bool m_straightAtFullSize = false; // the next frame ignores the scene scale
    std::function<std::shared_ptr<Window>()> m_windowSoon; // until the first frame asks for it
    void AwaitWindow();
    void AttachWindow();
    bool m_drewFrame = false;  // the last DrawFrame drew something to present
    // Back-to-back whole frames through the scene buffer (a race): the swap of frame N
    // waits until frame N+1's 3D view is queued, so the rasteriser draws N's window
    // pass while this thread runs N+1's game update and queues its 3D view.
    bool m_overlapEligible = false; // this frame may leave its swap to the next one
    bool m_lastOverlapEligible = false;
    bool m_swapPending = false; // the window's back buffer holds a finished frame not yet shown
    void SwapPending();
    float m_sceneScale = 1;
    bool m_keptAtSceneScale = false;
    bool m_shortDepth = false;
    bool m_sceneRefused = false; // the driver refused the scene buffer
};

} // namespace engine
