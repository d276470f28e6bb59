/*
 * Implements the Direct3D 9 interfaces on the processor: surfaces are byte vectors, and a draw
 * call ends in per-pixel reads and writes on them. An entry point makes a Direct3D9, whose
 * CreateDevice makes a Device9 with its back buffer, and the device then creates textures,
 * surfaces and shaders. Setters store state that drawTriangles reads at the next draw, and present
 * hands the back buffer to the SDL window. The shared LayerControl steers limits and simulated
 * failures, and receives counters and a log of draws and copies. Surfaces and textures register
 * with their device and leave it on destruction, while a dying device clears their pointers back
 * to it.
 */
#include "d3dlayer/Direct3D9.h"
#include "d3dlayer/Direct3D11.h"
#include "d3dlayer/LayerObject.h"
#include "d3dlayer/Pipeline.h"
#include "d3dlayer/ShaderBlob.h"
#include "d3dlayer/WindowPresenter.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// [SECTION] Surfaces and textures
// [SECTION] The device
// [SECTION] Drawing
// [SECTION] The interface and its entry points

namespace
{
const std::uint32_t LAYER_MAX_TEXTURE_SIZE = 16384;
const DWORD FVF_XYZ_DIFFUSE_TEX1 = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Surfaces, textures and the device point at each other, so both names are needed here. The
// constructors and destructors that call into Device9 are defined after it for the same reason.
class Device9;
class Texture9;

// [SECTION] Surfaces and textures

// A surface: one texture level, the back buffer or an offscreen surface. A level lives and counts
// its references with its texture.
class Surface9 : public LayerObject<IDirect3DSurface9>
{
public:
	Surface9(Device9* device, Texture9* container, UINT width, UINT height, DWORD usage, UINT pool);
	~Surface9() override;

	UINT AddRef() override;
	UINT Release() override;
	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}});
	}
	HRESULT GetDesc(D3DSURFACE_DESC* desc) override
	{
		if(!desc)
			return D3DERR_INVALIDCALL;
		*desc = m_desc;
		return S_OK;
	}
	HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) override
	{
		// Default-pool memory cannot be locked, so callers go through a system-memory surface and
		// a copy. Partial locks are refused too: a null rect is the one accepted form.
		if(!locked || m_desc.Pool == D3DPOOL_DEFAULT || rect)
			return D3DERR_INVALIDCALL;
		locked->Pitch = std::int32_t(m_pitch);
		// The pointer goes straight into the vector, which is never resized, so it stays valid for
		// the life of the surface. UnlockRect therefore has nothing to write back.
		locked->pBits = m_bytes.data();
		return S_OK;
	}
	HRESULT UnlockRect() override { return S_OK; }

	TexelImage image() { return {m_bytes.data(), std::int32_t(m_desc.Width), std::int32_t(m_desc.Height), m_pitch, true}; }
	const D3DSURFACE_DESC& desc() const { return m_desc; }
	// Called by the dying device. A surface that outlives it must not call forget on it from its
	// own destructor.
	void forgetDevice() { m_device = nullptr; }
	Texture9* container() const { return m_container; }

private:
	// Null for a texture level, because the texture does the registering for both, and null once
	// the device is gone.
	Device9* m_device;
	// The texture this level belongs to, or null for a back buffer or offscreen surface. It
	// decides where AddRef and Release count.
	Texture9* m_container;
	D3DSURFACE_DESC m_desc;
	// Bytes from one row to the next, which can exceed width * 4 in system memory. Row addresses
	// must be computed from it.
	std::uint32_t m_pitch;
	std::vector<std::uint8_t> m_bytes;
};

// A texture with exactly one level. It owns that level outright and deletes it in its destructor,
// whatever the level's own count says.
class Texture9 : public LayerObject<IDirect3DTexture9>
{
public:
	Texture9(Device9* device, UINT width, UINT height, DWORD usage, UINT pool);
	~Texture9() override;

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}});
	}
	HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override
	{
		if(level != 0 || !surface)
			return D3DERR_INVALIDCALL;
		// The level forwards this to the texture, so a caller holding the level keeps the whole
		// texture alive, and a default-pool one then also blocks Reset.
		m_level->AddRef();
		*surface = m_level;
		return S_OK;
	}
	HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
	{
		return level == 0 ? m_level->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
	}
	HRESULT UnlockRect(UINT level) override { return level == 0 ? S_OK : D3DERR_INVALIDCALL; }

	Surface9* level() const { return m_level; }
	UINT pool() const { return m_level->desc().Pool; }
	void forgetDevice() { m_device = nullptr; }

