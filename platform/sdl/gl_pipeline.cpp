/*
 * Turns vertices and indices into textured triangle draws with one shader. After build() has
 * succeeded, bind() sets the state for a frame; then add() appends vertices, the caller pushes
 * indices offset by the base it returned, and draw() uploads both arrays, draws and empties them.
 * Several add() calls can so share one draw call.
 */
#include "platform/sdl/gl_pipeline.hpp"

#include <cstddef>
#include <cstring>

namespace boo::sdl {

namespace {
// A shader's or program's status, with its log as the error when it failed.
template <class GetIv, class GetLog>
bool succeeded(GLuint object, GLenum status, GetIv getIv, GetLog getLog, const char* what, std::string& error) {
    // Stays 0 if the query itself fails, which then counts as a failure too.
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return true;
    char log[512] = {};
    getLog(object, sizeof log - 1, nullptr, log);
    error = std::string(what) + log;
    return false;
}
}  // namespace

// The names are 0 until made, so a pipeline whose api never loaded makes no GL call here.
// Otherwise its context must still be current.
GlPipeline::~GlPipeline() {
    if (program) api.glDeleteProgram(program);
    if (vbo) api.glDeleteBuffers(1, &vbo);
    if (ibo) api.glDeleteBuffers(1, &ibo);
}

bool GlPipeline::hasExtension(const char* name) const {
    const char* all = reinterpret_cast<const char*>(api.glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

bool GlPipeline::build(std::string& error) {
    const char* version = reinterpret_cast<const char*>(api.glGetString(GL_VERSION));
    es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    // GLSL ES has no default float precision in fragment shaders, so one is set here; desktop GLSL
    // 1.10 has no such statement.
    std::string head = es ? "#version 100\nprecision mediump float;\n" : "#version 110\n";
    auto compile = [&](GLenum kind, const std::string& src) -> GLuint {
        GLuint sh = api.glCreateShader(kind);
        const char* text = src.c_str();
        api.glShaderSource(sh, 1, &text, nullptr);
        api.glCompileShader(sh);
        if (succeeded(sh, GL_COMPILE_STATUS, api.glGetShaderiv, api.glGetShaderInfoLog,
                      "shader did not compile: ", error))
            return sh;
        api.glDeleteShader(sh);
        return 0;
    };
    // Pixels from the top left become clip coordinates: on an 800×600 frame (0, 0) goes to (-1, 1)
    // and (800, 600) to (1, -1). A z of 0 to 1 is spread over -1 to 1, which the default depth
    // range turns back into 0 to 1.
    GLuint vs = compile(GL_VERTEX_SHADER,
                        head +
                            "attribute vec3 aPos; attribute vec2 aUv; attribute vec4 aColor;\n"
                            "uniform vec2 uScreen; varying vec2 vUv; varying vec4 vColor;\n"
                            "void main() { vUv = aUv; vColor = aColor;\n"
                            "  gl_Position = vec4(aPos.x * 2.0 / uScreen.x - 1.0, 1.0 - aPos.y * 2.0 / uScreen.y,\n"
                            "                     aPos.z * 2.0 - 1.0, 1.0); }\n");
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, head +
                                                "uniform sampler2D uTex; varying vec2 vUv; varying vec4 vColor;\n"
                                                "void main() { gl_FragColor = texture2D(uTex, vUv) * vColor; }\n");
    if (!fs) {
        api.glDeleteShader(vs);
        return false;
    }
    program = api.glCreateProgram();
    api.glAttachShader(program, vs);
    api.glAttachShader(program, fs);
    // Locations take effect only at linking, so they are bound before it; bind() relies on these
    // same numbers.
    api.glBindAttribLocation(program, 0, "aPos");
    api.glBindAttribLocation(program, 1, "aUv");
    api.glBindAttribLocation(program, 2, "aColor");
    api.glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so this is right
    // whether or not linking worked.
    api.glDeleteShader(vs);
    api.glDeleteShader(fs);
    if (!succeeded(program, GL_LINK_STATUS, api.glGetProgramiv, api.glGetProgramInfoLog,
                   "shaders did not link: ", error))
        return false;
    uScreen = api.glGetUniformLocation(program, "uScreen");
    uTex = api.glGetUniformLocation(program, "uTex");
    api.glGenBuffers(1, &vbo);
    api.glGenBuffers(1, &ibo);
    if (!vbo || !ibo) {
        error = "no vertex buffers";
        return false;
    }
    return true;
}

void GlPipeline::bind() {
    api.glUseProgram(program);
    api.glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
    api.glUniform1i(uTex, 0);
    api.glActiveTexture(GL_TEXTURE0);
    api.glBindBuffer(GL_ARRAY_BUFFER, vbo);
    api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    for (GLuint a = 0; a < 3; ++a) api.glEnableVertexAttribArray(a);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vert), at(offsetof(Vert, x)));
    api.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), at(offsetof(Vert, u)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    api.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert), at(offsetof(Vert, r)));
}

GLuint GlPipeline::add(const std::vector<boo::BatchVertex>& v, const std::vector<std::uint32_t>& order,
                       std::uint32_t total) {
    GLuint base = static_cast<GLuint>(verts.size());
    const float step = 1.0f / static_cast<float>(total + 1);
    for (std::size_t k = 0; k < v.size(); ++k) {
        const boo::BatchVertex& p = v[k];
        // With total = 3 the step is 0.25, and orders 0, 1 and 2 get z 0.75, 0.5 and 0.25. The + 1
        // here and in the step keeps z below the cleared depth of 1, so even the first picture
        // passes GL_LESS, and above 0. This holds while each order is less than total.
        float z = 1.0f - static_cast<float>(order[k] + 1) * step;
        verts.push_back({p.x, p.y, z, p.u, p.v, p.r, p.g, p.b, p.a});
    }
    return base;
}

bool GlPipeline::draw(GLuint tex) {
    if (idx.empty()) return false;
    api.glBindTexture(GL_TEXTURE_2D, tex);
    api.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vert)), verts.data(),
                     GL_STREAM_DRAW);
    api.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                     GL_STREAM_DRAW);
    // The null pointer is offset 0 in the bound index buffer, so bind() must have run.
    api.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    // Emptied together, because the next add() counts its base from 0 again.
    verts.clear();
    idx.clear();
    return true;
}

}  // namespace boo::sdl
