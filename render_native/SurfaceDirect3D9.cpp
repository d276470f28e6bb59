/*
 * Draws the game through a Direct3D 9 device: batched quads in screen pixels run through the
 * fixed-function pipeline, and a pixel shader is set only while the game view is sharpened.
 * createDevice has to succeed before Init, which makes the index list and render targets that the
 * draws rely on. A resize merely marks a reset as pending, and beginFrame carries it out, because
 * a reset drops the textures, targets and device states together. m_usable holds the outcome of
 * the last reset; while it is false, no texture is made, drawn, read back or presented. Clip and
 * screen-target changes flush the batch first, since queued quads are drawn with whatever states
 * hold at the flush.
 */
#include "render_native/SurfaceDirect3D9.h"

#include "d3dlayer/ShaderBlob.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/MessageBox.h"
#include "render/RoundUpToPowerOfTwo.h"
#include "render/SurfaceFailure.h"
#include "render/TexturedQuads.h"
#include "render_native/NativeLibrary.h"
#include "render_native/NativeWindow.h"
#include "render_native/PitchedRows.h"
#include "render_native/ReleaseInterface.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// [SECTION] Construction, device and destruction
// [SECTION] Resources, resets and caches
// [SECTION] Textures and the quad batch
// [SECTION] States, frames and targets
// [SECTION] Read-back
// [SECTION] Game view
// [SECTION] Light maps
// [SECTION] 2D drawing

namespace
{
const char ENGINE_NAME[] = "Direct3D9";
// Must match the records convertVertices builds: three position floats, a packed colour and one
// pair of texture coordinates. The positions are untransformed, so they pass through the
// projection set by updateViewport.
const DWORD VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Compared with the smaller of the device's two limits: a device allowing 2048 by 512 counts as
// 512 and is refused.
const std::int32_t MINIMUM_TEXTURE_SIZE = 1024;

// The sharpen pixel shader in the layer's ps_2_0 token stream.
const DWORD SHARPEN_SHADER[] = {D3DPS_VERSION(2, 0), d3d9CommentToken(2), SHADER_BLOB_MAGIC, SHADER_PROGRAM_SHARPEN,
	D3D9_SHADER_END};

// The API text by the device's pixel shader version: the first row the version does not exceed.
struct ShaderVersionRow
{
	// Inclusive upper bound. The rows must stay in ascending order, because the search stops at
	// the first one that fits.
	DWORD highest;
	const char* apiText;
};
// Pixel shader 1.2 exceeds the 1.0 row and stops at 1.3, giving "Direct3D 8.0a"; anything between
// 2.0 and 3.0 stops at the row one below 3.0. A version above the last row leaves m_apiText as it
// was.
const ShaderVersionRow API_TEXTS[] = {
	{D3DPS_VERSION(1, 0), "Direct3D 8.0"},
	{D3DPS_VERSION(1, 3), "Direct3D 8.0a"},
	{D3DPS_VERSION(1, 4), "Direct3D 8.1"},
	{D3DPS_VERSION(2, 0), "Direct3D 9.0"},
	{D3DPS_VERSION(3, 0) - 1, "Direct3D 9.0b"},
	{D3DPS_VERSION(3, 0), "Direct3D 9.0c"},
};

// Used for the world and view transforms, which leaves the projection as the only one that moves a
// vertex.
const D3DMATRIX IDENTITY = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const char* const LIBRARY = "D3D9.DLL";

}

// [SECTION] Construction, device and destruction

SurfaceDirect3D9::SurfaceDirect3D9() : Direct3DSurfaceBase(ENGINE_NAME, 1, true, LightMapRightEdge::BeyondLastColumn)
{
	g_engine.recreateWindow(false, false);
	// A failed load is not reported here; createDevice tests the handle and refuses the device.
	m_library = nativeLibraryLoader().loadObject(LIBRARY);
	m_deviceVertices.reserve(QuadBatch::verticesPerDraw);
}

