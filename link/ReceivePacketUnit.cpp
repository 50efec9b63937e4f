#include "link/ReceivePacketUnit.h"

#include "link/Protocol.h"

#include <chrono>

namespace {
constexpr int kWaitWithoutEventMs = 100;
} // namespace

ReplyChannel::ReplyChannel(Poster poster, Handler handler)
    : poster_(std::move(poster)), shared_(std::make_shared<Shared>(Shared{std::move(handler)})) {}

std::uint64_t ReplyChannel::BeginGeneration() {
    return ++shared_->current;
}

void ReplyChannel::EndGeneration(std::uint64_t generation) {
    if (shared_->current == generation)
        ++shared_->current;
}

void ReplyChannel::Post(std::uint64_t generation, DecodedReply reply, NetworkAddress source) {
    std::weak_ptr<Shared> weak = shared_;
    poster_([weak, generation, reply = std::move(reply), source] {
        const auto shared = weak.lock();
        if (shared && shared->current == generation)
            shared->handler(reply, source);
    });
}

TReceivePacket::TReceivePacket(ReplyChannel& channel, SourceFactory openSource)
    : channel_(channel), openSource_(std::move(openSource)), generation_(channel.BeginGeneration()) {}

TReceivePacket::~TReceivePacket() {
    Stop();
}

void TReceivePacket::Retire() {
    Terminate();
    channel_.EndGeneration(generation_);
}

void TReceivePacket::Execute() {
    const std::unique_ptr<DatagramSource> source = openSource_ ? openSource_() : nullptr;
    if (!source)
        return; // nothing to listen on: end rather than spin

    // The receive blocks until a datagram comes or Terminate() wakes it: at rest the thread does
    // not run at all. Only when the system gave no terminate event does it look up now and then.
    const int waitMs = TerminateEvent() >= 0 ? -1 : kWaitWithoutEventMs;
    ReceivedDatagram datagram;
    while (!Terminated()) {
        switch (source->Receive(datagram, protocol::MaxDatagramSize, waitMs, TerminateEvent())) {
        case ReceiveStatus::TimedOut:
        case ReceiveStatus::Woken:
            break;
        case ReceiveStatus::Failed:
            SleepUnlessTerminated(std::chrono::milliseconds(FailurePauseMs));
            break;
        case ReceiveStatus::Datagram:
            if (datagram.truncated)
                break; // longer than any reply: not applied
            if (auto reply = DecodeReply(datagram.bytes))
                channel_.Post(generation_, std::move(*reply), datagram.source);
            break;
        }
    }
}
