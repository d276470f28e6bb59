#pragma once

#include "d3dlayer/LayerCommon.h"
#include "d3dlayer/LayerControl.h"

#include <atomic>
#include <initializer_list>
#include <utility>

// The layer's control block, shared by every object of the layer.
LayerControl& layerControl();

// The reference counting every object of the layer shares. Each live object is counted in the
// control block, so a test sees an object that was never released.
template<typename Interface>
class LayerObject : public Interface
{
public:
	LayerObject() { ++layerControl().liveObjects; }
	virtual ~LayerObject() { --layerControl().liveObjects; }
	LayerObject(const LayerObject&) = delete;
	LayerObject& operator=(const LayerObject&) = delete;

	UINT AddRef() override { return ++m_references; }
	UINT Release() override
	{
		UINT left = --m_references;
		if(left == 0)
			delete this;
		return left;
	}
	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, static_cast<IUnknown*>(this)}});
	}
	UINT references() const { return m_references; }

protected:
	// Hands out the interface the id names from the given (id, pointer) pairs, counted.
	HRESULT answerQuery(REFIID iid, void** object, std::initializer_list<std::pair<GUID, IUnknown*>> interfaces)
	{
		if(!object)
			return E_INVALIDARG;
		*object = nullptr;
		for(const auto& entry : interfaces)
			if(entry.first == iid)
			{
				entry.second->AddRef();
				*object = entry.second;
				return S_OK;
			}
		return E_NOINTERFACE;
	}

private:
	std::atomic<UINT> m_references{1};
};

// Hands a new object to an out parameter, or drops it when the caller asked for none.
template<typename Interface, typename Object>
HRESULT deliver(Object* created, Interface** out)
{
	if(!out)
	{
		created->Release();
		return S_OK;
	}
	*out = created;
	return S_OK;
}

template<typename Object>
void releaseAndClear(Object*& object)
{
	if(object)
		object->Release();
	object = nullptr;
}

template<typename Object>
void assignCounted(Object*& slot, Object* object)
{
	if(object)
		object->AddRef();
	if(slot)
		slot->Release();
	slot = object;
}
