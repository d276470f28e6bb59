/*
 * Drives an OpenGL 4.0 core-profile context through SDL and draws textured quads and light map
 * strips with it. createDevice makes the window, context and shader programs, Init then makes the
 * game view target, buffers and white texture, and frames run between beginFrame and endFrame.
 * Quads gather in the shared batch, and a flush reaches drawBatch, which uploads the vertices and
 * issues one draw per run of equal textures. Target, clip and blend are context state that applies
 * at draw time, so waiting quads have to be flushed before that state changes. Both programs share
 * one vertex shader and one attribute layout, and applyViewport keeps their projections equal.
 */
#include "render/SurfaceOpenglCore.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/OpenglShared.h"
#include "render/OpenglCoreShaders.h"
#include "render/RoundUpToPowerOfTwo.h"
#include "render/SurfaceFailure.h"
#include "render/TexturedQuads.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// [SECTION] Construction, device and destruction
// [SECTION] Shaders
// [SECTION] Resources and caches
// [SECTION] Textures and the quad batch
// [SECTION] Render state, frames and targets
// [SECTION] Game view
// [SECTION] Light maps
namespace
{
const char ENGINE_NAME[] = "OpenGL Core";
// createDevice refuses a device that reports less than either of these two minimums.
const std::int32_t MINIMUM_TEXTURE_SIZE = 1024;
const GLint MINIMUM_TEXTURE_UNITS = 16;

// Video-memory queries of the vendor extensions.
const GLenum GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX = 0x9047;
const GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;
const int WGL_GPU_RAM_AMD = 0x21A3;
typedef unsigned int(APIENTRY* GetGpuIdsAmd)(unsigned int maxCount, unsigned int* ids);
typedef int(APIENTRY* GetGpuInfoAmd)(unsigned int id, int property, GLenum dataType, unsigned int size, void* data);

}

// [SECTION] Construction, device and destruction

