#pragma once

#include "pages/RuleEditor.h"

#include <array>

class ImageButtonPair;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TextTable;
struct ParentalRule;

// The parental control rule editor: a computer's address, whether its Internet access is allowed
// or denied, permanently or daily between two half hours, whether its web access is allowed or
// denied, and up to five web site addresses. OK stores the rule and its row and reserves the
// computer's address for the client the router lists there.
class TParentalControlFrm : public RuleEditor {
public:
    TParentalControlFrm(QWidget* parent, PageServices& services);

    void BtnParentalControlApplyClick() { OkClick(); }
    void BtnParentalControlCancelClick() { CancelClick(); }
    void CBParentalControlInternetAccessChange();
    void RBParentalControlPermanentClick();
    void RBParentalControlTimeFromClick();
    void CBParentalControlTimeFromChange();
    void CBParentalControlTimeToChange();

    QLabel* LblComputerIP;
    QLineEdit* EditParentControlIP0;
    QLineEdit* EditParentControlIP1;
    QLineEdit* EditParentControlIP2;
    QLineEdit* EditParentControlIP3;
    QLabel* LblInternetAccess;
    QComboBox* CBParentalControlInternetAccess;
    QLabel* LblParentalControlInterval;
    QRadioButton* RBParentalControlPermanent;
    QRadioButton* RBParentalControlTimeFrom;
    QComboBox* CBParentalControlTimeFrom;
    QLabel* LblParentalControlTo;
    QComboBox* CBParentalControlTimeTo;
    QLabel* LblParentalWebAccess;
    QComboBox* CBParentalControlWebAccess;
    QLabel* LblParentalControlURL;
    std::array<QLabel*, 5> LblParentalControlhttp;
    std::array<QLineEdit*, 5> EditParentalControlURL;
    QPushButton* BtnParentalControlApply;
    QPushButton* BtnParentalControlCancel;
    QWidget* Image1;
    ImageButtonPair* ImageParentalControlHelp;

    // The dialog's text table (read at creation; the catalogue check lists its keys).
    TextTable Texts();

private:
    void FillFields() override;
    std::vector<check::FieldCheck> Checks() override;
    bool Store() override;

    void Empty();
    void Fill(const ParentalRule& rule);
    // Fills the URL edits from a stored list; a list of more than five leaves them empty.
    void SplitURLList(std::string_view list);
    std::array<QLineEdit*, 4> Octets() const;
    ParentalRule RuleFromFields() const;
    void SetTimeGroupEnabled(bool enabled);
    void SetWebGroupEnabled(bool enabled);
};