private:
	Device9* m_device;
	Surface9* m_level;
};

// Carries a program id and no code: drawTriangles compares the id and calls the matching C++
// routine for each pixel.
class PixelShader9 : public LayerObject<IDirect3DPixelShader9>
{
public:
	explicit PixelShader9(std::uint32_t program) : m_program(program) {}
	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}});
	}
	std::uint32_t program() const { return m_program; }

private:
	std::uint32_t m_program;
};

// The program id of a valid sharpen token stream, or 0.
std::uint32_t readPixelShaderTokens(const DWORD* tokens)
{
	// A valid stream is five words: version, comment token, magic, program id, end token. The
	// tests stop at the first mismatch, so a stream with a wrong version is not read past its
	// first word.
	if(!tokens || tokens[0] != D3DPS_VERSION(2, 0) || tokens[1] != d3d9CommentToken(2) ||
		tokens[2] != SHADER_BLOB_MAGIC || tokens[4] != D3D9_SHADER_END)
		return 0;
	return tokens[3] == SHADER_PROGRAM_SHARPEN ? tokens[3] : 0;
}

// [SECTION] The device

class Device9 : public LayerObject<IDirect3DDevice9Ex>
{
public:
	Device9(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& parameters) : m_caps(caps)
	{
		// States start at zero, so blending is off until the caller enables it, and blend factors
		// are zero until set.
		std::fill(std::begin(m_renderStates), std::end(m_renderStates), 0u);
		makeBackBuffer(parameters);
	}

