#include "render/OpenglCoreShaders.h"

// One sampler, bound per draw: picking one of several samplers per fragment needs a branch with a
// sample in every arm (GLSL forbids indexing a sampler array by a varying value), and software
// rasterizers then take every sample for every fragment.
#define OPENGL_CORE_FRAGMENT_PRELUDE \
	"#version 150\n" \
	"uniform sampler2D u_texture;\n" \
	"in vec2 v_texCoord;\n" \
	"in vec4 v_color;\n" \
	"out vec4 o_color;\n"

const char* const OPENGL_CORE_VERTEX_SHADER =
	"#version 150\n"
	"uniform mat4 u_projection;\n"
	"in vec2 a_position;\n"
	"in vec2 a_texCoord;\n"
	"in vec4 a_color;\n"
	"out vec2 v_texCoord;\n"
	"out vec4 v_color;\n"
	"void main()\n"
	"{\n"
	"	gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
	"	gl_PointSize = 1.0;\n"
	"	v_texCoord = a_texCoord;\n"
	"	v_color = a_color;\n"
	"}\n";

const char* const OPENGL_CORE_FRAGMENT_SHADER = OPENGL_CORE_FRAGMENT_PRELUDE
	"void main()\n"
	"{\n"
	"	o_color = texture(u_texture, v_texCoord) * v_color;\n"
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
	"	vec3 c = texture(u_texture, v_texCoord).rgb;\n"
	"	vec3 blur = texture(u_texture, v_texCoord + t2).rgb;\n"
	"	blur += texture(u_texture, v_texCoord - t).rgb;\n"
	"	blur += texture(u_texture, v_texCoord + t).rgb;\n"
	"	blur += texture(u_texture, v_texCoord - t2).rgb;\n"
	"	blur *= 0.25;\n"
	"	vec3 s = c - blur;\n"
	"	vec3 w = CoefLuma * sharp_strength * (0.5 / sharp_clamp);\n"
	"	float l = clamp(dot(s, w) + 0.5, 0.0, 1.0);\n"
	"	l = 2.0 * sharp_clamp * l - sharp_clamp;\n"
	"	o_color = vec4(clamp(c + l, 0.0, 1.0), 1.0);\n"
	"}\n";
