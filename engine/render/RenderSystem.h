// The renderer module. Each frame (the Render step, after the late updates) it draws
// every enabled camera in depth order into its viewport: clear per the camera's flags
// (Skybox: a vertical gradient from the horizon, which is the fog colour when fog is
// on, up to the background colour), opaque renderers front to back, transparent ones
// back to front; then the UI draw list in one pass in screen pixels with a scissor
// per command; then it presents. Lighting: the first directional Light plus
// RenderSettings' ambient colour and distance fog.
// Made without a window it is inert: it makes no GL call, and reads give empty or
// transparent images, so headless runs keep every component without drawing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Image.h"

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
};

class RenderSystem final : public System {
public:
    // Headless.
    RenderSystem();
    // Draws into the window's GL context; null, or programs that do not build
    // (logged), leave it headless.
    explicit RenderSystem(std::shared_ptr<Window> window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current runtime's render system, or null.
    static RenderSystem* Current();

    bool IsHeadless() const { return m_device == nullptr; }
    Window* GetWindow() const { return m_window.get(); }

    // Asked once per frame for the UI to draw over the cameras; null draws none.
    void SetUiDrawListProvider(std::function<const UiDrawList*()> provider) { m_uiProvider = std::move(provider); }

    // DrawFrame, then any requested screenshot, then Present.
    void Render() override;
    void DrawFrame();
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
};

} // namespace engine
