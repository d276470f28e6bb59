/*
 * Draws through Direct3D 11: quads collected in the shared batch arrive at drawQuads, which picks
 * shader and filter, fills the vertex buffer and issues an indexed draw. The constructor loads the
 * libraries, createDevice then makes the device and its fixed state, and Init adds the game view
 * target and the index buffer. A resize is only noted and carried out by the next beginFrame,
 * through the same method that first makes the swap chain. Shader, filter, target and viewport are
 * remembered to avoid needless device calls, so they must be changed through the helpers here.
 */
#include "render_native/SurfaceDirect3D11.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/MessageBox.h"
#include "render/RoundUpToPowerOfTwo.h"
#include "render/SurfaceFailure.h"
#include "render/TexturedQuads.h"
#include "render_native/Direct3D11Shaders.h"
#include "render_native/NativeLibrary.h"
#include "render_native/NativeWindow.h"
#include "render_native/PitchedRows.h"
#include "render_native/ReleaseInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// [SECTION] Construction, device and destruction
// [SECTION] Resources and caches
// [SECTION] Textures and the quad batch
// [SECTION] Swap chain, frames and targets
// [SECTION] Read-back
// [SECTION] Game view
// [SECTION] Light maps
// [SECTION] 2D drawing

namespace
{
const char ENGINE_NAME[] = "Direct3D11";
const char* const DXGI_LIBRARY = "dxgi.dll";
const char* const D3D11_LIBRARY = "d3d11.dll";
const UINT VERTEX_STRIDE = sizeof(BatchVertex);

struct FeatureLevelRow
{
	D3D_FEATURE_LEVEL level;
	const char* apiText;
	std::int32_t maxTextureSize;
};
// createDevice looks the granted level up here by equality; each level it asks for has a row, for
// instance 10_0 with textures up to 8192 texels a side.
const FeatureLevelRow FEATURE_LEVELS[] = {
	{D3D_FEATURE_LEVEL_11_1, "Direct3D 11.1", 16384},
	{D3D_FEATURE_LEVEL_11_0, "Direct3D 11.0", 16384},
	{D3D_FEATURE_LEVEL_10_1, "Direct3D 10.1", 8192},
	{D3D_FEATURE_LEVEL_10_0, "Direct3D 10.0", 8192},
	{D3D_FEATURE_LEVEL_9_3, "Direct3D 9.0c", 4096},
	{D3D_FEATURE_LEVEL_9_2, "Direct3D 9.0b", 2048},
	{D3D_FEATURE_LEVEL_9_1, "Direct3D 9.0", 2048},
};

}

// [SECTION] Construction, device and destruction

SurfaceDirect3D11::SurfaceDirect3D11() : Direct3DSurfaceBase(ENGINE_NAME, 1, true, LightMapRightEdge::BeyondLastColumn)
{
	g_engine.recreateWindow(false, false);
	// A failed load is not reported here: loadEntryPoints finds the null handle and gives
	// createDevice the reason.
	NativeLibraryLoader& loader = nativeLibraryLoader();
	m_dxgiLibrary = loader.loadObject(DXGI_LIBRARY);
	if(m_dxgiLibrary)
		m_d3d11Library = loader.loadObject(D3D11_LIBRARY);
}

bool SurfaceDirect3D11::librariesPresent()
{
	return canLoadNativeLibrary(DXGI_LIBRARY) && canLoadNativeLibrary(D3D11_LIBRARY);
}

SurfaceDirect3D11::~SurfaceDirect3D11()
{
	m_pictures.releaseAll([this](Direct3D11Texture& texture) { releaseTexture(texture); });
	releaseCaches();
	release(m_indexBuffer);
	release(m_vertexBuffer);
	release(m_swapChain);
	release(m_backBufferView);
	release(m_alphaBlend);
	release(m_multiplyBlend);
	release(m_mainRasterizer);
	release(m_clippedRasterizer);
	release(m_nearestSampler);
	release(m_linearSampler);
	release(m_solidShader);
	release(m_texturedShader);
	release(m_sharpenShader);
	release(m_pixelConstants);
	release(m_vertexConstants);
	release(m_inputLayout);
	release(m_vertexShader);
	release(m_adapter);
	release(m_factory);
	releaseTexture(m_prescaleTarget);
	releaseTexture(m_gameViewTarget);
	release(m_device);
	release(m_context);
	// The libraries go last, because the code behind each Release above lives in them and must
	// still be loaded when called.
	NativeLibraryLoader& loader = nativeLibraryLoader();
	if(m_d3d11Library)
		loader.unloadObject(m_d3d11Library);
	if(m_dxgiLibrary)
		loader.unloadObject(m_dxgiLibrary);
}

