/*
 * Makes the objects of a software Direct3D 11: D3D11CreateDevice picks a feature level and makes
 * the device and its context, and the device checks each description before it makes a resource,
 * view, shader or state. What the drawing code could not handle is refused here with E_INVALIDARG,
 * so the context can rely on four-byte texels, known shader programs and matching vertex formats.
 * The shared layerControl() can make devices, shaders or textures fail on demand, cap the feature
 * level and pad row pitches.
 */
#include "d3dlayer/Objects11.h"
#include "d3dlayer/ShaderBlob.h"

#include <cstring>
#include <new>
#include <string>

// [SECTION] Resources
// [SECTION] The device
// [SECTION] Entry point

namespace
{
std::uint32_t maxTextureSize(D3D_FEATURE_LEVEL level)
{
	// The longest side of a texture at each level; below 9_3 it is 2048.
	return level >= D3D_FEATURE_LEVEL_11_0 ? 16384 : level >= D3D_FEATURE_LEVEL_10_0 ? 8192
		: level >= D3D_FEATURE_LEVEL_9_3 ? 4096 : 2048;
}

bool isTexelFormat(DXGI_FORMAT format)
{
	// All three take four bytes per texel, which the copies here and in the context count on. A
	// format of another size would need changes there too.
	return format == DXGI_FORMAT_B8G8R8A8_UNORM || format == DXGI_FORMAT_R8G8B8A8_UNORM ||
		format == DXGI_FORMAT_B8G8R8X8_UNORM;
}

std::uint32_t semanticOf(const char* name)
{
	// 0 stands for no known semantic and makes CreateInputLayout fail. Names are compared exactly,
	// so "position" gives 0.
	if(!name)
		return 0;
	std::string semantic(name);
	return semantic == "POSITION" ? SHADER_SEMANTIC_POSITION : semantic == "TEXCOORD" ? SHADER_SEMANTIC_TEXCOORD
		: semantic == "COLOR" ? SHADER_SEMANTIC_COLOR : 0;
}

bool formatFits(std::uint32_t semantic, DXGI_FORMAT format)
{
	// These sizes are what the vertex fetch reads: four bytes for a colour, two floats for
	// anything else.
	if(semantic == SHADER_SEMANTIC_COLOR)
		return format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM;
	return format == DXGI_FORMAT_R32G32_FLOAT;
}

// The program of an acceptable shader blob of one of the given programs, or 0.
std::uint32_t acceptShader(const void* bytecode, std::size_t length, std::initializer_list<std::uint32_t> programs,
	std::vector<std::uint32_t>* inputs)
{
	std::uint32_t program = 0;
	std::vector<std::uint32_t> found;
	// One program can be refused through the control, even if its blob reads well.
	if(!readShaderBlob(bytecode, length, program, found) || program == layerControl().refusedShaderProgram)
		return 0;
	for(std::uint32_t accepted : programs)
		if(program == accepted)
		{
			// The inputs are handed out only on success; a refused blob leaves the caller's list
			// alone.
			if(inputs)
				*inputs = found;
			return program;
		}
	return 0;
}
}

// [SECTION] Resources

Texture2D::Texture2D(const D3D11_TEXTURE2D_DESC& desc) :
	m_desc(desc),
	m_rowPitch(desc.Width * 4 + (desc.CPUAccessFlags ? layerControl().rowPitchPadding : 0)),
	m_bytes(std::size_t(m_rowPitch) * desc.Height)
{
}

HRESULT Texture2D::QueryInterface(REFIID iid, void** object)
{
	return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_ID3D11Resource, this}, {IID_ID3D11Texture2D, this}});
}

TexelImage Texture2D::image()
{
	// Points into the texture's own bytes, so the image must not outlive the texture. The last
	// value tells that blue comes first, which holds for both B8G8R8 formats.
	return {m_bytes.data(), std::int32_t(m_desc.Width), std::int32_t(m_desc.Height), m_rowPitch,
		m_desc.Format != DXGI_FORMAT_R8G8B8A8_UNORM};
}

HRESULT Buffer::QueryInterface(REFIID iid, void** object)
{
	return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_ID3D11Resource, this}, {IID_ID3D11Buffer, this}});
}

// Finds the texture behind a resource, or null if the resource is null or of another kind. The
// pointer is borrowed: the caller gets no reference to release.
Texture2D* asTexture(ID3D11Resource* resource)
{
	void* object = nullptr;
	if(!resource || FAILED(resource->QueryInterface(IID_ID3D11Texture2D, &object)))
		return nullptr;
	// The void pointer is cast back to the interface that was asked for, then down to the class.
	Texture2D* texture = static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(object));
	// Gives back the reference QueryInterface added. The object lives on through the reference the
	// caller's resource pointer stands for.
	texture->Release();
	return texture;
}

