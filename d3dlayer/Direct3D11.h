/*
 * Declares the interfaces, structures and constants by which a Direct3D 11 renderer and the
 * objects behind it agree on calls and memory layout. A factory yields an adapter,
 * PFN_D3D11_CREATE_DEVICE turns that into a device and a context, and the factory then joins the
 * device to a window through a swap chain. The device creates buffers, textures, views, shaders
 * and state objects; the context binds them, fills them and draws. The swap chain's buffer is
 * fetched as a texture, drawn to through a render target view and shown by Present. Virtual slots
 * follow declaration order, so caller and implementation must be compiled from the same
 * declarations.
 */
#pragma once

#include "d3dlayer/LayerCommon.h"

// The subset of DXGI and Direct3D 11 that the Direct3D 11 back end uses, written from the public
// descriptions of those interfaces: the same names, fields and numeric values, and only the
// operations the back end calls.

// [SECTION] DXGI

enum DXGI_FORMAT : UINT
{
	// ResizeBuffers reads this as "keep the present format".
	DXGI_FORMAT_UNKNOWN = 0,
	// Two floats, so a vertex element of this format takes 8 bytes.
	DXGI_FORMAT_R32G32_FLOAT = 16,
	DXGI_FORMAT_R8G8B8A8_UNORM = 28,
	// 16-bit indices reach 65536 vertices; the base vertex of DrawIndexed moves that window.
	DXGI_FORMAT_R16_UINT = 57,
	// Blue is the first byte in memory. This is the one pixel format the layer's swap chain
	// accepts.
	DXGI_FORMAT_B8G8R8A8_UNORM = 87,
	DXGI_FORMAT_B8G8R8X8_UNORM = 88
};

const UINT DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
const UINT DXGI_MWA_NO_WINDOW_CHANGES = 1;
const UINT DXGI_SWAP_EFFECT_SEQUENTIAL = 1;
// Needs a BufferCount of at least 2; the layer's CreateSwapChainForHwnd refuses fewer.
const UINT DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3;
const UINT DXGI_SCALING_NONE = 1;
const UINT DXGI_ALPHA_MODE_UNSPECIFIED = 0;
const UINT DXGI_MODE_ROTATION_IDENTITY = 1;

// Count 1 with Quality 0 means no multisampling, and the layer's swap chains refuse any other
// Count.
struct DXGI_SAMPLE_DESC
{
	UINT Count;
	UINT Quality;
};

// A fraction, so that rates such as 60000/1001, about 59.94 Hz, stay exact.
struct DXGI_RATIONAL
{
	UINT Numerator;
	UINT Denominator;
};

struct DXGI_MODE_DESC
{
	UINT Width;
	UINT Height;
	DXGI_RATIONAL RefreshRate;
	DXGI_FORMAT Format;
	UINT ScanlineOrdering;
	UINT Scaling;
};

// The layer takes the window, the size, the format, the buffer count and the sample count from
// this; the remaining fields have no effect on its swap chain.
struct DXGI_SWAP_CHAIN_DESC
{
	DXGI_MODE_DESC BufferDesc;
	DXGI_SAMPLE_DESC SampleDesc;
	UINT BufferUsage;
	UINT BufferCount;
	HWND OutputWindow;
	BOOL Windowed;
	UINT SwapEffect;
	UINT Flags;
};

struct DXGI_SWAP_CHAIN_DESC1
{
	UINT Width;
	UINT Height;
	DXGI_FORMAT Format;
	BOOL Stereo;
	DXGI_SAMPLE_DESC SampleDesc;
	UINT BufferUsage;
	UINT BufferCount;
	UINT Scaling;
	UINT SwapEffect;
	UINT AlphaMode;
	UINT Flags;
};

// The description is UTF-16, as on the system the interface comes from.
struct DXGI_ADAPTER_DESC
{
	// Holds at most 127 UTF-16 units and the terminating zero.
	char16_t Description[128];
	UINT VendorId;
	UINT DeviceId;
	UINT SubSysId;
	UINT Revision;
	// Counted in bytes, not megabytes.
	std::size_t DedicatedVideoMemory;
	std::size_t DedicatedSystemMemory;
	std::size_t SharedSystemMemory;
};

