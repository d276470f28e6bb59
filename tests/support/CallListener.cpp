/*
 * Builds a seccomp filter from a list of call numbers, then serves its notifications in a loop
 * that decides whether each call proceeds or fails.
 */
#include "support/CallListener.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

int listenToCalls(const std::vector<long>& calls)
{
	std::vector<sock_filter> program = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
	for(long call : calls)
	{
		// On a match, falls through to the notify return; otherwise skips that one instruction to
		// the next comparison, or to the final allow.
		program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 1));
		program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
	}
	program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
	const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
	// Without this the kernel refuses a filter from an unprivileged process.
	if(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
		return -1;
	return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

void answerCalls(int listener, const std::function<int(const seccomp_data& call)>& answer)
{
	for(;;)
	{
		pollfd waiting = {listener, POLLIN, 0};
		if(poll(&waiting, 1, -1) < 0 && errno == EINTR)
			continue;
		// A hang-up without input means no filtered thread is left.
		if(!(waiting.revents & POLLIN))
			return;
		seccomp_notif call = {};
		if(ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0)
			continue;
		const int error = answer(call.data);
		seccomp_notif_resp response = {};
		response.id = call.id;
		response.error = -error;
		// The kernel accepts the continue flag only with a zero error.
		response.flags = error == 0 ? SECCOMP_USER_NOTIF_FLAG_CONTINUE : 0;
		ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
	}
}
