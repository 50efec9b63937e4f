/*
 * Checks the layout of each tab sheet of the main pages against simple geometric rules and can
 * save a picture of each sheet. CollectLayoutFaults walks the named, visible direct children of a
 * container and measures the part each one paints. It reports controls outside the area, text
 * wider than its control, controls lower than their font, overlapping siblings, and sheet-level
 * controls under the image buttons. Group boxes and plain frames are walked again with their own
 * rect as the area. Each test puts one sheet into the state to check before CheckAndGrab runs; the
 * last test uses made-up controls to show that each kind of fault is found.
 */
#include "MainPagesFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace {

// The tab sheet's client area inside the 593 x 377 page control, below its tab row.
const QRect SheetArea(0, 0, 591, 349);
// The image buttons the frame puts on every sheet (help) and on the overview (refresh), with
// their hover strips.
const QRect HelpButtonArea(539, 0, 44, 42);
// The two strips overlap by 4 pixels: refresh covers x 499..542 and help covers 539..582.
const QRect RefreshButtonArea(499, 0, 44, 42);

// Placed beyond the router panel's right edge so that nobody sees them.
bool OutOfSightByDesign(const QWidget* widget) {
    static const QStringList names{"LblGateway", "LblGatewayValue", "LblInternetAccess",
                                   "LblInternetAccessValue"};
    return names.contains(widget->objectName());
}

// The part of a control that actually shows something: a label's text, a check box's mark and
// text; the whole control otherwise.
QRect OccupiedRect(const QWidget* widget) {
    const QRect place = widget->geometry();
    // Word-wrapped labels fall through to their whole geometry, because their text may take
    // several lines.
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()) {
        // The text's advance is clamped to the control: a label 40 wide whose text needs 25
        // occupies 25 pixels.
        const int width = std::min(place.width(), label->fontMetrics().horizontalAdvance(label->text()));
        if (label->alignment() & Qt::AlignRight) {
            // right() is left + width - 1, hence the +1: for left 100, width 40 and text 25, the
            // occupied part starts at 115.
            return {place.right() - width + 1, place.top(), width, place.height()};
        }
        return {place.left(), place.top(), width, place.height()};
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        // The size hint covers the indicator and the text, so the box occupies no more than that.
        return {place.left(), place.top(), std::min(place.width(), box->sizeHint().width()), place.height()};
    }
    return place;
}

// What does not fit its control: a label's or a button's text, a check box's text.
QString TextOverflow(const QWidget* widget) {
    QString text;
    int room = widget->width();
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        text = button->text();
        // Buttons get 8 pixels less room than their width, so a caption that touches the edges
        // still counts as not fitting.
        room -= 8;
    } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        return box->sizeHint().width() > widget->width() ? box->text() : QString();
    }
    // Other widget types keep an empty text, whose advance of 0 never exceeds a non-negative room,
    // so they report nothing.
    return widget->fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

QString Describe(const QWidget* widget, QRect rect) {
    // Gives e.g. "A (10,10 99x25)", the name and rectangle used in fault lines.
    return QString("%1 (%2,%3 %4x%5)")
        .arg(widget->objectName())
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Layout faults of the shown controls of one container, and of the groups inside it.
void CollectLayoutFaults(const QWidget* sheet, const QWidget* container, QRect area, QStringList& faults) {
    std::vector<const QWidget*> shown;
    // Only direct children are taken, so each control is compared with its own siblings in one
    // coordinate system; nested controls are reached by recursion.
    for (auto* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(sheet) && !child->objectName().isEmpty() && !OutOfSightByDesign(child)) {
            shown.push_back(child);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* widget = shown[i];
        const QRect occupied = OccupiedRect(widget);
        // For the sheet the area is SheetArea; for a nested group it is the group's own rect,
        // which matches its children's parent-relative geometry.
        if (!area.contains(occupied)) {
            faults << "outside its area: " + Describe(widget, occupied);
        }
        if (const QString overflow = TextOverflow(widget); !overflow.isEmpty()) {
            faults << "text does not fit: " + widget->objectName() + " \"" + overflow + "\"";
        }
        if (widget->height() < widget->fontMetrics().height()) {
            faults << "too low for its font: " + widget->objectName();
        }
        // Pairs start at i + 1, so each overlap is reported once.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (occupied.intersects(OccupiedRect(shown[j]))) {
                faults << "overlap: " + Describe(widget, occupied) + " and " +
                              Describe(shown[j], OccupiedRect(shown[j]));
            }
        }
        // Group boxes and borderless panels hold controls of their own.
        if (qobject_cast<const QGroupBox*>(widget) || widget->metaObject() == &QFrame::staticMetaObject) {
            CollectLayoutFaults(sheet, widget, widget->rect(), faults);
        } else if (container == sheet) {
            const QRect onSheet = occupied;
            if (onSheet.intersects(HelpButtonArea) ||
                (sheet->objectName() == "TabSheetNetworkOverview" && onSheet.intersects(RefreshButtonArea))) {
                faults << "under an image button: " + Describe(widget, onSheet);
            }
        }
    }
}

