#pragma once

#include "pages/RuleEditor.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ImageButtonPair;
struct PortForwardingRule;

// The port forwarding rule editor of the Gaming page: a rule's description, target computer,
// protocol, incoming and outgoing port ranges and state. OK stores the rule in its slot, writes
// its row and reserves the target's address for the client the router lists there.
class TGamingEditFrm : public RuleEditor {
public:
    TGamingEditFrm(QWidget* parent, PageServices& services);

    void BtnGameEditApplyClick() { OkClick(); }
    void BtnGameEditCancelClick() { CancelClick(); }

    QFrame* Panel1;
    QLabel* LblGameDescription;
    QLineEdit* EditGameEditDescription;
    QLabel* LblGameDescriptionMaxLength;
    QLabel* LblGamingIP;
    QLineEdit* EditGamingIP0;
    QLineEdit* EditGamingIP1;
    QLineEdit* EditGamingIP2;
    QLineEdit* EditGamingIP3;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLineEdit* EditGameEditIP;
    QLabel* LblProtocolType;
    QComboBox* CBGameEditProtocol;
    QLabel* LblIncomingPort;
    QLabel* Label15;
    QLabel* Label13;
    QLineEdit* EditGameEditIncomingPortStart;
    QLineEdit* EditGameEditIncomingPortEnd;
    QLineEdit* EditGameEditIncomingPort;
    QLabel* LblOutgoingPort;
    QLabel* Label16;
    QLabel* Label14;
    QLineEdit* EditGameEditOutgoingPortStart;
    QLineEdit* EditGameEditOutgoingPortEnd;
    QLineEdit* EditGameEditOutgoingPort;
    QLabel* LblGamingRecordState;
    QComboBox* CBGamingActive;
    QPushButton* BtnGameEditApply;
    QPushButton* BtnGameEditCancel;
    QWidget* Image1;
    ImageButtonPair* ImageGamingEdit;

    // The dialog's text table (read at creation; the catalogue check lists its keys).
    TextTable Texts();

private:
    void FillFields() override;
    std::vector<check::FieldCheck> Checks() override;
    bool Store() override;

    void Empty();
    void Fill(const PortForwardingRule& rule);
    PortForwardingRule RuleFromFields() const;
    QStringList RowColumns(const PortForwardingRule& rule) const;
};
