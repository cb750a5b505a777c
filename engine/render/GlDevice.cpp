#include "engine/render/GlDevice.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NormalMatrix.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

namespace {
// Interleaved mesh vertex: what the mesh programs read, 36 bytes.
struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint32_t rgba;
    float uv[2];
};
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(UiVertex) == 20);

void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

Matrix4 FlipY() {
    Matrix4 m;
    m.m[1][1] = -1;
    return m;
}

bool HasBgraTextures() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
}

// Uploads RGBA pixels into a BGRA texture (red and blue swapped), a band of rows at
// a time through a small buffer that stays in the cache: a whole-picture copy
// page-faulted a fresh mapping per picture, ~6 ms over the first frame's pictures.
void UploadAsBgra(const Image& img) {
    const int width = img.Width(), height = img.Height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    if (width <= 0 || height <= 0) return;
    constexpr size_t kBandWords = 16384; // 64 KiB
    const int rows = std::max(1, static_cast<int>(kBandWords / static_cast<size_t>(width)));
    std::vector<std::uint32_t> band(static_cast<size_t>(width) * static_cast<size_t>(std::min(rows, height)));
    for (int y = 0; y < height; y += rows) {
        const int count = std::min(rows, height - y);
        const size_t words = static_cast<size_t>(width) * static_cast<size_t>(count);
        std::memcpy(band.data(), img.Data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4, words * 4);
        for (size_t i = 0; i < words; ++i) {
            const std::uint32_t w = band[i];
            band[i] = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, count, GL_BGRA_EXT, GL_UNSIGNED_BYTE, band.data());
    }
}
} // namespace

GlDevice::GlDevice() {
    m_uiProgram = gl::BuildProgram(gl::UiVertexSource(), gl::UiFragmentSource(), "ui");
    if (m_uiProgram) {
        m_uiProjection = glGetUniformLocation(m_uiProgram, "u_projection");
        m_uiTexture = glGetUniformLocation(m_uiProgram, "u_texture");
    }
    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    m_bgra = HasBgraTextures();
    const std::uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, m_bgra ? GL_BGRA_EXT : GL_RGBA8, 1, 1, 0, m_bgra ? GL_BGRA_EXT : GL_RGBA,
                 GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_boundTexture = m_white;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise seen from the front
    glEnable(GL_SCISSOR_TEST);
    // Straight-alpha colour, with alpha accumulated so render targets keep coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    Mesh::SetGpuReleaser([this](const Mesh& mesh) { ReleaseMesh(mesh); });
    Texture::SetGpuReleaser([this](unsigned handle) { ReleaseTexture(handle); });
    RenderTexture::SetGpuReleaser([this](const RenderTexture& target) { ReleaseTarget(target); });
}

namespace {
// An off-screen colour + depth target (the kept frame, the scaled scene buffer):
// made whole, or freed and all three names zero, with the incomplete status returned.
// The depth renderbuffer (16 or 24 bits) and the framebuffer both targets share;
// `attachColour` puts the colour on the bound framebuffer.
template <typename AttachColour>
GLenum FinishWithDepth(int width, int height, bool shortDepth, GLuint& fbo, GLuint& depth, AttachColour attachColour) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, shortDepth ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    attachColour();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}

GLenum MakeColourDepthTarget(int width, int height, bool shortDepth, GLuint& fbo, GLuint& colour, GLuint& depth) {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    return FinishWithDepth(width, height, shortDepth, fbo, depth, [&] {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    });
}

void FreeColourDepthTarget(GLuint& fbo, GLuint& colour, GLuint& depth) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = colour = depth = 0;
}

// The scaled scene buffer: its colour is a texture, so ResolveScene draws it as one
// textured quad. In BGRA order where the driver has it: llvmpipe's linear path (8-bit,
// per span) samples only BGRA textures and writes only BGRA windows, and takes the
// quad only then, at about half the cost of its general path; RGBA8 otherwise.
GLenum MakeSceneTarget(int width, int height, bool bgra, bool shortDepth, GLuint& fbo, GLuint& colourTexture,
                       GLuint& depth) {
    glGenTextures(1, &colourTexture);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    if (bgra)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return FinishWithDepth(width, height, shortDepth, fbo, depth, [&] {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    });
}

