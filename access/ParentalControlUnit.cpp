/*
 * A dialog for adding or editing one parental-control rule. The rule holds a computer's IP
 * address, an allow/deny choice for internet access, an interval that is either permanent or a
 * From/To pair picked from a fixed list of times, and a web-access policy with a set of URL
 * fields. Radio and combo handlers keep the time and web groups enabled only where they apply, so
 * a permanent deny greys out everything below it. FillFields empties the fields and then fills
 * them from the chosen row's rule, and Checks lists the conditions that refuse OK. Store tries the
 * new rule on a copy of the model to confirm the router's commands still encode, and only then
 * writes the real model, reserves the address and rewrites the list row.
 */
#include "access/ParentalControlUnit.h"

#include "access/AccessRows.h"
#include "link/CommandEncoder.h"
#include "link/ListCodecs.h"
#include "link/Reservations.h"
#include "link/RuleRows.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Allow and Deny are combo indices; the two flags are the characters a rule stores for each
// policy.
constexpr int Allow = 0;
constexpr int Deny = 1;
constexpr char DeniedFlag = '1';
constexpr char AllowedFlag = '0';
using edit::ItemOfTime;
using edit::ParentalHostOctets;
using edit::TimeItemCount;
using edit::TimeOfDay;
using edit::TimeOfItem;

// Builds the text for time item k with the minute padded to two digits: hour 9, minute 5 and
// period "AM" give "9:05 AM", while hour 10, minute 30 gives "10:30AM".
QString TimeItemText(int k) {
    const TimeOfDay t = TimeOfItem(k);
    const QString period = QString::fromLatin1(t.period.data(), static_cast<int>(t.period.size()));
    // Four items are written without the blank before the period.
    const bool joined = (t.hour == 10 && t.minute == 30) || (t.hour == 11 && t.minute == 0);
    return QStringLiteral("%1:%2%3%4")
        .arg(t.hour)
        .arg(t.minute, 2, 10, QLatin1Char('0'))
        .arg(joined ? QString() : QStringLiteral(" "))
        .arg(period);
}

} // namespace