// Works as asTexture does, and lends its pointer in the same way.
Buffer* asBuffer(ID3D11Resource* resource)
{
	void* object = nullptr;
	if(!resource || FAILED(resource->QueryInterface(IID_ID3D11Buffer, &object)))
		return nullptr;
	Buffer* buffer = static_cast<Buffer*>(static_cast<ID3D11Buffer*>(object));
	buffer->Release();
	return buffer;
}

// [SECTION] The device

namespace
{
// Has two interface bases, each with its own IUnknown methods; the overrides below answer for both
// with a single reference count.
class Device11 : public LayerObject<ID3D11Device1>, public IDXGIDevice1
{
public:
	explicit Device11(D3D_FEATURE_LEVEL level) : m_level(level) {}

	UINT AddRef() override { return LayerObject<ID3D11Device1>::AddRef(); }
	UINT Release() override { return LayerObject<ID3D11Device1>::Release(); }
	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		// IUnknown is reached through the ID3D11Device1 side, as the direct conversion would be
		// ambiguous. Asking for it gives the same pointer each time, as COM's identity rule wants.
		IUnknown* device = static_cast<ID3D11Device1*>(this);
		return answerQuery(iid, object, {{IID_IUnknown, device}, {IID_ID3D11Device, device},
			{IID_ID3D11Device1, device}, {IID_IDXGIDevice1, static_cast<IDXGIDevice1*>(this)}});
	}
	// Accepted without effect, as no frames are queued.
	HRESULT SetMaximumFrameLatency(UINT) override { return S_OK; }

	HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
		ID3D11Buffer** buffer) override
	{
		// An immutable buffer cannot be filled later, so it must come with its data.
		if(!desc || desc->ByteWidth == 0 || (desc->Usage == D3D11_USAGE_IMMUTABLE && !initialData))
			return E_INVALIDARG;
		Buffer* created = new(std::nothrow) Buffer(*desc);
		if(!created)
			return E_OUTOFMEMORY;
		// Reads ByteWidth bytes, so the initial data must be at least that long.
		if(initialData && initialData->pSysMem)
			std::memcpy(created->bytes().data(), initialData->pSysMem, desc->ByteWidth);
		return deliver(created, buffer);
	}

	HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
		ID3D11Texture2D** texture) override
	{
		// Textures have a single mip level, array slice and sample, and sides up to the device
		// level's limit: 4096 is accepted at 9_3, 4097 is not.
		if(!desc || desc->Width == 0 || desc->Height == 0 || desc->Width > maxTextureSize(m_level) ||
			desc->Height > maxTextureSize(m_level) || desc->MipLevels != 1 || desc->ArraySize != 1 ||
			desc->SampleDesc.Count != 1 || !isTexelFormat(desc->Format))
			return E_INVALIDARG;
		// A staging texture is for copies and maps and cannot be bound for drawing.
		if(desc->Usage == D3D11_USAGE_STAGING && desc->BindFlags != 0)
			return E_INVALIDARG;
		// A countdown to failure: at 2, two textures are made and those after them fail with
		// E_OUTOFMEMORY. A negative value sets no limit. Descriptions refused above do not use it
		// up.
		std::int32_t& left = layerControl().texturesBeforeFailure;
		if(left == 0)
			return E_OUTOFMEMORY;
		if(left > 0)
			--left;
		Texture2D* created = new(std::nothrow) Texture2D(*desc);
		if(!created)
			return E_OUTOFMEMORY;
		// Copied row by row because the pitches may differ: the caller's is SysMemPitch, and the
		// texture's own can be padded when the CPU has access.
		if(initialData && initialData->pSysMem)
			for(UINT row = 0; row < desc->Height; ++row)
				std::memcpy(created->bytes() + std::size_t(row) * created->rowPitch(),
					static_cast<const std::uint8_t*>(initialData->pSysMem) + std::size_t(row) * initialData->SysMemPitch,
					std::size_t(desc->Width) * 4);
		return deliver(created, texture);
	}

	HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
		ID3D11ShaderResourceView** view) override
	{
		Texture2D* texture = asTexture(resource);
		// The texture must have been made for this binding. A description is optional, but one
		// that is given cannot reinterpret the format.
		if(!texture || !(texture->desc().BindFlags & D3D11_BIND_SHADER_RESOURCE) ||
			(desc && (desc->ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D || desc->Format != texture->desc().Format)))
			return E_INVALIDARG;
		return deliver(new ShaderResourceView(texture), view);
	}

	HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
		ID3D11RenderTargetView** view) override
	{
		Texture2D* texture = asTexture(resource);
		// The same rules as for a shader resource view, with the render target flag.
		if(!texture || !(texture->desc().BindFlags & D3D11_BIND_RENDER_TARGET) ||
			(desc && (desc->ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D || desc->Format != texture->desc().Format)))
			return E_INVALIDARG;
		return deliver(new RenderTargetView(texture), view);
	}

	HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode,
		std::size_t length, ID3D11InputLayout** layout) override
	{
		std::vector<std::uint32_t> inputs;
		// The vertex shader's blob is needed for the inputs it lists, which the elements are
		// checked against below.
		if(!elements || !acceptShader(bytecode, length, {SHADER_PROGRAM_TRANSFORM}, &inputs))
			return E_INVALIDARG;
		std::vector<InputElement> layoutElements;
		for(UINT index = 0; index < elementCount; ++index)
		{
			const D3D11_INPUT_ELEMENT_DESC& element = elements[index];
			std::uint32_t semantic = semanticOf(element.SemanticName);
			// Accepts only what the context's vertex fetch can read: semantic index 0, input slot
			// 0, per-vertex data and a format that fits.
			if(!semantic || element.SemanticIndex != 0 || element.InputSlot != 0 ||
				element.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA || !formatFits(semantic, element.Format))
				return E_INVALIDARG;
			layoutElements.push_back({semantic, element.Format, element.AlignedByteOffset});
		}
		// Every input of the shader's signature needs an element.
		for(std::uint32_t input : inputs)
		{
			bool found = false;
			// Elements the shader does not ask for are no error; they stay in the layout.
			for(const InputElement& element : layoutElements)
				found = found || element.semantic == input;
			if(!found)
				return E_INVALIDARG;
		}
		return deliver(new InputLayout(layoutElements), layout);
	}

	HRESULT CreateVertexShader(const void* bytecode, std::size_t length, ID3D11ClassLinkage*,
		ID3D11VertexShader** shader) override
	{
		std::uint32_t program = acceptShader(bytecode, length, {SHADER_PROGRAM_TRANSFORM}, nullptr);
		if(!program)
			return E_INVALIDARG;
		return deliver(new VertexShader(program), shader);
	}

	HRESULT CreatePixelShader(const void* bytecode, std::size_t length, ID3D11ClassLinkage*,
		ID3D11PixelShader** shader) override
	{
		// The three programs that the context's shadePixel tells apart.
		std::uint32_t program = acceptShader(bytecode, length,
			{SHADER_PROGRAM_SOLID, SHADER_PROGRAM_TEXTURED, SHADER_PROGRAM_SHARPEN}, nullptr);
		if(!program)
			return E_INVALIDARG;
		return deliver(new PixelShader(program), shader);
	}

	HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override
	{
		if(!desc)
			return E_INVALIDARG;
		return deliver(new BlendState(*desc), state);
	}

	HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) override
	{
		// The rasterizer fills triangles, so wireframe is refused.
		if(!desc || desc->FillMode != D3D11_FILL_SOLID)
			return E_INVALIDARG;
		return deliver(new RasterizerState(*desc), state);
	}

	HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) override
	{
		// The context samples either point or linear, so other filters are refused instead of
		// being drawn as point.
		if(!desc || (desc->Filter != D3D11_FILTER_MIN_MAG_MIP_POINT && desc->Filter != D3D11_FILTER_MIN_MAG_MIP_LINEAR))
			return E_INVALIDARG;
		return deliver(new SamplerState(*desc), state);
	}