void FreeSceneTarget(GLuint& fbo, GLuint& colourTexture, GLuint& depth) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colourTexture) glDeleteTextures(1, &colourTexture);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = colourTexture = depth = 0;
}
} // namespace

GlDevice::~GlDevice() {
    Mesh::SetGpuReleaser(nullptr);
    Texture::SetGpuReleaser(nullptr);
    RenderTexture::SetGpuReleaser(nullptr);
    for (const Mesh* mesh : m_meshes) {
        const Mesh::GpuBuffers& b = mesh->Gpu();
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
        mesh->SetGpu({});
    }
    for (auto& [handle, texture] : m_textures) {
        glDeleteTextures(1, &handle);
        texture->SetGpu(0, 0);
    }
    for (const RenderTexture* target : m_targets) {
        glDeleteFramebuffers(1, &target->Gpu().framebuffer);
        glDeleteRenderbuffers(1, &target->Gpu().depth);
        target->SetGpu({});
    }
    for (Program& p : m_programs)
        if (p.id) glDeleteProgram(p.id);
    if (m_uiProgram) glDeleteProgram(m_uiProgram);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
    glDeleteBuffers(1, &m_uiIbo);
    glDeleteTextures(1, &m_white);
    FreeKeptFrame();
    FreeSceneTarget(m_sceneFbo, m_sceneColor, m_sceneDepth);
}

void GlDevice::FreeKeptFrame() {
    FreeColourDepthTarget(m_screenFbo, m_screenColor, m_screenDepth);
    m_keptWidth = m_keptHeight = 0;
    m_keptOn = false;
}

bool GlDevice::UseKeptFrame(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (m_screenFbo && width == m_keptWidth && height == m_keptHeight && m_keptShort == m_shortDepth) {
        m_keptOn = true;
        return true;
    }
    FreeKeptFrame();
    const GLenum status = MakeColourDepthTarget(width, height, m_shortDepth, m_screenFbo, m_screenColor, m_screenDepth);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render: kept frame ", width, "x", height, " incomplete (0x", std::hex, status,
                     "); every frame is drawn whole");
        FreeKeptFrame();
        return false;
    }
    m_keptWidth = width;
    m_keptHeight = height;
    m_keptShort = m_shortDepth;
    m_keptOn = true;
    return true;
}

// Freed, not just left: a race draws straight to the window for minutes and
// would otherwise carry a screen's colour and depth for nothing.
void GlDevice::StopKeptFrame() {
    if (m_screenFbo) FreeKeptFrame();
}

void GlDevice::ReleaseOffscreenFrames() {
    if (!m_screenFbo && !m_sceneFbo) return;
    FreeKeptFrame();
    if (m_boundTexture == m_sceneColor) m_boundTexture = 0;
    FreeSceneTarget(m_sceneFbo, m_sceneColor, m_sceneDepth);
    m_sceneWidth = m_sceneHeight = 0;
    m_sceneOn = false;
    // llvmpipe lets go of a freed buffer only when the slot of binned work that last
    // named it is used again, a frame or two later: until then a screen's colour and
    // depth stay held beside whatever comes next. A few clears of a 1x1 target, each
    // handed to the rasteriser, cycle those slots now.
    GLuint fbo = 0, colour = 0, depth = 0;
    if (MakeColourDepthTarget(1, 1, false, fbo, colour, depth) == GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glDisable(GL_SCISSOR_TEST);
        for (int i = 0; i < 4; ++i) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFlush();
        }
        glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    FreeColourDepthTarget(fbo, colour, depth);
}

