#pragma once

#include <QObject>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class PageServices;
struct RouterModel;
struct MessageCatalogue;

// The parental control half of the Network Access Control page: per-computer Internet and web
// access rules and the switch for the whole list.
class TParentalPage : public QObject {
public:
    TParentalPage(QWidget* sheet, PageServices& services);

    void ShowParentalControl(); // section 118
    // Empties the parental half of the model and the page (the access control clearing does both halves).
    void ClearParentalControl();

    void CBParentalControlClick();
    void ListViewAccessListClick();

    QCheckBox* CBParentalControl;
    QLabel* LabelParentalControl;
    QTreeWidget* ListViewAccessList;
    QPushButton* BtnParentalControlSettingsAdd;
    QPushButton* BtnParentalControlSettingsEdit;
    QPushButton* BtnParentalControlDelete;
    QPushButton* BtnParentalControlDeleteAll;
    QPushButton* BtnParentalControlSettingsRestore;
    QPushButton* BtnParentalControlSettingsApply;

private:
    void SetParentalControlsVisible(bool visible);

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
};