// Releases run from the dependent objects to their makers: surfaces and textures, then the device,
// then the Direct3D interfaces. The library goes last, because each Release call runs code inside
// it.
SurfaceDirect3D9::~SurfaceDirect3D9()
{
	release(m_sharpenShader);
	release(m_backBuffer);
	release(m_targetSurface);
	releaseAllTextures();
	releaseTexture(m_gameViewTarget);
	releaseTexture(m_prescaleTarget);
	release(m_device);
	release(m_deviceEx);
	release(m_direct3D);
	release(m_direct3DEx);
	if(m_library)
		nativeLibraryLoader().unloadObject(m_library);
}

// Refreshes just the fields that follow the window. The others keep what createDevice gave them,
// so the same structure serves for creation and for later resets.
void SurfaceDirect3D9::readWindowParameters()
{
	SDL_Window* window = g_engine.getWindow();
	std::int32_t width = 0;
	std::int32_t height = 0;
	SDL_GetWindowSize(window, &width, &height);
	SDL_DisplayMode mode = {};
	SDL_GetWindowDisplayMode(window, &mode);
	// A desktop full-screen window counts as windowed.
	const std::uint32_t flags = SDL_GetWindowFlags(window);
	// SDL's desktop full-screen value contains the plain full-screen bit plus another, so testing
	// the plain bit alone would take both modes for exclusive. The second test compares the whole
	// mask.
	const bool exclusive = (flags & SDL_WINDOW_FULLSCREEN) &&
		(flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP;
	m_parameters.BackBufferWidth = UINT(width);
	m_parameters.BackBufferHeight = UINT(height);
	m_parameters.Windowed = exclusive ? 0 : 1;
	// A windowed device may leave the format unknown and take the desktop's; an exclusive one has
	// to name it.
	m_parameters.BackBufferFormat = !exclusive ? D3DFMT_UNKNOWN
		: mode.format == SDL_PIXELFORMAT_ARGB8888 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
	// Direct3D requires a refresh rate of zero for a windowed device.
	m_parameters.FullScreen_RefreshRateInHz = exclusive ? UINT(mode.refresh_rate) : 0;
}

bool SurfaceDirect3D9::librariesPresent()
{
	return canLoadNativeLibrary(LIBRARY);
}

bool SurfaceDirect3D9::createDevice()
{
	if(!m_library)
		return refuseDevice(ENGINE_NAME, "Failed to create Direct3D9 interface.");
	NativeLibraryLoader& loader = nativeLibraryLoader();
	auto create = reinterpret_cast<PFN_DIRECT3D_CREATE9>(loader.loadFunction(m_library, "Direct3DCreate9"));
	if(!create)
		return refuseDevice(ENGINE_NAME, "Failed to fetch 'Direct3DCreate9' function.");
	// This entry point is optional, so its absence is no failure; the plain one above is required.
	auto createEx = reinterpret_cast<PFN_DIRECT3D_CREATE9_EX>(loader.loadFunction(m_library, "Direct3DCreate9Ex"));
	void* plain = nullptr;
	// The extended interface is preferred, and the plain one is queried from it so that later code
	// can use m_direct3D either way. If either step fails, the extended interface is given up and
	// the plain entry point is used below.
	if(createEx && SUCCEEDED(createEx(D3D_SDK_VERSION, &m_direct3DEx)) &&
		SUCCEEDED(m_direct3DEx->QueryInterface(IID_IDirect3D9, &plain)))
		m_direct3D = static_cast<IDirect3D9*>(plain);
	else
		release(m_direct3DEx);
	if(!m_direct3D)
		m_direct3D = create(D3D_SDK_VERSION);
	if(!m_direct3D)
		return refuseDevice(ENGINE_NAME, "Failed to create Direct3D9 interface.");

	SDL_Window* window = g_engine.getWindow();
	m_parameters = {};
	readWindowParameters();
	// The flip swap effect exists only for the extended interface and needs at least two back
	// buffers; a plain device discards a single one.
	m_parameters.BackBufferCount = m_direct3DEx ? 2 : 1;
	m_parameters.SwapEffect = m_direct3DEx ? D3DSWAPEFFECT_FLIPEX : D3DSWAPEFFECT_DISCARD;
	m_parameters.hDeviceWindow = getNativeWindowHandle(window);
	m_parameters.PresentationInterval =
		g_engine.getVerticalSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
	m_adapter = UINT(getWindowAdapterIndex(window));

	D3DCAPS9 caps = {};
	m_direct3D->GetDeviceCaps(m_adapter, D3DDEVTYPE_HAL, &caps);
	// Without the FPU flag the device may switch the calling thread's floating-point unit to
	// single precision, which would alter calculations elsewhere in the program.
	const DWORD behaviour = D3DCREATE_FPU_PRESERVE | D3DCREATE_NOWINDOWCHANGES |
		((caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
														 : D3DCREATE_SOFTWARE_VERTEXPROCESSING);
	if(FAILED(m_direct3D->CreateDevice(m_adapter, D3DDEVTYPE_HAL, m_parameters.hDeviceWindow, behaviour, &m_parameters,
		   &m_device)))
		return refuseDevice(ENGINE_NAME, "Failed to create Direct3D9 Device Context.");
	void* extended = nullptr;
	if(m_direct3DEx && SUCCEEDED(m_device->QueryInterface(IID_IDirect3DDevice9Ex, &extended)))
		m_deviceEx = static_cast<IDirect3DDevice9Ex*>(extended);

	m_device->GetDeviceCaps(&caps);
	m_maxTextureSize = std::int32_t(std::min(caps.MaxTextureWidth, caps.MaxTextureHeight));
	if(m_maxTextureSize < MINIMUM_TEXTURE_SIZE)
		return refuseDevice(ENGINE_NAME, "Your device doesn't meet minimum requirement for texture dimension.");
	m_separateAlpha = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_SEPARATEALPHABLEND) != 0;
	// Pixel shader versions carry 0xFFFF in their high word. A device without pixel shaders
	// reports a value below that range, which becomes 0 and picks the first row.
	const DWORD version = caps.PixelShaderVersion < D3DPS_VERSION(0, 0) ? 0 : caps.PixelShaderVersion;
	for(const ShaderVersionRow& row : API_TEXTS)
		if(version <= row.highest)
		{
			m_apiText = row.apiText;
			break;
		}
	// Without the sharpen shader the game view is simply never sharpened.
	if(FAILED(m_device->CreatePixelShader(SHARPEN_SHADER, &m_sharpenShader)))
		m_sharpenShader = nullptr;
	// This takes a reference, which resetDevice has to give back before it resets. It must come
	// before setupDeviceStates, which binds this surface as the target.
	m_device->GetRenderTarget(0, &m_backBuffer);
	setupDeviceStates();
	D3DADAPTER_IDENTIFIER9 identifier = {};
	if(SUCCEEDED(m_direct3D->GetAdapterIdentifier(m_adapter, 0, &identifier)))
	{
		// Ends the text even if the driver filled the whole array.
		identifier.Description[sizeof(identifier.Description) - 1] = 0;
		m_adapterName = identifier.Description;
	}
	// The device reports bytes; dividing by 1048576 gives megabytes, so 3500 MB free is shown as
	// 4096.
	m_memory = roundUpToPowerOfTwo(m_device->GetAvailableTextureMem() / 1048576u);
	return true;
}

// [SECTION] Resources, resets and caches

void SurfaceDirect3D9::Init()
{
	m_pictures.allocate(g_pictureCount);
	createRenderTargets();
	// The indices are the same for every batch, so one list built here serves all draws and
	// survives resets.
	m_indices = QuadBatch::buildIndices();
}

// Run by Init and again after each successful reset, since the render targets do not outlive a
// reset.
void SurfaceDirect3D9::createRenderTargets()
{
	// Running out of video memory here ends the program, under the non-fatal caption of the
	// device's start-up failures; a full atlas page keeps the fatal one.
	if(!createGameViewTarget())
	{
		failSurface(ENGINE_NAME, "Out of video memory.", false);
		return;
	}
	emptyCaches();
}

void SurfaceDirect3D9::flushCaches()
{
	// Queued quads may still name the present pages, so they are drawn before those pages go.
	m_batch.flush();
	// A device whose reset failed gets its pages from the reset that succeeds.
	if(m_usable)
		emptyCaches();
	else
		releaseCaches();
}

void SurfaceDirect3D9::releaseAllTextures()
{
	// The queue has to be emptied while its textures still exist. On an unusable device drawQuads
	// returns without drawing them.
	m_batch.flush();
	m_pictures.releaseAll([this](Direct3D9Texture& texture) { releaseTexture(texture); });
	releaseCaches();
}

// A plain device refuses to reset while a default-pool texture or a reference to its back buffer
// is still held, so all of them are released first. A successful reset also returns the device
// states to their defaults, hence the new back buffer is fetched, the states are set again and the
// targets are remade, in that order.
void SurfaceDirect3D9::resetDevice()
{
	releaseAllTextures();
	release(m_backBuffer);
	release(m_targetSurface);
	releaseTexture(m_gameViewTarget);
	releaseTexture(m_prescaleTarget);
	forgetGameViewTargets();
	// Until a reset succeeds nothing is drawn, read or presented, and every frame asks again.
	m_usable = SUCCEEDED(m_device->Reset(&m_parameters));
	if(!m_usable)
		return;
	m_device->GetRenderTarget(0, &m_backBuffer);
	setupDeviceStates();
	createRenderTargets();
}

// [SECTION] Textures and the quad batch

BatchTexture SurfaceDirect3D9::createTexture(Direct3D9Texture& texture, std::int32_t width, std::int32_t height,
	bool linear, bool renderTarget, const std::uint8_t* pixels)
{
	releaseTexture(texture);
	// An unusable device or an empty size fails before the device is asked. The old texture is
	// already gone by then, so a failure leaves the record empty rather than holding its former
	// texture.
	if(!m_usable || width <= 0 || height <= 0 ||
		FAILED(m_device->CreateTexture(UINT(width), UINT(height), 1,
			renderTarget ? D3DUSAGE_RENDERTARGET : D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture.texture,
			nullptr)))
	{
		texture.texture = nullptr;
		return {};
	}
	return madeTexture(texture, texture.texture, width, height, linear, pixels);
}

void SurfaceDirect3D9::releaseTexture(Direct3D9Texture& texture)
{
	// The filter is remembered by the texture's address, which a later texture may be given, so
	// the entry must go before the release.
	forgetFilter(texture.texture);
	release(texture.texture);
	texture = Direct3D9Texture();
}

bool SurfaceDirect3D9::uploadRegion(IDirect3DTexture9* texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels)
{
	// Default-pool textures are never locked: the pixels go through a system-memory texture that
	// the device copies into place.
	IDirect3DTexture9* staging = nullptr;
	if(FAILED(m_device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging,
		   nullptr)))
		return false;
	bool written = false;
	D3DLOCKED_RECT locked = {};
	if(SUCCEEDED(staging->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK)))
	{
		// The source rows are packed at four bytes a pixel, so 100 pixels take 400 bytes, while
		// the locked rows may lie farther apart.
		const std::size_t rowBytes = std::size_t(width) * 4;
		copyPitchedRows(static_cast<std::uint8_t*>(locked.pBits), std::size_t(locked.Pitch), pixels, rowBytes, rowBytes,
			std::size_t(height));
		IDirect3DSurface9* from = nullptr;
		IDirect3DSurface9* to = nullptr;
		// The staging texture must be unlocked before the device may copy from it. Each
		// GetSurfaceLevel adds a reference, given back below whether or not the copy worked.
		if(SUCCEEDED(staging->UnlockRect(0)) && SUCCEEDED(staging->GetSurfaceLevel(0, &from)) &&
			SUCCEEDED(texture->GetSurfaceLevel(0, &to)))
		{
			// The whole staging surface is copied, with its top left corner landing on this point.
			const POINT at = {x, y};
			written = SUCCEEDED(m_device->UpdateSurface(from, nullptr, to, &at));
		}
		release(from);
		release(to);
	}
	release(staging);
	return written;
}

