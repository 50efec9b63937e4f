#pragma once

#include "ui/HelpWindowId.h"

#include <QObject>
#include <QPointer>

#include <array>

class QWidget;
class HelpWindow;

// The ten help windows of the program. Created once at start-up (after the main window and the
// dialogs), hidden, each with its texts already loaded; they live as long as their owner. The main
// window's asks for help are connected to the set, and end with it.
class HelpWindowSet : public QObject {
public:
    // Creates the ten windows in HelpWindowId order as top-level windows owned by owner (the main
    // window); each loads its texts for the system language before this returns. Create it after
    // the main window's own texts are loaded, so the Japanese font face is known.
    explicit HelpWindowSet(QWidget& owner);
    ~HelpWindowSet();
    HelpWindowSet(const HelpWindowSet&) = delete;
    HelpWindowSet& operator=(const HelpWindowSet&) = delete;

    // Shows the window modeless and brings it to the front; an open window is only raised, its
    // texts are not read again.
    void Show(HelpWindowId id);
    // Shows the window for dialog, a modal dialog that stays open. The window belongs to the
    // dialog meanwhile: the dialog's modality would otherwise block it, and the window manager
    // keeps it above the dialog. When the user closes it, the dialog is activated again.
    void ShowOver(HelpWindowId id, QWidget& dialog);
    // Hides every help window (page change, close to the notification area).
    void HideAll();
    // Closes (hides) the window if it is visible and gives it back to the owner: the rule editors
    // call this for their own help window (FormHelpParental, FormHelpMAC, FormHelpPortForwarding)
    // when they close.
    void CloseIfVisible(HelpWindowId id);

    // The window itself, or nullptr once its owner has destroyed it.
    HelpWindow* Window(HelpWindowId id) const;

    // The set created at start-up, for the dialogs that show and close their help window;
    // nullptr while none exists.
    static HelpWindowSet* Program();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAbove(HelpWindow& window, QWidget& parent);

    QPointer<QWidget> owner_;
    std::array<QPointer<HelpWindow>, HelpWindowCount> windows_;
    // Per window, the dialog it is shown for; focus goes back there when the user closes it.
    std::array<QPointer<QWidget>, HelpWindowCount> dialogs_;
};
