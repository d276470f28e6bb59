#pragma once

#include <string>
#include <vector>

// Turns the Khronos validation layer on for every Vulkan instance the test program makes from now
// on, with synchronization validation, and sends its messages to a file the test reads. The layer
// is chosen through the loader's environment, so the back end itself enables no layer.
class VulkanValidation
{
public:
	VulkanValidation();

	// The layer's messages written since the last call (or since construction), one per line that
	// names a validation error, warning or hazard.
	std::vector<std::string> newMessages();
	// Whether the layer has opened its log, which it does when an instance loads it.
	bool layerLoaded() const;

private:
	std::string m_logFile;
	std::size_t m_seen = 0;
};
