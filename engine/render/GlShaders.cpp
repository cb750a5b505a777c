/*
 * Assembles GLSL ES 3.00 source text and turns it into linked GL programs. A mesh program's two
 * stages share one variant number: its bits become #define lines put ahead of a fixed body, so
 * both stages must be built from the same variant to agree on features. The two UI sources are
 * constants. BuildProgram links such a pair, needs a current GL context and gives back 0 on
 * failure, while the source functions call no GL at all.
 */
#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
// GLSL ES accepts #version only on the first line of a shader, so it goes first here and the mesh
// bodies carry none. Variant 35, for example, is 1 + 2 + 32: LIT and TEXTURED, and since (35 >> 4)
// & 3 is 2, FOG with FOG_EXP.
std::string Defines(unsigned variant) {
    std::string s = "#version 300 es\n";
    if (variant & kLit) s += "#define LIT\n";
    if (variant & kTextured) s += "#define TEXTURED\n";
    if (variant & kVertexColor) s += "#define VERTEX_COLOR\n";
    if (variant & kDoubleSided) s += "#define DOUBLE_SIDED\n";
    switch ((variant >> kFogShift) & 3u) {
    case 1: s += "#define FOG\n#define FOG_LINEAR\n"; break;
    case 2: s += "#define FOG\n#define FOG_EXP\n"; break;
    case 3: s += "#define FOG\n#define FOG_EXP2\n"; break;
    default: break;
    }
    return s;
}

// Each variant writes all three outputs, so the fragment stage's inputs match whatever the
// defines. v_fog is the share of surface colour that survives: with linear fog from 10 to 50, a
// vertex 20 away gets (50 - 20) / 40 = 0.75. The 1e-4 floor avoids a division by zero when start
// equals end. Uniforms a variant leaves unused may be optimised out and then have location -1.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_color;
uniform vec4 u_uvTransform;  // scale in xy, offset in zw
uniform vec3 u_cameraPos;
uniform vec3 u_toLight;      // unit vector towards the light
uniform vec3 u_lightColor;   // colour times intensity
uniform vec3 u_ambient;
uniform vec3 u_fog;          // start, end, density
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    gl_Position = u_viewProj * world;
    vec4 c = u_color;
#ifdef VERTEX_COLOR
    c *= a_color;
#endif
#ifdef LIT
    vec3 n = normalize(u_normalMatrix * a_normal);
    float ndl = dot(n, u_toLight);
#ifdef DOUBLE_SIDED
    ndl = abs(ndl);
#endif
    c.rgb *= u_ambient + u_lightColor * max(ndl, 0.0);
#endif
    v_color = c;
#ifdef TEXTURED
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
#else
    v_uv = vec2(0.0);
#endif
#ifdef FOG
    float d = distance(world.xyz, u_cameraPos);
#if defined(FOG_LINEAR)
    v_fog = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
#elif defined(FOG_EXP)
    v_fog = exp(-u_fog.z * d);
#else
    float k = u_fog.z * d;
    v_fog = exp(-k * k);
#endif
#else
    v_fog = 1.0;
#endif
}
)";

// Fragment programs are highp throughout, samplers too (GLSL ES makes them lowp by
// default): llvmpipe gets mediump/lowp as half-float conversions, and its shader
// analysis then never lets its cheap linear path take a program (the UI's quads, the
// scene buffer's copy into the window).
constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2D;
in vec4 v_color;
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_texture;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 c = v_color;
#ifdef TEXTURED
    c *= texture(u_texture, v_uv);
#endif
#ifdef FOG
    c.rgb = mix(u_fogColor, c.rgb, v_fog);
#endif
    o_color = c;
}
)";

// No prefix is added to this source, so its own #version must directly follow the opening
// delimiter. Location 1 is skipped to keep the numbering of the Attribute enum.
constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_projection;
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

unsigned Compile(GLenum type, const std::string& source, const char* label) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length can be 0 when the driver has no message; one zeroed byte still gives a valid
        // empty string to log.
        std::vector<char> log(static_cast<size_t>(std::max(1, length)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("render: ", label, type == GL_VERTEX_SHADER ? " vertex" : " fragment", " shader: ", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

std::string MeshVertexSource(unsigned variant) { return Defines(variant) + kMeshVertex; }
std::string MeshFragmentSource(unsigned variant) { return Defines(variant) + kMeshFragment; }
const char* UiVertexSource() { return kUiVertex; }
const char* UiFragmentSource() { return kUiFragment; }

unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
    // Skipped after a vertex failure, so only one error is logged.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, label) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // This only marks the attached shaders; GL frees them along with the program, which is then
    // all the caller has to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render: ", label, " program: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine::gl
