#include "net/HttpManager.h"

HttpManager g_httpManager;

void HttpManager::pumpRequests()
{
}
