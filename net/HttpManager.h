#pragma once

// The asynchronous HTTP transfers, as far as the main loop drives them yet.
class HttpManager
{
public:
	// The per-frame step of every running transfer.
	void pumpRequests();
};

extern HttpManager g_httpManager;
