#include "support/VulkanValidation.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// One folder for the whole test program: the layer keeps its log open once it has written to it.
const TempFolder& settingsFolder()
{
	static const TempFolder folder;
	return folder;
}
}

VulkanValidation::VulkanValidation()
{
	const TempFolder& folder = settingsFolder();
	m_logFile = folder.file("validation.txt");
	writeWholeFile(folder.file("vk_layer_settings.txt"),
		"khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
		"khronos_validation.log_filename = " + m_logFile + "\n"
		"khronos_validation.report_flags = error,warn\n"
		"khronos_validation.enables = VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT\n"
		// The layer would keep what it learnt of the shaders in a file of a fixed name, in the
		// temporary folder where the home has no cache folder (a test part run as another user):
		// a name another local user can take first.
		"khronos_validation.disables = VK_VALIDATION_FEATURE_DISABLE_SHADER_VALIDATION_CACHE_EXT\n");
	setenv("VK_LAYER_SETTINGS_PATH", folder.path().c_str(), 1);
	setenv("VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation", 1);
	m_seen = readWholeFile(m_logFile).size();
}

std::vector<std::string> VulkanValidation::newMessages()
{
	std::string log = readWholeFile(m_logFile);
	std::vector<std::string> messages;
	if(log.size() <= m_seen)
		return messages;
	std::istringstream lines(log.substr(m_seen));
	m_seen = log.size();
	for(std::string line; std::getline(lines, line);)
		if(line.find("Validation") != std::string::npos || line.find("SYNC-HAZARD") != std::string::npos)
			messages.push_back(line);
	return messages;
}

bool VulkanValidation::layerLoaded() const
{
	return std::ifstream(m_logFile).good();
}
