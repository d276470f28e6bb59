#pragma once

// The VIP list window (toggleVipList in SidebarWindows.h).

bool isVipListOpen();
