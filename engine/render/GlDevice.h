// The GL side of the renderer: programs, lazy uploads of meshes, textures and
// render targets, render state and draw calls. Made only while a GL context is
// current (the RenderSystem makes none when headless, so headless runs call no GL
// function). One device at a time owns the GPU copies; destroying it hands every
// mesh, texture and target back to "not uploaded".
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Image.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture;
class UiDrawList;
struct Material;

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // False when the built-in programs did not compile (logged); draw calls then do nothing.
    bool Ready() const { return m_uiProgram != 0; }

    // What stays the same for every draw of one camera pass.
    struct Scene {
        Matrix4 viewProj;
        Vector3 cameraPosition;
        Vector3 toLight{0, 1, 0}; // unit, towards the light
        Color lightColor = Color::Black(); // times intensity
        Color ambient;
        unsigned fogMode = 0; // 0 none, 1 linear, 2 exponential, 3 exponential squared
        Color fogColor;
        float fogStart = 0, fogEnd = 1, fogDensity = 0;
    };

    // Screen passes draw into a kept off-screen frame of that size while it is on
    // (made or resized here; false, logged, when the driver refuses it), so a later
    // frame can redraw part of it; PresentKeptFrame copies it to the window.
    [[nodiscard]] bool UseKeptFrame(int width, int height);
    void StopKeptFrame(); // screen passes draw into the window again; the frame is freed
    bool KeptFrameOn() const { return m_screenFbo != 0 && m_keptOn; }
    void PresentKeptFrame();
    // Screen passes draw into an off-screen scene buffer of that size while it is
    // on (the 3D view at a lower resolution); ResolveScene stretches it over the
    // screen (the window or the kept frame) and turns it off, for the UI to draw
    // at full resolution. False (logged) when the driver refuses the buffer.
    [[nodiscard]] bool BeginScaledScene(int width, int height);
    void ResolveScene(int screenWidth, int screenHeight);
    // The kept frame and the scene buffer made from now on keep 16-bit depth (on) or 24-bit.
    void SetShortDepth(bool on) { m_shortDepth = on; }
    // Frees the kept frame and the scene buffer now (each is remade when next used).
    void ReleaseOffscreenFrames();
    // Screen passes draw only inside this rectangle (pixels, bottom-left origin); null lifts it.
    void LimitScreen(const ScissorRect* rect);
    // The same for passes into a scene buffer smaller than the screen (its own
    // pixels); null: the screen's limit applies there as it does at full size.
    void LimitScene(const ScissorRect* rect);

    // Binds the screen (null) or a render target with its viewport and scissor.
    // Target passes are drawn upside down so their texture rows come out top-first.
    void BeginPass(const RenderTexture* target, int x, int y, int width, int height);
    void Clear(const Color* color, bool depth);
    void SetScene(const Scene& scene);
    // False when nothing was drawn (bad mesh data, a program that failed).
    bool DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& model);
    // A quad over the pass's viewport, `bottom` colour at its foot to `top` at its head,
    // on the far plane: it fills only what the depth buffer holds no mesh in.
    void DrawGradient(Color bottom, Color top);
    // In screen pixels over the whole screen pass.
    void DrawUi(const UiDrawList& list, int screenWidth, int screenHeight);
    bool UploadUiTexturesAhead(const UiDrawList& list, long long pixelBudget);

    [[nodiscard]] bool PrepareTarget(const RenderTexture& target);
    // Rows as GL gives them: bottom first for the screen, top first for targets.
    Image ReadPixels(const RenderTexture* target, int width, int height);
    void Finish();
    // Starts the rasteriser on what is queued without waiting for it.
    void Flush();
    // Logs (once per distinct code) any GL error raised since the last check.
    void CheckErrors(const char* where);

    int drawCalls = 0;
    int triangles = 0;

private:
    struct Program {
        unsigned id = 0;
        int model = -1, viewProj = -1, normalMatrix = -1, color = -1, uvTransform = -1;
        int cameraPos = -1, toLight = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1, texture = -1;
        std::uint64_t sceneStamp = 0;
        bool built = false;
    };
    Program& MeshProgram(unsigned variant);
    void Use(Program& program);
    bool PrepareMesh(const Mesh& mesh);
    void BindTexture(Texture* texture);
    void FlushBeforeLargeUpload(const Texture& texture);
    void UploadTexture(Texture& texture);
    void UploadCoverage(const Texture& texture);
    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    void DrawQuads(const void* vertices, size_t vertexBytes, const std::uint32_t* indices, size_t indexCount);
    void ReleaseMesh(const Mesh& mesh);
    void ReleaseTexture(unsigned handle);
    void ReleaseTarget(const RenderTexture& target);
    void ScreenScissor(int x, int y, int width, int height);
    void FreeKeptFrame();

    Program m_programs[gl::kVariantCount];
    unsigned m_uiProgram = 0;
    int m_uiProjection = -1, m_uiTexture = -1;
    unsigned m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    unsigned m_white = 0;
    bool m_bgra = false; // GL_EXT_texture_format_BGRA8888: textures in BGRA order, sampled and drawn into
    unsigned m_currentProgram = 0;
    unsigned m_boundTexture = 0;
    int m_drawCallsFlushed = 0; // drawCalls when FlushBeforeLargeUpload last flushed
    Scene m_scene;
    std::uint64_t m_sceneStamp = 1;
    bool m_flipped = false;
    bool m_screenPass = false;
    unsigned m_screenFbo = 0, m_screenColor = 0, m_screenDepth = 0;
    int m_keptWidth = 0, m_keptHeight = 0;
    bool m_keptOn = false;
    bool m_shortDepth = false;
    bool m_keptShort = false, m_sceneShort = false; // the depth each was made with
    unsigned m_sceneFbo = 0, m_sceneColor = 0, m_sceneDepth = 0;
    int m_sceneWidth = 0, m_sceneHeight = 0;
    bool m_sceneOn = false;
    bool m_limited = false;
    ScissorRect m_limit;
    bool m_sceneLimited = false;
    ScissorRect m_sceneLimit;
    int m_passX = 0, m_passY = 0, m_passWidth = 0, m_passHeight = 0;
    int m_blend = -1, m_depthWrite = -1, m_cull = -1; // -1: unknown
    unsigned m_lastError = 0;
    std::vector<std::uint8_t> m_scratch;
    std::unordered_set<const Mesh*> m_meshes;
    std::unordered_map<unsigned, Texture*> m_textures;
    std::unordered_set<const RenderTexture*> m_targets;
};

} // namespace engine
