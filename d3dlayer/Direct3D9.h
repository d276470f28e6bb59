/*
 * Declares the interfaces, structures and constants by which a Direct3D 9 renderer and the objects
 * behind it agree on calls and memory layout. A creation function returns the root object, which
 * reports adapter and capabilities and makes a device from D3DPRESENT_PARAMETERS. The device
 * creates textures and surfaces, takes its state one value at a time, draws from the caller's
 * memory between BeginScene and EndScene, and presents. A lost device has to be polled with
 * TestCooperativeLevel and then Reset before drawing goes on. Small helpers at both ends build
 * shader version and comment tokens.
 */
#pragma once

#include "d3dlayer/LayerCommon.h"

// The subset of Direct3D 9 that the Direct3D 9 back end uses, written from the public
// descriptions of the interface: the same names, fields and numeric values, and only the
// operations the back end calls.

// [SECTION] Values

typedef std::uint32_t DWORD;
// Alpha in the top byte, then red, green and blue: half-transparent red is 0x80FF0000.
typedef std::uint32_t D3DCOLOR;

const UINT D3D_SDK_VERSION = 32;

// The device cannot be reset yet; keep polling. D3DERR_DEVICENOTRESET means that Reset may now be
// tried. The top bit set in these codes makes them negative, which is what FAILED tests.
const HRESULT D3DERR_DEVICELOST = HRESULT(0x88760868u);
const HRESULT D3DERR_DEVICENOTRESET = HRESULT(0x88760869u);
const HRESULT D3DERR_INVALIDCALL = HRESULT(0x8876086Cu);
const HRESULT D3DERR_NOTAVAILABLE = HRESULT(0x8876086Au);
const HRESULT D3DERR_OUTOFVIDEOMEMORY = HRESULT(0x8876017Cu);

enum D3DFORMAT : UINT
{
	D3DFMT_UNKNOWN = 0,
	// Named from the highest byte down, so on a little-endian machine the bytes lie as B, G, R, A,
	// the same as DXGI_FORMAT_B8G8R8A8_UNORM.
	D3DFMT_A8R8G8B8 = 21,
	D3DFMT_X8R8G8B8 = 22,
	D3DFMT_INDEX16 = 101
};

const UINT D3DDEVTYPE_HAL = 1;
// Objects in this pool do not survive a Reset and must be released before it, then created anew.
const UINT D3DPOOL_DEFAULT = 0;
// Survives a Reset. It is the source side of UpdateSurface and UpdateTexture and the destination
// of GetRenderTargetData.
const UINT D3DPOOL_SYSTEMMEM = 2;
const UINT D3DUSAGE_RENDERTARGET = 0x1;
const UINT D3DUSAGE_DYNAMIC = 0x200;
const UINT D3DLOCK_READONLY = 0x10;
const UINT D3DLOCK_NOSYSLOCK = 0x800;

const UINT D3DSWAPEFFECT_DISCARD = 1;
// Available through the extended interface only.
const UINT D3DSWAPEFFECT_FLIPEX = 5;
const UINT D3DPRESENT_INTERVAL_ONE = 0x1;
const UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
const UINT D3DPRESENT_FORCEIMMEDIATE = 0x100;

// Without this flag Direct3D 9 may lower the x87 unit of the calling thread to single precision,
// changing the host program's arithmetic.
const UINT D3DCREATE_FPU_PRESERVE = 0x2;
// Exactly one vertex processing mode is chosen; D3DDEVCAPS_HWTRANSFORMANDLIGHT in DevCaps tells
// whether the hardware one is possible.
const UINT D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
const UINT D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
const UINT D3DCREATE_NOWINDOWCHANGES = 0x800;
const UINT D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
const UINT D3DPMISCCAPS_SEPARATEALPHABLEND = 0x20000;

// Version 2.0 gives 0xFFFF0200. Minor must stay below 256 or it spills into major. The results can
// be compared as numbers with PixelShaderVersion.
inline DWORD D3DPS_VERSION(DWORD major, DWORD minor)
{
	return 0xFFFF0000u | major << 8 | minor;
}

// The flags also fix the vertex layout: position in 12 bytes, diffuse colour in 4, then one
// texture coordinate pair in 8, a stride of 24.
const UINT D3DFVF_XYZ = 0x2;
const UINT D3DFVF_DIFFUSE = 0x40;
const UINT D3DFVF_TEX1 = 0x100;