void SurfaceDirect3D9::applyFilter(bool linear)
{
	const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
	m_device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
	m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
	// Clamping keeps linear filtering at a texture's edge from blending in texels of the opposite
	// edge.
	m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
	m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

// The result points into m_deviceVertices and holds only until the next call, which overwrites it.
const VertexD3D9* SurfaceDirect3D9::convertVertices(const BatchVertex* vertices, std::int32_t count)
{
	m_deviceVertices.clear();
	for(std::int32_t index = 0; index < count; ++index)
	{
		const BatchVertex& vertex = vertices[index];
		// Packed as alpha, red, green, blue from the high byte down: opaque red 255, green 128,
		// blue 0 becomes 0xFFFF8000.
		const std::uint32_t color = std::uint32_t(vertex.color.a) << 24 | std::uint32_t(vertex.color.r) << 16 |
			std::uint32_t(vertex.color.g) << 8 | vertex.color.b;
		// Direct3D 9 puts pixel centres on whole coordinates, so a corner at (0, 0) moves to
		// (-0.5, -0.5). Without the shift texels would fall between pixels, and linear filtering
		// would blur them.
		m_deviceVertices.push_back({vertex.x - 0.5f, vertex.y - 0.5f, 0.0f, color, vertex.u, vertex.v});
	}
	return m_deviceVertices.data();
}

void SurfaceDirect3D9::drawQuads(const TextureHandle* textures, std::int32_t textureCount,
	const BatchVertex* vertices, std::int32_t vertexCount, std::int32_t indexCount)
{
	if(!m_usable)
		return;
	// One texture serves the whole draw; an empty list counts as texture 0, which needs no filter.
	const TextureHandle texture = textureCount > 0 ? textures[0] : 0;
	if(texture)
		useFilterOf(texture);
	m_device->SetTexture(0, namedBy(texture));
	// The count is in triangles: 600 indices make 200. The call copies the vertices before it
	// returns, so the conversion buffer can be reused at once.
	m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(vertexCount), UINT(indexCount / 3), m_indices.data(),
		D3DFMT_INDEX16, convertVertices(vertices, vertexCount), sizeof(VertexD3D9));
}