class PageLayout : public MainPagesTest {
protected:
    PageLayout() {
        FillSample(model);
        ShowAllSections(services.CurrentSession());
    }

    // Saves the sheet as <name>.png for a look at the layout, and checks it.
    void CheckAndGrab(QWidget* sheet, const QString& name) {
        // Adds the sheet name to every failure reported inside this call.
        SCOPED_TRACE(name.toStdString());
        QStringList faults;
        CollectLayoutFaults(sheet, sheet, SheetArea, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

        // A picture is saved only when MW_TEST_OUTPUT_DIR is set; the sheet is first resized to
        // 591 x 349 so every image has the client-area size.
        const QString folder = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            sheet->resize(SheetArea.size());
            const QImage image = sheet->grab().toImage();
            EXPECT_FALSE(image.isNull());
            EXPECT_TRUE(image.save(folder + "/" + name + ".png"));
        }
    }
};

TEST_F(PageLayout, NetworkOverviewWithRouterAndHostPanels) {
    CheckAndGrab(Sheet(0), "Page_NetworkOverview_Router");
    // The overview sheet is checked a second time with the host panel in place of the router
    // panel, with every host value label holding a 17-character address so that wide values are
    // measured.
    Control<QWidget>("GBRouterInfo")->hide();
    Control<QWidget>("GBHostInfo")->show();
    for (auto* value : Sheet(0)->findChildren<QLabel*>(QRegularExpression("^LblHost.*Value$"))) {
        value->setText("00:11:22:33:44:55");
    }
    CheckAndGrab(Sheet(0), "Page_NetworkOverview_Host");
}

TEST_F(PageLayout, WirelessWithWEPAndWithWPA) {
    CheckAndGrab(Sheet(1), "Page_Wireless_WEP");
    model.settings.WirelessSecurity = SecurityWPAAES;
    // The wireless section is told of the WPA change before the second check.
    services.CurrentSession().Changed(Section::Wireless);
    CheckAndGrab(Sheet(1), "Page_Wireless_WPA");
}

TEST_F(PageLayout, NetworkAccessControlWithBothListsShown) {
    CheckAndGrab(Sheet(2), "Page_NetworkAccessControl");
}

TEST_F(PageLayout, GamingWithDMZ) {
    CheckAndGrab(Sheet(3), "Page_Gaming");
}

TEST_F(PageLayout, RemoteAccessAllowed) {
    CheckAndGrab(Sheet(4), "Page_RemoteAccess");
}

TEST_F(PageLayout, AdministrationWithFirmwareButton) {
    services.CurrentSession().Changed(Section::NetworkTree);
    // The firmware button must be shown after the network tree changes, or the layout check would
    // not cover it.
    ASSERT_TRUE(Shown("BtnFWUpgrade"));
    CheckAndGrab(Sheet(5), "Page_Administration");
}

TEST_F(PageLayout, AdvancedSettings) {
    CheckAndGrab(Sheet(6), "Page_AdvancedSettings");
}

TEST_F(PageLayout, TheCheckFindsOverlapsAndOverflow) {
    QWidget sheet;
    // The name is not the overview's, so only the help strip counts as an image button here.
    sheet.setObjectName("TabSheetGaming");
    {
        auto* a = new QPushButton("Apply", &sheet);
        a->setObjectName("A");
        // A spans x 10..108 and y 10..34, and B spans x 100..198 and y 20..44, so they overlap at
        // x 100..108, y 20..34.
        a->setGeometry(10, 10, 99, 25);
        // B's caption is meant to be wider than its 99 - 8 = 91 pixels of room.
        auto* b = new QPushButton("A much longer caption than fits", &sheet);
        b->setObjectName("B");
        b->setGeometry(100, 20, 99, 25);
        auto* c = new QLabel("Label", &sheet);
        c->setObjectName("C");
        // C's text starts at x 560, inside the help strip's 539..582.
        c->setGeometry(560, 10, 40, 17);
    }
    QStringList faults;
    CollectLayoutFaults(&sheet, &sheet, SheetArea, faults);
    const QString all = faults.join("\n");
    EXPECT_TRUE(all.contains("overlap: A")) << all.toStdString();
    EXPECT_TRUE(all.contains("text does not fit: B")) << all.toStdString();
    EXPECT_TRUE(all.contains("under an image button: C")) << all.toStdString();
}

} // namespace