SurfaceOpenglCore::SurfaceOpenglCore() : OpenglSurfaceBase(ENGINE_NAME, QuadBatch::maxTextureSlots,
		{GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}, true)
{
	// SDL reads these attributes when the window and context are made, so they have to be set
	// before createDevice recreates the window.
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SurfaceOpenglCore::~SurfaceOpenglCore()
{
	// GL objects belong to the context; another one may have become current meanwhile.
	if(m_context)
		SDL_GL_MakeCurrent(g_engine.getWindow(), m_context);
	// Names stay 0 until their object is made, so these checks let the destructor run after a
	// createDevice or Init that stopped halfway.
	if(m_vertexBuffer)
		m_gl.glDeleteBuffers(1, &m_vertexBuffer);
	if(m_indexBuffer)
		m_gl.glDeleteBuffers(1, &m_indexBuffer);
	if(m_vertexArray)
		m_gl.glDeleteVertexArrays(1, &m_vertexArray);
	deleteProgram(m_mainProgram);
	// The vertex shader is attached to both programs but deleted once, here; deleteProgram only
	// forgets the shader names.
	deleteShader(m_fragmentShader);
	deleteShader(m_vertexShader);
	deleteProgram(m_sharpenProgram);
	deleteShader(m_sharpenFragmentShader);
	m_pictures.releaseAll([this](OpenglTexture& texture) { deleteTexture(texture); });
	releaseCaches();
	deleteTexture(m_prescaleTarget);
	deleteTexture(m_gameViewTarget);
	deleteTexture(m_whiteTexture);
	// The context goes last, because the deletions above need it to be current.
	if(m_context)
		SDL_GL_DeleteContext(m_context);
}

// Each failure reports its reason through refuseDevice and returns at once; what was already made
// stays in the members for the destructor to release.
bool SurfaceOpenglCore::createDevice()
{
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
	if(!g_engine.recreateWindow(false, true))
	{
		refuseDevice(ENGINE_NAME, "Failed to create OpenGL window.");
		return false;
	}
	SDL_Window* window = g_engine.getWindow();
	m_context = SDL_GL_CreateContext(window);
	if(!m_context || SDL_GL_MakeCurrent(window, m_context) != 0)
	{
		refuseDevice(ENGINE_NAME, "Failed to create device context.");
		return false;
	}
	SDL_GL_SetSwapInterval(g_engine.getVerticalSync() ? 1 : 0);

	// Entry points are fetched only once the context is current. A non-null result is the name of
	// the function that could not be found.
	if(const char* missing = m_gl.load())
	{
		char reason[128];
		std::snprintf(reason, sizeof(reason), "Failed to fetch '%s' function.", missing);
		refuseDevice(ENGINE_NAME, reason);
		return false;
	}

	// The window's framebuffer is not number 0 on every platform, so its name is read before
	// anything else is bound, and bindTarget returns to it later.
	GLint value = 0;
	m_gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
	m_defaultFramebuffer = GLuint(value);
	value = 0;
	m_gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
	m_maxTextureSize = value;
	if(m_maxTextureSize < MINIMUM_TEXTURE_SIZE)
	{
		refuseDevice(ENGINE_NAME, "Your device doesn't meet minimum requirement for texture dimension.");
		return false;
	}
	value = 0;
	m_gl.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
	if(value < MINIMUM_TEXTURE_UNITS)
	{
		refuseDevice(ENGINE_NAME, "Your device doesn't meet minimum requirement for texture units.");
		return false;
	}

	// The order matters: linking needs both compiled shaders, and the || chain stops at the first
	// step that fails.
	if(!compileShader(m_vertexShader, OPENGL_CORE_VERTEX_SHADER, true) ||
		!compileShader(m_fragmentShader, OPENGL_CORE_FRAGMENT_SHADER, false) ||
		!linkProgram(m_mainProgram, m_vertexShader, m_fragmentShader))
	{
		refuseDevice(ENGINE_NAME, "Failed to create shaders.");
		return false;
	}
	// Without the sharpen program the device still works; the game view is just never sharpened.
	if(compileShader(m_sharpenFragmentShader, OPENGL_CORE_SHARPEN_FRAGMENT_SHADER, false) &&
		linkProgram(m_sharpenProgram, m_vertexShader, m_sharpenFragmentShader))
	{
		m_textureSizeLocation = m_gl.glGetUniformLocation(m_sharpenProgram.program, "textureSize");
		// The location is -1 when the linked program has no active uniform of that name;
		// sharpening then stays off even though the program linked.
		m_sharpeningAvailable = m_textureSizeLocation >= 0;
	}
	// linkProgram leaves the program it linked in use, which may be the sharpen one, so the main
	// program is selected again.
	useProgram(m_mainProgram);

	// The major and minor digit of a version string such as "4.5 (Core Profile) Mesa 22.3.6".
	const char* version = reinterpret_cast<const char*>(m_gl.glGetString(GL_VERSION));
	// Index 2 is read only when the string has at least three characters. "4.5 (Core Profile)"
	// gives "OpenGL Core 4.5"; a null or shorter string gives "OpenGL Core ?.?".
	bool versionKnown = version && std::strlen(version) >= 3;
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "OpenGL Core %c.%c", versionKnown ? version[0] : '?',
		versionKnown ? version[2] : '?');
	m_apiText = g_formatBuffer;
	readAdapterName();
	queryVideoMemory();
	return true;
}

