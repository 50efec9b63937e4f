/*
 * Implements the shared dialog behind the rule editors: scaling its 120-dpi layout to the screen,
 * opening it in Add or Edit mode, and running OK through the subclass's Checks and Store. Open
 * records the mode, row, list and model epoch, lets the subclass fill its fields, then shows the
 * dialog window-modally; OkClick sets stored_, which Open returns. Every way the dialog ends
 * passes through done, which closes its help window.
 */
#include "pages/RuleEditor.h"

#include "help/HelpWindowSet.h"
#include "pages/RuleListView.h"
#include "platform/Dialogs.h"
#include "resources/Artwork.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/FontRule.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QFont>
#include <QShowEvent>

namespace {

constexpr int LayoutPixelsPerInch = 120;
constexpr int FontPixelsAt120 = 14;

} // namespace

RuleEditor::RuleEditor(QWidget* parent, PageServices& services, HelpWindowId help, QSize sizeAt120)
    : QDialog(parent, TitleOnlyDialog()), services_(services), help_(help) {
    setFixedSize(Scaled(sizeAt120.width()), Scaled(sizeAt120.height()));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(Scaled(FontPixelsAt120));
    setFont(font);
}

int RuleEditor::Scaled(int at120) {
    // Multiplies before dividing so the fraction is kept until the end; the result truncates, e.g.
    // the 14-pixel font at 96 dpi gives 14 × 96 / 120 = 11, and at 144 dpi gives 16.
    return at120 * ScreenPixelsPerInch() / LayoutPixelsPerInch;
}

QRect RuleEditor::Scaled(QRect at120) {
    return {Scaled(at120.x()), Scaled(at120.y()), Scaled(at120.width()), Scaled(at120.height())};
}

ImageButtonPair* RuleEditor::AddHelpImages(QWidget* parent, const char* unselectedName,
                                           const char* selectedName, QRect placeAt120,
                                           std::vector<QWidget*> restorers) {
    const QRect place = Scaled(placeAt120);
    // The round picture keeps its shape: as large as the place's height allows, at its left.
    const auto picture = [&](bool selected) {
        return ImageButtonPicture(ImageButtonFace::Help, selected)
            .scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    auto* pair = new ImageButtonPair(parent, unselectedName, selectedName, place, picture(false),
                                     picture(true), [this] {
                                         // Program() may give no help set, and the click then does
                                         // nothing.
                                         if (HelpWindowSet* help = HelpWindowSet::Program())
                                             help->ShowOver(help_, *this);
                                     });
    restorers.push_back(this);
    for (QWidget* restorer : restorers)
        pair->AddRestorer(restorer);
    return pair;
}

void RuleEditor::LoadTexts(const TextTable& table) {
    LoadWindowTexts(*this, table);
}

bool RuleEditor::Open(Mode mode, int row, QTreeWidget* list, const QString& title) {
    mode_ = mode;
    row_ = mode == Mode::Add ? -1 : row;
    list_ = list;
    // stored_ starts false so that Cancel, Esc, a close or the epoch check all report nothing
    // stored.
    stored_ = false;
    epoch_ = services_.ModelEpoch();
    setWindowTitle(title);
    FillFields();
    // Modal to the main window only; a modal show resets the modality when it ends.
    setWindowModality(Qt::WindowModal);
    services_.UserDialogs().ShowModal(*this);
    return stored_;
}

void RuleEditor::OkClick() {
    if (services_.ModelEpoch() != epoch_) {
        // The rule and its row belong to a model that is gone.
        QDialog::reject();
        return;
    }
    // A failed check or a refused Store leaves the dialog open for another try.
    if (!check::Passes(services_, Checks()) || !Store())
        return;
    stored_ = true;
    accept();
}

void RuleEditor::CancelClick() {
    // Goes to QDialog's own reject: reject is overridden to call CancelClick, so calling it here
    // would recurse.
    QDialog::reject();
}

void RuleEditor::WriteListRow(int row, const QStringList& columns) {
    if (list_ != nullptr)
        rulelist::WriteRow(list_, row, columns);
}

void RuleEditor::done(int result) {
    if (HelpWindowSet* help = HelpWindowSet::Program())
        help->CloseIfVisible(help_);
    QDialog::done(result);
}

void RuleEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program asks for are centred; a spontaneous show from the window system
    // leaves the dialog where it is.
    if (!event->spontaneous())
        CentreOnDesktop(*this);
}
