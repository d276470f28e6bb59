#pragma once

#include "d3dlayer/Direct3D11.h"
#include "render/GpuTextureSize.h"
#include "render_native/Direct3DSurfaceBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One texture of the Direct3D 11 back end with its views; valid while texture is set. Render
// targets also have a render-target view. The back end remembers which textures are drawn with
// the linear sampler.
struct Direct3D11Texture : GpuTextureSize
{
	ID3D11Texture2D* texture = nullptr;
	ID3D11ShaderResourceView* view = nullptr;
	ID3D11RenderTargetView* target = nullptr;
};

// The Direct3D 11 back end, loaded at run time from "dxgi.dll" and "d3d11.dll". Every drawing
// operation is a quad of the shared quad batch, one texture per draw; the sprite atlas and the
// automap areas are the shared caches, and a texture is named to them by its shader view.
// Textures and the swap chain hold blue-green-red-alpha pixels.
class SurfaceDirect3D11 : public Direct3DSurfaceBase<Direct3D11Texture, ID3D11ShaderResourceView>
{
public:
	SurfaceDirect3D11();
	~SurfaceDirect3D11() override;
	SurfaceDirect3D11(const SurfaceDirect3D11&) = delete;
	SurfaceDirect3D11& operator=(const SurfaceDirect3D11&) = delete;

	// Whether the system libraries are there; without them the back end cannot start.
	static bool librariesPresent();
	bool createDevice() override;
	const char* getEngineName() override { return "Direct3D11"; }
	const char* getApiText() override { return m_apiText; }
	const char* getAdapterName() override { return m_adapterName.c_str(); }
	std::uint32_t getMemoryMB() override { return m_memory; }
	void Init() override;
	void onResize(std::int32_t width, std::int32_t height) override;
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override;

	void beginFrame() override;
	void endFrame() override;

	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

private:
	// GpuCacheDevice: atlas pages and automap areas are nearest-filtered textures named by their
	// shader view; texture 0 draws in solid colours.
	TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) override;
	bool uploadRegion(ID3D11ShaderResourceView* texture, std::int32_t x, std::int32_t y, std::int32_t width,
		std::int32_t height, const std::uint8_t* pixels) override;
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;

	// GameViewSurface: both targets are textures with render-target views; blending is the blend
	// state, and sharpening the sharpen pixel shader in place of "RGBA TEXTURES".
	bool bindGameViewTarget() override;
	void bindPrescaleTarget() override;
	void replacePixels(bool replace) override;
	bool beginSharpening(float stepX, float stepY) override;
	void endSharpening() override;
	bool beginLightMap() override;
	void endLightMap() override;
	void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) override;

	// The steps of createDevice; each returns the reason it failed, or null.
	const char* loadEntryPoints(PFN_CREATE_DXGI_FACTORY& createFactory, PFN_D3D11_CREATE_DEVICE& createDevice);
	const char* createPipeline();
	void readAdapterDescription();

	HRESULT createSwapChain(std::int32_t width, std::int32_t height);
	// False when the frame cannot go on: the device was lost, or the program is ending.
	bool resizeSwapChain();

	// The texture made anew with the pixels (rows packed, top first; null leaves its texels
	// undefined), its filter remembered for the draws; handle 0 when it cannot be made.
	BatchTexture createTexture(Direct3D11Texture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) override;
	void releaseTexture(Direct3D11Texture& texture);
	bool uploadVertices(const void* bytes, std::size_t length);
	void usePixelShader(ID3D11PixelShader* shader);
	void applyFilter(bool linear) override;

	void updateViewport();
	// Makes a render-target view the target with a viewport of its size.
	void bindTarget(ID3D11RenderTargetView* target, std::int32_t width, std::int32_t height);
	void useAlphaBlending(bool on);


	void* m_dxgiLibrary = nullptr;
	void* m_d3d11Library = nullptr;
	IDXGIFactory* m_factory = nullptr;
	bool m_olderFactory = false;
	IDXGIAdapter* m_adapter = nullptr;
	ID3D11Device* m_device = nullptr;
	ID3D11DeviceContext* m_context = nullptr;
	IDXGISwapChain* m_swapChain = nullptr;
	const char* m_apiText = "Direct3D";
	std::string m_adapterName;
	std::uint32_t m_memory = 0;

	ID3D11VertexShader* m_vertexShader = nullptr;
	ID3D11InputLayout* m_inputLayout = nullptr;
	ID3D11PixelShader* m_solidShader = nullptr;
	ID3D11PixelShader* m_texturedShader = nullptr;
	ID3D11PixelShader* m_sharpenShader = nullptr;
	ID3D11Buffer* m_pixelConstants = nullptr;
	ID3D11Buffer* m_vertexConstants = nullptr;
	ID3D11SamplerState* m_nearestSampler = nullptr;
	ID3D11SamplerState* m_linearSampler = nullptr;
	ID3D11RasterizerState* m_mainRasterizer = nullptr;
	ID3D11RasterizerState* m_clippedRasterizer = nullptr;
	ID3D11BlendState* m_alphaBlend = nullptr;
	ID3D11BlendState* m_multiplyBlend = nullptr;
	ID3D11Buffer* m_indexBuffer = nullptr;
	ID3D11Buffer* m_vertexBuffer = nullptr;
	std::size_t m_vertexBufferSize = 0;
	ID3D11RenderTargetView* m_backBufferView = nullptr;
	ID3D11RenderTargetView* m_boundTarget = nullptr;
	bool m_resizePending = true;

	// The pixel shader the quads are drawn with while a texture is current: "RGBA TEXTURES", or
	// the sharpen shader while the game view is sharpened.
	ID3D11PixelShader* m_textureShader = nullptr;
	ID3D11PixelShader* m_currentShader = nullptr;
	std::int32_t m_viewportWidth = 0;
	std::int32_t m_viewportHeight = 0;

};