TParentalControlFrm::TParentalControlFrm(QWidget* parent, PageServices& services)
    : RuleEditor(parent, services, HelpWindowId::FormHelpParental, {431, 611}) {
    setObjectName(QStringLiteral("ParentalControlFrm"));
    setWindowTitle(QStringLiteral("Parental Control"));

    // These helpers take geometry in the base layout, scale it, and parent every widget to the
    // dialog.
    const auto label = [&](const char* name, const QString& text, QRect at120) {
        return page::Label(this, name, text, Scaled(at120));
    };
    // 32767 is QLineEdit's own default maximum length, so the URL fields get no limit here.
    const auto lineEdit = [&](const char* name, QRect at120, int maxLength = 32767) {
        return page::Edit(this, name, Scaled(at120), maxLength);
    };
    const auto dropDown = [&](const char* name, QRect at120, const QStringList& items) {
        return page::DropDownList(this, name, Scaled(at120), items);
    };

    LblComputerIP =
        label("LblComputerIP", QStringLiteral("Enter the IP address of the computer to be controlled:"),
              {20, 20, 391, 20});
    // Each octet field accepts at most three characters.
    EditParentControlIP0 = lineEdit("EditParentControlIP0", {40, 48, 60, 24}, 3);
    EditParentControlIP1 = lineEdit("EditParentControlIP1", {120, 48, 60, 24}, 3);
    EditParentControlIP2 = lineEdit("EditParentControlIP2", {200, 48, 60, 24}, 3);
    EditParentControlIP3 = lineEdit("EditParentControlIP3", {280, 48, 60, 24}, 3);
    // Dots sit in the gaps between the four octet fields.
    for (const int x : {104, 184, 264})
        label("", QStringLiteral("."), {x, 50, 12, 20});

    LblInternetAccess = label("LblInternetAccess", QStringLiteral("Internet Access:"), {20, 92, 180, 20});
    CBParentalControlInternetAccess = dropDown("CBParentalControlInternetAccess", {200, 88, 140, 24},
                                               {QStringLiteral("Allow"), QStringLiteral("Deny")});

    // Both time combos share this list, so a combo index maps back to a time through TimeOfItem.
    QStringList times;
    for (int k = 0; k < TimeItemCount; ++k)
        times << TimeItemText(k);
    LblParentalControlInterval =
        label("LblParentalControlInterval", QStringLiteral("Interval:"), {20, 130, 180, 20});
    RBParentalControlPermanent = new QRadioButton(QStringLiteral("Permanent."), this);
    RBParentalControlPermanent->setObjectName(QStringLiteral("RBParentalControlPermanent"));
    RBParentalControlPermanent->setGeometry(Scaled(QRect(40, 156, 300, 20)));
    RBParentalControlTimeFrom = new QRadioButton(QStringLiteral("From"), this);
    RBParentalControlTimeFrom->setObjectName(QStringLiteral("RBParentalControlTimeFrom"));
    RBParentalControlTimeFrom->setGeometry(Scaled(QRect(40, 186, 70, 20)));
    CBParentalControlTimeFrom = dropDown("CBParentalControlTimeFrom", {110, 184, 110, 24}, times);
    LblParentalControlTo = label("LblParentalControlTo", QStringLiteral("To"), {232, 186, 40, 20});
    CBParentalControlTimeTo = dropDown("CBParentalControlTimeTo", {272, 184, 110, 24}, times);

    LblParentalWebAccess = label("LblParentalWebAccess", QStringLiteral("Web Access:"), {20, 230, 180, 20});
    CBParentalControlWebAccess = dropDown("CBParentalControlWebAccess", {200, 226, 140, 24},
                                          {QStringLiteral("Allow"), QStringLiteral("Deny")});
    LblParentalControlURL =
        label("LblParentalControlURL", QStringLiteral("Website URL:"), {20, 266, 380, 20});
    for (std::size_t i = 0; i < EditParentalControlURL.size(); ++i) {
        // Each URL row is 36 units below the last, starting at y = 294; row 4 starts at 438.
        const int top = 294 + 36 * static_cast<int>(i);
        const std::string httpName = "LblParentalControlhttp" + std::to_string(i);
        const std::string urlName = "EditParentalControlURL" + std::to_string(i);
        LblParentalControlhttp[i] = label(httpName.c_str(), QStringLiteral("http://"), {40, top + 2, 60, 20});
        EditParentalControlURL[i] = lineEdit(urlName.c_str(), {100, top, 300, 24});
    }

    BtnParentalControlApply =
        page::Button(this, "BtnParentalControlApply", QStringLiteral("OK"), Scaled(QRect(150, 560, 122, 31)));
    BtnParentalControlCancel = page::Button(this, "BtnParentalControlCancel", QStringLiteral("Cancel"),
                                            Scaled(QRect(288, 560, 122, 31)));
    BtnParentalControlApply->setDefault(true);

    Image1 = new QWidget(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Scaled(QRect(0, 530, 140, 81)));
    // Kept behind the dialog's other children, including the help images placed inside its area.
    Image1->lower();
    ImageParentalControlHelp = AddHelpImages(this, "ImageParentalControlHelpUnselected",
                                             "ImageParentalControlHelpSelected", {12, 563, 92, 25}, {Image1});

    page::SetTabOrder({EditParentControlIP0, EditParentControlIP1, EditParentControlIP2, EditParentControlIP3,
                       CBParentalControlInternetAccess, RBParentalControlPermanent, RBParentalControlTimeFrom,
                       CBParentalControlTimeFrom, CBParentalControlTimeTo, CBParentalControlWebAccess,
                       EditParentalControlURL[0], EditParentalControlURL[1], EditParentalControlURL[2],
                       EditParentalControlURL[3], EditParentalControlURL[4], BtnParentalControlApply,
                       BtnParentalControlCancel});

    connect(BtnParentalControlApply, &QPushButton::clicked, this, [this] { BtnParentalControlApplyClick(); });
    connect(BtnParentalControlCancel, &QPushButton::clicked, this,
            [this] { BtnParentalControlCancelClick(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so Fill and Empty do not
    // trigger these handlers; Fill calls the handlers itself.
    connect(CBParentalControlInternetAccess, &QComboBox::activated, this,
            [this] { CBParentalControlInternetAccessChange(); });
    connect(RBParentalControlPermanent, &QRadioButton::clicked, this,
            [this] { RBParentalControlPermanentClick(); });
    connect(RBParentalControlTimeFrom, &QRadioButton::clicked, this,
            [this] { RBParentalControlTimeFromClick(); });
    connect(CBParentalControlTimeFrom, &QComboBox::activated, this,
            [this] { CBParentalControlTimeFromChange(); });
    connect(CBParentalControlTimeTo, &QComboBox::activated, this,
            [this] { CBParentalControlTimeToChange(); });

    LoadTexts(Texts());
}

TextTable TParentalControlFrm::Texts() {
    TextTable table;
    table.Caption("_LblComputerIPCaption", LblComputerIP)
        .Caption("_LblInternetAccessCaption", LblInternetAccess)
        .Caption("_LblParentalControlIntervalCaption", LblParentalControlInterval)
        .Caption("_RBParentalControlPermanentCaption", RBParentalControlPermanent)
        .Caption("_LblParentalWebAccessCaption", LblParentalWebAccess)
        .Caption("_LblParentalControlURLCaption", LblParentalControlURL)
        .Caption("_MSGFrom", RBParentalControlTimeFrom)
        .Caption("_MSGTo", LblParentalControlTo)
        .ComboItems(CBParentalControlInternetAccess, {"_MSGAllow", "_MSGDeny"})
        .ComboItems(CBParentalControlWebAccess, {"_MSGAllow", "_MSGDeny"})
        .Caption("_BtnOKCaption", BtnParentalControlApply)
        .Caption("_BtnCancelCaption", BtnParentalControlCancel);
    return table;
}

std::array<QLineEdit*, 4> TParentalControlFrm::Octets() const {
    return {EditParentControlIP0, EditParentControlIP1, EditParentControlIP2, EditParentControlIP3};
}

void TParentalControlFrm::SetTimeGroupEnabled(bool enabled) {
    page::SetEnabled({CBParentalControlTimeFrom, LblParentalControlTo, CBParentalControlTimeTo}, enabled);
}

void TParentalControlFrm::SetWebGroupEnabled(bool enabled) {
    page::SetEnabled({LblParentalWebAccess, CBParentalControlWebAccess, LblParentalControlURL}, enabled);
    for (std::size_t i = 0; i < EditParentalControlURL.size(); ++i) {
        LblParentalControlhttp[i]->setEnabled(enabled);
        EditParentalControlURL[i]->setEnabled(enabled);
    }
}

// Only a permanent deny greys out both groups. Permanent with Deny disables them, while From with
// Deny, or any Allow, enables them.
void TParentalControlFrm::CBParentalControlInternetAccessChange() {
    const bool blocked =
        RBParentalControlPermanent->isChecked() && CBParentalControlInternetAccess->currentIndex() == Deny;
    SetTimeGroupEnabled(!blocked);
    SetWebGroupEnabled(!blocked);
}

// A timed interval enables both groups whatever the access choice is.
void TParentalControlFrm::RBParentalControlTimeFromClick() {
    if (!RBParentalControlTimeFrom->isChecked())
        return;
    SetTimeGroupEnabled(true);
    SetWebGroupEnabled(true);
}

// Permanent greys out the time pickers. The web group is greyed only when access is Deny and is
// otherwise left as it was.
void TParentalControlFrm::RBParentalControlPermanentClick() {
    if (!RBParentalControlPermanent->isChecked())
        return;
    SetTimeGroupEnabled(false);
    if (CBParentalControlInternetAccess->currentIndex() == Deny)
        SetWebGroupEnabled(false);
}

// Picking a time implies a timed interval, so the From button is checked and its handler is run.
void TParentalControlFrm::CBParentalControlTimeFromChange() {
    RBParentalControlTimeFrom->setChecked(true);
    RBParentalControlTimeFromClick();
}

// A choice in the To combo acts exactly like one in the From combo.
void TParentalControlFrm::CBParentalControlTimeToChange() {
    CBParentalControlTimeFromChange();
}

// Resets the dialog for a fresh Add, and before Fill: URL rows enabled, all four combos at -1,
// neither radio button checked, time pickers disabled.
void TParentalControlFrm::Empty() {
    for (QLineEdit* octet : Octets())
        octet->clear();
    for (std::size_t i = 0; i < EditParentalControlURL.size(); ++i) {
        EditParentalControlURL[i]->clear();
        EditParentalControlURL[i]->setEnabled(true);
        LblParentalControlhttp[i]->setEnabled(true);
    }
    LblParentalControlURL->setEnabled(true);
    for (QComboBox* box : {CBParentalControlInternetAccess, CBParentalControlWebAccess,
                           CBParentalControlTimeFrom, CBParentalControlTimeTo})
        box->setCurrentIndex(-1);
    // Neither button chosen: exclusive buttons cannot be unchecked one by one.
    for (QRadioButton* button : {RBParentalControlPermanent, RBParentalControlTimeFrom}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    SetTimeGroupEnabled(false);
}

// A list with more entries than there are fields fills none of them. Otherwise entries fill the
// fields in order, and the rest stay as Empty left them.
void TParentalControlFrm::SplitURLList(std::string_view list) {
    const std::vector<std::string> urls = URLListEntries(list);
    if (urls.size() > EditParentalControlURL.size())
        return;
    for (std::size_t i = 0; i < urls.size(); ++i)
        EditParentalControlURL[i]->setText(display::FromRouterText(urls[i]));
}

void TParentalControlFrm::Fill(const ParentalRule& rule) {
    const auto octets = Octets();
    // Each octet number is written as decimal text.
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i]->setText(QString::number(rule.IP[i]));
    // Any InternetAccess character other than DeniedFlag reads as Allow.
    CBParentalControlInternetAccess->setCurrentIndex(rule.InternetAccess == DeniedFlag ? Deny : Allow);
    // ItemOfTime turns the stored hour, minute and period back into a combo index.
    CBParentalControlTimeFrom->setCurrentIndex(
        ItemOfTime(rule.StartHour, rule.StartMinute, rule.StartPeriod.view()));
    CBParentalControlTimeTo->setCurrentIndex(ItemOfTime(rule.EndHour, rule.EndMinute, rule.EndPeriod.view()));
    CBParentalControlWebAccess->setCurrentIndex(rule.WebAccess == DeniedFlag ? Deny : Allow);
    // A rule whose start is its end reads back as permanent.
    if (edit::IsPermanentInterval(rule)) {
        // Each button is checked before its handler runs, because the handlers return early when
        // their button is unchecked.
        RBParentalControlPermanent->setChecked(true);
        RBParentalControlPermanentClick();
    } else {
        RBParentalControlTimeFrom->setChecked(true);
        RBParentalControlTimeFromClick();
    }
    // Runs after the interval handlers, so a permanent deny ends with both groups disabled.
    CBParentalControlInternetAccessChange();
    SplitURLList(rule.URL.view());
}

void TParentalControlFrm::FillFields() {
    EditParentControlIP0->setFocus(Qt::OtherFocusReason);
    // Emptying first means Add, or an edit whose row has no slot or an unused slot, starts from
    // blank fields.
    Empty();
    if (EditMode() != Mode::Edit)
        return;
    const auto& table = services_.Model().parental;
    if (const auto slot = SlotOfRow(table, Row()); slot && IsInUse(table[*slot]))
        Fill(table[*slot]);
}

std::vector<check::FieldCheck> TParentalControlFrm::Checks() {
    const MessageCatalogue& texts = services_.Texts();
    const auto octets = Octets();
    std::array<std::string, 4> typed;
    for (std::size_t i = 0; i < typed.size(); ++i)
        typed[i] = octets[i]->text().toStdString();
    // Gives the index of the first octet that fails, so only that field carries the error; with
    // none failing, no octet check fires.
    const std::optional<int> badOctet = edit::FirstBadOctet(typed, ParentalHostOctets);

    // Another rule for the same computer; the rule being edited is not another.
    const ParentalRules& rules = services_.Model().parental;
    const auto editedSlot = EditMode() == Mode::Edit ? SlotOfRow(rules, Row()) : std::nullopt;
    // The address is taken through RuleFromFields, so the comparison uses the numbers NumberOf
    // reads from the octet fields.
    const AddressNumbers address = RuleFromFields().IP;
    const bool duplicate =
        AnotherRuleMatches(rules, editedSlot, [&](const ParentalRule& rule) { return rule.IP == address; });

    // At most one interval check fires: either no button is chosen, or From is chosen with a time
    // missing. In the second case the error goes to the From combo when it is empty, otherwise to
    // the To combo.
    const bool fromChosen = RBParentalControlTimeFrom->isChecked();
    const bool noFrom = CBParentalControlTimeFrom->currentIndex() < 0;
    std::vector<check::FieldCheck> checks{
        {badOctet == 0, texts.ErrInvalidIPAddr, EditParentControlIP0},
        {badOctet == 1, texts.ErrInvalidIPAddr, EditParentControlIP1},
        {badOctet == 2, texts.ErrInvalidIPAddr, EditParentControlIP2},
        {badOctet == 3, texts.ErrInvalidIPAddr, EditParentControlIP3},
        {CBParentalControlInternetAccess->currentIndex() < 0, texts.ErrInvalidInternetAccessPolicy,
         CBParentalControlInternetAccess},
        {!fromChosen && !RBParentalControlPermanent->isChecked(), texts.ErrInvalidInternetAccessInterval,
         RBParentalControlPermanent},
        {fromChosen && (noFrom || CBParentalControlTimeTo->currentIndex() < 0),
         texts.ErrInvalidInternetAccessInterval,
         noFrom ? CBParentalControlTimeFrom : CBParentalControlTimeTo},
        {duplicate, texts.ErrDuplicateParentalControlRecord, EditParentControlIP1},
    };
    // Each URL field is checked on its own and flagged on itself.
    for (QLineEdit* url : EditParentalControlURL)
        checks.push_back({!edit::IsURLText(url->text().toStdString()), texts.ErrInvalidURL, url});
    return checks;
}

ParentalRule TParentalControlFrm::RuleFromFields() const {
    ParentalRule rule;
    const auto octets = Octets();
    for (std::size_t i = 0; i < octets.size(); ++i)
        rule.IP[i] = check::NumberOf(octets[i]);
    // Any index other than Deny, including -1, stores the allowed flag.
    rule.InternetAccess = CBParentalControlInternetAccess->currentIndex() == Deny ? DeniedFlag : AllowedFlag;
    if (RBParentalControlTimeFrom->isChecked()) {
        // std::max turns an unset index of -1 into item 0; Checks refuses a timed rule whose times
        // are unset.
        const TimeOfDay start = TimeOfItem(std::max(CBParentalControlTimeFrom->currentIndex(), 0));
        const TimeOfDay end = TimeOfItem(std::max(CBParentalControlTimeTo->currentIndex(), 0));
        rule.StartHour = start.hour, rule.StartMinute = start.minute, rule.StartPeriod = start.period;
        rule.EndHour = end.hour, rule.EndMinute = end.minute, rule.EndPeriod = end.period;
    } else {
        // Start and end get the same hour and period, which is what IsPermanentInterval reads back
        // as permanent in Fill.
        rule.StartHour = rule.EndHour = 12;
        rule.StartPeriod = rule.EndPeriod = "AM";
    }
    // A permanent rule denies the listed web sites too.
    const bool webAllowed =
        RBParentalControlTimeFrom->isChecked() && CBParentalControlWebAccess->currentIndex() == Allow;
    // From with Allow stores '0'; From with Deny, or Permanent with either choice, stores '1'.
    rule.WebAccess = webAllowed ? AllowedFlag : DeniedFlag;
    std::vector<std::string> urls;
    for (const QLineEdit* url : EditParentalControlURL)
        urls.push_back(url->text().toStdString()); // printable ASCII after the checks
    // An empty string also stands for a list BuildURLList could not build. Store tells this apart
    // from no URLs by checking whether any field holds text.
    rule.URL = BuildURLList(urls).value_or(std::string());
    // Not tied to a list row here; Store takes the row index from the rule PutRule placed.
    rule.RowIndex = NoRow;
    return rule;
}

bool TParentalControlFrm::Store() {
    RouterModel& model = services_.Model();
    const MessageCatalogue& texts = services_.Texts();
    ParentalRule rule = RuleFromFields();
    // An empty URL list while some field holds text means the entries could not be joined into one
    // list, so OK is refused as too long.
    if (rule.URL.empty() && std::any_of(EditParentalControlURL.begin(), EditParentalControlURL.end(),
                                        [](const QLineEdit* url) { return !url->text().isEmpty(); }))
        return check::Refuse(services_, texts.ErrListTooLong, EditParentalControlURL[0]);

    // The rules as they would stand; the router takes every URL list in one datagram, each list
    // of at most 255 characters.
    auto next = std::make_unique<RouterModel>(model);
    // PutRule runs on the copy, so every refusal below leaves the real model untouched.
    const std::optional<std::size_t> slot = PutRule(next->parental, rule, Row());
    if (!slot)
        return check::Refuse(services_, texts.ErrExcessRecords, nullptr);
    // Both commands are encoded from the copy as a trial. If either fails, the lists would not fit
    // the router's datagram and OK is refused.
    if (!EncodeCommand(CmdSetParentalURLs, *next, {}) || !EncodeCommand(CmdSetParentalControl, *next, {}))
        return check::Refuse(services_, texts.ErrListTooLong, EditParentalControlURL[0]);

    // Every check has passed: only now may the fields change (a refused OK leaves them as typed).
    if (RBParentalControlPermanent->isChecked())
        CBParentalControlWebAccess->setCurrentIndex(Deny);
    ParentalRule& stored = model.parental[*slot];
    // The whole rule is copied from the trial model, so the stored rule is exactly the one whose
    // commands encoded.
    stored = next->parental[*slot];
    // The rule's address is then reserved among the model's clients and reservations.
    ReserveAddress(stored.IP, model.clients, model.reserved);
    // Permanent shows a fixed word; a timed rule shows its stored start and end times.
    const QString interval =
        RBParentalControlPermanent->isChecked() ? texts.MSGPermanent : display::ParentalTimesText(stored);
    // The six columns are host name, dotted address, internet access, interval, web access, and
    // the URL list or None.
    WriteListRow(stored.RowIndex,
                 {accessrows::ParentalHostName(stored, model, texts.MSGUntitled),
                  display::DottedAddress(stored.IP),
                  stored.InternetAccess == DeniedFlag ? texts.MSGDenied : texts.MSGAllowed, interval,
                  stored.WebAccess == DeniedFlag ? texts.MSGDenied : texts.MSGAllowed,
                  stored.URL.empty() ? texts.MSGNone : display::FromRouterText(stored.URL)});
    return true;
}