// [SECTION] States, frames and targets

void SurfaceDirect3D9::setBlendFactors(std::uint32_t source, std::uint32_t destination, std::uint32_t sourceAlpha,
	std::uint32_t destinationAlpha)
{
	m_device->SetRenderState(D3DRS_SRCBLEND, source);
	m_device->SetRenderState(D3DRS_DESTBLEND, destination);
	// Without this capability the colour factors above apply to alpha as well, and the two alpha
	// arguments have no effect.
	if(m_separateAlpha)
	{
		m_device->SetRenderState(D3DRS_SRCBLENDALPHA, sourceAlpha);
		m_device->SetRenderState(D3DRS_DESTBLENDALPHA, destinationAlpha);
	}
}

void SurfaceDirect3D9::setupDeviceStates()
{
	// Null shaders select the fixed-function pipeline, which the texture stages below configure.
	m_device->SetVertexShader(nullptr);
	m_device->SetPixelShader(nullptr);
	m_device->SetFVF(VERTEX_FORMAT);
	m_device->SetRenderState(D3DRS_ZENABLE, 0);
	// The projection flips the y axis and with it the winding of triangles, so neither facing may
	// be culled.
	m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
	m_device->SetRenderState(D3DRS_LIGHTING, 0);
	// Stage 0 multiplies texture by vertex colour, for colour and alpha alike, so a vertex colour
	// tints and fades a picture.
	m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
	m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
	m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
	m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
	m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
	m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
	if(m_separateAlpha)
		m_device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 1);
	// Disabling stage 1 ends the chain, so the result of stage 0 goes straight to blending.
	m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
	m_device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
	m_device->SetTransform(D3DTS_WORLD, &IDENTITY);
	m_device->SetTransform(D3DTS_VIEW, &IDENTITY);
	m_device->SetRenderTarget(0, m_backBuffer);
	m_targetWidth = g_engine.getWindowWidth();
	m_targetHeight = g_engine.getWindowHeight();
	setFrameStates();
	updateViewport();
}