class IDXGIAdapter : public IUnknown
{
public:
	virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

class IDXGISwapChain : public IUnknown
{
public:
	virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
	// The surface comes back with a reference of its own. The caller must release it, and whatever
	// was built on it, before ResizeBuffers.
	virtual HRESULT GetBuffer(UINT buffer, REFIID iid, void** surface) = 0;
	virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
};

class IDXGISwapChain1 : public IDXGISwapChain
{
public:
	virtual HRESULT SetRotation(UINT rotation) = 0;
};

class IDXGIFactory : public IUnknown
{
public:
	// Callers count the index up from 0 until DXGI_ERROR_NOT_FOUND ends the list.
	virtual HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** result) = 0;
	virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
	virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) = 0;
};

// Just pointers to this type are passed, so the name is enough.
class IDXGIOutput;

class IDXGIFactory2 : public IDXGIFactory
{
public:
	virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
		const void* fullscreenDesc, IDXGIOutput* restrictToOutput, IDXGISwapChain1** swapChain) = 0;
};

class IDXGIDevice1 : public IUnknown
{
public:
	virtual HRESULT SetMaximumFrameLatency(UINT maxLatency) = 0;
};

// Matches the exported CreateDXGIFactory, so its address can be looked up by name and called
// through this type.
typedef HRESULT (*PFN_CREATE_DXGI_FACTORY)(REFIID iid, void** factory);

// [SECTION] Direct3D 11 values and descriptions

enum D3D_FEATURE_LEVEL : UINT
{
	// The top hexadecimal digit is the major version and the next one the minor: 0xa100 is 10.1.
	// Greater numbers are thus higher levels, and two levels can be compared with < and >.
	D3D_FEATURE_LEVEL_9_1 = 0x9100,
	D3D_FEATURE_LEVEL_9_2 = 0x9200,
	D3D_FEATURE_LEVEL_9_3 = 0x9300,
	D3D_FEATURE_LEVEL_10_0 = 0xa000,
	D3D_FEATURE_LEVEL_10_1 = 0xa100,
	D3D_FEATURE_LEVEL_11_0 = 0xb000,
	D3D_FEATURE_LEVEL_11_1 = 0xb100
};

// Direct3D 11 expects this driver type when an explicit adapter is passed to device creation;
// naming a hardware type together with an adapter is an error.
const UINT D3D_DRIVER_TYPE_UNKNOWN = 0;
// The caller promises not to call the device from several threads at once, and the runtime drops
// its locking.
const UINT D3D11_CREATE_DEVICE_SINGLETHREADED = 0x1;
const UINT D3D11_CREATE_DEVICE_BGRA_SUPPORT = 0x20;
const UINT D3D11_SDK_VERSION = 7;

// Memory for the graphics processor, filled through UpdateSubresource or copies rather than Map.
const UINT D3D11_USAGE_DEFAULT = 0;
// Contents are fixed at creation, so initial data is required there.
const UINT D3D11_USAGE_IMMUTABLE = 1;
// For data rewritten often through Map with D3D11_MAP_WRITE_DISCARD; needs D3D11_CPU_ACCESS_WRITE.
const UINT D3D11_USAGE_DYNAMIC = 2;
// Cannot be bound for drawing. Reading pixels back means copying them into such a texture and
// mapping that with D3D11_MAP_READ.
const UINT D3D11_USAGE_STAGING = 3;

// Bind flags are bits to be combined: the layer's swap chain buffer is render target and shader
// resource, 0x20 | 0x8 = 0x28.
const UINT D3D11_BIND_VERTEX_BUFFER = 0x1;
const UINT D3D11_BIND_INDEX_BUFFER = 0x2;
const UINT D3D11_BIND_CONSTANT_BUFFER = 0x4;
const UINT D3D11_BIND_SHADER_RESOURCE = 0x8;
const UINT D3D11_BIND_RENDER_TARGET = 0x20;

const UINT D3D11_CPU_ACCESS_WRITE = 0x10000;
const UINT D3D11_CPU_ACCESS_READ = 0x20000;

