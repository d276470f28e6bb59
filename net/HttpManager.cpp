#include "net/HttpManager.h"

#include "foundation/FileWriting.h"
#include "foundation/RegularFile.h"
#include "foundation/SecretWipe.h"
#include "net/CurlHandle.h"

#include <fcntl.h>
#include <unistd.h>

HttpManager g_httpManager;

namespace
{
std::uint32_t g_nextRequestId = 1;

void removeFinishedRequest(std::uint32_t id, std::int32_t)
{
	g_httpManager.removeRequest(id, false);
}

// libcurl's write callback: a short count ends the transfer with an error.
size_t writeReply(char* data, size_t size, size_t count, void* user)
{
	auto* request = static_cast<HttpRequest*>(user);
	const size_t bytes = size * count;
	if(bytes > HttpManager::REPLY_LIMIT - request->m_received)
		return 0;
	request->m_received += bytes;
	if(request->m_file)
		return std::fwrite(data, 1, bytes, request->m_file);
	request->m_reply.append(data, bytes);
	return bytes;
}

// The reply's file: owner-only, so that no other user can read what the reply holds, and the
// request's own, read through its descriptor and never by its name, so that clients of the player
// downloading to one path at once each read their own reply. Where the file system can, it has no
// name at all: nothing at the path is looked at or taken away, and a client stopped half way leaves
// nothing behind. Elsewhere it is made at the path, and whatever is there goes first: a leftover of a
// stopped download, another client's download (which goes on in its own file all the same), or a
// symbolic link or a named pipe put there, which would carry the reply into another file or keep the
// main loop waiting for a reader. O_EXCL then makes a new file that no link can redirect.
std::FILE* openPrivateFile(const std::string& path)
{
	const size_t slash = path.rfind('/');
	const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
	int descriptor = open(folder.c_str(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, PLAYER_FILE_MODE);
	if(descriptor < 0)
	{
		unlink(path.c_str());
		descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, PLAYER_FILE_MODE);
	}
	if(descriptor < 0)
		return nullptr;
	std::FILE* file = fdopen(descriptor, "w+b");
	if(!file)
		close(descriptor);
	return file;
}

// Closes a request's reply file. Its name, where it has one, goes with it, but only while it still
// names this file: another request, or another client of the player's, may have made its own file
// there since.
void closeReplyFile(HttpRequest& request)
{
	if(namesOpenFile(request.m_filePath, fileno(request.m_file)))
		unlink(request.m_filePath.c_str());
	std::fclose(request.m_file);
	request.m_file = nullptr;
}
}

HttpManager::~HttpManager()
{
	shutdown();
}

void HttpManager::startHandles()
{
	if(!m_multiHandle)
		m_multiHandle = curl_multi_init();
	if(!m_jsonHeaders)
	{
		for(const char* header : {"Accept: application/json", "Content-Type: application/json", "charset: utf-8"})
			m_jsonHeaders = curl_slist_append(m_jsonHeaders, header);
	}
}

std::uint32_t HttpManager::startRequest(const std::string& url, const std::string& filePath, const std::string& body,
	GuiEventHandler callback, std::uint32_t argument)
{
	startHandles();
	auto* request = new HttpRequest();
	request->m_callback = callback;
	request->m_id = g_nextRequestId++;
	request->m_argument = argument;
	m_requests.push_back(request);
	const bool toFile = !filePath.empty();
	if(toFile)
	{
		request->m_file = openPrivateFile(filePath);
		request->m_filePath = filePath;
	}
	CURL* handle = (toFile && !request->m_file) || !m_multiHandle ? nullptr : newCurlHandle("http,https");
	if(!handle)
	{
		endRequest(*request);
		return request->m_id;
	}
	request->m_handle = handle;
	request->m_success = true;
	curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
	curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
	curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeReply);
	curl_easy_setopt(handle, CURLOPT_WRITEDATA, request);
	curl_easy_setopt(handle, CURLOPT_USERAGENT, "Mozilla/5.0");
	curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs);
	curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, m_transferTimeoutMs);
	if(!m_certificateAuthority.empty())
		curl_easy_setopt(handle, CURLOPT_CAINFO, m_certificateAuthority.c_str());
	if(!body.empty())
	{
		request->m_body = body;
		curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
		curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_jsonHeaders);
		curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(request->m_body.size()));
		curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request->m_body.c_str());
	}
	curl_multi_add_handle(m_multiHandle, handle);
	++m_running;
	return request->m_id;
}

