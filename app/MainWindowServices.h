#pragma once

#include "link/CommandSender.h"
#include "ui/PageServices.h"

#include <functional>
#include <memory>

class TMainFrm;

// The page services of the main window: its model, texts, poll timer, wait dialog and help
// windows, and the router connection's sender and model epoch once that connection is made.
class MainWindowServices final : public PageServices {
public:
    explicit MainWindowServices(TMainFrm& mainFrm);
    ~MainWindowServices() override;

    // Called by the router connection when it is made; nullptr detaches (sends then fail).
    void AttachConnection(CommandSender* sender, std::function<std::uint64_t()> modelEpoch);

    RouterModel& Model() override;
    const MessageCatalogue& Texts() const override;
    Dialogs& UserDialogs() override;
    CommandSender& Sender() override;
    void StopPoll() override;
    void StartPoll(int intervalMs) override;
    void ResumePoll() override;
    void ShowWaitDialog() override;
    std::uint64_t ModelEpoch() const override;
    Session& CurrentSession() override;

private:
    class NoLinkSink;

    TMainFrm& frm_;
    std::unique_ptr<NoLinkSink> noLink_;
    std::unique_ptr<CommandSender> unconnected_; // until the connection is made: every send fails
    CommandSender* sender_ = nullptr;
    std::function<std::uint64_t()> modelEpoch_;
};
