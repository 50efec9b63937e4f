// The router link over real multicast sockets, on a private two-host LAN that the test makes: a
// "pc" namespace runs the command sender and the reply listener, an "rt" namespace plays the
// router. Nothing opens a socket before it has entered its namespace. Needs root; skipped without.
#include "link/CommandSender.h"
#include "link/ReceivePacketUnit.h"
#include "link/ReplyApply.h"
#include "link/UdpTransport.h"
#include "support/Spawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

constexpr const char* PcAddress = "192.0.2.10";
constexpr const char* RouterAddress = "192.0.2.1";

// Child exit codes, so a failure says which step failed.
enum Step : int {
    Passed = 0,
    EnterFailed = 10,
    NoSocket,
    NoCommand,
    WrongCommand,
    CommandNotFromPc,
    SendFailed,
    NoReplyApplied,
    WrongModel,
    SlowStop,
};

NetworkAddress Address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

std::string Octets(const char* dotted, bool reversed) {
    const NetworkAddress address = Address(dotted);
    std::string bytes(reinterpret_cast<const char*>(&address), 4);
    if (reversed)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

bool RunIp(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"ip"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t child = SpawnQuiet(command, 1);
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two namespaces joined by a veth pair, removed again when the object goes.
class TestLan {
public:
    TestLan() {
        const std::string id = std::to_string(getpid());
        pc_ = "mwlink-pc-" + id;
        rt_ = "mwlink-rt-" + id;
        const std::string pcLink = "mwlp" + id, rtLink = "mwlr" + id;
        ready_ =
            RunIp({"netns", "add", pc_}) && RunIp({"netns", "add", rt_}) &&
            RunIp({"-n", pc_, "link", "add", pcLink, "type", "veth", "peer", "name", rtLink, "netns", rt_}) &&
            RunIp({"-n", pc_, "addr", "add", PcAddress + "/24"s, "dev", pcLink}) &&
            RunIp({"-n", rt_, "addr", "add", RouterAddress + "/24"s, "dev", rtLink}) &&
            RunIp({"-n", pc_, "link", "set", "lo", "up"}) && RunIp({"-n", rt_, "link", "set", "lo", "up"}) &&
            RunIp({"-n", pc_, "link", "set", pcLink, "up"}) &&
            RunIp({"-n", rt_, "link", "set", rtLink, "up"});
    }
    ~TestLan() {
        RunIp({"netns", "del", pc_}); // takes the veth pair with it
        RunIp({"netns", "del", rt_});
    }

    bool ready() const { return ready_; }
    const std::string& pc() const { return pc_; }
    const std::string& rt() const { return rt_; }

private:
    std::string pc_, rt_;
    bool ready_ = false;
};

// Runs `role` in a child process inside the namespace; the child ends with the role's result.
pid_t RunInNamespace(const std::string& name, const std::function<int()>& role) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    alarm(120); // a hung child must not hang the test
    const int netns = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (netns < 0 || setns(netns, CLONE_NEWNET) != 0)
        _exit(EnterFailed);
    close(netns);
    _exit(role());
}

int Wait(pid_t child) {
    int status = -1;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string StatusReplyDatagram() {
    std::string d(protocol::AckToken);
    d += char(ReplyStatus);
    d += Octets("203.0.113.5", true) + Octets("255.255.255.0", true) + Octets(RouterAddress, true) +
         Octets("255.255.255.0", true) + Octets("203.0.113.1", true);
    d += "\x01"s + Octets("203.0.113.2", true);
    d += "\x01\x02\x03\x04\x05\x06\x07\x0a\x0b\x0c\x0d\x0e\x0f\x01"s; // type, two MACs, mode
    d += "\x02pw0"                                                    // password, no hint
         "1"                                                          // this host is the administrator
         "\x0A"
         "e2e-router\x01\x07"
         "1.0.0.1\x00"s;
    return d;
}

// The router: waits for the status query, checks it, answers on the group.
int Router(int readyPipe) {
    auto socket = UdpMulticastSocket::Open(ControlEndpoint(Address(RouterAddress)));
    if (!socket)
        return NoSocket;
    const char ready = 1;
    if (write(readyPipe, &ready, 1) != 1)
        return NoSocket;
    ReceivedDatagram command;
    if (socket->Receive(command, protocol::MaxDatagramSize, 60000) != ReceiveStatus::Datagram)
        return NoCommand;
    const std::string expected =
        std::string(protocol::CommandToken) + char(CmdQueryStatus) + "2" + Octets(PcAddress, false);
    if (std::string(command.bytes.begin(), command.bytes.end()) != expected)
        return WrongCommand;
    if (command.source != Address(PcAddress))
        return CommandNotFromPc;
    const std::string reply = StatusReplyDatagram();
    // Said three times: the one-shot guard must take it once.
    for (int i = 0; i < 3; ++i) {
        if (!socket->SendToGroup({reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()}))
            return SendFailed;
        std::this_thread::sleep_for(100ms);
    }
    return Passed;
}

// Whether a socket of this namespace is a member of the control group (/proc/net/igmp lists the group
// as the hex of its bytes in memory order).
bool GroupJoined() {
    const NetworkAddress group = Address(std::string(protocol::ControlGroup).c_str());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(group));
    std::ifstream igmp("/proc/net/igmp");
    for (std::string word; igmp >> word;)
        if (word == hex)
            return true;
    return false;
}

class CountingEffects : public ReplyEffects {
public:
    void SectionChanged(Section section) override { shown.push_back(section); }
    void UntickParentalControl() override {}
    void SendFollowUp(CommandCode) override {}
    void FirmwareUploadDone() override {}
    std::vector<Section> shown;
};

// The program's side: listener, sender and a loop standing in for the user-interface thread.
int Pc() {
    auto model = std::make_unique<RouterModel>();
    model->link.HostIP = Address(PcAddress);
    model->settings.LanIP = ToAddressOctets(Address(RouterAddress));

    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    CountingEffects effects;
    MulticastCommandSink sink;
    CommandSender sender(*model, sink);
    ReplyChannel channel(
        [&](std::function<void()> call) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(call));
        },
        [&](const DecodedReply& reply, NetworkAddress source) {
            ApplyReply(reply, source, *model, sender.Handshake(), effects);
        });
    TReceivePacket listener(channel, [&] { return OpenReplySource(model->link.HostIP); });
    listener.Start();
    // The first query goes out once the listener's socket has joined the group in this namespace.
    for (auto guard = std::chrono::steady_clock::now() + 60s; !GroupJoined();) {
        if (std::chrono::steady_clock::now() > guard)
            return NoSocket;
        std::this_thread::sleep_for(10ms);
    }

    if (sender.SendRouterCommand(CmdQueryStatus) != SendStatus::Sent)
        return SendFailed;
    // Runs the posted replies until the status reply is in, then a little longer so that the
    // router's repeats arrive too.
    auto deadline = std::chrono::steady_clock::now() + 60s; // a hang guard: the loop ends on the reply
    bool answered = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!answered && *model->link.receivedFlagOf(ReplyStatus) == 1) {
            answered = true;
            deadline = std::chrono::steady_clock::now() + 500ms;
        }
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex);
            calls.swap(posted);
        }
        for (auto& call : calls)
            call();
        std::this_thread::sleep_for(10ms);
    }
    // The listener sits in its socket wait with nothing coming in; asked to stop, it ends at once.
    std::this_thread::sleep_for(200ms);
    const auto asked = std::chrono::steady_clock::now();
    listener.Stop();
    if (std::chrono::steady_clock::now() - asked >
        250ms) // woken, not waiting out a poll (slack for loaded machines)
        return SlowStop;

    if (*model->link.receivedFlagOf(ReplyStatus) != 1)
        return NoReplyApplied;
    const RouterSettingsImage& s = model->settings;
    const bool fieldsRight = s.SSID == "e2e-router" && s.FirmwareVersion == "1.0.0.1" &&
                             s.WanIP == AddressOctets{203, 0, 113, 5} && s.AdminIP == model->link.HostIP &&
                             s.LanMAC == "02:03:04:05:06:07";
    return fieldsRight && effects.shown == std::vector<Section>{Section::RouterStatus} ? Passed : WrongModel;
}

TEST(LinkNamespace, CommandReachesTheRouterAndItsReplyLandsInTheModel) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make network namespaces";
    TestLan lan;
    ASSERT_TRUE(lan.ready()) << "could not make the test namespaces (ip netns)";

    int readyPipe[2];
    ASSERT_EQ(pipe2(readyPipe, O_CLOEXEC), 0);
    const pid_t router = RunInNamespace(lan.rt(), [&] { return Router(readyPipe[1]); });
    close(readyPipe[1]);
    char ready = 0;
    const bool routerListening = read(readyPipe[0], &ready, 1) == 1;
    close(readyPipe[0]);

    pid_t pc = -1;
    if (routerListening)
        pc = RunInNamespace(lan.pc(), [] { return Pc(); });
    const int routerResult = Wait(router);
    const int pcResult = pc > 0 ? Wait(pc) : -1;
    EXPECT_EQ(routerResult, Passed);
    EXPECT_EQ(pcResult, Passed);
}

} // namespace
