#pragma once

#include "browse/browse_pane.h"

#include <QDialog>

namespace kt410 {

/// The Data View window: shows the trend that an event has led to, over the main window and in its likeness. It is
/// kept from one opening to the next, and with it the name of the last exported file.
class frmIntermittence : public QDialog {
    Q_OBJECT

public:
    frmIntermittence(const AppContext& context, QWidget* mainWindow);

    /// Returns when the user has closed the window. If the trend cannot be loaded, a message says why and the window
    /// does not open.
    void showTrend(const LogRef& trend, const BrowseSwitches& switches);

    /// How Print prints.
    void setPrinter(PrintReport printer) { fraMenu->setPrinter(std::move(printer)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load(const BrowseSwitches& switches);
    bool LoadTrend(const LogRef& trend);
    void showIcon();

    const Settings& mSettings;
    BrowsePane* fraMenu;
};

} // namespace kt410