void HttpManager::pumpRequests()
{
	if(m_running == 0)
		return;
	const int before = m_running;
	curl_multi_perform(m_multiHandle, &m_running);
	if(m_running == before)
		return;
	int queued = 0;
	while(CURLMsg* message = curl_multi_info_read(m_multiHandle, &queued))
	{
		if(message->msg != CURLMSG_DONE)
			break;
		CURL* handle = message->easy_handle;
		const CURLcode result = message->data.result;
		onTransferDone(handle, result);
		curl_multi_remove_handle(m_multiHandle, handle);
		curl_easy_cleanup(handle);
	}
}

void HttpManager::onTransferDone(CURL* handle, CURLcode result)
{
	for(HttpRequest* request : m_requests)
	{
		if(request->m_handle != handle)
			continue;
		request->m_handle = nullptr;
		request->m_success = result == CURLE_OK;
		endRequest(*request);
		return;
	}
}

void HttpManager::endRequest(HttpRequest& request)
{
	// A reply that did not all reach its file (a full disk) has failed. What a failed transfer wrote
	// is no reply anyone reads: it goes at once; a whole reply stays for readReplyFile until the
	// request goes.
	if(request.m_file && request.m_success && std::fflush(request.m_file) != 0)
		request.m_success = false;
	if(request.m_file && !request.m_success)
		closeReplyFile(request);
	// A web login's body holds the password, its reply the session key.
	wipeSecret(request.m_body);
	if(request.m_callback)
		pushGuiEvent(request.m_callback, request.m_argument, std::int32_t(request.m_id));
	pushGuiEvent(removeFinishedRequest, request.m_id, 0);
}

HttpRequest* HttpManager::findRequest(std::uint32_t id)
{
	for(HttpRequest* request : m_requests)
	{
		if(request->m_id == id)
			return request;
	}
	return nullptr;
}

std::string HttpManager::takeReply(std::uint32_t id)
{
	HttpRequest* request = findRequest(id);
	return request ? std::move(request->m_reply) : std::string();
}

bool HttpManager::readReplyFile(std::uint32_t id, std::size_t maximumSize, std::string& bytes)
{
	bytes.clear();
	HttpRequest* request = findRequest(id);
	if(!request || !request->m_file || request->m_handle)
		return false;
	SDL_RWops* stream = SDL_RWFromFP(request->m_file, SDL_FALSE);
	return stream && readWholeStream(stream, maximumSize, bytes) == FileRead::READ;
}

void HttpManager::removeRequest(std::uint32_t id, bool)
{
	for(auto it = m_requests.begin(); it != m_requests.end(); ++it)
	{
		HttpRequest* request = *it;
		if(request->m_id != id)
			continue;
		// A transfer still running is stopped whatever the flag says: left in the multi handle it
		// would write into the freed request.
		if(request->m_handle)
		{
			curl_multi_remove_handle(m_multiHandle, request->m_handle);
			curl_easy_cleanup(request->m_handle);
			--m_running;
		}
		if(request->m_file)
			closeReplyFile(*request);
		wipeSecret(request->m_body);
		wipeSecret(request->m_reply);
		delete request;
		m_requests.erase(it);
		return;
	}
}

void HttpManager::shutdown()
{
	while(!m_requests.empty())
		removeRequest(m_requests.front()->m_id, true);
	m_running = 0;
	if(m_multiHandle)
		curl_multi_cleanup(m_multiHandle);
	m_multiHandle = nullptr;
	if(m_jsonHeaders)
		curl_slist_free_all(m_jsonHeaders);
	m_jsonHeaders = nullptr;
}
