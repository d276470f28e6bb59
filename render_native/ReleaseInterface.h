#pragma once

// Releases a Direct3D or DXGI interface, if there is one, and forgets it.
template<typename Object>
void release(Object*& object)
{
	if(object)
		object->Release();
	object = nullptr;
}
