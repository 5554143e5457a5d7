#pragma once

#include "controls/widgets.h"
#include "link/progress_mode.h"

#include <QDialog>
#include <QTimer>

namespace kt410 {

class uclQmif;

/// The modeless progress dialog. The user cannot close it: Escape and the close box do what Cancel does, if it shows.
class frmUpload : public QDialog {
    Q_OBJECT

public:
    /// With a link, Cancel cancels the link's operation, and the label follows the link's DumpMessage.
    explicit frmUpload(QWidget* parent = nullptr, uclQmif* link = nullptr);

    /// Opens with the mode's title and label, which the caller may then replace. A dialog that is open stays as it is.
    void showProgress(ProgressMode mode);
    /// Opens with the flash dump list's title and label, and Cancel.
    void showDumpList();
    /// Gets the dialog onto the screen, before work that does not process events.
    void redraw();
    /// Closes it. Destroying it does so too.
    void unload();

    /// Download while the dialog is closed.
    ProgressMode mode() const { return isVisible() ? mMode : ProgressMode::Download; }
    /// Whether Cancel has been pressed since the dialog opened; false while it is closed.
    bool Canceled() const { return isVisible() && mCanceled; }

    Label* const lblUpload;
    Button* const cmdUpload;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cmdUpload_Click();

    uclQmif* mLink;
    QTimer* const mActivityStepper;
    ProgressMode mMode = ProgressMode::Download;
    bool mCanceled = false;
};

} // namespace kt410