// Tries the vendor extensions in turn and uses the first one supported. With none of them, or
// after an early return, m_memory keeps its value of 0.
void SurfaceOpenglCore::queryVideoMemory()
{
	if(SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info"))
	{
		GLint kilobytes = 0;
		m_gl.glGetIntegerv(GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
		// The driver answers in kilobytes, and the shift by 10 makes megabytes: 4193280 becomes
		// 4095, which rounds up to 4096.
		m_memory = roundUpToPowerOfTwo(std::uint32_t(kilobytes) >> 10);
	}
	else if(SDL_GL_ExtensionSupported("WGL_AMD_gpu_association"))
	{
		auto getGpuIds = reinterpret_cast<GetGpuIdsAmd>(SDL_GL_GetProcAddress("wglGetGPUIDsAMD"));
		auto getGpuInfo = reinterpret_cast<GetGpuInfoAmd>(SDL_GL_GetProcAddress("wglGetGPUInfoAMD"));
		if(!getGpuIds || !getGpuInfo)
			return;
		// The first call, with no room for ids, only returns how many there are; the second fills
		// the array. Only the first GPU is then asked for its memory.
		unsigned int count = getGpuIds(0, nullptr);
		std::unique_ptr<unsigned int[]> ids(new(std::nothrow) unsigned int[count]);
		if(count == 0 || !ids)
			return;
		getGpuIds(count, ids.get());
		unsigned int megabytes = 0;
		// This query answers in megabytes already, so no shift follows.
		getGpuInfo(ids[0], WGL_GPU_RAM_AMD, GL_UNSIGNED_INT, sizeof(megabytes), &megabytes);
		m_memory = roundUpToPowerOfTwo(megabytes);
	}
	else if(SDL_GL_ExtensionSupported("GL_ATI_meminfo"))
	{
		// The query writes four values, so the array must hold four even though only the first,
		// the total free memory, is used. It is free rather than installed memory, so the result
		// depends on what is in use at the time.
		GLint kilobytes[4] = {};
		m_gl.glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, kilobytes);
		m_memory = roundUpToPowerOfTwo(std::uint32_t(kilobytes[0]) >> 10);
	}
}

// [SECTION] Shaders

bool SurfaceOpenglCore::compileShader(GLuint& shader, const char* source, bool vertex)
{
	// On failure the shader is deleted and its name set back to 0, so the destructor skips it.
	shader = m_gl.glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
	m_gl.glShaderSource(shader, 1, &source, nullptr);
	m_gl.glCompileShader(shader);
	GLint compiled = GL_FALSE;
	m_gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
	if(compiled == GL_TRUE)
		return true;
	deleteShader(shader);
	return false;
}

bool SurfaceOpenglCore::linkProgram(OpenglCoreProgram& program, GLuint vertexShader, GLuint fragmentShader)
{
	program.program = m_gl.glCreateProgram();
	program.vertexShader = vertexShader;
	program.fragmentShader = fragmentShader;
	m_gl.glAttachShader(program.program, vertexShader);
	m_gl.glAttachShader(program.program, fragmentShader);
	// Attribute locations take effect only at link time, so they are bound first. The numbers 0, 1
	// and 2 match the pointers set in resetRenderState, which lets one vertex array serve both
	// programs.
	m_gl.glBindAttribLocation(program.program, 0, "a_position");
	m_gl.glBindAttribLocation(program.program, 1, "a_texCoord");
	m_gl.glBindAttribLocation(program.program, 2, "a_color");
	m_gl.glLinkProgram(program.program);
	GLint linked = GL_FALSE;
	m_gl.glGetProgramiv(program.program, GL_LINK_STATUS, &linked);
	if(linked != GL_TRUE)
	{
		// The shaders are deleted by their owners.
		deleteProgram(program);
		return false;
	}

	// A uniform is written to the program in use, hence the switch, which stays in effect after
	// the return. The projection is all zeros until applyViewport writes the real one; a location
	// of -1 makes applyViewport skip the write.
	useProgram(program);
	program.projection = m_gl.glGetUniformLocation(program.program, "u_projection");
	if(program.projection >= 0)
	{
		const GLfloat zeros[16] = {};
		m_gl.glUniformMatrix4fv(program.projection, 1, GL_FALSE, zeros);
	}
	return true;
}

void SurfaceOpenglCore::useProgram(const OpenglCoreProgram& program)
{
	m_gl.glUseProgram(program.program);
}

void SurfaceOpenglCore::deleteProgram(OpenglCoreProgram& program)
{
	program.vertexShader = 0;
	program.fragmentShader = 0;
	if(program.program)
		m_gl.glDeleteProgram(program.program);
	program.program = 0;
}

void SurfaceOpenglCore::deleteShader(GLuint& shader)
{
	if(shader)
		m_gl.glDeleteShader(shader);
	shader = 0;
}

// [SECTION] Resources and caches

void SurfaceOpenglCore::Init()
{
	m_pictures.allocate(g_pictureCount);

	if(!createGameViewTarget())
	{
		failSurface(ENGINE_NAME, "Out of video memory.");
		return;
	}

	m_gl.glGenVertexArrays(1, &m_vertexArray);
	// The vertex array has to be bound before the element buffer, or the index binding would not
	// be recorded in it.
	m_gl.glBindVertexArray(m_vertexArray);
	// The quad indices never change: they go to the device once, and the vertex array keeps the
	// element buffer binding.
	std::vector<std::uint16_t> indices = QuadBatch::buildIndices();
	m_gl.glGenBuffers(1, &m_indexBuffer);
	m_gl.glGenBuffers(1, &m_vertexBuffer);
	m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
	m_gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint16_t)), indices.data(),
		GL_STATIC_DRAW);

	// All four bytes are 255, so the channel order makes no difference here.
	const std::uint8_t white[4] = {255, 255, 255, 255};
	if(!createTexture(m_whiteTexture, 1, 1, true, false, white).handle)
	{
		failSurface(ENGINE_NAME, "Out of video memory.");
		return;
	}

	// The first render state was applied by onResize before the vertex array existed; a core
	// profile keeps attribute layouts only in a bound vertex array, so it is recorded now.
	resetRenderState();
}