private:
	// The level granted at creation, which limits texture sizes.
	D3D_FEATURE_LEVEL m_level;
};
}

// [SECTION] Entry point

extern "C" __attribute__((visibility("default"))) HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, UINT driverType,
	void* software, UINT, const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
	ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context)
{
	// Cleared before any check, so a failed call leaves null in both.
	if(device)
		*device = nullptr;
	if(context)
		*context = nullptr;
	// An adapter of the caller's choice goes with the unknown driver type only.
	if(sdkVersion != D3D11_SDK_VERSION || software || (adapter != nullptr) != (driverType == D3D_DRIVER_TYPE_UNKNOWN))
		return E_INVALIDARG;
	LayerControl& control = layerControl();
	// Comes after the argument checks, so wrong arguments still give E_INVALIDARG.
	if(control.refuseDevice)
		return E_FAIL;
	// Used when the caller names no levels. 11_1 is not among them and has to be asked for.
	static const D3D_FEATURE_LEVEL defaults[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
		D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3, D3D_FEATURE_LEVEL_9_2, D3D_FEATURE_LEVEL_9_1};
	if(!featureLevels || featureLevelCount == 0)
	{
		featureLevels = defaults;
		featureLevelCount = sizeof(defaults) / sizeof(defaults[0]);
	}
	// 0 in the control means no cap below 11_1.
	const UINT highest = control.highestFeatureLevel ? control.highestFeatureLevel : D3D_FEATURE_LEVEL_11_1;
	// Takes the first level in the caller's order that is not above the cap, not the highest in
	// the list: with 11_0, 10_0, 9_1 and a cap of 10_1, the result is 10_0.
	for(UINT index = 0; index < featureLevelCount; ++index)
	{
		if(featureLevels[index] > highest)
			continue;
		if(featureLevel)
			*featureLevel = featureLevels[index];
		// Device and context are each made only if asked for. With neither, the call just reports
		// the level it would grant.
		if(device)
			deliver(new Device11(featureLevels[index]), device);
		if(context)
			*context = createContext11();
		return S_OK;
	}
	// All the levels asked for lie above the cap.
	return E_INVALIDARG;
}
