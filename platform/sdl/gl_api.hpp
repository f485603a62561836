/*
 * Holds a table of OpenGL function pointers, one for each call in a single macro list. The list is
 * expanded here to declare the pointers and again in load() to look them up, so the two cannot
 * drift apart. The pointers start null, and load() has to succeed with a context current before
 * any of them is called. The pipeline holds the table, and the driver hands that same table to the
 * texture store it makes.
 */
#pragma once
// Internal to the SDL binding: the OpenGL calls the window's own renderer makes,
// looked up through SDL once a context is current. Only OpenGL 2.1 / OpenGL ES 2.0
// calls, so the same code runs on desktops and phones.

#include <SDL_platform.h>

// Phones have only the OpenGL ES headers (BOO_GL_ES_HEADERS takes them elsewhere too).
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(BOO_GL_ES_HEADERS)
#include <SDL_opengles2.h>
#ifndef GL_BGRA
// The ES headers give this format under its extension name; the alias lets the texture store write
// GL_BGRA on every platform. It only makes the code compile: on ES the driver still asks the
// context for GL_EXT_texture_format_BGRA8888 before the format is used.
#define GL_BGRA GL_BGRA_EXT
#endif
#ifndef APIENTRY
// The calling convention of the GL functions, which the pointer types below have to carry. The ES
// headers spell it GL_APIENTRY.
#define APIENTRY GL_APIENTRY
#endif
#else
#include <SDL_opengl.h>
#endif

#include <string>

namespace boo::sdl {

// Plain addresses that own nothing, so there is nothing to release. They are looked up for the
// context current in load(), and on some platforms another context may need other addresses, so a
// new context calls for a new load().
struct GlApi {
// Each entry gives X the return type, the name and the argument list in its own parentheses, which
// keep the commas inside from splitting it into more macro arguments. The name becomes both the
// member and, as a string, the name looked up, so it must be spelt exactly as in OpenGL. A new
// call needs just one more entry, but since load() fails on one missing name, an entry that some
// context lacks stops the driver from opening there.
#define BOO_GL_CALLS(X)                                                                                    \
    X(void, glActiveTexture, (GLenum))                                                                     \
    X(void, glAttachShader, (GLuint, GLuint))                                                              \
    X(void, glBindAttribLocation, (GLuint, GLuint, const GLchar*))                                         \
    X(void, glBindBuffer, (GLenum, GLuint))                                                                \
    X(void, glBindTexture, (GLenum, GLuint))                                                               \
    X(void, glBlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                                         \
    X(void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                       \
    X(void, glClear, (GLbitfield))                                                                         \
    X(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                            \
    X(void, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                     \
    X(void, glCompileShader, (GLuint))                                                                     \
    X(GLuint, glCreateProgram, ())                                                                         \
    X(GLuint, glCreateShader, (GLenum))                                                                    \
    X(void, glDeleteBuffers, (GLsizei, const GLuint*))                                                     \
    X(void, glDeleteProgram, (GLuint))                                                                     \
    X(void, glDeleteShader, (GLuint))                                                                      \
    X(void, glDeleteTextures, (GLsizei, const GLuint*))                                                    \
    X(void, glDepthFunc, (GLenum))                                                                         \
    X(void, glDepthMask, (GLboolean))                                                                      \
    X(void, glDisable, (GLenum))                                                                           \
    X(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                                        \
    X(void, glEnable, (GLenum))                                                                            \
    X(void, glEnableVertexAttribArray, (GLuint))                                                           \
    X(void, glGenBuffers, (GLsizei, GLuint*))                                                              \
    X(void, glGenTextures, (GLsizei, GLuint*))                                                             \
    X(GLenum, glGetError, ())                                                                              \
    X(void, glGetIntegerv, (GLenum, GLint*))                                                               \
    X(void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                     \
    X(void, glGetProgramiv, (GLuint, GLenum, GLint*))                                                      \
    X(void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                      \
    X(void, glGetShaderiv, (GLuint, GLenum, GLint*))                                                       \
    X(const GLubyte*, glGetString, (GLenum))                                                               \
    X(GLint, glGetUniformLocation, (GLuint, const GLchar*))                                                \
    X(void, glLinkProgram, (GLuint))                                                                       \
    X(void, glPixelStorei, (GLenum, GLint))                                                                \
    X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                         \
    X(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                         \
    X(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))    \
    X(void, glTexParameteri, (GLenum, GLenum, GLint))                                                      \
    X(void, glTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    X(void, glUniform1i, (GLint, GLint))                                                                   \
    X(void, glUniform2f, (GLint, GLfloat, GLfloat))                                                        \
    X(void, glUseProgram, (GLuint))                                                                        \
    X(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))               \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei))

// For example, the entry for glUseProgram becomes void(APIENTRY* glUseProgram) (GLuint) = nullptr,
// a member that is called just like the function itself.
#define BOO_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // The helper macro goes away after this, but BOO_GL_CALLS stays defined because load() expands
    // it again in the source file.
    BOO_GL_CALLS(BOO_GL_MEMBER)
#undef BOO_GL_MEMBER

    /// Looks every call up in the current context; false with the first missing name.
    bool load(std::string& missing);
};

}  // namespace boo::sdl
