#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The small part of the component object model that the Direct3D layer's interfaces stand on:
// result codes, interface ids and the reference-counted base. The layer replaces Direct3D and
// DXGI on systems that have neither; its objects run on the processor.

typedef std::int32_t HRESULT;
typedef std::uint32_t UINT;
typedef std::int32_t BOOL;
// A window handle: on this platform the SDL window itself (see NativeWindow.h of the back ends).
typedef void* HWND;

struct GUID
{
	std::uint32_t data1;
	std::uint16_t data2;
	std::uint16_t data3;
	std::uint8_t data4[8];
};
typedef const GUID& REFIID;

inline bool operator==(const GUID& first, const GUID& second)
{
	return std::memcmp(&first, &second, sizeof(GUID)) == 0;
}

const HRESULT S_OK = 0;
const HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
const HRESULT E_FAIL = HRESULT(0x80004005u);
const HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
const HRESULT E_INVALIDARG = HRESULT(0x80070057u);
const HRESULT DXGI_ERROR_INVALID_CALL = HRESULT(0x887A0001u);
const HRESULT DXGI_ERROR_NOT_FOUND = HRESULT(0x887A0002u);
const HRESULT DXGI_ERROR_DEVICE_REMOVED = HRESULT(0x887A0005u);
const HRESULT DXGI_ERROR_DEVICE_RESET = HRESULT(0x887A0007u);

inline bool FAILED(HRESULT result)
{
	return result < 0;
}

inline bool SUCCEEDED(HRESULT result)
{
	return result >= 0;
}

// The interface ids of the layer; the numbers are its own.
#define LAYER_IID(name, number) const GUID IID_##name = {0x51a7e000u + (number), 0x4c51, 0x4d33, {0x9a, 0x11, 0, 0, 0, 0, 0, 0x01}}
LAYER_IID(IUnknown, 0);
LAYER_IID(IDXGIFactory, 1);
LAYER_IID(IDXGIFactory2, 2);
LAYER_IID(IDXGIAdapter, 3);
LAYER_IID(IDXGISwapChain, 4);
LAYER_IID(IDXGISwapChain1, 5);
LAYER_IID(IDXGIDevice1, 6);
LAYER_IID(ID3D11Device, 7);
LAYER_IID(ID3D11Device1, 8);
LAYER_IID(ID3D11DeviceContext, 9);
LAYER_IID(ID3D11DeviceContext1, 10);
LAYER_IID(ID3D11Resource, 11);
LAYER_IID(ID3D11Texture2D, 12);
LAYER_IID(ID3D11Buffer, 13);
LAYER_IID(IDirect3D9, 20);
LAYER_IID(IDirect3D9Ex, 21);
LAYER_IID(IDirect3DDevice9, 22);
LAYER_IID(IDirect3DDevice9Ex, 23);
#undef LAYER_IID

class IUnknown
{
public:
	virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
	virtual UINT AddRef() = 0;
	virtual UINT Release() = 0;

protected:
	~IUnknown() = default;
};