const UINT D3D11_MAP_READ = 1;
const UINT D3D11_MAP_WRITE = 2;
// Hands out fresh memory with undefined contents, so the caller must rewrite whatever it will draw
// from and cannot rely on the earlier bytes.
const UINT D3D11_MAP_WRITE_DISCARD = 4;

const UINT D3D11_SRV_DIMENSION_TEXTURE2D = 4;
const UINT D3D11_RTV_DIMENSION_TEXTURE2D = 4;
const UINT D3D11_INPUT_PER_VERTEX_DATA = 0;

const UINT D3D11_FILTER_MIN_MAG_MIP_POINT = 0;
// One bit each for linear minification (0x10), magnification (0x4) and mip selection (0x1),
// together 0x15; point sampling leaves all three at 0.
const UINT D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15;
const UINT D3D11_TEXTURE_ADDRESS_CLAMP = 3;
const UINT D3D11_COMPARISON_ALWAYS = 8;
// As a sampler's MaxLOD this sets no practical upper limit on the mip level.
const float D3D11_FLOAT32_MAX = 3.402823466e+38f;

const UINT D3D11_FILL_SOLID = 3;
const UINT D3D11_CULL_NONE = 1;

enum D3D11_BLEND : UINT
{
	// Each factor scales the source or the destination before the blend operation joins them. With
	// SRC_ALPHA and INV_SRC_ALPHA, ADD and a source alpha of 0.25, the result is 0.25 of the
	// source plus 0.75 of the destination. Direct3D 11 refuses the COLOR factors in the alpha half
	// of a blend description.
	D3D11_BLEND_ZERO = 1,
	D3D11_BLEND_ONE = 2,
	D3D11_BLEND_SRC_COLOR = 3,
	D3D11_BLEND_INV_SRC_COLOR = 4,
	D3D11_BLEND_SRC_ALPHA = 5,
	D3D11_BLEND_INV_SRC_ALPHA = 6,
	D3D11_BLEND_DEST_ALPHA = 7,
	D3D11_BLEND_INV_DEST_ALPHA = 8,
	D3D11_BLEND_DEST_COLOR = 9,
	D3D11_BLEND_INV_DEST_COLOR = 10
};

enum D3D11_BLEND_OP : UINT
{
	// SUBTRACT is source minus destination and REV_SUBTRACT the other way round; MIN and MAX
	// ignore the blend factors.
	D3D11_BLEND_OP_ADD = 1,
	D3D11_BLEND_OP_SUBTRACT = 2,
	D3D11_BLEND_OP_REV_SUBTRACT = 3,
	D3D11_BLEND_OP_MIN = 4,
	D3D11_BLEND_OP_MAX = 5
};

// One bit per channel: red 1, green 2, blue 4, alpha 8.
const UINT D3D11_COLOR_WRITE_ENABLE_ALL = 0xF;

const UINT D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4;
// After the first three vertices each further one adds a triangle, so a quad takes 4 vertices here
// and 6 as a list.
const UINT D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5;

// The swap chain fills this by position in a braced list, so changing the order of the fields
// would silently put values in the wrong ones.
struct D3D11_TEXTURE2D_DESC
{
	UINT Width;
	UINT Height;
	UINT MipLevels;
	UINT ArraySize;
	DXGI_FORMAT Format;
	DXGI_SAMPLE_DESC SampleDesc;
	UINT Usage;
	UINT BindFlags;
	UINT CPUAccessFlags;
	UINT MiscFlags;
};

struct D3D11_BUFFER_DESC
{
	// A constant buffer's size must be a multiple of 16: 20 bytes of data need a ByteWidth of 32.
	UINT ByteWidth;
	UINT Usage;
	UINT BindFlags;
	UINT CPUAccessFlags;
	UINT MiscFlags;
	UINT StructureByteStride;
};

