/*
 * Answers DNS questions over UDP from one thread, holding each reply until it is due. The
 * constructor binds the port, mounts its own settings over the system's, and starts the thread
 * only when all of that worked; otherwise m_problem holds the reason. serve() turns each question
 * into a finished answer with a due time, so questions wait side by side and their delays do not
 * add up.
 */
#include "support/SlowNameServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Answer
{
	Clock::time_point m_due;
	std::vector<std::uint8_t> m_bytes;
	sockaddr_in m_asker;
};

// The answer to a question of one name, or nothing for what is no such question.
std::vector<std::uint8_t> answerTo(const std::uint8_t* question, std::size_t size)
{
	// The name follows the 12-byte header as labels led by their length and ended by a zero: for a
	// single label of 3 letters, end moves from 12 to 16.
	std::size_t end = 12;
	while(end < size && question[end] != 0)
		end += question[end] + 1u;
	// The closing zero, the type and the class take 5 bytes. A name that runs past the packet
	// fails here too.
	if(end + 5 > size)
		return {};
	// Type 1 asks for an IPv4 address. Other types get a reply without records, so the resolver
	// need not wait for its time-out.
	const bool ipv4 = question[end + 1] == 0 && question[end + 2] == 1;
	// The copy keeps the question's id, by which the asker matches the reply, and drops whatever
	// followed the first question; the counts below agree with that.
	std::vector<std::uint8_t> answer(question, question + end + 5);
	// A reply, recursion available, no error; one question and one answer or none.
	answer[2] = 0x81;
	answer[3] = 0x80;
	const std::uint8_t counts[] = {0, 1, 0, std::uint8_t(ipv4 ? 1 : 0), 0, 0, 0, 0};
	std::memcpy(answer.data() + 4, counts, sizeof(counts));
	if(ipv4)
	{
		// The name at offset 12, class IN, an address of four bytes kept for a minute.
		const std::uint8_t record[] = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
		answer.insert(answer.end(), record, record + sizeof(record));
	}
	return answer;
}

bool coverWith(const std::string& file, const char* systemFile, std::string& problem)
{
	if(mount(file.c_str(), systemFile, nullptr, MS_BIND, nullptr) == 0)
		return true;
	problem = std::string(systemFile) + " cannot be covered: " + std::strerror(errno);
	return false;
}
}

SlowNameServer::SlowNameServer(std::uint32_t answerAfterMs) : m_answerAfterMs(answerAfterMs)
{
	m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(53);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if(m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
	{
		m_problem = std::string("no name server on 127.0.0.1:53: ") + std::strerror(errno);
		return;
	}
	// Tries that wait as long as the system's resolver lets them, so that the delay alone decides.
	writeWholeFile(m_folder.file("resolv.conf"), "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n");
	writeWholeFile(m_folder.file("nsswitch.conf"), "hosts: files dns\n");
	if(!coverWith(m_folder.file("resolv.conf"), "/etc/resolv.conf", m_problem) ||
		!coverWith(m_folder.file("nsswitch.conf"), "/etc/nsswitch.conf", m_problem))
		return;
	m_thread = std::thread([this] { serve(); });
}

SlowNameServer::~SlowNameServer()
{
	// The thread must have ended before its socket is closed. It was never started if the set-up
	// failed, and answers still waiting are dropped.
	m_stop = true;
	if(m_thread.joinable())
		m_thread.join();
	if(m_socket >= 0)
		close(m_socket);
}

void SlowNameServer::serve()
{
	std::vector<Answer> waiting;
	while(!m_stop)
	{
		// Waking after 5 ms at the latest lets due answers go out and m_stop be seen without a new
		// question. The socket does not block, so recvfrom returns at once when nothing came.
		pollfd descriptor = {m_socket, POLLIN, 0};
		::poll(&descriptor, 1, 5);
		std::uint8_t question[512];
		sockaddr_in asker = {};
		socklen_t askerSize = sizeof(asker);
		const ssize_t size =
			recvfrom(m_socket, question, sizeof(question), 0, reinterpret_cast<sockaddr*>(&asker), &askerSize);
		if(size > 0)
		{
			std::vector<std::uint8_t> answer = answerTo(question, std::size_t(size));
			if(!answer.empty())
				waiting.push_back({Clock::now() + std::chrono::milliseconds(m_answerAfterMs), answer, asker});
		}
		const Clock::time_point now = Clock::now();
		for(auto it = waiting.begin(); it != waiting.end();)
		{
			if(it->m_due > now)
			{
				++it;
				continue;
			}
			sendto(m_socket, it->m_bytes.data(), it->m_bytes.size(), 0, reinterpret_cast<const sockaddr*>(&it->m_asker),
				sizeof(it->m_asker));
			it = waiting.erase(it);
		}
	}
}