const char* SurfaceDirect3D11::loadEntryPoints(PFN_CREATE_DXGI_FACTORY& createFactory,
	PFN_D3D11_CREATE_DEVICE& createDevice)
{
	if(!m_dxgiLibrary || !m_d3d11Library)
		return "Failed to create Direct3D11 interface.";
	NativeLibraryLoader& loader = nativeLibraryLoader();
	createFactory = reinterpret_cast<PFN_CREATE_DXGI_FACTORY>(loader.loadFunction(m_dxgiLibrary, "CreateDXGIFactory"));
	if(!createFactory)
		return "Failed to fetch 'CreateDXGIFactory' function.";
	createDevice = reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(loader.loadFunction(m_d3d11Library, "D3D11CreateDevice"));
	if(!createDevice)
		return "Failed to fetch 'D3D11CreateDevice' function.";
	return nullptr;
}

bool SurfaceDirect3D11::createDevice()
{
	PFN_CREATE_DXGI_FACTORY createFactory = nullptr;
	PFN_D3D11_CREATE_DEVICE createDevice = nullptr;
	if(const char* reason = loadEntryPoints(createFactory, createDevice))
		return refuseDevice(ENGINE_NAME, reason);

	void* factory = nullptr;
	// The newer factory interface is tried first; m_olderFactory records the fallback and later
	// decides how the swap chain is made and whether its rotation is set.
	if(FAILED(createFactory(IID_IDXGIFactory2, &factory)))
	{
		m_olderFactory = true;
		if(FAILED(createFactory(IID_IDXGIFactory, &factory)))
			return refuseDevice(ENGINE_NAME, "Failed to create DXGI Factory.");
	}
	// The void pointer is cast back to the very interface it was asked for before going to the
	// base, since a cast from void is right only for that type.
	m_factory = m_olderFactory ? static_cast<IDXGIFactory*>(factory)
		: static_cast<IDXGIFactory*>(static_cast<IDXGIFactory2*>(factory));
	if(FAILED(m_factory->EnumAdapters(0, &m_adapter)))
		return refuseDevice(ENGINE_NAME, "Failed to get device adapter.");

	// A single-threaded device does no locking of its own, so this device and its context must be
	// called from one thread only.
	const UINT flags = D3D11_CREATE_DEVICE_SINGLETHREADED | D3D11_CREATE_DEVICE_BGRA_SUPPORT;
	const D3D_FEATURE_LEVEL newest[] = {D3D_FEATURE_LEVEL_11_1};
	const D3D_FEATURE_LEVEL older[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
		D3D_FEATURE_LEVEL_9_3, D3D_FEATURE_LEVEL_9_2, D3D_FEATURE_LEVEL_9_1};
	D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_9_1;
	// Level 11.1 is asked for alone because a runtime that does not know it rejects the whole list
	// with E_INVALIDARG. With an explicit adapter the driver type has to be UNKNOWN.
	if(FAILED(createDevice(m_adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, flags, newest, 1, D3D11_SDK_VERSION, &m_device,
		   &level, &m_context)) &&
		FAILED(createDevice(m_adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, flags, older, 6, D3D11_SDK_VERSION, &m_device,
			&level, &m_context)))
		return refuseDevice(ENGINE_NAME, "Failed to create device.");

	// The newer interfaces stand in for the first ones where the device has them.
	void* newer = nullptr;
	// QueryInterface adds a reference of its own, so the old pointer's is given up before the new
	// pointer replaces it and the count stays balanced.
	if(SUCCEEDED(m_device->QueryInterface(IID_ID3D11Device1, &newer)))
	{
		m_device->Release();
		m_device = static_cast<ID3D11Device1*>(newer);
	}
	if(SUCCEEDED(m_context->QueryInterface(IID_ID3D11DeviceContext1, &newer)))
	{
		m_context->Release();
		m_context = static_cast<ID3D11DeviceContext1*>(newer);
	}
	void* dxgiDevice = nullptr;
	if(SUCCEEDED(m_device->QueryInterface(IID_IDXGIDevice1, &dxgiDevice)))
	{
		// At most one frame is queued for the display, which keeps input lag low; a device without
		// this interface just keeps its default.
		static_cast<IDXGIDevice1*>(dxgiDevice)->SetMaximumFrameLatency(1);
		static_cast<IDXGIDevice1*>(dxgiDevice)->Release();
	}

	const FeatureLevelRow* row = std::find_if(std::begin(FEATURE_LEVELS), std::end(FEATURE_LEVELS),
		[level](const FeatureLevelRow& candidate) { return candidate.level == level; });
	if(row == std::end(FEATURE_LEVELS))
	{
		char reason[64];
		std::snprintf(reason, sizeof(reason), "Unexpected feature level: %d", int(level));
		return refuseDevice(ENGINE_NAME, reason);
	}
	m_apiText = row->apiText;
	m_maxTextureSize = row->maxTextureSize;

	if(const char* reason = createPipeline())
		return refuseDevice(ENGINE_NAME, reason);
	readAdapterDescription();
	return true;
}

