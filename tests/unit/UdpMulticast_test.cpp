#include "link/UdpTransport.h"
#include "platform/UdpMulticast.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs check() in a child process inside a new, empty network namespace (only a loopback that is
// down), so nothing it opens can reach the machine's own network. Returns the child's exit code,
// or -1 when the namespace cannot be made here.
template <typename Check> int InEmptyNetworkNamespace(Check check) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) {
            _exit(77);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return -2;
    }
    return WEXITSTATUS(status) == 77 ? -1 : WEXITSTATUS(status);
}

NetworkAddress Address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

TEST(UdpMulticast, AListenerWithoutGroupMembershipIsNotOpened) {
    // 192.0.2.77 is no address of this (empty) namespace: joining the group on it fails.
    const int result = InEmptyNetworkNamespace([] {
        const auto socket = UdpMulticastSocket::Open(ControlEndpoint(Address("192.0.2.77")));
        if (!socket) {
            return 1; // the socket itself should still be made: sending goes on where it can
        }
        if (socket->Listening()) {
            return 2;
        }
        return OpenReplySource(Address("192.0.2.77")) == nullptr ? 0 : 3;
    });
    if (result == -1) {
        GTEST_SKIP() << "cannot make a network namespace here (needs root)";
    }
    EXPECT_EQ(result, 0);
}

} // namespace
