#include "render/SurfaceOpengl.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/OpenglShared.h"
#include "render/RoundUpToPowerOfTwo.h"
#include "render/SurfaceFailure.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// [SECTION] Driver access
// [SECTION] Device, texts and resources
// [SECTION] Textures and the quad batch
// [SECTION] Frame, render state and clip
// [SECTION] Game view
// [SECTION] Light maps

namespace
{
const char* const ENGINE_NAME = "OpenGL Legacy";
const std::int32_t MINIMUM_TEXTURE_SIZE = 1024;
const VertexColor OPAQUE_WHITE = {255, 255, 255, 255};

// Only through wglGetProcAddress on drivers that report the extension; declared here because no
// GL header of this platform has them.
const GLint WGL_GPU_RAM_AMD = 0x21A3;
typedef GLuint(APIENTRY* GetGpuIdsAmd)(GLuint maxCount, GLuint* ids);
typedef GLint(APIENTRY* GetGpuInfoAmd)(GLuint id, GLint property, GLenum dataType, GLuint size, void* data);

const char* const SHARPEN_VERTEX_SHADER =
	"varying vec4 v_color;\n"
	"varying vec2 v_texCoord;\n"
	"void main()\n"
	"{\n"
	"	gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
	"	v_color = gl_Color;\n"
	"	v_texCoord = gl_MultiTexCoord0.xy;\n"
	"}\n";

// Pushes each pixel away from the mean of its four diagonal neighbours by half the luma
// difference, limited to +-0.05, so edges gain contrast and flat areas stay as they are.
const char* const SHARPEN_FRAGMENT_SHADER =
	"uniform sampler2D tex0;\n"
	"uniform vec2 textureSize;\n"
	"varying vec2 v_texCoord;\n"
	"const float sharp_clamp = 0.05;\n"
	"const float sharp_strength = 0.5;\n"
	"const vec3 CoefLuma = vec3(0.2126, 0.7152, 0.0722);\n"
	"void main()\n"
	"{\n"
	"	vec3 c = texture2D(tex0, v_texCoord).rgb;\n"
	"	vec3 blur = texture2D(tex0, v_texCoord + vec2(textureSize.x, -textureSize.y)).rgb;\n"
	"	blur += texture2D(tex0, v_texCoord - textureSize).rgb;\n"
	"	blur += texture2D(tex0, v_texCoord + textureSize).rgb;\n"
	"	blur += texture2D(tex0, v_texCoord - vec2(textureSize.x, -textureSize.y)).rgb;\n"
	"	blur *= 0.25;\n"
	"	float l0 = sharp_strength * dot(c - blur, CoefLuma);\n"
	"	float l = clamp(l0 * 0.5 / sharp_clamp + 0.5, 0.0, 1.0) * 2.0 * sharp_clamp - sharp_clamp;\n"
	"	gl_FragColor = vec4(clamp(c + l, 0.0, 1.0), 1.0);\n"
	"}\n";

// [SECTION] Driver access

OpenglDriverLimits g_driverLimits;

void* fetchProcedure(const char* name)
{
	if(g_driverLimits.missingFunction == name)
		return nullptr;
	return SDL_GL_GetProcAddress(name);
}

template<typename Function>
bool fetch(Function& function, const char* name)
{
	void* procedure = fetchProcedure(name);
	function = reinterpret_cast<Function>(procedure);
	return procedure != nullptr;
}

bool hasExtension(const char* name)
{
	if(g_driverLimits.noFramebufferObjects &&
		(std::strcmp(name, "GL_ARB_framebuffer_object") == 0 || std::strcmp(name, "GL_EXT_framebuffer_object") == 0))
		return false;
	if(g_driverLimits.noNonPowerOfTwoTextures && std::strcmp(name, "GL_ARB_texture_non_power_of_two") == 0)
		return false;
	return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

bool refuseMissingFunction(const char* name)
{
	char reason[128];
	std::snprintf(reason, sizeof(reason), "Failed to fetch '%s' function.", name);
	return refuseDevice(ENGINE_NAME, reason);
}

BatchVertex makeVertex(float x, float y, float u, float v, VertexColor color)
{
	return {x, y, u, v, color, 0.0f};
}
}

// [SECTION] Device, texts and resources

SurfaceOpengl::SurfaceOpengl() : OpenglSurfaceBase(ENGINE_NAME, 1, {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE}, false)
{
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SurfaceOpengl::~SurfaceOpengl()
{
	deleteProgram(m_sharpenProgram);
	m_pictures.releaseAll([this](OpenglTexture& texture) { deleteTexture(texture); });
	releaseCaches();
	deleteTexture(m_savedScreen);
	deleteTexture(m_prescaleTarget);
	deleteTexture(m_gameViewTarget);
	if(m_context)
		SDL_GL_DeleteContext(m_context);
}

void SurfaceOpengl::setDriverLimits(const OpenglDriverLimits& limits)
{
	g_driverLimits = limits;
}

bool SurfaceOpengl::createDevice()
{
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
	if(!g_engine.recreateWindow(false, true))
		return refuseDevice(ENGINE_NAME, "Failed to create OpenGL window.");
	m_context = SDL_GL_CreateContext(g_engine.getWindow());
	if(!m_context || SDL_GL_MakeCurrent(g_engine.getWindow(), m_context) < 0)
		return refuseDevice(ENGINE_NAME, "Failed to create device context.");
	SDL_GL_SetSwapInterval(g_engine.getVerticalSync() ? 1 : 0);
	if(!fetchFunctions())
		return false;

	GLint maxTextureSize = 0;
	m_gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
	if(g_driverLimits.maxTextureSize > 0)
		maxTextureSize = std::min(maxTextureSize, GLint(g_driverLimits.maxTextureSize));
	if(maxTextureSize < MINIMUM_TEXTURE_SIZE)
		return refuseDevice(ENGINE_NAME, "Your device doesn't meet minimum requirement for texture dimension.");
	m_maxTextureSize = maxTextureSize;

	buildSharpenShader();

	// The version string should begin "major.minor", but a driver may hand out anything, or
	// nothing at all.
	const char* version = reinterpret_cast<const char*>(m_gl.glGetString(GL_VERSION));
	if(version && std::strlen(version) >= 3)
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "OpenGL %c.%c", version[0], version[2]);
	else
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "OpenGL %s", version ? version : "");
	m_apiText = g_formatBuffer;
	readAdapterName();