// Makes the objects that stay the same for the device's life and returns null, or the message for
// the one that failed. What was made before a failure stays in its member for the destructor to
// release.
const char* SurfaceDirect3D11::createPipeline()
{
	const std::vector<std::uint8_t>& vertexShader = direct3D11VertexShader();
	// The offsets come from BatchVertex itself, so the layout follows a change of member order,
	// but not one of member type.
	const D3D11_INPUT_ELEMENT_DESC elements[] = {
		{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, UINT(offsetof(BatchVertex, x)), D3D11_INPUT_PER_VERTEX_DATA, 0},
		{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, UINT(offsetof(BatchVertex, u)), D3D11_INPUT_PER_VERTEX_DATA, 0},
		{"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, UINT(offsetof(BatchVertex, color)), D3D11_INPUT_PER_VERTEX_DATA, 0},
	};
	if(FAILED(m_device->CreateVertexShader(vertexShader.data(), vertexShader.size(), nullptr, &m_vertexShader)) ||
		FAILED(m_device->CreateInputLayout(elements, 3, vertexShader.data(), vertexShader.size(), &m_inputLayout)))
		return "Failed to create vertex shader.";
	const std::vector<std::uint8_t>& solid = direct3D11SolidShader();
	if(FAILED(m_device->CreatePixelShader(solid.data(), solid.size(), nullptr, &m_solidShader)))
		return "Failed to create pixel shader(SOLID COLORS).";
	const std::vector<std::uint8_t>& textured = direct3D11TexturedShader();
	if(FAILED(m_device->CreatePixelShader(textured.data(), textured.size(), nullptr, &m_texturedShader)))
		return "Failed to create pixel shader(RGBA TEXTURES).";
	// Without the sharpen shader the game view is simply never sharpened.
	const std::vector<std::uint8_t>& sharpen = direct3D11SharpenShader();
	if(FAILED(m_device->CreatePixelShader(sharpen.data(), sharpen.size(), nullptr, &m_sharpenShader)))
		m_sharpenShader = nullptr;
	m_textureShader = m_texturedShader;

	// 64 bytes hold the 16 floats that updateViewport and beginSharpening write; UpdateSubresource
	// copies the whole buffer, so their arrays must not be shorter.
	const D3D11_BUFFER_DESC constants = {64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
	if(FAILED(m_device->CreateBuffer(&constants, nullptr, &m_pixelConstants)))
		return "Failed to create pixel shader constants.";
	if(FAILED(m_device->CreateBuffer(&constants, nullptr, &m_vertexConstants)))
		return "Failed to create vertex shader constants.";

	D3D11_SAMPLER_DESC sampler = {D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP,
		D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP, 0.0f, 1, D3D11_COMPARISON_ALWAYS, {0, 0, 0, 0}, 0.0f,
		D3D11_FLOAT32_MAX};
	if(FAILED(m_device->CreateSamplerState(&sampler, &m_nearestSampler)))
		return "Failed to create texture sampler(NEAREST).";
	sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
	if(FAILED(m_device->CreateSamplerState(&sampler, &m_linearSampler)))
		return "Failed to create texture sampler(LINEAR).";

	// No culling, so the winding of a quad or strip does not matter. The two states differ in the
	// scissor test alone.
	D3D11_RASTERIZER_DESC rasterizer = {D3D11_FILL_SOLID, D3D11_CULL_NONE, 0, 0, 0.0f, 0.0f, 1, 0, 0, 0};
	if(FAILED(m_device->CreateRasterizerState(&rasterizer, &m_mainRasterizer)))
		return "Failed to create rasterizer(MAIN).";
	rasterizer.ScissorEnable = 1;
	if(FAILED(m_device->CreateRasterizerState(&rasterizer, &m_clippedRasterizer)))
		return "Failed to create rasterizer(CLIPPED).";

	D3D11_BLEND_DESC blend = {};
	// Alpha adds up separately from colour: 128 over an opaque 255 gives 128 + 255 * 127 / 255 =
	// 255, so an opaque target stays opaque.
	blend.RenderTarget[0] = {1, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,
		D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
	HRESULT alpha = m_device->CreateBlendState(&blend, &m_alphaBlend);
	// The light maps multiply the target by their colour and keep its alpha.
	blend.RenderTarget[0] = {1, D3D11_BLEND_ZERO, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_OP_ADD, D3D11_BLEND_ZERO,
		D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
	if(FAILED(alpha) || FAILED(m_device->CreateBlendState(&blend, &m_multiplyBlend)))
		return "Failed to create graphic pipeline.";

	// These three bindings are set once and stay for the life of the context.
	m_context->IASetInputLayout(m_inputLayout);
	m_context->VSSetShader(m_vertexShader, nullptr, 0);
	m_context->VSSetConstantBuffers(0, 1, &m_vertexConstants);
	return nullptr;
}

void SurfaceDirect3D11::readAdapterDescription()
{
	DXGI_ADAPTER_DESC desc = {};
	if(FAILED(m_adapter->GetDesc(&desc)))
		return;
	// The description is UTF-16; SDL converts it through the shared format buffer.
	// The terminator is converted too, so that the result ends with one.
	desc.Description[127] = 0;
	std::size_t length = 0;
	while(desc.Description[length])
		++length;
	char* converted = SDL_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(desc.Description),
		(length + 1) * sizeof(char16_t));
	if(converted)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%s", converted);
		SDL_free(converted);
		m_adapterName = g_formatBuffer;
	}
	// Bytes shifted by 20 become megabytes: 4279238656 bytes are 4081, rounded up to 4096.
	m_memory = roundUpToPowerOfTwo(std::uint32_t(desc.DedicatedVideoMemory >> 20));
}

// [SECTION] Resources and caches

void SurfaceDirect3D11::Init()
{
	m_pictures.allocate(g_pictureCount);
	// Running out of video memory here ends the program, under the non-fatal caption of the
	// device's start-up failures.
	if(!createGameViewTarget())
	{
		failSurface(ENGINE_NAME, "Out of video memory.", false);
		return;
	}
	// One index pattern serves every batch: each draw starts at index 0 and at vertex 0, so the
	// buffer is filled once and stays bound.
	const std::vector<std::uint16_t> indices = QuadBatch::buildIndices();
	const D3D11_BUFFER_DESC desc = {UINT(indices.size() * sizeof(std::uint16_t)), D3D11_USAGE_DEFAULT,
		D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
	const D3D11_SUBRESOURCE_DATA data = {indices.data(), 0, 0};
	if(FAILED(m_device->CreateBuffer(&desc, &data, &m_indexBuffer)))
	{
		failSurface(ENGINE_NAME, "Out of video memory.", false);
		return;
	}
	m_context->IASetIndexBuffer(m_indexBuffer, DXGI_FORMAT_R16_UINT, 0);
}

// [SECTION] Textures and the quad batch

BatchTexture SurfaceDirect3D11::createTexture(Direct3D11Texture& texture, std::int32_t width, std::int32_t height,
	bool linear, bool renderTarget, const std::uint8_t* pixels)
{
	releaseTexture(texture);
	const D3D11_TEXTURE2D_DESC desc = {UINT(width), UINT(height), 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0},
		D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE | (renderTarget ? D3D11_BIND_RENDER_TARGET : 0u), 0, 0};
	D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc = {DXGI_FORMAT_B8G8R8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D, {0, 1}};
	D3D11_RENDER_TARGET_VIEW_DESC targetDesc = {DXGI_FORMAT_B8G8R8A8_UNORM, D3D11_RTV_DIMENSION_TEXTURE2D, {0}};
	// The tests run left to right and stop at the first failure; a size of zero or less never
	// reaches the device. Whatever was made by then is released, and the empty result carries
	// handle 0.
	if(width <= 0 || height <= 0 || FAILED(m_device->CreateTexture2D(&desc, nullptr, &texture.texture)) ||
		FAILED(m_device->CreateShaderResourceView(texture.texture, &viewDesc, &texture.view)) ||
		(renderTarget && FAILED(m_device->CreateRenderTargetView(texture.texture, &targetDesc, &texture.target))))
	{
		releaseTexture(texture);
		return {};
	}
	// The caches and the batch name a texture by its shader view.
	return madeTexture(texture, texture.view, width, height, linear, pixels);
}

void SurfaceDirect3D11::releaseTexture(Direct3D11Texture& texture)
{
	// The filter entry goes first, while the view pointer still names it. Left behind, it would
	// make a later texture at the same address linear.
	forgetFilter(texture.view);
	release(texture.target);
	release(texture.view);
	release(texture.texture);
	texture = Direct3D11Texture();
}

TextureHandle SurfaceDirect3D11::createCacheTexture(std::int32_t width, std::int32_t height)
{
	// The record is local, so the reference in its view passes to the caches with the handle;
	// deleteCacheTexture gives it back. On failure everything is null already and the handle is 0.
	Direct3D11Texture texture;
	const TextureHandle handle = createTexture(texture, width, height, false, false, nullptr).handle;
	// The view keeps the texture alive; the caches name it by the view alone.
	release(texture.texture);
	return handle;
}

bool SurfaceDirect3D11::uploadRegion(ID3D11ShaderResourceView* texture, std::int32_t x, std::int32_t y,
	std::int32_t width, std::int32_t height, const std::uint8_t* pixels)
{
	// Through a staging texture of the region's size, copied into place on the device.
	ID3D11Resource* resource = nullptr;
	texture->GetResource(&resource);
	const D3D11_TEXTURE2D_DESC desc = {UINT(width), UINT(height), 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0},
		D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_WRITE, 0};
	ID3D11Texture2D* staging = nullptr;
	D3D11_MAPPED_SUBRESOURCE mapped = {};
	const bool written = SUCCEEDED(m_device->CreateTexture2D(&desc, nullptr, &staging)) &&
		SUCCEEDED(m_context->Map(staging, 0, D3D11_MAP_WRITE, 0, &mapped));
	if(written)
	{
		// The incoming rows are packed at 4 bytes a texel, while the mapped ones lie RowPitch
		// apart: 10 texels make 40 bytes, though the device may space rows wider.
		const std::size_t rowBytes = std::size_t(width) * 4;
		copyPitchedRows(static_cast<std::uint8_t*>(mapped.pData), mapped.RowPitch, pixels, rowBytes, rowBytes,
			std::size_t(height));
		m_context->Unmap(staging, 0);
		m_context->CopySubresourceRegion(resource, 0, UINT(x), UINT(y), 0, staging, 0, nullptr);
	}
	release(staging);
	release(resource);
	return written;
}

// Skips the device call when the shader is bound already. A shader set past this method would
// leave m_currentShader wrong.
void SurfaceDirect3D11::usePixelShader(ID3D11PixelShader* shader)
{
	if(shader == m_currentShader)
		return;
	m_context->PSSetShader(shader, nullptr, 0);
	m_currentShader = shader;
}

void SurfaceDirect3D11::applyFilter(bool linear)
{
	m_context->PSSetSamplers(0, 1, linear ? &m_linearSampler : &m_nearestSampler);
}

void SurfaceDirect3D11::drawQuads(const TextureHandle* textures, std::int32_t textureCount,
	const BatchVertex* vertices, std::int32_t vertexCount, std::int32_t indexCount)
{
	// The batch is built with one texture slot, so the first entry is the only one used; handle 0
	// or none means plain colour.
	const TextureHandle texture = textureCount > 0 ? textures[0] : 0;
	if(texture)
	{
		useFilterOf(texture);
		ID3D11ShaderResourceView* view = namedBy(texture);
		m_context->PSSetShaderResources(0, 1, &view);
		usePixelShader(m_textureShader);
	}
	else
		usePixelShader(m_solidShader);
	// A batch that cannot be uploaded is dropped.
	if(!uploadVertices(vertices, std::size_t(vertexCount) * sizeof(BatchVertex)))
		return;
	m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
	m_context->DrawIndexed(UINT(indexCount), 0, 0);
}

bool SurfaceDirect3D11::uploadVertices(const void* bytes, std::size_t length)
{
	// The buffer grows to the largest batch and is then rewritten in place; it never shrinks.
	if(m_vertexBuffer && m_vertexBufferSize >= length)
	{
		D3D11_MAPPED_SUBRESOURCE mapped = {};
		// Discarding gives the buffer fresh memory, so the device can go on reading earlier draws
		// from the old and the write need not wait.
		if(FAILED(m_context->Map(m_vertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
			return false;
		std::memcpy(mapped.pData, bytes, length);
		m_context->Unmap(m_vertexBuffer, 0);
		return true;
	}
	release(m_vertexBuffer);
	m_vertexBufferSize = 0;
	const D3D11_BUFFER_DESC desc = {UINT(length), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE,
		0, 0};
	const D3D11_SUBRESOURCE_DATA data = {bytes, 0, 0};
	if(FAILED(m_device->CreateBuffer(&desc, &data, &m_vertexBuffer)))
		return false;
	const UINT offset = 0;
	m_context->IASetVertexBuffers(0, 1, &m_vertexBuffer, &VERTEX_STRIDE, &offset);
	m_vertexBufferSize = length;
	return true;
}

// [SECTION] Swap chain, frames and targets

HRESULT SurfaceDirect3D11::createSwapChain(std::int32_t width, std::int32_t height)
{
	SDL_Window* window = g_engine.getWindow();
	HWND handle = getNativeWindowHandle(window);
	HRESULT result;
	if(!m_olderFactory)
	{
		// The flip model needs at least two buffers and no multisampling, and DXGI_SCALING_NONE
		// works only with it.
		const DXGI_SWAP_CHAIN_DESC1 desc = {UINT(width), UINT(height), DXGI_FORMAT_B8G8R8A8_UNORM, 0, {1, 0},
			DXGI_USAGE_RENDER_TARGET_OUTPUT, 2, DXGI_SCALING_NONE, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL,
			DXGI_ALPHA_MODE_UNSPECIFIED, 0};
		IDXGISwapChain1* swapChain = nullptr;
		result = static_cast<IDXGIFactory2*>(m_factory)->CreateSwapChainForHwnd(m_device, handle, &desc, nullptr,
			nullptr, &swapChain);
		m_swapChain = swapChain;
	}
	else
	{
		SDL_DisplayMode mode = {};
		SDL_GetWindowDisplayMode(window, &mode);
		DXGI_SWAP_CHAIN_DESC desc = {{UINT(width), UINT(height), {UINT(mode.refresh_rate), 1},
			DXGI_FORMAT_B8G8R8A8_UNORM, 0, 0}, {1, 0}, DXGI_USAGE_RENDER_TARGET_OUTPUT, 2, handle, 1,
			DXGI_SWAP_EFFECT_SEQUENTIAL, 0};
		result = m_factory->CreateSwapChain(m_device, &desc, &m_swapChain);
	}
	// Keeps DXGI from watching the window's messages and reacting to Alt+Enter, leaving window
	// changes to the program's own code.
	m_factory->MakeWindowAssociation(handle, DXGI_MWA_NO_WINDOW_CHANGES);
	return result;
}

bool SurfaceDirect3D11::resizeSwapChain()
{
	// ResizeBuffers fails while anything still refers to a back buffer, so it is unbound and its
	// view released first.
	m_context->OMSetRenderTargets(0, nullptr, nullptr);
	release(m_backBufferView);
	std::int32_t width = 0;
	std::int32_t height = 0;
	SDL_GetWindowSize(g_engine.getWindow(), &width, &height);
	if(m_swapChain)
	{
		HRESULT result = m_swapChain->ResizeBuffers(0, UINT(width), UINT(height), DXGI_FORMAT_UNKNOWN, 0);
		if(result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET)
		{
			// The engine makes the surface anew; the resize stays pending until then.
			g_surfaceLoopActive = false;
			return false;
		}
		if(FAILED(result))
		{
			failSurface(ENGINE_NAME, "Failed to resize swapchain.");
			return false;
		}
	}
	else if(FAILED(createSwapChain(width, height)))
	{
		failSurface(ENGINE_NAME, "Failed to create swapchain.");
		return false;
	}
	// The cast holds only for a chain made by the newer factory, hence the test of m_olderFactory
	// first.
	if(!m_olderFactory && FAILED(static_cast<IDXGISwapChain1*>(m_swapChain)->SetRotation(DXGI_MODE_ROTATION_IDENTITY)))
	{
		failSurface(ENGINE_NAME, "Failed to set rotation.");
		return false;
	}
	void* buffer = nullptr;
	if(FAILED(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, &buffer)))
	{
		failSurface(ENGINE_NAME, "Failed to get backBuffer.");
		return false;
	}
	ID3D11Texture2D* backBuffer = static_cast<ID3D11Texture2D*>(buffer);
	HRESULT created = m_device->CreateRenderTargetView(backBuffer, nullptr, &m_backBufferView);
	// The view holds its own reference to the back buffer, so releasing m_backBufferView is enough
	// before the next resize.
	backBuffer->Release();
	if(FAILED(created))
	{
		failSurface(ENGINE_NAME, "Failed to create backBuffer frameBuffer.");
		return false;
	}
	m_viewportWidth = g_engine.getWindowWidth();
	m_viewportHeight = g_engine.getWindowHeight();
	updateViewport();
	// Cleared only after every step succeeded; until then beginFrame tries again and
	// readScreenPixels returns null.
	m_resizePending = false;
	return true;
}

void SurfaceDirect3D11::updateViewport()
{
	// A side of zero would divide by zero below; the old projection and viewport stay in force
	// instead.
	if(m_viewportWidth == 0 || m_viewportHeight == 0)
		return;
	// Pixel (0, 0) at the top-left corner of the target, (W, H) at its bottom-right.
	float projection[16] = {};
	// Example for 640 x 480: x = 320 gives 320 * 2 / 640 - 1 = 0, the middle, and y = 480 gives
	// -480 * 2 / 480 + 1 = -1, the bottom. The offsets sit in elements 12 and 13.
	projection[0] = 2.0f / float(m_viewportWidth);
	projection[5] = -2.0f / float(m_viewportHeight);
	projection[10] = 1.0f;
	projection[12] = -1.0f;
	projection[13] = 1.0f;
	projection[15] = 1.0f;
	m_context->UpdateSubresource(m_vertexConstants, 0, nullptr, projection, 0, 0);
	const D3D11_VIEWPORT viewport = {0.0f, 0.0f, float(m_viewportWidth), float(m_viewportHeight), 0.0f, 1.0f};
	m_context->RSSetViewports(1, &viewport);
}

// Remembering the target lets beginFrame see whether the viewport still fits the window. Quads
// queued for the old target have to be flushed before this, as beginScreen does.
void SurfaceDirect3D11::bindTarget(ID3D11RenderTargetView* target, std::int32_t width, std::int32_t height)
{
	m_context->OMSetRenderTargets(1, &target, nullptr);
	m_boundTarget = target;
	m_viewportWidth = width;
	m_viewportHeight = height;
	updateViewport();
}

void SurfaceDirect3D11::onResize(std::int32_t, std::int32_t)
{
	// The size is ignored because resizeSwapChain asks the window itself, so several resizes
	// between two frames cost one.
	m_resizePending = true;
}

void SurfaceDirect3D11::useAlphaBlending(bool on)
{
	const float factor[4] = {0, 0, 0, 0};
	// The null state is the device's default, in which the source simply overwrites the target.
	m_context->OMSetBlendState(on ? m_alphaBlend : nullptr, factor, 0xFFFFFFFFu);
}

void SurfaceDirect3D11::beginFrame()
{
	beginCacheFrame();
	if(m_resizePending)
	{
		// Forgotten first, since the resize destroys the view and a new one could even get the
		// same address. When the resize succeeds, it has already set the viewport.
		m_boundTarget = nullptr;
		if(resizeSwapChain())
			m_boundTarget = m_backBufferView;
	}
	// Bound every frame, even when unchanged, because presenting in the flip model unbinds the
	// back buffer.
	m_context->OMSetRenderTargets(1, &m_backBufferView, nullptr);
	if(m_boundTarget != m_backBufferView)
	{
		m_viewportWidth = g_engine.getWindowWidth();
		m_viewportHeight = g_engine.getWindowHeight();
		m_boundTarget = m_backBufferView;
		updateViewport();
	}
	// Undoes whatever the last frame left set, such as a clip rectangle or multiply blending.
	m_context->RSSetState(m_mainRasterizer);
	useAlphaBlending(true);
	m_currentShader = nullptr;
	usePixelShader(m_texturedShader);
	forceFilter(false);
}

void SurfaceDirect3D11::endFrame()
{
	m_batch.flush();
	if(!m_swapChain)
		return;
	HRESULT result = m_swapChain->Present(g_engine.getVerticalSync() ? 1 : 0, 0);
	// An invalid call is treated as a chain that no longer fits and answered by a resize in the
	// next frame; only failures other than a lost device are reported.
	if(result == DXGI_ERROR_INVALID_CALL)
		m_resizePending = true;
	else if(result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET)
		g_surfaceLoopActive = false;
	else if(FAILED(result))
		failSurface(ENGINE_NAME, "Failed to present swapchain.");
}

void SurfaceDirect3D11::beginScreen()
{
	m_batch.flush();
	bindTarget(m_backBufferView, g_engine.getWindowWidth(), g_engine.getWindowHeight());
}

void SurfaceDirect3D11::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	m_batch.flush();
	// Right and bottom are exclusive: x = 10 and w = 100 give 110, so column 109 is the last
	// drawn.
	const D3D11_RECT rect = {x, y, x + w, y + h};
	m_context->RSSetScissorRects(1, &rect);
	m_context->RSSetState(m_clippedRasterizer);
}

void SurfaceDirect3D11::resetClipRect()
{
	m_batch.flush();
	m_context->RSSetScissorRects(0, nullptr);
	m_context->RSSetState(m_mainRasterizer);
}

// [SECTION] Read-back

std::uint8_t* SurfaceDirect3D11::readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra)
{
	// With a resize pending the back buffer may be missing or of the wrong size. On success the
	// caller gets memory from SDL_malloc and has to free it with SDL_free.
	if(m_resizePending || !m_swapChain)
		return nullptr;
	void* buffer = nullptr;
	if(FAILED(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, &buffer)))
		return nullptr;
	ID3D11Texture2D* backBuffer = static_cast<ID3D11Texture2D*>(buffer);
	D3D11_TEXTURE2D_DESC desc = {};
	backBuffer->GetDesc(&desc);
	const std::size_t rowBytes = std::size_t(desc.Width) * 4;
	auto* pixels = static_cast<std::uint8_t*>(SDL_malloc(rowBytes * desc.Height));
	// The description is reused for a staging twin, the kind of texture the CPU can read; such a
	// texture allows no bind flags.
	desc.Usage = D3D11_USAGE_STAGING;
	desc.BindFlags = 0;
	desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
	desc.MiscFlags = 0;
	ID3D11Texture2D* staging = nullptr;
	if(!pixels || FAILED(m_device->CreateTexture2D(&desc, nullptr, &staging)))
	{
		backBuffer->Release();
		SDL_free(pixels);
		return nullptr;
	}
	const D3D11_BOX box = {0, 0, 0, desc.Width, desc.Height, 1};
	m_context->CopySubresourceRegion(staging, 0, 0, 0, 0, backBuffer, 0, &box);
	backBuffer->Release();
	D3D11_MAPPED_SUBRESOURCE mapped = {};
	if(FAILED(m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped)) ||
		(desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM && desc.Format != DXGI_FORMAT_B8G8R8X8_UNORM))
	{
		// pData stays null when Map failed, so this tells an unmapped texture from one refused for
		// its format.
		if(mapped.pData)
			m_context->Unmap(staging, 0);
		staging->Release();
		SDL_free(pixels);
		return nullptr;
	}
	// The mapped rows may be padded; the result is packed.
	copyPitchedRows(pixels, rowBytes, static_cast<const std::uint8_t*>(mapped.pData), mapped.RowPitch, rowBytes,
		desc.Height);
	m_context->Unmap(staging, 0);
	staging->Release();
	width = std::int32_t(desc.Width);
	height = std::int32_t(desc.Height);
	bgra = true;
	return pixels;
}

