/*
 * Finds an adapter and shows frames in SDL windows, with an image in memory as the back buffer.
 * CreateDXGIFactory makes a Factory, which hands out an Adapter and, by either of its creation
 * calls, a SwapChain built by makeSwapChain. The swap chain owns one Texture2D; callers fetch it
 * with GetBuffer, draw into it, and Present copies its image to the window. Creation, presenting
 * and resizing consult the one LayerControl from layerControl(), so a fault set there takes effect
 * at the next call.
 */
#include "d3dlayer/Objects11.h"
#include "d3dlayer/WindowPresenter.h"

#include <SDL.h>

// [SECTION] Swap chain
// [SECTION] Adapter and factory
// [SECTION] Entry points

namespace
{
// [SECTION] Swap chain

// One back buffer that stays as drawn: presenting copies it onto the window's surface, so the
// buffer read after a present holds the frame just shown.
class SwapChain : public LayerObject<IDXGISwapChain1>
{
public:
	// Leaves m_buffer null. makeBuffer must succeed before the object is handed out, since
	// Present, GetBuffer and ResizeBuffers use the buffer without a check.
	SwapChain(SDL_Window* window, UINT bufferCount) : m_window(window), m_bufferCount(bufferCount) {}
	~SwapChain() override { releaseAndClear(m_buffer); }

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDXGISwapChain, this}, {IID_IDXGISwapChain1, this}});
	}

	// Accepts 1 to 16384 in each direction. The size is checked before the old buffer is released,
	// so a refused size leaves the swap chain with its previous buffer.
	bool makeBuffer(UINT width, UINT height)
	{
		D3D11_TEXTURE2D_DESC desc = {width, height, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
			D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
		if(width == 0 || height == 0 || width > 16384 || height > 16384)
			return false;
		releaseAndClear(m_buffer);
		m_buffer = new Texture2D(desc);
		return true;
	}

	HRESULT Present(UINT, UINT) override
	{
		LayerControl& control = layerControl();
		++control.presents;
		// A forced result is used once: it is cleared before returning, so the next present works
		// again. The present is counted either way, but nothing reaches the window.
		if(HRESULT forced = control.nextPresentResult)
		{
			control.nextPresentResult = 0;
			return forced;
		}
		// A failed copy is reported as a removed device, sending the caller down its device-loss
		// path.
		if(!presentToWindow(m_window, m_buffer->image()))
			return DXGI_ERROR_DEVICE_REMOVED;
		return S_OK;
	}

	HRESULT GetBuffer(UINT buffer, REFIID iid, void** surface) override
	{
		if(buffer != 0 || !surface)
			return DXGI_ERROR_INVALID_CALL;
		// The caller receives its own reference, which ResizeBuffers sees until it is released.
		return m_buffer->QueryInterface(iid, surface);
	}

	// As on the system it stands in for, the buffers cannot change while anything still holds
	// one of them.
	HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT) override
	{
		LayerControl& control = layerControl();
		if(HRESULT forced = control.nextResizeResult)
		{
			control.nextResizeResult = 0;
			return forced;
		}
		// One reference is the swap chain's own. A texture from GetBuffer that is still held makes
		// it 2, and the resize is refused. DXGI_FORMAT_UNKNOWN keeps the format, which can be no
		// other than the one named here.
		if(m_buffer->references() != 1 || (format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_B8G8R8A8_UNORM))
			return DXGI_ERROR_INVALID_CALL;
		// A count of 0 keeps the present one.
		if(bufferCount != 0)
			m_bufferCount = bufferCount;
		return makeBuffer(width, height) ? S_OK : DXGI_ERROR_INVALID_CALL;
	}

	HRESULT SetRotation(UINT rotation) override
	{
		return rotation == DXGI_MODE_ROTATION_IDENTITY ? S_OK : DXGI_ERROR_INVALID_CALL;
	}

private:
	// Borrowed: the destructor releases the buffer but not the window, so the window must outlive
	// the swap chain.
	SDL_Window* m_window;
	UINT m_bufferCount;
	Texture2D* m_buffer = nullptr;
};

// Shared by both creation calls of Factory. On success the caller holds the one reference to
// created; on failure created is null. The device is merely required to be present and is not
// kept.
HRESULT makeSwapChain(IUnknown* device, HWND window, UINT width, UINT height, DXGI_FORMAT format, UINT bufferCount,
	UINT sampleCount, SwapChain*& created)
{
	created = nullptr;
	SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
	if(!device || !sdlWindow || format != DXGI_FORMAT_B8G8R8A8_UNORM || bufferCount < 1 || sampleCount != 1)
		return DXGI_ERROR_INVALID_CALL;
	// A size of 0 takes the window's.
	std::int32_t windowWidth = 0;
	std::int32_t windowHeight = 0;
	SDL_GetWindowSize(sdlWindow, &windowWidth, &windowHeight);
	created = new SwapChain(sdlWindow, bufferCount);
	// Each direction falls back by itself: a width of 0 and a height of 300 in an 800 x 600 window
	// give 800 x 300.
	if(!created->makeBuffer(width ? width : UINT(windowWidth), height ? height : UINT(windowHeight)))
	{
		// Destroys the half-built swap chain and nulls the caller's pointer, so no object without
		// a buffer gets out.
		releaseAndClear(created);
		return DXGI_ERROR_INVALID_CALL;
	}
	return S_OK;
}