	~Device9() override
	{
		// The back buffer goes first: if this was its last reference, its destructor calls forget
		// and removes it from m_surfaces while that list is still intact. What remains belongs to
		// callers, and clearing its device pointer keeps later destructors from reaching a dead
		// device.
		releaseAndClear(m_pixelShader);
		releaseAndClear(m_backBuffer);
		for(Texture9* texture : m_textures)
			texture->forgetDevice();
		for(Surface9* surface : m_surfaces)
			surface->forgetDevice();
	}

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDirect3DDevice9, this},
			{IID_IDirect3DDevice9Ex, this}});
	}

	// The device's bindings hold no references, so a released texture or surface leaves them here.
	void adopt(Texture9* texture) { m_textures.push_back(texture); }
	void adopt(Surface9* surface) { m_surfaces.push_back(surface); }
	void forget(Texture9* texture)
	{
		// Called from the texture's destructor before the level is deleted, since the render
		// target test below still reads the level's container.
		m_textures.erase(std::remove(m_textures.begin(), m_textures.end(), texture), m_textures.end());
		if(m_texture == texture)
			m_texture = nullptr;
		if(m_renderTarget && m_renderTarget->container() == texture)
			m_renderTarget = nullptr;
	}
	void forget(Surface9* surface)
	{
		m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), surface), m_surfaces.end());
		if(m_renderTarget == surface)
			m_renderTarget = nullptr;
	}

	HRESULT TestCooperativeLevel() override
	{
		// A loss is latched in m_waitsForReset when this method, BeginScene or present notices it.
		// After deviceLost is cleared, the answer changes from lost to not reset, and stays so
		// until a Reset succeeds.
		if(layerControl().deviceLost)
		{
			m_waitsForReset = true;
			return D3DERR_DEVICELOST;
		}
		return m_waitsForReset ? D3DERR_DEVICENOTRESET : S_OK;
	}

	// A fixed 300 MiB, 314572800 bytes, that does not shrink as textures are created.
	UINT GetAvailableTextureMem() override { return 300u << 20; }

	HRESULT GetDeviceCaps(D3DCAPS9* caps) override
	{
		if(!caps)
			return D3DERR_INVALIDCALL;
		*caps = m_caps;
		return S_OK;
	}

	// As on the system it stands in for, a reset is refused while the caller still holds the back
	// buffer or any default-pool texture.
	HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override
	{
		LayerControl& control = layerControl();
		// Counts attempts, including refused ones.
		++control.resets;
		// One reference is the device's own, so more than one means a caller still holds the back
		// buffer. The checks come before any change, so a refused reset leaves the device state as
		// it was.
		if(!parameters || control.refuseReset || control.deviceLost || m_backBuffer->references() > 1)
			return D3DERR_INVALIDCALL;
		for(Texture9* texture : m_textures)
			if(texture->pool() == D3DPOOL_DEFAULT)
				return D3DERR_INVALIDCALL;
		// The old buffer has to go first because makeBackBuffer overwrites the pointer. Its
		// destructor clears m_renderTarget, which makeBackBuffer then points at the new buffer.
		releaseAndClear(m_backBuffer);
		makeBackBuffer(*parameters);
		m_waitsForReset = false;
		// A system-memory texture may survive the reset but loses its binding. Transforms, the
		// render state array, vertex format and sampler flags are left as they were.
		m_texture = nullptr;
		releaseAndClear(m_pixelShader);
		m_scissorEnabled = false;
		return S_OK;
	}

	HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return present(0); }
	HRESULT PresentEx(const RECT*, const RECT*, HWND, const void*, DWORD flags) override { return present(flags); }

	HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, UINT pool,
		IDirect3DTexture9** texture, void** sharedHandle) override
	{
		// Render target and dynamic usage require the default pool. These checks run before the
		// failure countdown, so an invalid request does not use up one of its steps.
		if(!texture || sharedHandle || width == 0 || height == 0 || width > maxTextureWidth() ||
			height > maxTextureHeight() || levels != 1 || format != D3DFMT_A8R8G8B8 ||
			(pool != D3DPOOL_DEFAULT && pool != D3DPOOL_SYSTEMMEM) ||
			((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool != D3DPOOL_DEFAULT))
			return D3DERR_INVALIDCALL;
		*texture = nullptr;
		// Counts down to a simulated shortage: with 2, two textures succeed (2 to 1 to 0) and the
		// third fails, as do later ones while it stays 0. A negative value never runs out.
		std::int32_t& left = layerControl().texturesBeforeFailure;
		if(left == 0)
			return D3DERR_OUTOFVIDEOMEMORY;
		if(left > 0)
			--left;
		*texture = new Texture9(this, width, height, usage, pool);
		return S_OK;
	}

	HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
		const POINT* destinationPoint) override
	{
		// The cast is unchecked, so the surfaces passed in must be ones this layer created.
		Surface9* from = static_cast<Surface9*>(source);
		Surface9* to = static_cast<Surface9*>(destination);
		if(!from || !to || from->desc().Pool != D3DPOOL_SYSTEMMEM || to->desc().Pool != D3DPOOL_DEFAULT)
			return D3DERR_INVALIDCALL;
		RECT whole = {0, 0, std::int32_t(from->desc().Width), std::int32_t(from->desc().Height)};
		const RECT& area = sourceRect ? *sourceRect : whole;
		// Without a destination point the area keeps its own position: a source rectangle starting
		// at 8, 8 lands at 8, 8, not at the origin.
		POINT at = destinationPoint ? *destinationPoint : POINT{area.left, area.top};
		return copy(from, area, to, at);
	}

	HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override
	{
		Texture9* from = static_cast<Texture9*>(source);
		Texture9* to = static_cast<Texture9*>(destination);
		if(!from || !to || from->pool() != D3DPOOL_SYSTEMMEM || to->pool() != D3DPOOL_DEFAULT)
			return D3DERR_INVALIDCALL;
		const D3DSURFACE_DESC& desc = from->level()->desc();
		// Copies the full source to the top left corner. The destination may be larger, but copy
		// refuses a smaller one.
		return copy(from->level(), {0, 0, std::int32_t(desc.Width), std::int32_t(desc.Height)}, to->level(), {0, 0});
	}

	HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) override
	{
		Surface9* from = static_cast<Surface9*>(renderTarget);
		Surface9* to = static_cast<Surface9*>(destination);
		// Sizes must match exactly, which is why copyTexels can be called directly, without the
		// bounds checks in copy. This readback is not logged either.
		if(!from || !to || !(from->desc().Usage & D3DUSAGE_RENDERTARGET) || to->desc().Pool != D3DPOOL_SYSTEMMEM ||
			from->desc().Width != to->desc().Width || from->desc().Height != to->desc().Height)
			return D3DERR_INVALIDCALL;
		copyTexels(from->image(), {0, 0, std::int32_t(from->desc().Width), std::int32_t(from->desc().Height)},
			to->image(), {0, 0});
		return S_OK;
	}

	HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
		IDirect3DSurface9** surface, void** sharedHandle) override
	{
		if(!surface || sharedHandle || width == 0 || height == 0 || width > LAYER_MAX_TEXTURE_SIZE ||
			height > LAYER_MAX_TEXTURE_SIZE || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) ||
			pool != D3DPOOL_SYSTEMMEM)
			return D3DERR_INVALIDCALL;
		*surface = new Surface9(this, nullptr, width, height, 0, pool);
		return S_OK;
	}

	HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override
	{
		Surface9* target = static_cast<Surface9*>(surface);
		if(index != 0 || !target || !(target->desc().Usage & D3DUSAGE_RENDERTARGET))
			return D3DERR_INVALIDCALL;
		// No reference is taken. If the target's last reference goes, forget clears this pointer,
		// and draws then do nothing until another target is set.
		m_renderTarget = target;
		// A new target resets the viewport to its size.
		m_viewport = {0, 0, target->desc().Width, target->desc().Height, 0.0f, 1.0f};
		return S_OK;
	}

	HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override
	{
		// There is no target once a bound one has been destroyed, so this can fail after earlier
		// success.
		if(index != 0 || !surface || !m_renderTarget)
			return D3DERR_INVALIDCALL;
		m_renderTarget->AddRef();
		*surface = m_renderTarget;
		return S_OK;
	}

	HRESULT BeginScene() override
	{
		if(layerControl().deviceLost)
		{
			m_waitsForReset = true;
			return D3DERR_DEVICELOST;
		}
		return S_OK;
	}
	HRESULT EndScene() override { return S_OK; }

	HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
	{
		if(!matrix)
			return D3DERR_INVALIDCALL;
		// Only these three matrices exist. They are stored separately and multiplied for each
		// vertex in fetchVertex.
		if(state == D3DTS_WORLD)
			m_world = *matrix;
		else if(state == D3DTS_VIEW)
			m_view = *matrix;
		else if(state == D3DTS_PROJECTION)
			m_projection = *matrix;
		else
			return D3DERR_INVALIDCALL;
		return S_OK;
	}

	HRESULT SetViewport(const D3DVIEWPORT9* viewport) override
	{
		if(!viewport)
			return D3DERR_INVALIDCALL;
		m_viewport = *viewport;
		return S_OK;
	}

	HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
	{
		if(state >= sizeof(m_renderStates) / sizeof(m_renderStates[0]))
			return D3DERR_INVALIDCALL;
		// Any state within the array is accepted and kept, though drawing reads just the blend
		// entries from it. Scissoring has its own flag, which Reset can switch off.
		m_renderStates[state] = value;
		if(state == D3DRS_SCISSORTESTENABLE)
			m_scissorEnabled = value != 0;
		return S_OK;
	}

	HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
	{
		// Only stage 0 is drawn. Other stages are accepted and ignored, and the binding takes no
		// reference.
		if(stage == 0)
			m_texture = static_cast<Texture9*>(texture);
		return S_OK;
	}

	HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
	{
		// Any operation other than modulate makes the fixed path output the vertex colour alone,
		// without sampling the texture.
		if(stage == 0 && type == D3DTSS_COLOROP)
			m_modulate = value == D3DTOP_MODULATE;
		return S_OK;
	}

	HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
	{
		// Magnification and minification share one flag, so whichever is set last decides the
		// filter for both.
		if(sampler == 0 && (type == D3DSAMP_MAGFILTER || type == D3DSAMP_MINFILTER))
			m_linear = value == D3DTEXF_LINEAR;
		return S_OK;
	}

	HRESULT SetScissorRect(const RECT* rect) override
	{
		if(!rect)
			return D3DERR_INVALIDCALL;
		m_scissor = *rect;
		return S_OK;
	}

	HRESULT SetFVF(DWORD format) override
	{
		m_fvf = format;
		return S_OK;
	}

	// Null, meaning fixed vertex processing, is the one accepted value: vertices go through
	// fetchVertex.
	HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override { return shader ? D3DERR_INVALIDCALL : S_OK; }

	HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override
	{
		std::uint32_t program = readPixelShaderTokens(function);
		// Program 0 is already refused as invalid, so a refusedShaderProgram of 0 refuses nothing
		// more. The version test uses the caps copied when the device was created, not the current
		// control values.
		if(!shader || !program || program == layerControl().refusedShaderProgram ||
			m_caps.PixelShaderVersion < D3DPS_VERSION(2, 0))
			return D3DERR_INVALIDCALL;
		*shader = new PixelShader9(program);
		return S_OK;
	}

	HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override
	{
		// Unlike the texture and render target, the shader is a counted binding. Reset and the
		// destructor give it back.
		assignCounted(m_pixelShader, static_cast<PixelShader9*>(shader));
		return S_OK;
	}

	HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT registerCount) override
	{
		if(!data || startRegister != 0 || registerCount == 0)
			return D3DERR_INVALIDCALL;
		// Copies the four floats of register 0. A larger registerCount is accepted, but the
		// further registers are not stored.
		std::memcpy(m_constant, data, sizeof(m_constant));
		return S_OK;
	}

	// [SECTION] Drawing

	HRESULT DrawPrimitiveUP(UINT type, UINT primitiveCount, const void* vertices, UINT stride) override
	{
		// Logged before validation, so refused draws appear too. This entry holds the primitive
		// count, while the indexed one holds primitiveCount * 3.
		log({LayerLogEntry::DRAW, primitiveCount, 0, 0, m_texture, 0, 0, 0, 0});
		if(!vertices)
			return D3DERR_INVALIDCALL;
		const std::uint8_t* bytes = static_cast<const std::uint8_t*>(vertices);
		return drawTriangles(type, primitiveCount, [&](UINT position, RasterVertex& vertex) {
			return fetchVertex(bytes + std::size_t(position) * stride, vertex);
		});
	}

	HRESULT DrawIndexedPrimitiveUP(UINT type, UINT minVertexIndex, UINT vertexCount, UINT primitiveCount,
		const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride) override
	{
		log({LayerLogEntry::DRAW_INDEXED, primitiveCount * 3, 0, std::int32_t(minVertexIndex), m_texture, 0, 0, 0, 0});
		if(!indices || !vertices || indexFormat != D3DFMT_INDEX16)
			return D3DERR_INVALIDCALL;
		const std::uint16_t* numbers = static_cast<const std::uint16_t*>(indices);
		const std::uint8_t* bytes = static_cast<const std::uint8_t*>(vertices);
		return drawTriangles(type, primitiveCount, [&](UINT position, RasterVertex& vertex) {
			// Indices count from the start of the vertex data, not from minVertexIndex. With a
			// minimum of 4 and a count of 4, indices 4 to 7 are accepted; any other drops its
			// triangle and the draw goes on.
			UINT number = numbers[position];
			return number >= minVertexIndex && number < minVertexIndex + vertexCount &&
				fetchVertex(bytes + std::size_t(number) * stride, vertex);
		});
	}