	readVideoMemory();
	return true;
}

bool SurfaceOpengl::fetchFunctions()
{
#define QUELLMARK_GL_FETCH(name) \
	if(!fetch(m_gl.name, #name)) \
		return refuseMissingFunction(#name);
	QUELLMARK_GL_CORE_FUNCTIONS(QUELLMARK_GL_FETCH)
#undef QUELLMARK_GL_FETCH

	// The core names when the driver has the ARB extension, else the EXT names; a driver that
	// reports the ARB extension but lacks one of its functions is refused rather than tried with
	// the other set.
	bool coreNames = hasExtension("GL_ARB_framebuffer_object");
	if(coreNames || hasExtension("GL_EXT_framebuffer_object"))
	{
#define QUELLMARK_GL_FETCH_FRAMEBUFFER(name, extensionName) \
	if(!fetch(m_gl.name, coreNames ? #name : #extensionName)) \
		return refuseMissingFunction(coreNames ? #name : #extensionName);
		QUELLMARK_GL_FRAMEBUFFER_FUNCTIONS(QUELLMARK_GL_FETCH_FRAMEBUFFER)
#undef QUELLMARK_GL_FETCH_FRAMEBUFFER
		m_framebufferObjects = true;
	}
	else
	{
		GLint auxiliaryBuffers = 0;
		m_gl.glGetIntegerv(GL_AUX_BUFFERS, &auxiliaryBuffers);
		m_auxiliaryBuffer = auxiliaryBuffers > 0;
	}
	m_nonPowerOfTwo = hasExtension("GL_ARB_texture_non_power_of_two");
	return true;
}

void SurfaceOpengl::buildSharpenShader()
{
	// Without the shader the game view is simply not sharpened: nothing here is an error.
	if(!hasExtension("GL_ARB_shader_objects") || !hasExtension("GL_ARB_shading_language_100") ||
		!hasExtension("GL_ARB_vertex_shader") || !hasExtension("GL_ARB_fragment_shader"))
		return;
#define QUELLMARK_GL_FETCH(name) \
	if(!fetch(m_gl.name, #name)) \
		return;
	QUELLMARK_GL_SHADER_FUNCTIONS(QUELLMARK_GL_FETCH)
#undef QUELLMARK_GL_FETCH
	if(!buildProgram(m_sharpenProgram, SHARPEN_VERTEX_SHADER, SHARPEN_FRAGMENT_SHADER))
		return;
	m_textureSizeLocation = m_gl.glGetUniformLocationARB(m_sharpenProgram.program, "textureSize");
	if(m_textureSizeLocation >= 0)
		m_sharpenShader = true;
	else
		deleteProgram(m_sharpenProgram);
}

void SurfaceOpengl::readVideoMemory()
{
	std::uint32_t megabytes = 0;
	if(hasExtension("GL_NVX_gpu_memory_info"))
	{
		GLint kilobytes = 0;
		m_gl.glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
		megabytes = std::uint32_t(std::max(kilobytes, 0)) / 1024;
	}
	else if(hasExtension("WGL_AMD_gpu_association"))
	{
		GetGpuIdsAmd getGpuIds = nullptr;
		GetGpuInfoAmd getGpuInfo = nullptr;
		if(!fetch(getGpuIds, "wglGetGPUIDsAMD") || !fetch(getGpuInfo, "wglGetGPUInfoAMD"))
			return;
		GLuint gpuCount = getGpuIds(0, nullptr);
		if(gpuCount == 0)
			return;
		std::vector<GLuint> gpuIds(gpuCount);
		getGpuIds(gpuCount, gpuIds.data());
		getGpuInfo(gpuIds[0], WGL_GPU_RAM_AMD, GL_UNSIGNED_INT, 1, &megabytes);
	}
	else if(hasExtension("GL_ATI_meminfo"))
	{
		GLint values[4] = {};
		m_gl.glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, values);
		megabytes = std::uint32_t(std::max(values[0], 0)) / 1024;
	}
	else
		return;
	m_videoMemoryMB = roundUpToPowerOfTwo(megabytes);
}

void SurfaceOpengl::Init()
{
	m_gl.glEnable(GL_TEXTURE_2D);
	m_pictures.allocate(g_pictureCount);
	// The filter of the game view decides filter modes 0 and 1, and gives mode 2 its whole-pixel
	// enlargement.
	if(!createGameViewTarget())
	{
		failSurface(ENGINE_NAME, "Out of video memory.");
		return;
	}
	m_indices = QuadBatch::buildIndices();
}

// [SECTION] Textures and the quad batch

BatchTexture SurfaceOpengl::createTexture(OpenglTexture& texture, std::int32_t width, std::int32_t height,
	bool linear, bool renderTarget, const std::uint8_t* pixels)
{
	deleteTexture(texture);
	if(width <= 0 || height <= 0)
		return {};
	std::int32_t allocatedWidth = m_nonPowerOfTwo ? width : std::int32_t(roundUpToPowerOfTwo(std::uint32_t(width)));
	std::int32_t allocatedHeight =
		m_nonPowerOfTwo ? height : std::int32_t(roundUpToPowerOfTwo(std::uint32_t(height)));
	// A driver refuses such a size with an error anyway; asking first keeps a lowered maximum honest.
	if(allocatedWidth > m_maxTextureSize || allocatedHeight > m_maxTextureSize)
		return {};
	return makeTexture(texture, width, height, allocatedWidth, allocatedHeight, linear,
		renderTarget && m_framebufferObjects, 0, pixels);
}
void SurfaceOpengl::drawBatch(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
	std::int32_t, std::int32_t indexCount)
{
	GLuint texture = textureCount > 0 ? GLuint(textures[0]) : 0;
	if(texture)
		m_gl.glBindTexture(GL_TEXTURE_2D, texture);
	else
	{
		m_gl.glDisable(GL_TEXTURE_2D);
		m_gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	}
	m_gl.glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices->x);
	m_gl.glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices->u);
	m_gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), &vertices->color);
	m_gl.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, m_indices.data());
	++m_drawCalls;
	if(!texture)
	{
		m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		m_gl.glEnable(GL_TEXTURE_2D);
	}
}

void SurfaceOpengl::drawReplacingQuad(const OpenglTexture& texture, const BatchVertex (&corners)[4])
{
	flushBatch();
	m_gl.glBlendFunc(GL_ONE, GL_ZERO);
	m_batch.addQuad(texture.name, corners);
	flushBatch();
	m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// [SECTION] Frame, render state and clip

void SurfaceOpengl::beginFrame()
{
	beginCacheFrame();
	if(SDL_GL_GetCurrentContext() != m_context)
	{
		SDL_GL_MakeCurrent(g_engine.getWindow(), m_context);
		resetRenderState();
	}
}

void SurfaceOpengl::endFrame()
{
	flushBatch();
	std::int32_t width = 0;
	std::int32_t height = 0;
	SDL_GL_GetDrawableSize(g_engine.getWindow(), &width, &height);
	keepPresentedFrame(width, height);
	SDL_GL_SwapWindow(g_engine.getWindow());
}

void SurfaceOpengl::resetRenderState()
{
	applyViewport();
	const GLenum unused[] = {GL_POLYGON_STIPPLE, GL_LINE_SMOOTH, GL_LINE_STIPPLE, GL_ALPHA_TEST, GL_FOG, GL_COLOR_LOGIC_OP,
		GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING};
	for(GLenum capability : unused)
		m_gl.glDisable(capability);
	// The alpha channel of the targets is never written.
	m_gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
	m_gl.glEnable(GL_TEXTURE_2D);
	m_gl.glEnable(GL_BLEND);
	m_gl.glEnableClientState(GL_VERTEX_ARRAY);
	m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	m_gl.glEnableClientState(GL_COLOR_ARRAY);
	m_gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SurfaceOpengl::applyViewport()
{
	m_gl.glMatrixMode(GL_PROJECTION);
	m_gl.glLoadIdentity();
	if(m_currentTarget)
	{
		// Row 0 of a target texture is its top row when it is drawn, so y grows upwards here.
		m_gl.glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
		m_gl.glOrtho(0, m_viewportWidth, 0, m_viewportHeight, 0, 1);
	}
	else
	{
		m_gl.glViewport(m_viewportX, getOpenglDrawableHeight() - m_viewportY - m_viewportHeight, m_viewportWidth,
			m_viewportHeight);
		m_gl.glOrtho(0, m_viewportWidth, m_viewportHeight, 0, 0, 1);
	}
	m_gl.glMatrixMode(GL_MODELVIEW);
	m_gl.glLoadIdentity();
}

void SurfaceOpengl::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	flushBatch();
	setScissorRect(m_gl, x, y, w, h, m_viewportX, m_viewportY, m_currentTarget != nullptr);
}

void SurfaceOpengl::resetClipRect()
{
	flushBatch();
	m_gl.glDisable(GL_SCISSOR_TEST);
}

// [SECTION] Game view

bool SurfaceOpengl::bindGameViewTarget()
{
	if(m_framebufferObjects)
	{
		m_gl.glBindFramebuffer(GL_FRAMEBUFFER, m_gameViewTarget.framebuffer);
		setTarget(&m_gameViewTarget, gameViewWidth, gameViewHeight);
		return true;
	}
	// Without render targets the map is drawn over the window's top-left corner (or into the
	// auxiliary buffer) and copied from there by beginScreen.
	setClipRect(0, 0, gameViewWidth, gameViewHeight);
	if(m_auxiliaryBuffer)
	{
		m_gl.glDrawBuffer(GL_AUX0);
		m_gl.glReadBuffer(GL_AUX0);
	}
	else
		saveScreenRegion(0, 0, gameViewWidth, gameViewHeight);
	return true;
}

void SurfaceOpengl::beginScreen()
{
	flushBatch();
	if(m_framebufferObjects)
	{
		m_gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
		setTarget(nullptr, g_engine.getWindowWidth(), g_engine.getWindowHeight());
		return;
	}
	// The copy arrives bottom row first: the texture holds the game view upside down.
	m_gl.glBindTexture(GL_TEXTURE_2D, m_gameViewTarget.name);
	m_gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, m_viewportHeight - gameViewHeight, gameViewWidth,
		gameViewHeight);
	if(m_auxiliaryBuffer)
	{
		m_gl.glReadBuffer(GL_BACK);
		m_gl.glDrawBuffer(GL_BACK);
	}
	else
		restoreScreenRegion(0, 0, gameViewWidth, gameViewHeight);
	resetClipRect();
}

void SurfaceOpengl::saveScreenRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	flushBatch();
	bool large = m_savedScreen.isValid() && m_savedScreen.width >= w && m_savedScreen.height >= h;
	if(!large && !createTexture(m_savedScreen, w, h, false, false, nullptr).handle)
		return;
	m_gl.glBindTexture(GL_TEXTURE_2D, m_savedScreen.name);
	m_gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, m_viewportHeight - y - h, w, h);
}

