#pragma once

#include "browse/browse_pane.h"
#include "browse/trend_search.h"

namespace kt410 {

/// The main window's Data View page: the pane, with the Condensed box and with events that lead to their trends.
class BrowsePage : public BrowsePane {
    Q_OBJECT

public:
    explicit BrowsePage(const AppContext& context, QWidget* parent = nullptr);

    /// The Detail command. False when the user has been told that there is nothing to show: the page then stays shut.
    bool BrowseData(const LogRef& log);
    /// Whether loading a trend also writes its raw-data file.
    void setExportRawData(bool on) { mLoading.gExportRawData = on; }

signals:
    void trendFound(const kt410::TrendSelection& trend);
    /// The log that the Detail command named is no longer in the file as it was listed (which has been told), or was
    /// listed from a file that has been replaced since (which has not).
    void logRefused(bool replaced);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Resize() override;

private:
    /// An event that the mouse is on.
    struct Target {
        EventLink link = EventLink::None;
        DateTime time;
    };

    Opening load(const LogRef& log, bool condensed);
    Target markAt(QPointF position) const;
    Target cellAt(QPoint position) const;
    void otkGraph_MouseDown(QPointF position);
    void otkGraph_MouseMove(QPointF position);
    bool vfgBrowse_MouseDown(QPoint position);
    void vfgBrowse_MouseMove(QPoint position);
    void follow(DateTime eventTime);

    QCheckBox* chkOutline;
};

} // namespace kt410
