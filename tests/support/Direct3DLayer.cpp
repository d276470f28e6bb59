/*
 * Looks up the layer's entry points by name through one shared library handle, and resets its
 * control before and after a test's faults.
 */
#include "support/Direct3DLayer.h"

#include <SDL.h>

namespace
{
void* layerLibrary()
{
	// A static runs the load once, so a failed load stays null for later calls.
	static void* library = SDL_LoadObject("d3d11.dll");
	return library;
}
}

void* direct3DLayerFunction(const char* name)
{
	void* library = layerLibrary();
	return library ? SDL_LoadFunction(library, name) : nullptr;
}

LayerControl* direct3DLayerControl()
{
	auto control = reinterpret_cast<PFN_QUELLMARK_LAYER_CONTROL>(direct3DLayerFunction("QuellmarkLayerControl"));
	return control ? control() : nullptr;
}

LayerFaults::LayerFaults() : m_control(direct3DLayerControl())
{
	if(m_control)
		m_control->reset();
}

LayerFaults::~LayerFaults()
{
	if(m_control)
		m_control->reset();
}