void SurfaceOpengl::restoreScreenRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	if(!m_savedScreen.isValid())
		return;
	// The copy is upside down: its row 0 is the region's bottom row.
	float right = float(w) * m_savedScreen.inverseWidth;
	float top = float(h) * m_savedScreen.inverseHeight;
	const BatchVertex corners[4] = {
		makeVertex(float(x), float(y + h), 0.0f, 0.0f, OPAQUE_WHITE),
		makeVertex(float(x), float(y), 0.0f, top, OPAQUE_WHITE),
		makeVertex(float(x + w), float(y + h), right, 0.0f, OPAQUE_WHITE),
		makeVertex(float(x + w), float(y), right, top, OPAQUE_WHITE),
	};
	drawReplacingQuad(m_savedScreen, corners);
}

BatchTexture SurfaceOpengl::createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear)
{
	// Whole-number enlargement draws into a texture: without framebuffer objects there is none.
	if(target == ViewTarget::Prescale && !m_framebufferObjects)
		return {};
	return TextureRecordSurface::createTarget(target, width, height, linear);
}

void SurfaceOpengl::bindPrescaleTarget()
{
	m_gl.glBindFramebuffer(GL_FRAMEBUFFER, m_prescaleTarget.framebuffer);
	setTarget(&m_prescaleTarget, m_prescaleTarget.width, m_prescaleTarget.height);
}