enum D3DRENDERSTATETYPE : UINT
{
	D3DRS_ZENABLE = 7,
	D3DRS_SRCBLEND = 19,
	D3DRS_DESTBLEND = 20,
	D3DRS_CULLMODE = 22,
	D3DRS_ALPHABLENDENABLE = 27,
	D3DRS_LIGHTING = 137,
	D3DRS_SCISSORTESTENABLE = 174,
	// While off, alpha uses the colour factors and the two states below have no effect. Check
	// D3DPMISCCAPS_SEPARATEALPHABLEND first.
	D3DRS_SEPARATEALPHABLENDENABLE = 206,
	D3DRS_SRCBLENDALPHA = 207,
	D3DRS_DESTBLENDALPHA = 208
};

// Blend factors, numbered as Direct3D 11 numbers them too.
const UINT D3DBLEND_ZERO = 1;
const UINT D3DBLEND_ONE = 2;
const UINT D3DBLEND_SRCCOLOR = 3;
const UINT D3DBLEND_SRCALPHA = 5;
const UINT D3DBLEND_INVSRCALPHA = 6;
const UINT D3DCULL_NONE = 1;

enum D3DTEXTURESTAGESTATETYPE : UINT
{
	// A stage combines its two arguments with its operation, separately for colour and alpha. With
	// D3DTOP_MODULATE, a texture value of 0.5 and a diffuse value of 0.5 give 0.25.
	D3DTSS_COLOROP = 1,
	D3DTSS_COLORARG1 = 2,
	D3DTSS_COLORARG2 = 3,
	D3DTSS_ALPHAOP = 4,
	D3DTSS_ALPHAARG1 = 5,
	D3DTSS_ALPHAARG2 = 6
};
// As a stage's colour operation this also ends the chain of stages there.
const UINT D3DTOP_DISABLE = 1;
const UINT D3DTOP_MODULATE = 4;
const UINT D3DTA_DIFFUSE = 0;
const UINT D3DTA_TEXTURE = 2;

enum D3DSAMPLERSTATETYPE : UINT
{
	D3DSAMP_ADDRESSU = 1,
	D3DSAMP_ADDRESSV = 2,
	D3DSAMP_MAGFILTER = 5,
	D3DSAMP_MINFILTER = 6
};
const UINT D3DTEXF_POINT = 1;
const UINT D3DTEXF_LINEAR = 2;
const UINT D3DTADDRESS_CLAMP = 3;

enum D3DTRANSFORMSTATETYPE : UINT
{
	D3DTS_VIEW = 2,
	D3DTS_PROJECTION = 3,
	D3DTS_WORLD = 256
};

const UINT D3DPT_TRIANGLELIST = 4;
const UINT D3DPT_TRIANGLESTRIP = 5;

// [SECTION] Descriptions

struct D3DCAPS9
{
	UINT DeviceType;
	UINT AdapterOrdinal;
	DWORD DevCaps;
	DWORD PrimitiveMiscCaps;
	DWORD MaxTextureWidth;
	DWORD MaxTextureHeight;
	DWORD PixelShaderVersion;
};

// Passed without const because Direct3D writes values back, such as a back buffer size given as 0;
// keep a clean copy if the request is to be reused.
struct D3DPRESENT_PARAMETERS
{
	UINT BackBufferWidth;
	UINT BackBufferHeight;
	D3DFORMAT BackBufferFormat;
	UINT BackBufferCount;
	UINT MultiSampleType;
	DWORD MultiSampleQuality;
	UINT SwapEffect;
	HWND hDeviceWindow;
	BOOL Windowed;
	BOOL EnableAutoDepthStencil;
	D3DFORMAT AutoDepthStencilFormat;
	DWORD Flags;
	UINT FullScreen_RefreshRateInHz;
	UINT PresentationInterval;
};

// These strings are 8-bit, unlike the UTF-16 description of DXGI.
struct D3DADAPTER_IDENTIFIER9
{
	char Driver[512];
	char Description[512];
	char DeviceName[32];
};

struct D3DSURFACE_DESC
{
	D3DFORMAT Format;
	UINT Type;
	DWORD Usage;
	UINT Pool;
	UINT MultiSampleType;
	DWORD MultiSampleQuality;
	UINT Width;
	UINT Height;
};

struct D3DLOCKED_RECT
{
	// Bytes between rows; it may be more than the texels need, so step by it rather than by the
	// width.
	std::int32_t Pitch;
	void* pBits;
};

