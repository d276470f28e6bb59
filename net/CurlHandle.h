#pragma once

#include <curl/curl.h>

// A libcurl easy handle that speaks only the given protocols (a list as CURLOPT_PROTOCOLS_STR takes
// it, such as "http,https"), follows no redirect, and checks the certificate and the host name of
// the server and of an HTTPS proxy. These are set here, whatever libcurl's defaults are, for every
// handle the client makes. Null when libcurl cannot make one.
CURL* newCurlHandle(const char* protocols);
