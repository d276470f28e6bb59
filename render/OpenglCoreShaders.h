#pragma once

// The GLSL 1.50 sources of the OpenGL core back end. Attribute locations: 0 a_position,
// 1 a_texCoord, 2 a_color; every program has u_projection and samples u_texture, which stays on
// texture unit 0.
extern const char* const OPENGL_CORE_VERTEX_SHADER;
// Texture times vertex colour.
extern const char* const OPENGL_CORE_FRAGMENT_SHADER;
// The game view's sharpening: an unsharp mask against the four diagonal neighbours one destination
// pixel (textureSize) away, its luma change clamped to +-0.05; the vertex colour is ignored.
extern const char* const OPENGL_CORE_SHARPEN_FRAGMENT_SHADER;
