/*
 * Tests the listener thread that reads datagrams, decodes them and hands replies to a
 * user-interface queue. A fake source serves datagrams the test queues through a shared deque and
 * eventfd, and it honours the wake descriptor the way a blocking socket would. Posted calls are
 * held until the test runs them, so each test can check what reached the queue before anything is
 * applied. The channel's handler records each reply's code and source in order. The tests cover
 * filtering and ordering, dropping replies from retired or replaced listeners, fast stopping,
 * failing or missing sockets, and posts that outlive their channel.
 */
#include "link/ReceivePacketUnit.h"
#include "platform/UniqueFd.h"
#include "support/LinkTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace linktest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const NetworkAddress Router = ToNetworkAddress(RouterLan);

// A socket that hands out the datagrams queued by the test, or fails every receive. Like the real
// one it blocks: until a datagram is queued, the wake descriptor turns readable or the time is up.
class FakeSource : public DatagramSource {
public:
    // State shared by the fixture and every FakeSource the factory makes, so a second listener
    // reads from the same queue and counter as the first.
    struct Shared {
        std::mutex mutex;
        std::deque<ReceivedDatagram> queue;
        // In semaphore mode each read takes one count, so one pending datagram wakes exactly one
        // Receive. Non-blocking makes a read after another reader emptied the count fail instead
        // of hanging.
        UniqueFd arrivals{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE)}; // one count per datagram
        std::atomic<int> receives{0};
        bool failing = false;
    };

    explicit FakeSource(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    // Counts every call, fails at once while failing is set, and otherwise waits on the arrivals
    // count and the wake descriptor together. A timeout or poll error reports TimedOut.
    ReceiveStatus Receive(ReceivedDatagram& out, std::size_t maxSize, int timeoutMs, int wakeFd) override {
        ++shared_->receives;
        if (std::lock_guard lock(shared_->mutex); shared_->failing)
            return ReceiveStatus::Failed;
        pollfd waiting[2]{{shared_->arrivals.Get(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (poll(waiting, 2, timeoutMs) <= 0)
            return ReceiveStatus::TimedOut;
        // The wake descriptor is checked first, so a wake wins even when a datagram is also ready;
        // that datagram stays queued with its count intact.
        if (waiting[1].revents != 0)
            return ReceiveStatus::Woken;
        std::uint64_t one = 0;
        if (read(shared_->arrivals.Get(), &one, sizeof one) != static_cast<ssize_t>(sizeof one))
            return ReceiveStatus::TimedOut; // a second listener on the same socket took it
        std::lock_guard lock(shared_->mutex);
        out = std::move(shared_->queue.front());
        shared_->queue.pop_front();
        // Checks that the listener always asks for the protocol's full datagram size.
        EXPECT_EQ(maxSize, protocol::MaxDatagramSize);
        return ReceiveStatus::Datagram;
    }

private:
    std::shared_ptr<Shared> shared_;
};

// Stands in for the user-interface thread's queue: posted calls run when the test drains it.
class PostedCalls {
public:
    // The returned poster captures this, so this object must outlive every channel that posts
    // through it.
    ReplyChannel::Poster Poster() {
        return [this](std::function<void()> call) {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        };
    }
    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Polls once per millisecond for up to five seconds and reports whether at least count calls
    // arrived.
    bool WaitFor(std::size_t count) {
        for (auto deadline = std::chrono::steady_clock::now() + 5s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms))
            if (Pending() >= count)
                return true;
        return false;
    }
    // Swaps the queue out under the lock and runs the calls after releasing it. A call may post
    // again without deadlock, and anything posted meanwhile waits for the next RunAll.
    void RunAll() {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& call : calls)
            call();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

class Listener : public ::testing::Test {
protected:
    // Pushes the datagram and bumps the eventfd under one lock, so the count never exceeds the
    // queue length seen by FakeSource.
    void Queue(const std::string& datagram, NetworkAddress source = Router, bool truncated = false) {
        std::lock_guard lock(socket->mutex);
        socket->queue.push_back(ReceivedDatagram{Bytes(datagram), source, truncated});
        const std::uint64_t one = 1;
        ASSERT_EQ(write(socket->arrivals.Get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }

    std::unique_ptr<TReceivePacket> NewListener() {
        auto listener = std::make_unique<TReceivePacket>(
            channel, [shared = socket] { return std::make_unique<FakeSource>(shared); });
        listener->Start();
        return listener;
    }

    std::shared_ptr<FakeSource::Shared> socket = std::make_shared<FakeSource::Shared>();
    PostedCalls ui;
    std::vector<std::pair<int, NetworkAddress>> handled;
    // Declared after ui and handled because its initialiser uses both, and members initialise in
    // declaration order.
    ReplyChannel channel{ui.Poster(), [this](const DecodedReply& reply, NetworkAddress source) {
                             handled.emplace_back(reply.code, source);
                         }};
};

// Six datagrams are queued but only three are expected to reach the queue: the command, the
// truncated one and the malformed one are not posted.
TEST_F(Listener, DecodesOnItsThreadAndHandsRepliesOverInOrder) {
    auto listener = NewListener();
    Queue(Reply(19, "1"));
    Queue(Command(19, "1"));             // a command seen on the group
    Queue(Reply(19, "1"), Router, true); // longer than any reply
    Queue(Reply(11, "short"));           // malformed
    Queue(Reply(42), ToNetworkAddress({192, 0, 2, 66}));
    Queue(Reply(36, "1"));
    ASSERT_TRUE(ui.WaitFor(3));
    // The extra wait gives any wrongly accepted datagram time to be posted before the count is
    // checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ui.Pending(), 3u);
    EXPECT_THAT(handled, IsEmpty()); // nothing is applied on the listener thread

    ui.RunAll();
    // The source is passed on; the user-interface side decides whom to hear.
    EXPECT_THAT(handled, ElementsAre(std::pair{19, Router}, std::pair{42, ToNetworkAddress({192, 0, 2, 66})},
                                     std::pair{36, Router}));
}

TEST_F(Listener, ARetiredOrReplacedListenersRepliesAreDropped) {
    auto old = NewListener();
    Queue(Reply(19, "1"));
    ASSERT_TRUE(ui.WaitFor(1));
    // The old listener's reply was posted before the new listener began, so when it runs it
    // belongs to an earlier generation.
    auto current = NewListener(); // a new check run; the old one's reply is still queued
    old->Retire();
    old->WaitFor();
    Queue(Reply(42));
    ASSERT_TRUE(ui.WaitFor(2));
    ui.RunAll();
    EXPECT_THAT(handled, ElementsAre(std::pair{42, Router}));

    // After retiring, a newly queued reply must either never be posted or be dropped when it runs.
    current->Retire();
    Queue(Reply(19, "1"));
    std::this_thread::sleep_for(50ms);
    handled.clear();
    ui.RunAll();
    EXPECT_THAT(handled, IsEmpty());
}

TEST_F(Listener, ABlockedListenerStopsWithinMillisecondsAndEndsWithoutASocket) {
    auto listener = NewListener();
    // Waits up to about half a second for the listener's first Receive.
    for (int i = 0; i < 500 && socket->receives.load() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(150ms);    // longer than any polling interval would be
    // Exactly one call after 150 ms means the listener blocks in a single Receive rather than
    // waking on a short timeout.
    EXPECT_EQ(socket->receives.load(), 1); // one wait, no wake-ups without traffic
    const auto asked = std::chrono::steady_clock::now();
    // Stop must interrupt the blocked Receive through the wake descriptor, well inside 20 ms.
    listener->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 20ms);
    EXPECT_FALSE(listener->Running());

    // A factory that yields no source should make the thread end on its own.
    TReceivePacket noSocket(channel, [] { return std::unique_ptr<DatagramSource>(); });
    noSocket.Start();
    for (int i = 0; i < 500 && noSocket.Running(); ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(noSocket.Running());
}

TEST_F(Listener, AFailingSocketDoesNotSpin) {
    socket->failing = true;
    auto listener = NewListener();
    std::this_thread::sleep_for(500ms);
    const auto asked = std::chrono::steady_clock::now();
    listener->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 20ms); // the pause ends when asked
    // At most ten tries in 500 ms means the listener pauses roughly 50 ms or more after each
    // failure.
    EXPECT_LE(socket->receives.load(), 10);                    // one try per pause
}

TEST_F(Listener, APostedReplyOutlivingItsChannelIsDropped) {
    PostedCalls orphanUi;
    bool ran = false;
    {
        ReplyChannel shortLived(orphanUi.Poster(), [&](const DecodedReply&, NetworkAddress) { ran = true; });
        const auto generation = shortLived.BeginGeneration();
        // The post is made while the channel exists, but the queued call runs only after the
        // channel is destroyed.
        shortLived.Post(generation, DecodedReply{ReplyReservedAddresses, EmptyReplyFields{}}, Router);
    }
    orphanUi.RunAll();
    EXPECT_FALSE(ran);
}

} // namespace
