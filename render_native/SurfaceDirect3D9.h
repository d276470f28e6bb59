#pragma once

#include "d3dlayer/Direct3D9.h"
#include "render/GpuTextureSize.h"
#include "render_native/Direct3DSurfaceBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One texture of the Direct3D 9 back end, in the default pool; valid while texture is set. The
// back end remembers which textures are drawn with linear filtering.
struct Direct3D9Texture : GpuTextureSize
{
	IDirect3DTexture9* texture = nullptr;
};

// The vertex the device reads: position (z always 0), a D3DCOLOR, texture coordinates.
struct VertexD3D9
{
	float x;
	float y;
	float z;
	std::uint32_t color;
	float u;
	float v;
};
static_assert(sizeof(VertexD3D9) == 24, "the device reads the vertices with a stride of 24 bytes");

// The Direct3D 9 back end, loaded at run time from "D3D9.DLL", drawing with the fixed-function
// pipeline. Every drawing operation is a quad of the shared quad batch, one texture per draw; the
// sprite atlas and the automap areas are the shared caches, and a texture is named to them by its
// interface. Default-pool textures do not survive a device reset: every reset releases them all,
// and they come back as they are drawn. A reset that fails leaves the device unusable, drawing
// nothing, until a later reset succeeds.
class SurfaceDirect3D9 : public Direct3DSurfaceBase<Direct3D9Texture, IDirect3DTexture9>
{
public:
	SurfaceDirect3D9();
	~SurfaceDirect3D9() override;
	SurfaceDirect3D9(const SurfaceDirect3D9&) = delete;
	SurfaceDirect3D9& operator=(const SurfaceDirect3D9&) = delete;

	// Whether the system library is there; without it the back end cannot start.
	static bool librariesPresent();
	bool createDevice() override;
	const char* getEngineName() override { return "Direct3D9"; }
	const char* getApiText() override { return m_apiText; }
	const char* getAdapterName() override { return m_adapterName.c_str(); }
	std::uint32_t getMemoryMB() override { return m_memory; }
	void Init() override;
	void onResize(std::int32_t width, std::int32_t height) override;
	void flushCaches() override;
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override;

	void beginFrame() override;
	void endFrame() override;

	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

	const D3DPRESENT_PARAMETERS& getPresentParameters() const { return m_parameters; }

private:
	// GpuCacheDevice: atlas pages and automap areas are point-filtered default-pool textures named
	// by their interface; texture 0 draws in the vertex colours.
	bool uploadRegion(IDirect3DTexture9* texture, std::int32_t x, std::int32_t y, std::int32_t width,
		std::int32_t height, const std::uint8_t* pixels) override;
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;
	bool findPicture(std::uint16_t sheet, bool linear, BatchTexture& texture) override;

	// GameViewSurface: both targets are render-target textures; blending is a render state, and
	// sharpening the sharpen pixel shader. Nothing is drawn while a reset has failed.
	bool bindGameViewTarget() override;
	void bindPrescaleTarget() override;
	void replacePixels(bool replace) override;
	bool beginSharpening(float stepX, float stepY) override;
	void endSharpening() override;
	bool beginLightMap() override;
	void endLightMap() override;
	void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) override;

	// The size and mode fields of the present parameters from the window.
	void readWindowParameters();
	void resetDevice();
	void releaseAllTextures();
	void createRenderTargets();
	void setupDeviceStates();
	void setFrameStates();
	void updateViewport();
	void applyFilter(bool linear) override;
	void setBlendFactors(std::uint32_t source, std::uint32_t destination, std::uint32_t sourceAlpha,
		std::uint32_t destinationAlpha);
	// Converts batch vertices into the device's format, shifted by half a pixel so that texel
	// centres fall on pixel centres under Direct3D 9's rasterisation.
	const VertexD3D9* convertVertices(const BatchVertex* vertices, std::int32_t count);
	// Makes a level of a render-target texture, or the back buffer for null, render target 0.
	void bindTarget(Direct3D9Texture* target, std::int32_t width, std::int32_t height);

	// The texture made anew with the pixels (rows packed, top first; null leaves its texels
	// undefined), its filter remembered for the draws; handle 0 when it cannot be made.
	BatchTexture createTexture(Direct3D9Texture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) override;
	void releaseTexture(Direct3D9Texture& texture);



	void* m_library = nullptr;
	IDirect3D9* m_direct3D = nullptr;
	IDirect3D9Ex* m_direct3DEx = nullptr;
	IDirect3DDevice9* m_device = nullptr;
	IDirect3DDevice9Ex* m_deviceEx = nullptr;
	IDirect3DSurface9* m_backBuffer = nullptr;
	IDirect3DSurface9* m_targetSurface = nullptr;
	IDirect3DPixelShader9* m_sharpenShader = nullptr;
	D3DPRESENT_PARAMETERS m_parameters = {};
	UINT m_adapter = 0;
	std::string m_adapterName;
	const char* m_apiText = "Direct3D 9.0";
	std::uint32_t m_memory = 0;
	bool m_separateAlpha = false;
	bool m_resetPending = true;
	bool m_usable = true;

	std::int32_t m_targetWidth = 0;
	std::int32_t m_targetHeight = 0;
	std::vector<std::uint16_t> m_indices;
	std::vector<VertexD3D9> m_deviceVertices;

};
