#pragma once

#include "pages/RuleEditor.h"

#include <array>

class ImageButtonPair;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TMACAccessPage;
class TextTable;

// The MAC access rule editor: one MAC address, typed as six pairs of hex digits. OK stores it in
// upper case with the page's list-wide operating type, which every row then shows.
class TMACAccessControlFrm : public RuleEditor {
public:
    TMACAccessControlFrm(QWidget* parent, PageServices& services, TMACAccessPage& page);

    void BtnMACAccessControlApplyClick() { OkClick(); }
    void BtnMACAccessControlCancelClick() { CancelClick(); }

    QFrame* Panel1;
    QLabel* LblHostMAC;
    // EditMAC1 .. EditMAC6
    std::array<QLineEdit*, 6> EditMAC;
    QPushButton* BtnMACAccessControlApply;
    QPushButton* BtnMACAccessControlCancel;
    QWidget* Image1;
    ImageButtonPair* ImageMACEdit;

    // The dialog's text table (read at creation; the catalogue check lists its keys).
    TextTable Texts();

private:
    void FillFields() override;
    std::vector<check::FieldCheck> Checks() override;
    bool Store() override;

    // The six fields joined by ':' in upper case.
    std::string TypedMAC() const;

    TMACAccessPage& page_;
};