// [SECTION] Game view

bool SurfaceDirect3D11::bindGameViewTarget()
{
	bindTarget(m_gameViewTarget.target, gameViewWidth, gameViewHeight);
	return true;
}

void SurfaceDirect3D11::bindPrescaleTarget()
{
	bindTarget(m_prescaleTarget.target, m_prescaleTarget.width, m_prescaleTarget.height);
}

void SurfaceDirect3D11::replacePixels(bool replace)
{
	useAlphaBlending(!replace);
}

bool SurfaceDirect3D11::beginSharpening(float stepX, float stepY)
{
	if(!m_sharpenShader)
		return false;
	float constants[16] = {};
	constants[0] = stepX;
	constants[1] = stepY;
	m_context->UpdateSubresource(m_pixelConstants, 0, nullptr, constants, 0, 0);
	m_context->PSSetConstantBuffers(0, 1, &m_pixelConstants);
	// Read when drawQuads runs, not when quads are queued, so the batch has to be flushed before
	// each switch, here and in endSharpening.
	m_textureShader = m_sharpenShader;
	return true;
}

void SurfaceDirect3D11::endSharpening()
{
	m_textureShader = m_texturedShader;
}

// [SECTION] Light maps

bool SurfaceDirect3D11::beginLightMap()
{
	const float factor[4] = {0, 0, 0, 0};
	// Each channel becomes target * colour: 200 under a light of 128 gives 200 * 128 / 255, about
	// 100.
	m_context->OMSetBlendState(m_multiplyBlend, factor, 0xFFFFFFFFu);
	usePixelShader(m_solidShader);
	return true;
}

void SurfaceDirect3D11::endLightMap()
{
	useAlphaBlending(true);
}

void SurfaceDirect3D11::drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength)
{
	// A light map that cannot be uploaded is not drawn this frame.
	if(!uploadVertices(vertices.data(), vertices.size() * sizeof(BatchVertex)))
		return;
	// Set here and in drawQuads before drawing, because the two share one context and want
	// different topologies.
	m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
	// With 24 vertices and strips of 8 the draws start at 0, 8 and 16; a shorter rest is not
	// drawn. stripLength has to be above 0 for the loop to advance.
	for(std::size_t first = 0; first + std::size_t(stripLength) <= vertices.size(); first += std::size_t(stripLength))
		m_context->Draw(UINT(stripLength), UINT(first));
}

// [SECTION] 2D drawing