// [SECTION] Textures and the quad batch

BatchTexture SurfaceOpenglCore::createTexture(OpenglTexture& texture, std::int32_t width, std::int32_t height,
	bool linear, bool renderTarget, const std::uint8_t* pixels)
{
	// The size is passed twice because asked and allocated size are the same: a core profile takes
	// any dimensions up to the maximum, with no rounding to powers of two.
	return makeTexture(texture, width, height, width, height, linear, renderTarget, m_defaultFramebuffer, pixels);
}

void SurfaceOpenglCore::drawBatch(const TextureHandle* textures, std::int32_t,
	const BatchVertex* vertices, std::int32_t vertexCount, std::int32_t indexCount)
{
	// The batch's vertices travel in one upload; each run of quads sampling one texture is then
	// drawn with that texture on unit 0, in the batch's order, so the blending sees the same
	// sequence of quads.
	uploadVertices(vertices, std::size_t(vertexCount) * sizeof(BatchVertex));
	// A quad has six indices and four vertices, so quad n starts at vertex 4n and index 6n.
	const std::int32_t quads = indexCount / 6;
	std::int32_t first = 0;
	while(first < quads)
	{
		// The run grows while the first vertex of the next quad has the same slot. Slots 0, 0, 1
		// give two draws: 12 indices from byte 0 with texture 0 of the list, then 6 indices from
		// byte 24 with texture 1.
		const float slot = vertices[std::size_t(first) * 4].textureSlot;
		std::int32_t end = first + 1;
		while(end < quads && vertices[std::size_t(end) * 4].textureSlot == slot)
			++end;
		const TextureHandle texture = textures[std::int32_t(slot)];
		// A zero handle marks an untextured quad, which samples the white texture instead.
		m_gl.glBindTexture(GL_TEXTURE_2D, texture ? GLuint(texture) : m_whiteTexture.name);
		// With an element buffer bound, the last argument is a byte offset into that buffer and
		// not a pointer to memory.
		m_gl.glDrawElements(GL_TRIANGLES, (end - first) * 6, GL_UNSIGNED_SHORT,
			reinterpret_cast<void*>(std::size_t(first) * 6 * sizeof(std::uint16_t)));
		first = end;
	}
}

void SurfaceOpenglCore::uploadVertices(const void* bytes, std::size_t length)
{
	// The buffer grows to the largest batch and is then rewritten in place; it never shrinks.
	m_gl.glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
	// A batch of 100 vertices followed by one of 60 rewrites only the first 60; the older ones
	// behind them remain but no draw refers to them.
	if(m_vertexBufferCapacity < length)
	{
		m_gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(length), bytes, GL_STREAM_DRAW);
		m_vertexBufferCapacity = length;
	}
	else
		m_gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(length), bytes);
}

// [SECTION] Render state, frames and targets

