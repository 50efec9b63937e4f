/*
 * Tests the About page's two links and the classifier that decides what the shell opener may open.
 * SetUp swaps in an opener that records each target and reports success, so a click launches
 * nothing; TearDown puts an empty function back. Start builds a main form from
 * ShellTestEnvironment, with or without a key file, expects it to reach Running and shows it. The
 * hover checks rely on MouseMove sending a synthetic move event straight to one widget.
 */
#include "app/AboutPage.h"
#include "app/MainUnit.h"
#include "platform/ShellOpen.h"
#include "ui/ClickableLabel.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class AboutPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellOpenerForTesting([this](const QString& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override { SetShellOpenerForTesting({}); }

    // A null content leaves the path under /nonexistent, so the form starts with no key file to
    // read.
    std::unique_ptr<TMainFrm> Start(const char* keyFileContent) {
        std::string keyFile = "/nonexistent/2.0.ini";
        if (keyFileContent != nullptr) {
            keyFile = environment.folder.filePath(QStringLiteral("2.0.ini")).toStdString();
            // The temporary stream is flushed and closed at the end of this statement, before
            // MakeMainFrm reads the file.
            std::ofstream(keyFile) << keyFileContent;
        }
        FakeTray* tray = nullptr;
        auto mainFrm = environment.MakeMainFrm(tray, keyFile);
        EXPECT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
        mainFrm->show();
        return mainFrm;
    }

    ShellTestEnvironment environment;
    std::vector<QString> opened;
};

// The move is at local point (1,1) with no button held, and sendEvent delivers it synchronously,
// so the font can be checked right after.
void MouseMove(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

TEST_F(AboutPageTest, SupportLinkOpensTheSupportPageAndMinimizes) {
    auto mainFrm = Start(nullptr);
    AboutPage& about = *mainFrm->About;
    EXPECT_EQ(about.LblVorpSupportURL->text(), AboutPage::kSupportPageAddress);

    MouseMove(about.LblVorpSupportURL);
    EXPECT_TRUE(about.LblVorpSupportURL->font().underline());
    // Moving over another widget counts as leaving the link, so its underline goes while the bold
    // stays.
    MouseMove(about.Image9);
    EXPECT_FALSE(about.LblVorpSupportURL->font().underline());
    EXPECT_TRUE(about.LblVorpSupportURL->font().bold());

    QTest::mouseClick(about.LblVorpSupportURL, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(opened, std::vector<QString>{AboutPage::kSupportPageAddress});
    EXPECT_TRUE(mainFrm->isMinimized());
}

TEST_F(AboutPageTest, UserGuideLinkActsOnlyWithTheSupportKey) {
    {
        auto mainFrm = Start(nullptr);
        AboutPage& about = *mainFrm->About;
        about.LblVorpNetworkUserGuideMouseMove();
        about.LblVorpNetworkUserGuideClick();
        EXPECT_FALSE(about.LblVorpNetworkUserGuide->font().underline());
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(mainFrm->isMinimized());
    }
    auto mainFrm = Start("BrowserApp=\"/opt/vorp/support guide\"\n");
    ASSERT_EQ(mainFrm->SupportKeyPresent, 1);
    AboutPage& about = *mainFrm->About;
    about.LblVorpNetworkUserGuideMouseMove();
    EXPECT_TRUE(about.LblVorpNetworkUserGuide->font().underline());
    QTest::mouseClick(about.LblVorpNetworkUserGuide, Qt::LeftButton, {}, QPoint(2, 2));
    // The value is passed as one name, blank and all: nothing splits it into arguments.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("/opt/vorp/support guide")});
    EXPECT_TRUE(mainFrm->isMinimized());
}

// The cases cover blank text, URLs with a scheme, a program by absolute path or by bare name, a
// plain document, and, each classed as Nothing, a missing file, a command line with arguments, a
// Windows path and a relative path.
TEST(ShellOpen, ClassifiesWhatItOpensWithoutAShell) {
    const QString shell = QStringLiteral("/bin/sh");
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("guide.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    // Owner read and write only, with no execute bit, so the file counts as a Document and not a
    // Program.
    QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const struct {
        QString target;
        ShellTargetKind kind;
    } cases[] = {
        {QStringLiteral(""), ShellTargetKind::Nothing},
        {QStringLiteral("   "), ShellTargetKind::Nothing},
        {QStringLiteral("https://support.vorp.example/x"), ShellTargetKind::WebOrUrl},
        {QStringLiteral("mailto:help@vorp.example"), ShellTargetKind::WebOrUrl},
        {shell, ShellTargetKind::Program},
        {QStringLiteral("sh"), ShellTargetKind::Program},
        {document, ShellTargetKind::Document},
        {QStringLiteral("/nonexistent/program"), ShellTargetKind::Nothing},
        {QStringLiteral("sh -c 'touch /tmp/x'"), ShellTargetKind::Nothing},
        {QStringLiteral("C:\\Program Files\\Vorp\\guide.exe"), ShellTargetKind::Nothing},
        {QStringLiteral("relative/path"), ShellTargetKind::Nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyShellTarget(c.target).kind, c.kind) << c.target.toStdString();
    }
    // A bare program name is resolved to an absolute path, here the one for "sh".
    EXPECT_EQ(ClassifyShellTarget(QStringLiteral("sh")).resolved.front(), QLatin1Char('/'));
}
