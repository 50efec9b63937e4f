#pragma once

// The reply listener. TReceivePacket receives and decodes on its own thread and posts each reply
// to the user-interface thread through a ReplyChannel; only that thread applies replies to the
// model, whole and in the order they arrived. Each listener has a generation: once a newer
// listener has started, or this one was retired, its replies still on their way are dropped.

#include "link/ReplyDecoder.h"
#include "link/SettingsModel.h"
#include "platform/UdpMulticast.h"
#include "platform/WorkerThread.h"

#include <cstdint>
#include <functional>
#include <memory>

// Where the listener reads datagrams from (the multicast socket; a fake in tests).
class DatagramSource {
public:
    virtual ~DatagramSource() = default;
    // Waits up to timeoutMs (-1: with no limit) for one datagram; ends with Woken as soon as
    // wakeFd (when not -1) turns readable.
    virtual ReceiveStatus Receive(ReceivedDatagram& out, std::size_t maxSize, int timeoutMs, int wakeFd) = 0;
};

class ReplyChannel {
public:
    // Runs a function on the user-interface thread, later and in posting order (a queued call).
    using Poster = std::function<void(std::function<void()>)>;
    // Applies one reply; called on the user-interface thread.
    using Handler = std::function<void(const DecodedReply& reply, NetworkAddress source)>;

    ReplyChannel(Poster poster, Handler handler);

    // User-interface thread: a new listener's generation; replies of every older one are dropped.
    std::uint64_t BeginGeneration();
    // User-interface thread: drops the replies of `generation` if it is still the current one.
    void EndGeneration(std::uint64_t generation);

    // Listener thread: hands a decoded reply over.
    void Post(std::uint64_t generation, DecodedReply reply, NetworkAddress source);

private:
    struct Shared {
        Handler handler;
        std::uint64_t current = 0; // touched on the user-interface thread only
    };

    Poster poster_;
    // Posted calls hold it weakly, so a call that runs after the channel is gone does nothing.
    std::shared_ptr<Shared> shared_;
};

class TReceivePacket : public WorkerThread {
public:
    using SourceFactory = std::function<std::unique_ptr<DatagramSource>()>;

    // The pause after a receive that failed, so that a broken socket does not turn the loop
    // without rest; a terminate request still ends it at once.
    static constexpr int FailurePauseMs = 100;

    // Created on the user-interface thread; the source is opened on the listener thread when it
    // starts. Start() it to listen.
    TReceivePacket(ReplyChannel& channel, SourceFactory openSource);
    ~TReceivePacket() override;

    // Asks the thread to end and drops its replies that have not been applied yet.
    void Retire();

protected:
    void Execute() override;

private:
    ReplyChannel& channel_;
    SourceFactory openSource_;
    std::uint64_t generation_;
};