void SurfaceOpenglCore::setBlend(GLenum colorSource, GLenum colorDestination, GLenum alphaSource,
	GLenum alphaDestination)
{
	m_gl.glBlendFuncSeparate(colorSource, colorDestination, alphaSource, alphaDestination);
}

void SurfaceOpenglCore::setDefaultBlend()
{
	// Ordinary transparency: a source of 200 at alpha 0.25 over 100 gives 200 * 0.25 + 100 * 0.75
	// = 125.
	setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SurfaceOpenglCore::resetRenderState()
{
	applyViewport();
	m_gl.glDisable(GL_SCISSOR_TEST);
	m_gl.glDisable(GL_DEPTH_TEST);
	m_gl.glDisable(GL_CULL_FACE);
	// The alpha channel of a target is never written.
	m_gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
	m_gl.glActiveTexture(GL_TEXTURE0);
	m_gl.glEnable(GL_BLEND);
	setDefaultBlend();
	m_gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);

	// glVertexAttribPointer records whichever array buffer is bound when it is called, so the
	// vertex buffer has to be bound before the pointers are set.
	m_gl.glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
	// The texture slot (the vertex's last field) picks the texture on the processor side; the
	// shaders never read it.
	for(GLuint attribute = 0; attribute < 3; ++attribute)
		m_gl.glEnableVertexAttribArray(attribute);
	const GLsizei stride = sizeof(BatchVertex);
	m_gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
	m_gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
	// The colour is four bytes, normalized so that 255 reaches the shader as 1.0.
	m_gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
		reinterpret_cast<void*>(offsetof(BatchVertex, color)));
}

void SurfaceOpenglCore::applyViewport()
{
	// Pixel row 0 is the top of the window, and row 0 of a render target is texture row 0, so a
	// target is sampled with v growing downwards like any picture.
	GLfloat projection[16] = {};
	// The matrix is column-major, with the offsets in elements 12 and 13. For a width of 640, x =
	// 0 maps to -1, x = 320 to 0 and x = 640 to 1.
	projection[0] = 2.0f / float(m_viewportWidth);
	projection[12] = -1.0f;
	projection[15] = 1.0f;
	if(m_currentTarget)
	{
		m_gl.glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
		projection[5] = 2.0f / float(m_viewportHeight);
		projection[13] = -1.0f;
	}
	else
	{
		// OpenGL counts window rows from the bottom, so the top offset is converted: in a drawable
		// 600 high, a viewport at y 20 with height 500 starts at row 80. The negative y scale
		// below turns the picture to match, with y = 0 at the top edge.
		m_gl.glViewport(m_viewportX, getOpenglDrawableHeight() - m_viewportY - m_viewportHeight, m_viewportWidth,
			m_viewportHeight);
		projection[5] = -2.0f / float(m_viewportHeight);
		projection[13] = 1.0f;
	}
	if(m_sharpeningAvailable && m_sharpenProgram.projection >= 0)
	{
		// Uniform values belong to their program, so the matrix is written to each one. The main
		// program is left in use whichever was active before.
		useProgram(m_sharpenProgram);
		m_gl.glUniformMatrix4fv(m_sharpenProgram.projection, 1, GL_FALSE, projection);
	}
	useProgram(m_mainProgram);
	if(m_mainProgram.projection >= 0)
		m_gl.glUniformMatrix4fv(m_mainProgram.projection, 1, GL_FALSE, projection);
}

void SurfaceOpenglCore::bindTarget(const OpenglTexture* target, std::int32_t width, std::int32_t height)
{
	// Nothing is flushed here, so quads still waiting in the batch would land on the new target;
	// endFrame and beginScreen flush first.
	m_gl.glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : m_defaultFramebuffer);
	setTarget(target, width, height);
}
void SurfaceOpenglCore::beginFrame()
{
	beginCacheFrame();
	// Another context may have become current since the last frame. This one is taken back and its
	// render state set again before anything is drawn.
	if(SDL_GL_GetCurrentContext() != m_context)
	{
		SDL_GL_MakeCurrent(g_engine.getWindow(), m_context);
		resetRenderState();
	}
	useProgram(m_mainProgram);
}

