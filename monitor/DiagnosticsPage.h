#pragma once

#include <QObject>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
struct RouterModel;

// The Diagnostics page: the progress label of a check run with its three result labels, the
// wired and wireless host lists, the cover that hides old results, and the start button.
class TDiagnosticsPage : public QObject {
    Q_OBJECT
public:
    // The columns' texts in a host row.
    enum Column { HostNameColumn, IPColumn, MACColumn, StatusColumn };

    TDiagnosticsPage(QWidget* sheet, const RouterModel& model, std::function<int(int)> scaled);

    // Rows for the present clients of one medium, in table order, status empty.
    void FillHostList(QTreeWidget* list, int media);
    // The status of the k-th present client of that medium is "OK"; rows the list lacks are skipped.
    void MarkRowsOK(QTreeWidget* list);

    void BtnDiagnosticsClearClick();
    // True while a check run is in progress (the run holds the clear mark off).
    bool CheckRunInProgress() const;
    // Covers the results with the empty page.
    void CoverResults();
    void LVLANConnectivityResultClick();
    void LVWirelessConnectivityResultClick();

    QGroupBox* GroupBoxConnectionCheck;
    QLabel* LblInternetConnectivity;
    QLabel* LblInternetConnectivityPass;
    QLabel* LblInternetConnectivityInternetFail;
    QLabel* LblInternetConnectivityRouterFail;
    QLabel* LblLANConnectivity;
    QTreeWidget* LVLANConnectivityResult;
    QLabel* LblWirelessConnectivity;
    QTreeWidget* LVWirelessConnectivityResult;
    QFrame* PanelCover;
    QPushButton* BtnStartDiagnostics;
    // Never shown: enabled means no check run is in progress.
    QPushButton* BtnDiagnosticsClear;

private:
    void ResultListClick(QTreeWidget* list);

    const RouterModel& model_;
    std::function<int(int)> scaled_;
};