void SurfaceDirect3D9::setFrameStates()
{
	// The filter the device has is forced to point.
	forceFilter(false);
	m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
	// Colour is mixed by source alpha, while alpha builds up as coverage: 0.5 drawn over 0.5 gives
	// 0.5 + 0.5 * (1 - 0.5) = 0.75.
	setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA);
}

void SurfaceDirect3D9::updateViewport()
{
	// A minimised window can have no size, and the projection below divides by both sides.
	if(m_targetWidth <= 0 || m_targetHeight <= 0)
		return;
	const D3DVIEWPORT9 viewport = {0, 0, DWORD(m_targetWidth), DWORD(m_targetHeight), 0.0f, 1.0f};
	m_device->SetViewport(&viewport);
	// Maps pixels with y pointing down to clip space. On an 800 by 600 target x = 400 gives 400 *
	// 2 / 800 - 1 = 0, the centre, and y = 600 gives 600 * -2 / 600 + 1 = -1, the bottom edge.
	D3DMATRIX projection = {};
	projection.m[0][0] = 2.0f / float(m_targetWidth);
	projection.m[1][1] = -2.0f / float(m_targetHeight);
	projection.m[2][2] = 1.0f;
	projection.m[3][0] = -1.0f;
	projection.m[3][1] = 1.0f;
	projection.m[3][3] = 1.0f;
	m_device->SetTransform(D3DTS_PROJECTION, &projection);
}