// Right and bottom are exclusive, so the width is right - left.
struct RECT
{
	std::int32_t left;
	std::int32_t top;
	std::int32_t right;
	std::int32_t bottom;
};

struct POINT
{
	std::int32_t x;
	std::int32_t y;
};

struct D3DVIEWPORT9
{
	DWORD X;
	DWORD Y;
	DWORD Width;
	DWORD Height;
	float MinZ;
	float MaxZ;
};

struct D3DMATRIX
{
	// Direct3D 9 multiplies row vectors from the left, so a translation sits in the last row,
	// m[3].
	float m[4][4];
};

// [SECTION] Objects

class IDirect3DSurface9 : public IUnknown
{
public:
	virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
	virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
	virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IUnknown
{
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9
{
public:
	// Adds a reference; a surface still held keeps its texture alive, which blocks a Reset for the
	// default pool.
	virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
	virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
	virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DPixelShader9 : public IUnknown
{
};

class IDirect3DVertexShader9 : public IUnknown
{
};

class IDirect3DDevice9 : public IUnknown
{
public:
	virtual HRESULT TestCooperativeLevel() = 0;
	virtual UINT GetAvailableTextureMem() = 0;
	virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
	// Clears render states, textures and transforms as well, so all device state must be set again
	// afterwards.
	virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
	virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) = 0;
	virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, UINT pool,
		IDirect3DTexture9** texture, void** sharedHandle) = 0;
	virtual HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
		const POINT* destinationPoint) = 0;
	virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) = 0;
	// The destination must be a system memory surface of the same size and format. The call waits
	// until drawing has finished.
	virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) = 0;
	virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, UINT pool,
		IDirect3DSurface9** surface, void** sharedHandle) = 0;
	// Sets the viewport to the whole of the new target, so SetViewport has to come after it.
	virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
	virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
	virtual HRESULT BeginScene() = 0;
	virtual HRESULT EndScene() = 0;
	virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
	virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
	virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
	virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
	virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
	virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
	virtual HRESULT SetScissorRect(const RECT* rect) = 0;
	// Counts primitives, not vertices: 6 vertices are 2 triangles of a list. The vertices are
	// consumed during the call, so the caller may reuse the memory at once.
	virtual HRESULT DrawPrimitiveUP(UINT type, UINT primitiveCount, const void* vertices, UINT stride) = 0;
	virtual HRESULT DrawIndexedPrimitiveUP(UINT type, UINT minVertexIndex, UINT vertexCount, UINT primitiveCount,
		const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride) = 0;
	virtual HRESULT SetFVF(DWORD format) = 0;
	virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
	// Takes no length; the end token marks where the stream stops.
	virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) = 0;
	virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
	// Counts registers of four floats, so a registerCount of 2 reads 8 floats from data.
	virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT registerCount) = 0;
};

class IDirect3DDevice9Ex : public IDirect3DDevice9
{
public:
	virtual HRESULT PresentEx(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion,
		DWORD flags) = 0;
};

class IDirect3D9 : public IUnknown
{
public:
	virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
	virtual HRESULT GetDeviceCaps(UINT adapter, UINT deviceType, D3DCAPS9* caps) = 0;
	virtual HRESULT CreateDevice(UINT adapter, UINT deviceType, HWND focusWindow, DWORD behaviorFlags,
		D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

class IDirect3D9Ex : public IDirect3D9
{
};

// Returns the object itself and null on failure, whereas the extended creator below returns a
// result code.
typedef IDirect3D9* (*PFN_DIRECT3D_CREATE9)(UINT sdkVersion);
typedef HRESULT (*PFN_DIRECT3D_CREATE9_EX)(UINT sdkVersion, IDirect3D9Ex** result);

// The sharpen pixel shader's token stream: the ps_2_0 version token, a comment of two tokens (the
// layer's magic and the program id, see ShaderBlob.h), the end token.
const DWORD D3D9_SHADER_END = 0x0000FFFFu;
// The length is in tokens and does not include this one: a length of 2 gives 0x0002FFFE. It sits
// above bit 15, so it must stay below 0x8000 to leave the top bit clear.
inline DWORD d3d9CommentToken(DWORD length)
{
	return length << 16 | 0xFFFEu;
}