bool GlDevice::BeginScaledScene(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!m_sceneFbo || width != m_sceneWidth || height != m_sceneHeight || m_sceneShort != m_shortDepth) {
        FreeSceneTarget(m_sceneFbo, m_sceneColor, m_sceneDepth);
        GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
        if (m_bgra) {
            status = MakeSceneTarget(width, height, true, m_shortDepth, m_sceneFbo, m_sceneColor, m_sceneDepth);
            if (status != GL_FRAMEBUFFER_COMPLETE) FreeSceneTarget(m_sceneFbo, m_sceneColor, m_sceneDepth);
        }
        if (status != GL_FRAMEBUFFER_COMPLETE)
            status = MakeSceneTarget(width, height, false, m_shortDepth, m_sceneFbo, m_sceneColor, m_sceneDepth);
        m_boundTexture = m_sceneColor;
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render: scene buffer ", width, "x", height, " incomplete (0x", std::hex, status,
                         "); the 3D view draws at full size");
            FreeSceneTarget(m_sceneFbo, m_sceneColor, m_sceneDepth);
            m_boundTexture = 0;
            return false;
        }
        m_sceneWidth = width;
        m_sceneHeight = height;
        m_sceneShort = m_shortDepth;
    }
    m_sceneOn = true;
    return true;
}