void SurfaceOpenglCore::endFrame()
{
	m_batch.flush();
	std::int32_t width = 0;
	std::int32_t height = 0;
	// Keeping the frame has to come before the swap, since the back buffer's contents are
	// undefined afterwards. The drawable size is in pixels and can differ from the window size on
	// high-density displays; when no frame is wanted, the size passed on is 0 by 0.
	if(m_keptFrame.wanted)
	{
		SDL_GL_GetDrawableSize(g_engine.getWindow(), &width, &height);
		bindTarget(nullptr, g_engine.getWindowWidth(), g_engine.getWindowHeight());
	}
	keepPresentedFrame(width, height);
	SDL_GL_SwapWindow(g_engine.getWindow());
}

void SurfaceOpenglCore::beginScreen()
{
	m_batch.flush();
	bindTarget(nullptr, g_engine.getWindowWidth(), g_engine.getWindowHeight());
}

void SurfaceOpenglCore::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	// Quads queued so far belong to the old clip area and must be drawn before the scissor
	// changes.
	m_batch.flush();
	setScissorRect(m_gl, x, y, w, h, m_viewportX, m_viewportY, m_currentTarget != nullptr);
}

void SurfaceOpenglCore::resetClipRect()
{
	m_batch.flush();
	m_gl.glDisable(GL_SCISSOR_TEST);
}

// [SECTION] Game view

bool SurfaceOpenglCore::bindGameViewTarget()
{
	bindTarget(&m_gameViewTarget, gameViewWidth, gameViewHeight);
	return true;
}

void SurfaceOpenglCore::bindPrescaleTarget()
{
	bindTarget(&m_prescaleTarget, m_prescaleTarget.width, m_prescaleTarget.height);
}

void SurfaceOpenglCore::replacePixels(bool replace)
{
	// With GL_ONE and GL_ZERO the source overwrites what is below without mixing. The mode lasts
	// until a call with false brings the default blend back.
	if(replace)
		setBlend(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
	else
		setDefaultBlend();
}

// False tells the caller that no sharpen program is in use. After true, quads are drawn with that
// program until endSharpening selects the main one.
bool SurfaceOpenglCore::beginSharpening(float stepX, float stepY)
{
	if(!m_sharpeningAvailable)
		return false;
	useProgram(m_sharpenProgram);
	// The uniform goes to the program in use, so this has to follow useProgram.
	m_gl.glUniform2f(m_textureSizeLocation, stepX, stepY);
	return true;
}

void SurfaceOpenglCore::endSharpening()
{
	useProgram(m_mainProgram);
}

// [SECTION] Light maps

bool SurfaceOpenglCore::beginLightMap()
{
	// Every pixel's colour is multiplied by the light; alpha stays.
	setBlend(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
	// drawLightMapStrips binds no texture itself, so the white one has to be on unit 0 beforehand.
	// A light of half brightness turns a pixel of 200 into about 100.
	m_gl.glActiveTexture(GL_TEXTURE0);
	m_gl.glBindTexture(GL_TEXTURE_2D, m_whiteTexture.name);
	return true;
}

void SurfaceOpenglCore::endLightMap()
{
	// Left in place, the multiplying blend would make later quads darken the picture instead of
	// covering it.
	setDefaultBlend();
}

void SurfaceOpenglCore::drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength)
{
	// Splits the vertices into strips of equal length: 10 vertices with a length of 4 give strips
	// starting at 0 and 4, and the last two are left out. The length must be above zero, or the
	// loop would never advance.
	m_stripFirsts.clear();
	m_stripCounts.clear();
	for(std::size_t first = 0; first + std::size_t(stripLength) <= vertices.size(); first += std::size_t(stripLength))
	{
		m_stripFirsts.push_back(GLint(first));
		m_stripCounts.push_back(GLsizei(stripLength));
	}
	uploadVertices(vertices.data(), vertices.size() * sizeof(BatchVertex));
	// One call draws the strips separately, so the end of one is not joined by triangles to the
	// start of the next.
	m_gl.glMultiDrawArrays(GL_TRIANGLE_STRIP, m_stripFirsts.data(), m_stripCounts.data(),
		GLsizei(m_stripCounts.size()));
}
