#include "net/CurlHandle.h"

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
	return handle;
}