// One opaque quad over the whole screen sampling the scene buffer (linear when it is
// smaller, nearest at 1:1), GL_LINEAR's texel mapping being glBlitFramebuffer's.
// llvmpipe's blit always takes its general path; this quad takes the linear one when
// the window has no depth buffer (the race's stretch ~12 -> ~6.5 ms), and costs about
// what the blit did when it has one.
void GlDevice::ResolveScene(int screenWidth, int screenHeight) {
    if (!m_sceneOn) return;
    m_sceneOn = false;
    if (!m_uiProgram || screenWidth <= 0 || screenHeight <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, KeptFrameOn() ? m_screenFbo : 0);
    glViewport(0, 0, screenWidth, screenHeight);
    m_screenPass = true;
    ScreenScissor(0, 0, screenWidth, screenHeight); // the whole screen, or the changed rectangle being drawn
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const std::uint32_t white = 0xFFFFFFFFu;
    const UiVertex quad[4] = {{0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {w, h, 1, 1, white}, {0, h, 0, 1, white}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    const Matrix4 projection = Matrix4::Orthographic(0, w, 0, h, -1, 1);
    glUseProgram(m_uiProgram);
    m_currentProgram = m_uiProgram;
    glUniformMatrix4fv(m_uiProjection, 1, GL_FALSE, projection.Data());
    glUniform1i(m_uiTexture, 0);
    glBindTexture(GL_TEXTURE_2D, m_sceneColor);
    m_boundTexture = m_sceneColor;
    const GLint filter = m_sceneWidth == screenWidth && m_sceneHeight == screenHeight ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    SetBlend(false);
    SetDepthWrite(false);
    SetCull(false);
    glDisable(GL_DEPTH_TEST);
    DrawQuads(quad, sizeof quad, indices, 6);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_DEPTH_TEST);
    ++drawCalls;
    triangles += 2;
}

void GlDevice::PresentKeptFrame() {
    if (!KeptFrameOn()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST); // the copy covers the whole window whatever the last pass limited
    glBlitFramebuffer(0, 0, m_keptWidth, m_keptHeight, 0, 0, m_keptWidth, m_keptHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::LimitScreen(const ScissorRect* rect) {
    m_limited = rect != nullptr;
    if (rect) m_limit = *rect;
}

void GlDevice::LimitScene(const ScissorRect* rect) {
    m_sceneLimited = rect != nullptr;
    if (rect) m_sceneLimit = *rect;
}

void GlDevice::ScreenScissor(int x, int y, int width, int height) {
    if (m_screenPass && m_limited) {
        const ScissorRect& limit = m_sceneOn && m_sceneLimited ? m_sceneLimit : m_limit;
        const int x1 = std::min(x + width, limit.x + limit.width), y1 = std::min(y + height, limit.y + limit.height);
        x = std::max(x, limit.x);
        y = std::max(y, limit.y);
        width = std::max(0, x1 - x);
        height = std::max(0, y1 - y);
    }
    glScissor(x, y, width, height);
}

void GlDevice::ReleaseMesh(const Mesh& mesh) {
    if (!m_meshes.erase(&mesh)) return;
    const Mesh::GpuBuffers& b = mesh.Gpu();
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    mesh.SetGpu({});
}

void GlDevice::ReleaseTexture(unsigned handle) {
    if (!m_textures.erase(handle)) return;
    if (m_boundTexture == handle) m_boundTexture = 0;
    glDeleteTextures(1, &handle);
}

void GlDevice::ReleaseTarget(const RenderTexture& target) {
    if (!m_targets.erase(&target)) return;
    glDeleteFramebuffers(1, &target.Gpu().framebuffer);
    glDeleteRenderbuffers(1, &target.Gpu().depth);
    target.SetGpu({});
}

// ---- state ---------------------------------------------------------------------

void GlDevice::SetBlend(bool on) {
    if (m_blend == static_cast<int>(on)) return;
    m_blend = on;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void GlDevice::SetDepthWrite(bool on) {
    if (m_depthWrite == static_cast<int>(on)) return;
    m_depthWrite = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetCull(bool on) {
    if (m_cull == static_cast<int>(on)) return;
    m_cull = on;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

void GlDevice::BeginPass(const RenderTexture* target, int x, int y, int width, int height) {
    m_screenPass = target == nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, target    ? target->Gpu().framebuffer
                                      : m_sceneOn ? m_sceneFbo
                                      : KeptFrameOn() ? m_screenFbo
                                                      : 0);
    m_flipped = target != nullptr;
    glFrontFace(m_flipped ? GL_CCW : GL_CW);
    // A flipped pass draws the viewport mirrored too, so its pixel rectangle mirrors.
    int targetHeight = target ? target->Height() : 0;
    int glY = m_flipped ? targetHeight - (y + height) : y;
    glViewport(x, glY, width, height);
    ScreenScissor(x, glY, width, height);
    m_passX = x;
    m_passY = y;
    m_passWidth = width;
    m_passHeight = height;
}

void GlDevice::Clear(const Color* color, bool depth) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        SetDepthWrite(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GlDevice::SetScene(const Scene& scene) {
    m_scene = scene;
    if (m_flipped) m_scene.viewProj = FlipY() * scene.viewProj;
    ++m_sceneStamp;
}

// ---- programs --------------------------------------------------------------------

GlDevice::Program& GlDevice::MeshProgram(unsigned variant) {
    Program& p = m_programs[variant % gl::kVariantCount];
    if (p.built) return p;
    p.built = true; // a failed build is not retried every draw
    p.id = gl::BuildProgram(gl::MeshVertexSource(variant), gl::MeshFragmentSource(variant), "mesh");
    if (!p.id) return p;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("u_model");
    p.viewProj = at("u_viewProj");
    p.normalMatrix = at("u_normalMatrix");
    p.color = at("u_color");
    p.uvTransform = at("u_uvTransform");
    p.cameraPos = at("u_cameraPos");
    p.toLight = at("u_toLight");
    p.lightColor = at("u_lightColor");
    p.ambient = at("u_ambient");
    p.fog = at("u_fog");
    p.fogColor = at("u_fogColor");
    p.texture = at("u_texture");
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    m_currentProgram = p.id;
    return p;
}

void GlDevice::Use(Program& p) {
    if (m_currentProgram != p.id) {
        glUseProgram(p.id);
        m_currentProgram = p.id;
    }
    if (p.sceneStamp == m_sceneStamp) return;
    p.sceneStamp = m_sceneStamp;
    const Scene& s = m_scene;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, s.viewProj.Data());
    glUniform3f(p.cameraPos, s.cameraPosition.x, s.cameraPosition.y, s.cameraPosition.z);
    glUniform3f(p.toLight, s.toLight.x, s.toLight.y, s.toLight.z);
    glUniform3f(p.lightColor, s.lightColor.r, s.lightColor.g, s.lightColor.b);
    glUniform3f(p.ambient, s.ambient.r, s.ambient.g, s.ambient.b);
    glUniform3f(p.fog, s.fogStart, s.fogEnd, s.fogDensity);
    glUniform3f(p.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
}

// ---- uploads ---------------------------------------------------------------------

bool GlDevice::PrepareMesh(const Mesh& mesh) {
    Mesh::GpuBuffers b = mesh.Gpu();
    if (b.version == mesh.Version()) return b.vao != 0;
    std::string why;
    if (!mesh.Validate(&why) || mesh.Indices().empty()) {
        Log::Warning("render: mesh '", mesh.name, "' not drawn: ", why.empty() ? "no triangles" : why);
        ReleaseMesh(mesh);
        mesh.SetGpu({0, 0, 0, mesh.Version()}); // remembered as bad until the data changes
        return false;
    }
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        m_meshes.insert(&mesh);
    }
    const size_t n = mesh.Positions().size();
    m_scratch.resize(n * sizeof(MeshVertex));
    auto* out = reinterpret_cast<MeshVertex*>(m_scratch.data());
    const bool hasNormals = !mesh.Normals().empty(), hasColors = !mesh.Colors().empty(), hasUvs = !mesh.Uvs().empty();
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = mesh.Positions()[i];
        Vector3 nrm = hasNormals ? mesh.Normals()[i] : Vector3::Up();
        Vector2 uv = hasUvs ? mesh.Uvs()[i] : Vector2{};
        out[i] = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, hasColors ? mesh.Colors()[i].ToRgba8() : 0xFFFFFFFFu, {uv.x, uv.y}};
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_scratch.size()), m_scratch.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, rgba)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    b.indexFormat = mesh.GetIndexFormat();
    if (b.indexFormat == IndexFormat::UInt16) {
        std::vector<std::uint16_t> small(mesh.Indices().begin(), mesh.Indices().end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * 4), mesh.Indices().data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    b.version = mesh.Version();
    mesh.SetGpu(b);
    return true;
}

void GlDevice::UploadTexture(Texture& texture) {
    unsigned handle = texture.GpuHandle();
    if (!handle) {
        glGenTextures(1, &handle);
        m_textures[handle] = &texture;
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    m_boundTexture = handle;
    if (texture.IsCoverage()) {
        UploadCoverage(texture);
    } else {
        const Image& img = texture.Pixels();
        // BGRA on the GPU where the driver has it: the only order llvmpipe's linear path
        // samples, so blended UI quads drawn into the window can take it.
        if (m_bgra) {
            UploadAsBgra(img);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.Data());
        }
    }
    const bool linear = texture.Filter() == TextureFilter::Linear;
    // World textures that tile get mipmaps (they shrink with distance); UI and atlas textures do not.
    const bool mipmaps = linear && texture.Wrap() == TextureWrap::Repeat;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    texture.SetGpu(handle, texture.Version());
    texture.ReleasePixelsAfterUpload();
}

// One byte a pixel on the GPU too; the swizzle makes the sampler return (1, 1, 1,
// coverage), what an RGBA page of white with that alpha gave, so no shader changes.
void GlDevice::UploadCoverage(const Texture& texture) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 texture.Coverage().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

namespace {
// Not on the GPU yet, or edited since. One up to date there is not asked for its
// pixels (that would make a dropped CPU copy again, read from its source, and keep it).
bool GlTextureWantsUpload(const Texture& texture) {
    return !texture.IsRenderTarget() && (!texture.GpuHandle() || texture.Version() != texture.GpuVersion());
}
} // namespace

void GlDevice::BindTexture(Texture* texture) {
    unsigned handle = m_white;
    if (texture && GlTextureWantsUpload(*texture)) {
        FlushBeforeLargeUpload(*texture);
        if (texture->HasPixels()) UploadTexture(*texture);
    }
    if (texture && texture->GpuHandle()) handle = texture->GpuHandle();
    if (handle == m_boundTexture) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    m_boundTexture = handle;
}

// A picture read from its cache and uploaded mid-frame costs the main thread a
// millisecond or more (the first frame reads and uploads ~11 MiB of them): the draws
// queued before it go to the rasteriser threads first, which draw them meanwhile
// instead of after the last upload (a flush does not wait for them). Uploads under
// 256x256 pixels (icons, small glyph pages) are not worth splitting the frame for.
void GlDevice::FlushBeforeLargeUpload(const Texture& texture) {
    constexpr long long kLargeUploadPixels = 256 * 256;
    if (drawCalls == m_drawCallsFlushed || !texture.Made()) return;
    if (static_cast<long long>(texture.Width()) * texture.Height() < kLargeUploadPixels) return;
    glFlush();
    m_drawCallsFlushed = drawCalls;
}

// Uploads, in draw order, the pictures the list will need, until about `pixelBudget`
// pixels of them: meant for the moment the rasteriser draws the frame's 3D view, which
// the copy into the window waits for. False, with nothing done, when all are uploaded.
bool GlDevice::UploadUiTexturesAhead(const UiDrawList& list, long long pixelBudget) {
    long long uploaded = 0;
    bool flushed = false;
    for (const UiDrawCommand& cmd : list.Commands()) {
        Texture* texture = cmd.texture.get();
        if (uploaded >= pixelBudget) break;
        if (!texture || cmd.indexCount == 0 || !texture->Made() || !GlTextureWantsUpload(*texture)) continue;
        if (!flushed) {
            glFlush(); // the 3D view starts rasterising now, not at the copy
            m_drawCallsFlushed = drawCalls;
            flushed = true;
        }
        if (!texture->HasPixels()) continue;
        uploaded += static_cast<long long>(texture->Width()) * texture->Height();
        UploadTexture(*texture);
    }
    return flushed;
}

bool GlDevice::PrepareTarget(const RenderTexture& target) {
    if (target.Gpu().framebuffer) return true;
    Texture& color = *target.ColorTexture();
    color.ReleaseTargetPixels();
    unsigned tex = 0, depth = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    m_boundTexture = tex;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render: render target ", target.Width(), "x", target.Height(), " incomplete (0x", std::hex, status,
                     ")");
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &tex);
        return false;
    }
    m_textures[tex] = &color;
    color.SetGpu(tex, color.Version());
    target.SetGpu({fbo, depth});
    m_targets.insert(&target);
    return true;
}

// ---- drawing ---------------------------------------------------------------------

bool GlDevice::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& model) {
    if (!PrepareMesh(mesh)) return false;
    unsigned variant = 0;
    if (material.lit) variant |= gl::kLit;
    if (material.lit && material.doubleSided) variant |= gl::kDoubleSided;
    if (material.mainTexture) variant |= gl::kTextured;
    if (material.vertexColors && !mesh.Colors().empty()) variant |= gl::kVertexColor;
    if (material.fog) variant |= m_scene.fogMode << gl::kFogShift;
    Program& p = MeshProgram(variant);
    if (!p.id) return false;
    Use(p);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.Data());
    if (material.lit) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, NormalMatrix(model).Data());
    glUniform4f(p.color, material.color.r, material.color.g, material.color.b, material.color.a);
    if (material.mainTexture) {
        glUniform4f(p.uvTransform, material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
                    material.mainTextureOffset.y);
        BindTexture(material.mainTexture.get());
    }
    SetBlend(material.transparent);
    SetDepthWrite(!material.transparent);
    SetCull(!material.doubleSided);
    glBindVertexArray(mesh.Gpu().vao);
    const auto count = static_cast<GLsizei>(mesh.Indices().size());
    glDrawElements(GL_TRIANGLES, count,
                   mesh.Gpu().indexFormat == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    triangles += count / 3;
    return true;
}

