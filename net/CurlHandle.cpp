#include "net/CurlHandle.h"

#include "foundation/DebugLog.h"

CURL* newCurlHandle(const char* protocols)
{
	CURL* handle = curl_easy_init();
	if(!handle)
		return nullptr;
	curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols);
	curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
	curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
	curl_easy_setopt(handle, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(handle, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
	// Without this, removing a handle whose lookup is still running joins the resolver thread, which
	// may sit in the system's resolver for as long as its time-outs allow. A library older than the
	// one built against (7.87) does not know it: the client still works, and says why a cancel may wait.
	static bool s_toldUnknown = false;
	if(curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L) == CURLE_UNKNOWN_OPTION && !s_toldUnknown)
	{
		s_toldUnknown = true;
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING,
			"[Network] libcurl is older than 7.87: a cancel during a name lookup waits for the lookup");
	}
	return handle;
}