private:
	// The control values can report more than the layer supports, so the lower limit wins: caps of
	// 32768 still give 16384, and caps of 4096 give 4096.
	UINT maxTextureWidth() const { return std::min(m_caps.MaxTextureWidth, LAYER_MAX_TEXTURE_SIZE); }
	UINT maxTextureHeight() const { return std::min(m_caps.MaxTextureHeight, LAYER_MAX_TEXTURE_SIZE); }

	void makeBackBuffer(const D3DPRESENT_PARAMETERS& parameters)
	{
		m_window = static_cast<SDL_Window*>(parameters.hDeviceWindow);
		std::int32_t width = std::int32_t(parameters.BackBufferWidth);
		std::int32_t height = std::int32_t(parameters.BackBufferHeight);
		// If either dimension is zero, both are taken from the window, so 0 by 600 does not keep
		// the 600. The later maximum with 1 keeps the buffer from being empty.
		if((width == 0 || height == 0) && m_window)
			SDL_GetWindowSize(m_window, &width, &height);
		m_backBuffer = new Surface9(this, nullptr, UINT(std::max(width, 1)), UINT(std::max(height, 1)),
			D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
		m_renderTarget = m_backBuffer;
		m_viewport = {0, 0, m_backBuffer->desc().Width, m_backBuffer->desc().Height, 0.0f, 1.0f};
		// Nothing here acts on these three settings. They are recorded in the control for others
		// to read.
		LayerControl& control = layerControl();
		control.presentationInterval = parameters.PresentationInterval;
		control.backBufferCount = parameters.BackBufferCount;
		control.swapEffect = parameters.SwapEffect;
	}

	HRESULT present(DWORD flags)
	{
		LayerControl& control = layerControl();
		++control.presents;
		control.lastPresentFlags = flags;
		// Unlike TestCooperativeLevel, this reports the device as lost even when the loss is over
		// and only a reset is outstanding.
		if(control.deviceLost || m_waitsForReset)
		{
			m_waitsForReset = true;
			return D3DERR_DEVICELOST;
		}
		presentToWindow(m_window, m_backBuffer->image());
		return S_OK;
	}

	static void copyTexels(const TexelImage& from, const RECT& area, const TexelImage& to, POINT at)
	{
		// Rows are copied one by one because the pitches can differ: a 100 texel row moves 400
		// bytes even if one side's rows lie 416 apart. Callers guarantee that the area fits both
		// images.
		for(std::int32_t row = area.top; row < area.bottom; ++row)
			std::memcpy(to.bytes + std::size_t(at.y + row - area.top) * to.rowPitch + std::size_t(at.x) * 4,
				from.bytes + std::size_t(row) * from.rowPitch + std::size_t(area.left) * 4,
				std::size_t(area.right - area.left) * 4);
	}

	HRESULT copy(Surface9* from, const RECT& area, Surface9* to, POINT at)
	{
		const TexelImage source = from->image();
		const TexelImage destination = to->image();
		// Empty areas are refused, and nothing is clipped: 64 texels placed at x 200 in a 256 wide
		// destination reach 264, so the whole copy fails.
		if(area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
			area.right > source.width || area.bottom > source.height || at.x < 0 || at.y < 0 ||
			at.x + (area.right - area.left) > destination.width || at.y + (area.bottom - area.top) > destination.height)
			return D3DERR_INVALIDCALL;
		copyTexels(source, area, destination, at);
		// A texture level is logged under its texture's address, the same identity that draw
		// entries use for the bound texture. Failed copies are not logged.
		log({LayerLogEntry::COPY, 0, 0, 0, to->container() ? static_cast<const void*>(to->container()) : to, UINT(at.x),
			UINT(at.y), UINT(area.right - area.left), UINT(area.bottom - area.top)});
		return S_OK;
	}

	void log(const LayerLogEntry& entry)
	{
		LayerControl& control = layerControl();
		if(control.logging)
			control.log.push_back(entry);
	}

	// Position, colour and texture coordinates of one vertex of the format x, y, z, diffuse, u, v,
	// through the world, view and projection transforms into the viewport.
	bool fetchVertex(const std::uint8_t* bytes, RasterVertex& vertex) const
	{
		float position[3];
		// Members are copied out because the caller's bytes need not be aligned. A vertex takes 24
		// bytes: position at 0, colour at 12, texture coordinates at 16.
		std::memcpy(position, bytes, sizeof(position));
		std::uint8_t color[4];
		std::memcpy(color, bytes + 12, 4);
		float texture[2];
		std::memcpy(texture, bytes + 16, sizeof(texture));
		float row[4] = {position[0], position[1], position[2], 1.0f};
		for(const D3DMATRIX* matrix : {&m_world, &m_view, &m_projection})
		{
			// Each column needs the whole old row, so the product is built aside before it
			// replaces the row. Vertices are row vectors, which is why world comes first and
			// projection last.
			float next[4];
			for(std::int32_t column = 0; column < 4; ++column)
				next[column] = row[0] * matrix->m[0][column] + row[1] * matrix->m[1][column] +
					row[2] * matrix->m[2][column] + row[3] * matrix->m[3][column];
			std::memcpy(row, next, sizeof(row));
		}
		// The division below is impossible with w at 0, so the fetch fails and drawTriangles skips
		// the triangle.
		if(row[3] == 0.0f)
			return false;
		// Maps -1 to 1 onto the viewport: with X 10 and width 200, -1 gives 10, 0 gives 110 and 1
		// gives 210. The next line flips y, so 1 is the top edge.
		vertex.x = (row[0] / row[3] + 1.0f) * 0.5f * float(m_viewport.Width) + float(m_viewport.X);
		vertex.y = (1.0f - row[1] / row[3]) * 0.5f * float(m_viewport.Height) + float(m_viewport.Y);
		// The order u, v, red, green, blue, alpha is a contract with shade in drawTriangles, which
		// finds the colour at attributes + 2.
		vertex.attributes[0] = texture[0];
		vertex.attributes[1] = texture[1];
		// The diffuse colour is a D3DCOLOR: blue, green, red, alpha in memory.
		vertex.attributes[2] = float(color[2]) / 255.0f;
		vertex.attributes[3] = float(color[1]) / 255.0f;
		vertex.attributes[4] = float(color[0]) / 255.0f;
		vertex.attributes[5] = float(color[3]) / 255.0f;
		return true;
	}

	// Shared by both draw calls. Fetch turns a position in the vertex or index sequence into a
	// transformed vertex, or returns false to drop the triangle.
	template<typename Fetch>
	HRESULT drawTriangles(UINT type, UINT primitiveCount, Fetch fetch)
	{
		if(type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP)
			return D3DERR_INVALIDCALL;
		// With an unsupported vertex format or no target, the draw succeeds but changes no pixels.
		// The primitive type is tested first, so a wrong type is still an error.
		if(m_fvf != FVF_XYZ_DIFFUSE_TEX1 || !m_renderTarget)
			return S_OK;
		const TexelImage target = m_renderTarget->image();
		// The viewport may reach past the target, so its right and bottom edges are cut: X 10 and
		// width 100 on a 64 wide target give 10 to 64. The scissor can only shrink this further.
		RasterClip clip = {std::int32_t(m_viewport.X), std::int32_t(m_viewport.Y),
			std::min(std::int32_t(m_viewport.X + m_viewport.Width), target.width),
			std::min(std::int32_t(m_viewport.Y + m_viewport.Height), target.height)};
		if(m_scissorEnabled)
			clip = {std::max(clip.left, m_scissor.left), std::max(clip.top, m_scissor.top),
				std::min(clip.right, m_scissor.right), std::min(clip.bottom, m_scissor.bottom)};
		const bool blending = m_renderStates[D3DRS_ALPHABLENDENABLE] != 0;
		const bool separate = m_renderStates[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
		// Without separate alpha blending, the alpha channel uses the colour factors, and any
		// stored alpha factors are ignored.
		const BlendSetup blend = {blending, m_renderStates[D3DRS_SRCBLEND], m_renderStates[D3DRS_DESTBLEND],
			D3D11_BLEND_OP_ADD, separate ? m_renderStates[D3DRS_SRCBLENDALPHA] : m_renderStates[D3DRS_SRCBLEND],
			separate ? m_renderStates[D3DRS_DESTBLENDALPHA] : m_renderStates[D3DRS_DESTBLEND], D3D11_BLEND_OP_ADD,
			D3D11_COLOR_WRITE_ENABLE_ALL};
		// Null bytes stand for no texture. shade tests them before sampling, so the empty image is
		// never read.
		const TexelImage texture = m_texture ? m_texture->level()->image() : TexelImage{nullptr, 0, 0, 0, true};
		const std::uint32_t program = m_pixelShader ? m_pixelShader->program() : 0;
		auto sample = [&](float u, float v) {
			return m_linear ? sampleLinear(texture, u, v) : samplePoint(texture, u, v);
		};
		auto shade = [&](std::int32_t x, std::int32_t y, const float* attributes) {
			const float* color = attributes + 2;
			Color4 result = {color[0], color[1], color[2], color[3]};
			// The sharpen result replaces the vertex colour entirely, and the modulate setting
			// plays no part. With no texture bound, the vertex colour is drawn even if a shader is
			// set.
			if(program == SHADER_PROGRAM_SHARPEN && texture.bytes)
				result = sharpenSample(sample, attributes[0], attributes[1], m_constant);
			else if(texture.bytes && m_modulate)
			{
				Color4 texel = sample(attributes[0], attributes[1]);
				result = {texel.r * color[0], texel.g * color[1], texel.b * color[2], texel.a * color[3]};
			}
			// The target is read only when blending needs it. Triangles are drawn in order, so a
			// later one blends over what earlier ones wrote.
			const Color4 destination = blending ? readTexel(target, x, y) : Color4{0, 0, 0, 0};
			writeTexel(target, x, y, blendColors(blend, result, destination), blend.writeMask);
		};
		const bool strip = type == D3DPT_TRIANGLESTRIP;
		for(UINT triangle = 0; triangle < primitiveCount; ++triangle)
		{
			RasterVertex vertices[3];
			bool fetched = true;
			for(UINT corner = 0; corner < 3 && fetched; ++corner)
				fetched = fetch(strip ? triangle + corner : triangle * 3 + corner, vertices[corner]);
			if(fetched)
				rasterizeTriangle(vertices, clip, PixelCentre::INTEGER, shade);
		}
		return S_OK;
	}

	D3DCAPS9 m_caps;
	SDL_Window* m_window = nullptr;
	Surface9* m_backBuffer = nullptr;
	Surface9* m_renderTarget = nullptr;
	Texture9* m_texture = nullptr;
	PixelShader9* m_pixelShader = nullptr;
	// Textures still alive on this device, bound or not. Reset searches the list for default-pool
	// ones.
	std::vector<Texture9*> m_textures;
	std::vector<Surface9*> m_surfaces;
	bool m_waitsForReset = false;
	D3DMATRIX m_world = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
	D3DMATRIX m_view = m_world;
	D3DMATRIX m_projection = m_world;
	D3DVIEWPORT9 m_viewport = {};
	DWORD m_renderStates[256];
	bool m_scissorEnabled = false;
	RECT m_scissor = {};
	bool m_linear = false;
	bool m_modulate = true;
	DWORD m_fvf = 0;
	float m_constant[4] = {};
};

// Padding applies to system memory only: width 100 with a padding of 16 gives a pitch of 416
// instead of 400. The pitch must be declared before the bytes, as it sizes them, and the vector
// starts them at zero.
Surface9::Surface9(Device9* device, Texture9* container, UINT width, UINT height, DWORD usage, UINT pool) :
	m_device(container ? nullptr : device),
	m_container(container),
	m_desc({D3DFMT_A8R8G8B8, 1, usage, pool, 0, 0, width, height}),
	m_pitch(width * 4 + (pool == D3DPOOL_SYSTEMMEM ? layerControl().rowPitchPadding : 0)),
	m_bytes(std::size_t(m_pitch) * height)
{
	if(m_device)
		m_device->adopt(this);
}

Surface9::~Surface9()
{
	if(m_device)
		m_device->forget(this);
}

UINT Surface9::AddRef()
{
	return m_container ? m_container->AddRef() : LayerObject<IDirect3DSurface9>::AddRef();
}

UINT Surface9::Release()
{
	// Releasing a level can destroy its texture, and the level with it, so the surface must not be
	// used after its last release.
	return m_container ? m_container->Release() : LayerObject<IDirect3DSurface9>::Release();
}

Texture9::Texture9(Device9* device, UINT width, UINT height, DWORD usage, UINT pool) :
	m_device(device), m_level(new Surface9(device, this, width, height, usage, pool))
{
	m_device->adopt(this);
}

Texture9::~Texture9()
{
	// The level must outlive this call, because forget follows the render target to its container.
	if(m_device)
		m_device->forget(this);
	delete m_level;
}

// [SECTION] The interface and its entry points

class Direct3D9 : public LayerObject<IDirect3D9Ex>
{
public:
	explicit Direct3D9(bool extended) : m_extended(extended) {}

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		// The extended interface is offered only to callers who came through Direct3DCreate9Ex.
		if(m_extended)
			return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDirect3D9, this}, {IID_IDirect3D9Ex, this}});
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDirect3D9, this}});
	}

	HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override
	{
		if(adapter != 0 || !identifier)
			return D3DERR_INVALIDCALL;
		*identifier = {};
		std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
			"Quellmark Direct3D layer (processor)");
		return S_OK;
	}

	HRESULT GetDeviceCaps(UINT adapter, UINT deviceType, D3DCAPS9* caps) override
	{
		if(adapter != 0 || deviceType != D3DDEVTYPE_HAL || !caps)
			return D3DERR_INVALIDCALL;
		// A zero in the control means no override, so the default applies: 16384 for each
		// dimension and pixel shader version 3.0.
		const LayerControl& control = layerControl();
		*caps = {D3DDEVTYPE_HAL, 0, D3DDEVCAPS_HWTRANSFORMANDLIGHT,
			control.withoutSeparateAlpha ? 0u : D3DPMISCCAPS_SEPARATEALPHABLEND,
			control.maxTextureWidth ? control.maxTextureWidth : LAYER_MAX_TEXTURE_SIZE,
			control.maxTextureHeight ? control.maxTextureHeight : LAYER_MAX_TEXTURE_SIZE,
			control.pixelShaderVersion ? control.pixelShaderVersion : D3DPS_VERSION(3, 0)};
		return S_OK;
	}

	HRESULT CreateDevice(UINT adapter, UINT deviceType, HWND, DWORD, D3DPRESENT_PARAMETERS* parameters,
		IDirect3DDevice9** device) override
	{
		if(!device)
			return D3DERR_INVALIDCALL;
		*device = nullptr;
		D3DCAPS9 caps = {};
		// A wrong adapter or device type makes GetDeviceCaps fail, and is reported here as not
		// available rather than as an invalid call. The caps are copied into the device, so later
		// control changes do not affect its limits.
		if(!parameters || !parameters->hDeviceWindow || layerControl().refuseDevice ||
			FAILED(GetDeviceCaps(adapter, deviceType, &caps)))
			return D3DERR_NOTAVAILABLE;
		*device = new Device9(caps, *parameters);
		return S_OK;
	}

private:
	bool m_extended;
};
}

extern "C" __attribute__((visibility("default"))) IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
	// The result is the only signal here: a wrong SDK version and a simulated failure both give
	// null.
	if(sdkVersion != D3D_SDK_VERSION || layerControl().failCreate9)
		return nullptr;
	return new Direct3D9(false);
}

extern "C" __attribute__((visibility("default"))) HRESULT Direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** result)
{
	if(!result)
		return D3DERR_INVALIDCALL;
	*result = nullptr;
	// The result is already null at this point, so a caller that ignores the error code does not
	// keep an old pointer.
	if(sdkVersion != D3D_SDK_VERSION || layerControl().failCreate9Ex)
		return D3DERR_NOTAVAILABLE;
	*result = new Direct3D9(true);
	return S_OK;
}
