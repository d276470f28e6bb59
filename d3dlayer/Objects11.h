#pragma once

#include "d3dlayer/Direct3D11.h"
#include "d3dlayer/LayerObject.h"
#include "d3dlayer/Pipeline.h"

#include <cstdint>
#include <vector>

// The Direct3D 11 objects of the layer: memory-backed resources, views, states and shaders.

class Texture2D : public LayerObject<ID3D11Texture2D>
{
public:
	// A texture the processor maps gets the control block's row padding, so callers meet a pitch
	// wider than a row of texels.
	explicit Texture2D(const D3D11_TEXTURE2D_DESC& desc);

	HRESULT QueryInterface(REFIID iid, void** object) override;
	void GetDesc(D3D11_TEXTURE2D_DESC* desc) override { *desc = m_desc; }

	const D3D11_TEXTURE2D_DESC& desc() const { return m_desc; }
	TexelImage image();
	std::uint32_t rowPitch() const { return m_rowPitch; }
	std::uint8_t* bytes() { return m_bytes.data(); }

private:
	D3D11_TEXTURE2D_DESC m_desc;
	std::uint32_t m_rowPitch;
	std::vector<std::uint8_t> m_bytes;
};

class Buffer : public LayerObject<ID3D11Buffer>
{
public:
	explicit Buffer(const D3D11_BUFFER_DESC& desc) : m_desc(desc), m_bytes(desc.ByteWidth) {}

	HRESULT QueryInterface(REFIID iid, void** object) override;
	void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = m_desc; }

	const D3D11_BUFFER_DESC& desc() const { return m_desc; }
	std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
	D3D11_BUFFER_DESC m_desc;
	std::vector<std::uint8_t> m_bytes;
};

// A view keeps its texture alive.
template<typename Interface>
class TextureView : public LayerObject<Interface>
{
public:
	explicit TextureView(Texture2D* texture) : m_texture(texture) { m_texture->AddRef(); }
	~TextureView() override { m_texture->Release(); }

	void GetResource(ID3D11Resource** resource) override
	{
		m_texture->AddRef();
		*resource = m_texture;
	}
	Texture2D* texture() const { return m_texture; }

private:
	Texture2D* m_texture;
};
typedef TextureView<ID3D11ShaderResourceView> ShaderResourceView;
typedef TextureView<ID3D11RenderTargetView> RenderTargetView;

template<typename Interface, typename Desc>
class StateObject : public LayerObject<Interface>
{
public:
	explicit StateObject(const Desc& desc) : m_desc(desc) {}
	const Desc& desc() const { return m_desc; }

private:
	Desc m_desc;
};
typedef StateObject<ID3D11SamplerState, D3D11_SAMPLER_DESC> SamplerState;
typedef StateObject<ID3D11RasterizerState, D3D11_RASTERIZER_DESC> RasterizerState;
typedef StateObject<ID3D11BlendState, D3D11_BLEND_DESC> BlendState;

// One vertex input the shaders read: which of their inputs, its format and byte offset.
struct InputElement
{
	std::uint32_t semantic;
	DXGI_FORMAT format;
	std::uint32_t offset;
};
typedef StateObject<ID3D11InputLayout, std::vector<InputElement>> InputLayout;

template<typename Interface>
class ShaderObject : public LayerObject<Interface>
{
public:
	explicit ShaderObject(std::uint32_t program) : m_program(program) {}
	std::uint32_t program() const { return m_program; }

private:
	std::uint32_t m_program;
};
typedef ShaderObject<ID3D11VertexShader> VertexShader;
typedef ShaderObject<ID3D11PixelShader> PixelShader;

// The texture behind a resource the caller passes, or null when it is none of the layer's.
Texture2D* asTexture(ID3D11Resource* resource);
Buffer* asBuffer(ID3D11Resource* resource);

// Creates the immediate context that goes with a device.
ID3D11DeviceContext1* createContext11();
