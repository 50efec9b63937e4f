#pragma once

#include <QObject>

class ClickableLabel;
class QFrame;
class QLabel;
class QWidget;
class SupportRegistry;

// The About page: the program's name, version and copyright line, the link to the maker's support page and,
// when the maker's support software is registered, the link that starts it.
class AboutPage : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProgramVersion = "1.02";
    // SupportPageAddress: opened by the support link, which also shows it as its caption.
    static constexpr const char* kSupportPageAddress = "https://support.vorp.example/skylantern-4700";

    // Builds the page's controls on sheet. supportKeyPresent is the main window's flag, read on
    // every hover and click; minimizeTarget is minimized after a link has been opened.
    AboutPage(QWidget& sheet, QWidget& minimizeTarget, const SupportRegistry& registry,
              const char& supportKeyPresent);

    // Hides and disables the user guide link and its text when the support key is absent.
    void ApplySupportKey();

    void LblVorpSupportURLClick();
    void LblVorpSupportURLMouseMove();
    void LblVorpNetworkUserGuideClick();
    void LblVorpNetworkUserGuideMouseMove();
    void Image9MouseMove();

    QFrame* Panel7;
    QLabel* LblMWName;
    QLabel* LblMWVersion;
    QLabel* LblCopyright;
    QLabel* Image3;
    QFrame* Panel8;
    ClickableLabel* Image9;
    QLabel* LblVisitSLSite;
    ClickableLabel* LblVorpSupportURL;
    QLabel* LblNUGExplain;
    ClickableLabel* LblVorpNetworkUserGuide;

private:
    QWidget& minimizeTarget_;
    const SupportRegistry& registry_;
    const char& supportKeyPresent_;
};
