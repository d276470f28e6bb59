#include "foundation/HostName.h"
#include "foundation/PlatformHelpers.h"
#include "ui/dialogs/ServerListPage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

// The server browser's page reader, on a downloaded page's bytes: every row it keeps must carry a
// checked address and a version the client speaks, whose host the login can take and whose page
// address the system is handed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	const std::string_view page(reinterpret_cast<const char*>(data), size);
	isServerListPage(page, 1);
	std::vector<ServerListEntry> servers;
	readServerListRows(page, servers);
	for(const ServerListEntry& server : servers)
	{
		if(!isServerAddress(server.m_ip) || server.m_version == 0 || !isPlainHost(serverHost(server.m_ip)) ||
			!isWebAddress(serverPageAddress(server.m_ip)))
			std::abort();
	}
	return 0;
}