// Null selects the back buffer. When a texture cannot give its surface, the function returns
// early, and the device's target and the recorded size stay as they were.
void SurfaceDirect3D9::bindTarget(Direct3D9Texture* target, std::int32_t width, std::int32_t height)
{
	release(m_targetSurface);
	if(target)
	{
		if(!target->texture || FAILED(target->texture->GetSurfaceLevel(0, &m_targetSurface)))
			return;
		m_device->SetRenderTarget(0, m_targetSurface);
	}
	else if(m_backBuffer)
		m_device->SetRenderTarget(0, m_backBuffer);
	// Setting a target resets the device's viewport, so the viewport and projection are set after
	// it, from the new size.
	m_targetWidth = width;
	m_targetHeight = height;
	updateViewport();
}

// The size passed in is not needed, as readWindowParameters asks the window itself. Waiting for
// beginFrame keeps the textures alive for the rest of the current frame.
void SurfaceDirect3D9::onResize(std::int32_t, std::int32_t)
{
	m_resetPending = true;
}

void SurfaceDirect3D9::beginFrame()
{
	beginCacheFrame();
	// A device whose reset failed comes through here each frame until a reset succeeds, with the
	// window's size read afresh each time.
	if(m_resetPending || !m_usable)
	{
		readWindowParameters();
		resetDevice();
		m_resetPending = false;
	}
	if(m_device->BeginScene() == D3DERR_DEVICELOST)
	{
		resetDevice();
		m_device->BeginScene();
	}
	if(m_usable)
		setFrameStates();
}

void SurfaceDirect3D9::endFrame()
{
	// The last quads must be drawn before the scene is closed.
	m_batch.flush();
	m_device->EndScene();
	HRESULT state = m_device->TestCooperativeLevel();
	// A device that is still lost cannot be reset yet, so the frame is dropped. Only the "not
	// reset" state below means that a reset may be tried.
	if(state == D3DERR_DEVICELOST)
		return;
	if(state == D3DERR_DEVICENOTRESET)
		resetDevice();
	if(!m_usable)
		return;
	// The extended call takes the vertical-sync setting anew for each frame; a plain device goes
	// by the interval in m_parameters.
	if(m_deviceEx)
		m_deviceEx->PresentEx(nullptr, nullptr, nullptr, nullptr,
			g_engine.getVerticalSync() ? 0 : D3DPRESENT_FORCEIMMEDIATE);
	else
		m_device->Present(nullptr, nullptr, nullptr, nullptr);
}

bool SurfaceDirect3D9::bindGameViewTarget()
{
	if(!m_gameViewTarget.texture)
		return false;
	bindTarget(&m_gameViewTarget, gameViewWidth, gameViewHeight);
	return true;
}

void SurfaceDirect3D9::beginScreen()
{
	// Quads queued so far belong to the previous target and must reach it before the switch.
	m_batch.flush();
	bindTarget(nullptr, g_engine.getWindowWidth(), g_engine.getWindowHeight());
}

void SurfaceDirect3D9::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	m_batch.flush();
	m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
	// The right and bottom edges are exclusive: x = 10 with w = 20 covers columns 10 to 29.
	const RECT rect = {x, y, x + w, y + h};
	m_device->SetScissorRect(&rect);
}

void SurfaceDirect3D9::resetClipRect()
{
	m_batch.flush();
	m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
}

// [SECTION] Read-back