void GlDevice::DrawQuads(const void* vertices, size_t vertexBytes, const std::uint32_t* indices, size_t indexCount) {
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo); // not part of the vertex array's state
    // Orphaning each frame lets the driver hand out fresh storage instead of waiting.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * 4), indices, GL_STREAM_DRAW);
}

void GlDevice::DrawGradient(Color bottom, Color top) {
    if (!m_uiProgram) return;
    const float w = static_cast<float>(m_passWidth), h = static_cast<float>(m_passHeight);
    const UiVertex quad[4] = {{0, 0, 0, 0, bottom.ToRgba8()}, {w, 0, 0, 0, bottom.ToRgba8()},
                              {w, h, 0, 0, top.ToRgba8()}, {0, h, 0, 0, top.ToRgba8()}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    Matrix4 projection = Matrix4::Orthographic(0, w, 0, h, -1, 1);
    if (m_flipped) projection = FlipY() * projection;
    glUseProgram(m_uiProgram);
    m_currentProgram = m_uiProgram;
    glUniformMatrix4fv(m_uiProjection, 1, GL_FALSE, projection.Data());
    glUniform1i(m_uiTexture, 0);
    BindTexture(nullptr);
    SetBlend(false);
    SetDepthWrite(false);
    SetCull(false);
    // On the far plane under the depth test: drawn after the opaque meshes, it only
    // shades the pixels they left empty (the cleared depth is 1, the test LEQUAL).
    glDepthRangef(1, 1);
    DrawQuads(quad, sizeof quad, indices, 6);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glDepthRangef(0, 1);
    ++drawCalls;
    triangles += 2;
}

void GlDevice::DrawUi(const UiDrawList& list, int screenWidth, int screenHeight) {
    if (!m_uiProgram || list.Indices().empty() || screenWidth <= 0 || screenHeight <= 0) return;
    Matrix4 projection = Matrix4::Orthographic(0, static_cast<float>(screenWidth), 0, static_cast<float>(screenHeight), -1, 1);
    glUseProgram(m_uiProgram);
    m_currentProgram = m_uiProgram;
    glUniformMatrix4fv(m_uiProjection, 1, GL_FALSE, projection.Data());
    glUniform1i(m_uiTexture, 0);
    SetBlend(true);
    SetDepthWrite(false);
    SetCull(false);
    glDisable(GL_DEPTH_TEST);
    DrawQuads(list.Vertices().data(), list.Vertices().size() * sizeof(UiVertex), list.Indices().data(),
              list.Indices().size());
    for (const UiDrawCommand& cmd : list.Commands()) {
        if (cmd.indexCount == 0) continue;
        int x0 = 0, y0 = 0, x1 = screenWidth, y1 = screenHeight;
        if (cmd.clipped) {
            x0 = std::max(x0, cmd.clip.x);
            y0 = std::max(y0, cmd.clip.y);
            x1 = std::min(x1, cmd.clip.x + cmd.clip.width);
            y1 = std::min(y1, cmd.clip.y + cmd.clip.height);
            if (x1 <= x0 || y1 <= y0) continue;
        }
        ScreenScissor(x0, y0, x1 - x0, y1 - y0);
        BindTexture(cmd.texture.get());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       Offset(cmd.firstIndex * sizeof(std::uint32_t)));
        ++drawCalls;
        triangles += static_cast<int>(cmd.indexCount / 3);
    }
    ScreenScissor(0, 0, screenWidth, screenHeight);
    glEnable(GL_DEPTH_TEST);
}

Image GlDevice::ReadPixels(const RenderTexture* target, int width, int height) {
    Image image(width, height);
    if (image.Empty()) return image;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Gpu().framebuffer : KeptFrameOn() ? m_screenFbo : 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    return image;
}

void GlDevice::Finish() { glFinish(); }

void GlDevice::Flush() { glFlush(); }

void GlDevice::CheckErrors(const char* where) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (e == m_lastError) continue;
        m_lastError = e;
        Log::Error("render: GL error 0x", std::hex, e, " during ", where);
    }
}

} // namespace engine