void SurfaceOpengl::replacePixels(bool replace)
{
	if(replace)
		m_gl.glBlendFunc(GL_ONE, GL_ZERO);
	else
		m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool SurfaceOpengl::beginSharpening(float stepX, float stepY)
{
	if(!m_sharpenShader)
		return false;
	m_gl.glUseProgramObjectARB(m_sharpenProgram.program);
	m_gl.glUniform2fARB(m_textureSizeLocation, stepX, stepY);
	return true;
}

void SurfaceOpengl::endSharpening()
{
	m_gl.glUseProgramObjectARB(0);
}

bool SurfaceOpengl::buildProgram(OpenglProgram& program, const char* vertexSource, const char* fragmentSource)
{
	while(m_gl.glGetError() != GL_NO_ERROR)
	{
	}
	program.program = m_gl.glCreateProgramObjectARB();
	program.vertexShader = m_gl.glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
	program.fragmentShader = m_gl.glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
	auto compile = [this](GLhandleARB shader, const char* source) {
		m_gl.glShaderSourceARB(shader, 1, &source, nullptr);
		m_gl.glCompileShaderARB(shader);
		GLint compiled = 0;
		m_gl.glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
		return compiled != 0;
	};
	bool built = compile(program.vertexShader, vertexSource) && compile(program.fragmentShader, fragmentSource);
	if(built)
	{
		m_gl.glAttachObjectARB(program.program, program.vertexShader);
		m_gl.glAttachObjectARB(program.program, program.fragmentShader);
		// A program that failed to link cannot be made current, which the error check below sees.
		m_gl.glLinkProgramARB(program.program);
		m_gl.glUseProgramObjectARB(program.program);
		GLint textureLocation = m_gl.glGetUniformLocationARB(program.program, "tex0");
		if(textureLocation >= 0)
			m_gl.glUniform1iARB(textureLocation, 0);
		m_gl.glUseProgramObjectARB(0);
		built = m_gl.glGetError() == GL_NO_ERROR;
	}
	if(!built)
		deleteProgram(program);
	return built;
}

void SurfaceOpengl::deleteProgram(OpenglProgram& program)
{
	for(GLhandleARB* object : {&program.vertexShader, &program.fragmentShader, &program.program})
	{
		if(*object)
			m_gl.glDeleteObjectARB(*object);
		*object = 0;
	}
}

// [SECTION] Light maps

bool SurfaceOpengl::beginLightMap()
{
	// The target is multiplied by the light: white leaves it, black darkens it to black.
	m_gl.glBlendFunc(GL_ZERO, GL_SRC_COLOR);
	return true;
}

void SurfaceOpengl::endLightMap()
{
	m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SurfaceOpengl::drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength)
{
	// Each cell of a strip becomes a quad of the batch. Its corners bottom-left, bottom-right,
	// top-left, top-right split it along the top-left to bottom-right diagonal, as the strip and
	// the software back end's Gouraud triangles do.
	const std::size_t length = std::size_t(stripLength);
	for(std::size_t strip = 0; strip + length <= vertices.size(); strip += length)
		for(std::size_t lower = strip; lower + 3 < strip + length; lower += 2)
		{
			const BatchVertex corners[4] = {vertices[lower], vertices[lower + 2], vertices[lower + 1],
				vertices[lower + 3]};
			m_batch.addQuad(0, corners);
		}
	flushBatch();
}
