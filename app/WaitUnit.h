#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTimer;
class TMainFrm;

// The wait dialog shown modally after a change has been sent to the router, for a fixed time:
// 25 seconds the first time in a run, 15 seconds afterwards. The user cannot close it.
class TWaitFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstWaitMs = 25000;
    static constexpr int kLaterWaitMs = 15000;

    explicit TWaitFrm(TMainFrm& mainFrm);

    // The two waits; tests shorten them. Takes effect at the next show.
    void SetWaitIntervals(int firstMs, int laterMs);

    void FormCreate();
    void FormShow();
    void WaitTimerTimer();

    QFrame* Panel1;
    QLabel* LblProcessing;
    QTimer* WaitTimer;

public slots:
    // Esc: the dialog stays.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TMainFrm& mainFrm_;
    bool closingByTimer_ = false;
    bool waitedOnce_ = false;
    int laterWaitMs_ = kLaterWaitMs;
};
