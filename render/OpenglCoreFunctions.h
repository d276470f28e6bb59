#pragma once

// Every GL prototype is declared so that decltype gives each entry point its exact type; the
// program never links against a GL library, it calls only through the fetched pointers.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <SDL_opengl.h>

// The entry points of the OpenGL core back end, fetched in this order. All are required, also the
// few that no drawing operation calls, so a driver is judged by the same list everywhere.
#define OPENGL_CORE_FUNCTIONS(X) \
	X(glActiveTexture) X(glBindTexture) X(glGenTextures) X(glDeleteTextures) X(glTexImage2D) X(glTexSubImage2D) \
	X(glTexParameteri) X(glTexEnvi) X(glPixelStorei) X(glCopyTexSubImage2D) X(glEnable) X(glDisable) \
	X(glEnableVertexAttribArray) X(glDisableVertexAttribArray) X(glMultiDrawArrays) X(glDrawElements) \
	X(glVertexAttribPointer) X(glBlendFuncSeparate) X(glBlendEquationSeparate) X(glColorMask) X(glReadPixels) \
	X(glGetIntegerv) X(glGetBooleanv) X(glViewport) X(glScissor) X(glGetString) X(glGetError) \
	X(glGenFramebuffers) X(glDeleteFramebuffers) X(glFramebufferTexture2D) X(glBindFramebuffer) \
	X(glCheckFramebufferStatus) X(glGenVertexArrays) X(glDeleteVertexArrays) X(glBindVertexArray) X(glGenBuffers) \
	X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(glBufferSubData) X(glCreateShader) X(glDeleteShader) \
	X(glCompileShader) X(glCreateProgram) X(glDeleteProgram) X(glUseProgram) X(glLinkProgram) X(glAttachShader) \
	X(glShaderSource) X(glGetProgramiv) X(glGetShaderiv) X(glGetProgramInfoLog) X(glGetShaderInfoLog) \
	X(glBindAttribLocation) X(glGetUniformLocation) X(glUniform1iv) X(glUniform2f) X(glUniformMatrix4fv)

struct OpenglCoreFunctions
{
#define OPENGL_CORE_DECLARE(name) decltype(&::name) name = nullptr;
	OPENGL_CORE_FUNCTIONS(OPENGL_CORE_DECLARE)
#undef OPENGL_CORE_DECLARE

	// Fetches every entry point for the current context. Returns the name of the first one the
	// driver does not have, or null when all were found.
	const char* load();
};

// Where entry points come from: SDL_GL_GetProcAddress unless a test wraps or withholds some.
// Null restores SDL's; returns the previous lookup.
typedef void* (*OpenglCoreProcLookup)(const char* name);
OpenglCoreProcLookup setOpenglCoreProcLookup(OpenglCoreProcLookup lookup);
