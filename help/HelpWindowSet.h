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
    // Hides every help window (page change, close to the notification area).
    void HideAll();
    // Closes (hides) the window if it is visible: the rule editors call this for their own help
    // window (FormHelpParental, FormHelpMAC, FormHelpPortForwarding) when they close.
    void CloseIfVisible(HelpWindowId id);

    // The window itself, or nullptr once its owner has destroyed it.
    HelpWindow* Window(HelpWindowId id) const;

    // The set created at start-up, for the dialogs that show and close their help window;
    // nullptr while none exists.
    static HelpWindowSet* Program();

private:
    std::array<QPointer<HelpWindow>, HelpWindowCount> windows_;
};