// [SECTION] Adapter and factory

class Adapter : public LayerObject<IDXGIAdapter>
{
public:
	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDXGIAdapter, this}});
	}

	HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
	{
		if(!desc)
			return E_INVALIDARG;
		*desc = {};
		const char name[] = "Quellmark Direct3D layer (processor)";
		// Widens the ASCII name unit by unit. sizeof counts the terminating zero, so 37 units are
		// copied into the 128 available.
		for(std::size_t index = 0; index < sizeof(name); ++index)
			desc->Description[index] = char16_t(name[index]);
		// 200 MiB, that is 209715200 bytes.
		desc->DedicatedVideoMemory = std::size_t(200) << 20;
		return S_OK;
	}
};

class Factory : public LayerObject<IDXGIFactory2>
{
public:
	explicit Factory(bool newer) : m_newer(newer) {}

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		// The object has the newer methods either way; with m_newer false it denies the id, so
		// callers take the path for the older factory.
		if(m_newer)
			return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDXGIFactory, this}, {IID_IDXGIFactory2, this}});
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_IDXGIFactory, this}});
	}

	HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** result) override
	{
		if(!result)
			return E_INVALIDARG;
		*result = nullptr;
		// There is a single adapter, at index 0, so a caller's enumeration ends at index 1.
		if(adapter != 0 || layerControl().withoutAdapter)
			return DXGI_ERROR_NOT_FOUND;
		*result = new Adapter();
		return S_OK;
	}

	HRESULT MakeWindowAssociation(HWND, UINT) override { return S_OK; }

	HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) override
	{
		if(!desc || !swapChain)
			return DXGI_ERROR_INVALID_CALL;
		*swapChain = nullptr;
		// A separate pointer is needed because makeSwapChain takes a SwapChain by reference, while
		// the caller's variable has the interface type. It is copied out after a failure too, and
		// is null then.
		SwapChain* created = nullptr;
		HRESULT result = makeSwapChain(device, desc->OutputWindow, desc->BufferDesc.Width, desc->BufferDesc.Height,
			desc->BufferDesc.Format, desc->BufferCount, desc->SampleDesc.Count, created);
		*swapChain = created;
		return result;
	}

	HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc, const void*,
		IDXGIOutput*, IDXGISwapChain1** swapChain) override
	{
		if(!desc || !swapChain)
			return DXGI_ERROR_INVALID_CALL;
		*swapChain = nullptr;
		// Flip presentation needs at least two buffers.
		if(desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL && desc->BufferCount < 2)
			return DXGI_ERROR_INVALID_CALL;
		SwapChain* created = nullptr;
		HRESULT result = makeSwapChain(device, window, desc->Width, desc->Height, desc->Format, desc->BufferCount,
			desc->SampleDesc.Count, created);
		*swapChain = created;
		return result;
	}

private:
	bool m_newer;
};
}

// [SECTION] Entry points

LayerControl& layerControl()
{
	// Built at the first call and shared by everything that asks through this function, so a
	// test's settings and the objects' counters meet in one place.
	static LayerControl control;
	return control;
}

// C linkage and default visibility keep the plain name in the library's symbol table, where a test
// can look it up. The pointer refers to the layer's own object and must not be deleted.
extern "C" __attribute__((visibility("default"))) LayerControl* QuellmarkLayerControl()
{
	return &layerControl();
}

extern "C" __attribute__((visibility("default"))) HRESULT CreateDXGIFactory(REFIID iid, void** factory)
{
	if(!factory)
		return E_INVALIDARG;
	*factory = nullptr;
	LayerControl& control = layerControl();
	// Asking for the newer id fails before any factory exists; the caller can then ask again for
	// IID_IDXGIFactory.
	if(control.withoutFactory || (iid == IID_IDXGIFactory2 && control.withoutFactory2))
		return E_NOINTERFACE;
	Factory* created = new Factory(!control.withoutFactory2);
	HRESULT result = created->QueryInterface(iid, factory);
	// Drops the reference from creation. After a successful query the caller's reference keeps the
	// factory alive; after a failed one this destroys it. Releasing before the query would destroy
	// it too early.
	created->Release();
	return result;
}
