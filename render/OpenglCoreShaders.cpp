#include "render/OpenglCoreShaders.h"

// GLSL 1.30 and later forbid indexing a sampler array with a value that varies per fragment, and
// Mesa refuses to compile it. The slot therefore travels as a flat integer and picks its sampler
// through constant indices; level 0 is sampled explicitly because no texture has mipmaps and
// implicit derivatives are undefined inside such a branch.
#define OPENGL_CORE_FRAGMENT_PRELUDE \
	"#version 150\n" \
	"uniform sampler2D u_textures[16];\n" \
	"in vec2 v_texCoord;\n" \
	"in vec4 v_color;\n" \
	"flat in int v_texIndex;\n" \
	"out vec4 o_color;\n" \
	"vec4 sampleSlot(vec2 coordinate)\n" \
	"{\n" \
	"	switch(v_texIndex)\n" \
	"	{\n" \
	"	case 0: return textureLod(u_textures[0], coordinate, 0.0);\n" \
	"	case 1: return textureLod(u_textures[1], coordinate, 0.0);\n" \
	"	case 2: return textureLod(u_textures[2], coordinate, 0.0);\n" \
	"	case 3: return textureLod(u_textures[3], coordinate, 0.0);\n" \
	"	case 4: return textureLod(u_textures[4], coordinate, 0.0);\n" \
	"	case 5: return textureLod(u_textures[5], coordinate, 0.0);\n" \
	"	case 6: return textureLod(u_textures[6], coordinate, 0.0);\n" \
	"	case 7: return textureLod(u_textures[7], coordinate, 0.0);\n" \
	"	case 8: return textureLod(u_textures[8], coordinate, 0.0);\n" \
	"	case 9: return textureLod(u_textures[9], coordinate, 0.0);\n" \
	"	case 10: return textureLod(u_textures[10], coordinate, 0.0);\n" \
	"	case 11: return textureLod(u_textures[11], coordinate, 0.0);\n" \
	"	case 12: return textureLod(u_textures[12], coordinate, 0.0);\n" \
	"	case 13: return textureLod(u_textures[13], coordinate, 0.0);\n" \
	"	case 14: return textureLod(u_textures[14], coordinate, 0.0);\n" \
	"	default: return textureLod(u_textures[15], coordinate, 0.0);\n" \
	"	}\n" \
	"}\n"

const char* const OPENGL_CORE_VERTEX_SHADER =
	"#version 150\n"
	"uniform mat4 u_projection;\n"
	"in vec2 a_position;\n"
	"in vec2 a_texCoord;\n"
	"in vec4 a_color;\n"
	"in float a_texIndex;\n"
	"out vec2 v_texCoord;\n"
	"out vec4 v_color;\n"
	"flat out int v_texIndex;\n"
	"void main()\n"
	"{\n"
	"	gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
	"	gl_PointSize = 1.0;\n"
	"	v_texCoord = a_texCoord;\n"
	"	v_color = a_color;\n"
	"	v_texIndex = int(a_texIndex + 0.5);\n"
	"}\n";

const char* const OPENGL_CORE_FRAGMENT_SHADER = OPENGL_CORE_FRAGMENT_PRELUDE
	"void main()\n"
	"{\n"
	"	o_color = sampleSlot(v_texCoord) * v_color;\n"
	"}\n";

const char* const OPENGL_CORE_SHARPEN_FRAGMENT_SHADER = OPENGL_CORE_FRAGMENT_PRELUDE
	"uniform vec2 textureSize;\n"
	"const float sharp_clamp = 0.05;\n"
	"const float sharp_strength = 0.5;\n"
	"const vec3 CoefLuma = vec3(0.2126, 0.7152, 0.0722);\n"
	"void main()\n"
	"{\n"
	"	vec2 t = textureSize;\n"
	"	vec2 t2 = vec2(t.x, -t.y);\n"
	"	vec3 c = sampleSlot(v_texCoord).rgb;\n"
	"	vec3 blur = sampleSlot(v_texCoord + t2).rgb;\n"
	"	blur += sampleSlot(v_texCoord - t).rgb;\n"
	"	blur += sampleSlot(v_texCoord + t).rgb;\n"
	"	blur += sampleSlot(v_texCoord - t2).rgb;\n"
	"	blur *= 0.25;\n"
	"	vec3 s = c - blur;\n"
	"	vec3 w = CoefLuma * sharp_strength * (0.5 / sharp_clamp);\n"
	"	float l = clamp(dot(s, w) + 0.5, 0.0, 1.0);\n"
	"	l = 2.0 * sharp_clamp * l - sharp_clamp;\n"
	"	o_color = vec4(clamp(c + l, 0.0, 1.0), 1.0);\n"
	"}\n";