struct D3D11_SUBRESOURCE_DATA
{
	const void* pSysMem;
	// Bytes from one row to the next: 400 for tightly packed rows of 100 four-byte texels. Buffers
	// ignore it.
	UINT SysMemPitch;
	UINT SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE
{
	void* pData;
	// May exceed the bytes of a row of texels, so copy row by row and step by this value. With 12
	// bytes of padding, 100 four-byte texels lie 412 bytes apart, not 400.
	UINT RowPitch;
	UINT DepthPitch;
};

struct D3D11_SHADER_RESOURCE_VIEW_DESC
{
	DXGI_FORMAT Format;
	UINT ViewDimension;
	// ViewDimension must name the 2D texture kind for this member to be the one that counts.
	struct
	{
		UINT MostDetailedMip;
		UINT MipLevels;
	} Texture2D;
};

struct D3D11_RENDER_TARGET_VIEW_DESC
{
	DXGI_FORMAT Format;
	UINT ViewDimension;
	struct
	{
		UINT MipSlice;
	} Texture2D;
};

struct D3D11_INPUT_ELEMENT_DESC
{
	// Must match an input of the vertex shader, which is why CreateInputLayout also takes the
	// shader's bytecode.
	const char* SemanticName;
	UINT SemanticIndex;
	DXGI_FORMAT Format;
	UINT InputSlot;
	// Offset from the start of the vertex: after two R32G32_FLOAT elements the next one begins at
	// 16.
	UINT AlignedByteOffset;
	UINT InputSlotClass;
	UINT InstanceDataStepRate;
};

struct D3D11_SAMPLER_DESC
{
	UINT Filter;
	UINT AddressU;
	UINT AddressV;
	UINT AddressW;
	float MipLODBias;
	UINT MaxAnisotropy;
	UINT ComparisonFunc;
	float BorderColor[4];
	float MinLOD;
	float MaxLOD;
};

struct D3D11_RASTERIZER_DESC
{
	UINT FillMode;
	UINT CullMode;
	BOOL FrontCounterClockwise;
	std::int32_t DepthBias;
	float DepthBiasClamp;
	float SlopeScaledDepthBias;
	BOOL DepthClipEnable;
	// Until this is set, rectangles given to RSSetScissorRects clip nothing.
	BOOL ScissorEnable;
	BOOL MultisampleEnable;
	BOOL AntialiasedLineEnable;
};

// Colour and alpha have separate factors and operations, so the target's alpha can gather coverage
// while the colours blend as usual.
struct D3D11_RENDER_TARGET_BLEND_DESC
{
	BOOL BlendEnable;
	D3D11_BLEND SrcBlend;
	D3D11_BLEND DestBlend;
	D3D11_BLEND_OP BlendOp;
	D3D11_BLEND SrcBlendAlpha;
	D3D11_BLEND DestBlendAlpha;
	D3D11_BLEND_OP BlendOpAlpha;
	// Applies with blending off too. A zero-filled description writes no channel at all, so set
	// this even for opaque drawing.
	std::uint8_t RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC
{
	BOOL AlphaToCoverageEnable;
	// While false, RenderTarget[0] governs every target and the other seven entries are ignored.
	BOOL IndependentBlendEnable;
	D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

struct D3D11_VIEWPORT
{
	float TopLeftX;
	float TopLeftY;
	float Width;
	float Height;
	float MinDepth;
	float MaxDepth;
};

// Right and bottom lie just outside: {10, 10, 30, 20} covers 20 x 10 pixels.
struct D3D11_RECT
{
	std::int32_t left;
	std::int32_t top;
	std::int32_t right;
	std::int32_t bottom;
};

// The end edges are exclusive, so a box in a 2D texture needs front 0 and back 1; with both at 0
// it is empty and nothing is copied.
struct D3D11_BOX
{
	UINT left;
	UINT top;
	UINT front;
	UINT right;
	UINT bottom;
	UINT back;
};

// [SECTION] Direct3D 11 objects

class ID3D11Resource : public IUnknown
{
};

class ID3D11Texture2D : public ID3D11Resource
{
public:
	virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

class ID3D11Buffer : public ID3D11Resource
{
public:
	virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

class ID3D11View : public IUnknown
{
public:
	// Adds a reference that the caller must release.
	virtual void GetResource(ID3D11Resource** resource) = 0;
};

// This and the other empty classes add no calls; they are separate types so that the compiler
// rejects one kind of object in place of another.
class ID3D11ShaderResourceView : public ID3D11View
{
};

class ID3D11RenderTargetView : public ID3D11View
{
};

class ID3D11DepthStencilView : public ID3D11View
{
};

class ID3D11SamplerState : public IUnknown
{
};

class ID3D11RasterizerState : public IUnknown
{
};

class ID3D11BlendState : public IUnknown
{
};

class ID3D11InputLayout : public IUnknown
{
};

class ID3D11VertexShader : public IUnknown
{
};

class ID3D11PixelShader : public IUnknown
{
};

class ID3D11ClassLinkage;

class ID3D11Device : public IUnknown
{
public:
	// The initial data may be null unless the usage is immutable.
	virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
		ID3D11Buffer** buffer) = 0;
	virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
		ID3D11Texture2D** texture) = 0;
	virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
		ID3D11ShaderResourceView** view) = 0;
	virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
		ID3D11RenderTargetView** view) = 0;
	virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount,
		const void* shaderBytecode, std::size_t bytecodeLength, ID3D11InputLayout** layout) = 0;
	virtual HRESULT CreateVertexShader(const void* bytecode, std::size_t length, ID3D11ClassLinkage* linkage,
		ID3D11VertexShader** shader) = 0;
	virtual HRESULT CreatePixelShader(const void* bytecode, std::size_t length, ID3D11ClassLinkage* linkage,
		ID3D11PixelShader** shader) = 0;
	virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
	virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
	virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
};

