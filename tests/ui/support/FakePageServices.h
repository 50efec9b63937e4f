#pragma once

// Page services for the page and dialog tests: a real command sender over a transport that records
// each datagram (or fails on demand), a poll, a wait dialog and an epoch that only count.

#include "link/CommandSender.h"
#include "link/SettingsModel.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/PageServices.h"
#include "ui/Session.h"

#include <functional>
#include <string>
#include <vector>

class FakePageServices : public PageServices {
public:
    // What went to the router: the code byte and the payload of every datagram, in order.
    struct SentDatagram {
        int code;
        std::string payload;
    };

    class Sink final : public DatagramSink {
    public:
        bool SendDatagram(NetworkAddress, std::span<const std::uint8_t> datagram) override;
        std::vector<SentDatagram> sent;
        int failFrom = -1; // the send with this index and every later one fail; -1: none fails
        int attempts = 0;
    };

    FakePageServices(RouterModel& model, const MessageCatalogue& texts)
        : model_(model), texts_(texts), sender_(model, sink) {
        // Before any page subscribes: a section is recorded before the pages show it.
        QObject::connect(&session, &Session::SectionChanged,
                         [this](Section section) { sectionsShown.push_back(section); });
        sender_.SetAuthorized([this] { return authorized; });
    }

    RouterModel& Model() override { return model_; }
    const MessageCatalogue& Texts() const override { return texts_; }
    Dialogs& UserDialogs() override { return Dialogs::Instance(); }
    CommandSender& Sender() override { return sender_; }
    void StopPoll() override { pollMs = 0; }
    void StartPoll(int intervalMs) override { pollMs = pollIntervalMs = intervalMs; }
    void ResumePoll() override { pollMs = pollIntervalMs; }
    void ShowWaitDialog() override {
        ++waits;
        if (onWait)
            onWait();
    }
    std::uint64_t ModelEpoch() const override { return epoch; }
    Session& CurrentSession() override { return session; }

    // The codes sent so far, in order.
    std::vector<int> Codes() const;

    Sink sink;
    int pollMs = 5000;         // 0 while stopped
    int pollIntervalMs = 5000; // kept while stopped
    int waits = 0;
    std::uint64_t epoch = 1;
    // The pages subscribe here; its own model stays unused, the pages read model_.
    Session session;
    std::vector<Section> sectionsShown;
    bool authorized = true; // the user has passed the password gate
    std::function<void()> onWait;

private:
    RouterModel& model_;
    const MessageCatalogue& texts_;
    CommandSender sender_;
};
