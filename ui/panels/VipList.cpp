#include "ui/panels/VipList.h"

#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

// Until its rows are built, the VIP list is its frame with an empty content area, docked and
// stored the way the real one is.
namespace
{
void onVipList(std::uint32_t eventId, std::int32_t value);

const FrameLook VIP = {PANEL_WINDOW_VIP_LIST, "VIP", 313, 60, "Click here to configure the vip window", 1000,
	onVipList};

bool g_vipListOpen = false;

void onVipList(std::uint32_t eventId, std::int32_t value)
{
	if(eventId == VIP.firstEvent + FRAME_EVENT_CLOSED)
		g_vipListOpen = false;
	onFrameEvent(VIP, eventId, value);
}
}

bool isVipListOpen()
{
	return g_vipListOpen;
}

void toggleVipList()
{
	g_vipListOpen = toggleFramedWindow(VIP) != nullptr;
}
