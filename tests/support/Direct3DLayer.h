#pragma once

#include "d3dlayer/LayerControl.h"

// The Direct3D layer beside the test program, loaded once by the name the back ends load it by
// and kept loaded, so its counts and faults carry across the surfaces a test makes. Null when
// the layer is missing.
LayerControl* direct3DLayerControl();

// An entry point of the layer, or null.
void* direct3DLayerFunction(const char* name);

// Clears every fault and the log when it goes, so that one test's faults never reach the next.
class LayerFaults
{
public:
	LayerFaults();
	~LayerFaults();
	LayerFaults(const LayerFaults&) = delete;
	LayerFaults& operator=(const LayerFaults&) = delete;

	LayerControl& operator*() const { return *m_control; }
	LayerControl* operator->() const { return m_control; }

private:
	LayerControl* m_control;
};