std::uint8_t* SurfaceDirect3D9::readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra)
{
	D3DSURFACE_DESC desc = {};
	// With a reset pending, the back buffer may no longer have the window's size. On any failure
	// the result is null and the three output arguments are left untouched.
	if(m_resetPending || !m_usable || !m_backBuffer || FAILED(m_backBuffer->GetDesc(&desc)))
		return nullptr;
	IDirect3DSurface9* copy = nullptr;
	// GetRenderTargetData copies only into a system-memory surface of the same size and format.
	if(FAILED(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
		   nullptr)))
		return nullptr;
	const std::size_t rowBytes = std::size_t(desc.Width) * 4;
	std::uint8_t* pixels = nullptr;
	D3DLOCKED_RECT locked = {};
	// The format is checked before the allocation, because rowBytes assumes four bytes a pixel.
	// The lock comes last, so the failure branch has only the buffer to free; on success the
	// caller receives that buffer, made by SDL_malloc.
	if(SUCCEEDED(m_device->GetRenderTargetData(m_backBuffer, copy)) &&
		(desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) &&
		(pixels = static_cast<std::uint8_t*>(SDL_malloc(rowBytes * desc.Height))) != nullptr &&
		SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
	{
		// The locked rows may be padded; the result is packed.
		copyPitchedRows(pixels, rowBytes, static_cast<const std::uint8_t*>(locked.pBits), std::size_t(locked.Pitch),
			rowBytes, desc.Height);
		copy->UnlockRect();
		width = std::int32_t(desc.Width);
		height = std::int32_t(desc.Height);
		bgra = true;
	}
	else
	{
		SDL_free(pixels);
		pixels = nullptr;
	}
	copy->Release();
	return pixels;
}

// [SECTION] Game view

void SurfaceDirect3D9::bindPrescaleTarget()
{
	bindTarget(&m_prescaleTarget, m_prescaleTarget.width, m_prescaleTarget.height);
}

void SurfaceDirect3D9::replacePixels(bool replace)
{
	// With blending off the source overwrites the target, alpha included. The batch is not flushed
	// here, so quads meant for the earlier setting must already be drawn.
	m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, replace ? 0 : 1);
}

bool SurfaceDirect3D9::beginSharpening(float stepX, float stepY)
{
	if(!m_sharpenShader)
		return false;
	// A shader constant is four floats wide; the two steps fill the first half and the rest is
	// padding.
	const float textureSize[4] = {stepX, stepY, 0.0f, 0.0f};
	m_device->SetPixelShader(m_sharpenShader);
	m_device->SetPixelShaderConstantF(0, textureSize, 1);
	return true;
}

void SurfaceDirect3D9::endSharpening()
{
	m_device->SetPixelShader(nullptr);
}

// [SECTION] Light maps

bool SurfaceDirect3D9::beginLightMap()
{
	if(!m_usable)
		return false;
	// The strips bypass the batch and carry their light in the vertex colours, so no texture may
	// stay bound from an earlier draw.
	m_device->SetTexture(0, nullptr);
	// The target's colour is multiplied by the light; its alpha stays.
	setBlendFactors(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLEND_ZERO, D3DBLEND_ONE);
	return true;
}

void SurfaceDirect3D9::endLightMap()
{
	// Must repeat the factors of setFrameStates, since later quads of the same frame rely on them.
	setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA);
}

// The vertices are strips of equal length laid end to end, each drawn by its own call. With 18
// vertices and a length of 6 the strips start at 0, 6 and 12 and have 6 - 2 = 4 triangles each. An
// incomplete strip at the end is left out, and the length must be at least 3.
void SurfaceDirect3D9::drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength)
{
	const VertexD3D9* strips = convertVertices(vertices.data(), std::int32_t(vertices.size()));
	for(std::size_t first = 0; first + std::size_t(stripLength) <= vertices.size(); first += std::size_t(stripLength))
		m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, UINT(stripLength - 2), strips + first, sizeof(VertexD3D9));
}

// [SECTION] 2D drawing

bool SurfaceDirect3D9::findPicture(std::uint16_t sheet, bool linear, BatchTexture& texture)
{
	// A device whose reset failed makes no textures.
	return m_usable && TextureRecordSurface::findPicture(sheet, linear, texture);
}
