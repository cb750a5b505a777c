// The memory floor of the GL stack alone: a window of the game's size with the
// same context (OpenGL ES 3.0, no depth buffer) that clears itself and, with
// --draw, draws one textured, blended quad through a small program, so the
// shader compiler runs as it does for the game's first frame. No engine code:
// whatever it holds is the driver's. Prints its own peak resident size and where
// the resident pages are, by mapping, at the end.
//
// usage: motodrum_gl_floor [--size WxH] [--frames N] [--draw]
#include <SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compiles one shader stage and returns its GL name for the caller to attach. The null length
// array tells GL that the text ends at its terminating zero.
unsigned Shader(GLenum kind, const char* text) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// Needs a current ES 3.0 context. The first call builds the program, buffer and texture and keeps
// them in statics, so compiling and linking happen once, inside the first drawn frame; later calls
// only set state and draw.
void DrawQuad() {
    // Halving the position makes the quad cover the middle half of the window each way: corner
    // (1,1) lands at (0.5,0.5) and gets uv (1,1), while (-1,-1) lands at (-0.5,-0.5) and gets uv
    // (0,0).
    static const char* vs = "#version 300 es\nlayout(location=0) in vec2 p;out vec2 uv;"
                            "void main(){uv=p*0.5+0.5;gl_Position=vec4(p*0.5,0.0,1.0);}";
    static const char* fs = "#version 300 es\nprecision mediump float;in vec2 uv;uniform sampler2D t;out vec4 c;"
                            "void main(){c=texture(t,uv)*vec4(1.0,0.8,0.6,0.9);}";
    static unsigned program = 0, vbo = 0, tex = 0;
    if (!program) {
        program = glCreateProgram();
        glAttachShader(program, Shader(GL_VERTEX_SHADER, vs));
        glAttachShader(program, Shader(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        // Corners are in strip order, so four vertices give two triangles that share the middle
        // edge.
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        // Alpha is 200 as well: 200/255 times the shader's 0.9 is about 0.71, so blending really
        // mixes the quad with the clear colour.
        std::vector<unsigned char> texels(64 * 64 * 4, 200);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // line the texture would be incomplete and would not sample its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    // The texture is not bound again here: it stays bound to unit 0 from the first call, and a
    // sampler uniform starts at 0.
    glUseProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Reads Linux's /proc files for this process. If one cannot be opened, its loop ends at once and
// that part of the report is empty.
void Report() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM", 0) == 0 || line.rfind("VmRSS", 0) == 0 || line.rfind("RssAnon", 0) == 0 ||
            line.rfind("RssFile", 0) == 0 || line.rfind("RssShmem", 0) == 0)
            std::printf("%s\n", line.c_str());
    // Resident kB by mapping name (anonymous ones together).
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string name;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        // A mapping's header line starts with an address range such as 7f00a000-7f00c000, while
        // the field lines below it start with a key ending in a colon, such as "Rss:". The header
        // sets the name that the following fields belong to.
        if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
            std::string perms, offset, dev, inode, path;
            in >> perms >> offset >> dev >> inode;
            // Takes the whole rest of the line because a path may contain spaces.
            // "/usr/lib/libfoo.so" is filed as "libfoo.so", "[heap]" stays as it is, and an empty
            // rest becomes "[anonymous]".
            std::getline(in, path);
            const size_t start = path.find_first_not_of(' ');
            path = start == std::string::npos ? "[anonymous]" : path.substr(start);
            const size_t slash = path.rfind('/');
            name = slash == std::string::npos ? path : path.substr(slash + 1);
        } else if (first == "Rss:") {
            long kb = 0;
            in >> kb;
            // Adds rather than assigns, since one library usually has several mappings with the
            // same name.
            byName[name] += kb;
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [n, kb] : byName) sorted.emplace_back(kb, n);
    // Sorting through reverse iterators puts the largest size first; the size leads the pair, so
    // names only settle ties.
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 12; ++i)
        std::printf("  %8.1f MiB %s\n", sorted[i].first / 1024.0, sorted[i].second.c_str());
}

} // namespace

// Returns 2 for bad arguments, 1 when SDL or the GL context cannot be set up, and 0 after a full
// run.
int main(int argc, char** argv) {
    int width = 1080, height = 1920, frames = 60;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value fails the i + 1 test and falls through to the usage
        // message.
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            // Both numbers must parse: "720x1280" yields 2 fields, "720" only 1, which ends the
            // program.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--draw")) {
            draw = true;
        } else {
            std::fprintf(stderr, "usage: %s [--size WxH] [--frames N] [--draw]\n", argv[0]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // These must be set before the window is created, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // A failed window also leaves the context null, so the single check below covers both
    // failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL ES 3.0 context: %s\n", SDL_GetError());
        return 1;
    }
    // Frames do not wait for the display's refresh, so the run lasts only as long as the work
    // takes.
    SDL_GL_SetSwapInterval(0);
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        // Events are drained and dropped to keep the window responsive; the loop ends by frame
        // count alone.
        while (SDL_PollEvent(&e)) {
        }
        // Blue climbs from 0.3 to 0.399 over 100 frames and then starts again, so consecutive
        // frames differ.
        glClearColor(0.1f, 0.2f, 0.3f + 0.001f * static_cast<float>(f % 100), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (draw) DrawQuad();
        SDL_GL_SwapWindow(window);
    }
    // Waits until the submitted GL work is complete, so the figures below include it.
    glFinish();
    std::printf("%s, %dx%d, %d frames%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height,
                frames, draw ? ", one textured quad a frame" : ", clears only");
    // Must run before the context and window are destroyed, while the driver's pages are still
    // resident.
    Report();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