class ID3D11Device1 : public ID3D11Device
{
};

class ID3D11DeviceContext : public IUnknown
{
public:
	virtual void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
	virtual void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
	virtual void PSSetShader(ID3D11PixelShader* shader, void* const* classInstances, UINT instanceCount) = 0;
	virtual void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
	virtual void VSSetShader(ID3D11VertexShader* shader, void* const* classInstances, UINT instanceCount) = 0;
	// The base vertex is added to each index after it is read: index 5 with a base of 100 fetches
	// vertex 105. Several meshes can so share one vertex buffer without rewriting their indices.
	virtual void DrawIndexed(UINT indexCount, UINT startIndex, std::int32_t baseVertex) = 0;
	virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
	virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, UINT mapType, UINT flags,
		D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
	// Ends the life of the pointer Map returned, and must come before the resource is used for
	// drawing.
	virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
	virtual void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
	virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
	// Buffers, strides and offsets are parallel arrays of count entries; strides and offsets are
	// in bytes.
	virtual void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
		const UINT* offsets) = 0;
	virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
	virtual void IASetPrimitiveTopology(UINT topology) = 0;
	// A texture cannot be read by a shader and drawn to at once, so take it out of one role before
	// binding it in the other.
	virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
		ID3D11DepthStencilView* depthStencil) = 0;
	virtual void OMSetBlendState(ID3D11BlendState* state, const float blendFactor[4], UINT sampleMask) = 0;
	virtual void RSSetState(ID3D11RasterizerState* state) = 0;
	virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
	virtual void RSSetScissorRects(UINT count, const D3D11_RECT* rects) = 0;
	// A null source box copies the whole subresource; x, y and z give the destination corner.
	virtual void CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y,
		UINT z, ID3D11Resource* source, UINT sourceSubresource, const D3D11_BOX* sourceBox) = 0;
	// The row pitch describes the caller's memory, not the texture, so a part of a larger image
	// can be uploaded by passing that image's pitch.
	virtual void UpdateSubresource(ID3D11Resource* destination, UINT subresource, const D3D11_BOX* box,
		const void* data, UINT rowPitch, UINT depthPitch) = 0;
};

class ID3D11DeviceContext1 : public ID3D11DeviceContext
{
};

// The feature levels are tried in the order given, so list the highest first; the level obtained
// comes back through featureLevel.
typedef HRESULT (*PFN_D3D11_CREATE_DEVICE)(IDXGIAdapter* adapter, UINT driverType, void* software, UINT flags,
	const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
	D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context);
