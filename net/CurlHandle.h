#pragma once

#include <curl/curl.h>

// A libcurl easy handle that speaks only the given protocols (a list as CURLOPT_PROTOCOLS_STR takes
// it, such as "http,https"), follows no redirect, and checks the certificate and the host name of
// the server and of an HTTPS proxy. These are set here, whatever libcurl's defaults are, for every
// handle the client makes. Taking the handle out of its multi handle or cleaning it up never waits
// for a name lookup still running on libcurl's resolver thread: the lookup is left to end on its
// own, so that a cancel, a time-out or the program's end does not hold the frame. Null when libcurl
// cannot make one.
CURL* newCurlHandle(const char* protocols);
