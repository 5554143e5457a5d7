#pragma once

#include "controls/context.h"
#include "controls/widgets.h"
#include "foundation/texts.h"
#include "printing/print_request.h"

namespace kt410 {

class LatestPane;

/// The Last Calibration page: every instrument's latest calibration, and below it the latest bump tests, if any.
class LatestPage : public Frame {
    Q_OBJECT

public:
    LatestPage(AppContext context, const DeletionGate& gate, QWidget* parent = nullptr);

    /// Fills both tables; call it before showing the page. It reports a failure itself.
    void ShowLatestHist();
    /// Goes back to the views of the instruments that are due.
    void resetViews();

signals:
    void printRequested(const kt410::PrintRequest& request);

protected:
    void resizeEvent(QResizeEvent*) override { layOut(); }

private:
    void layOut();
    /// Says once, with `why`, that either half dropped or read again what it had read from a file replaced since, if
    /// that has yet to be said and the user sees the page: one replacement is told once for both halves.
    void tellIfReplaced(Text why);
    void tellReplaced(Text why);

    AppContext mContext;
    /// The generation of the log database whose replacement of the one before has been told.
    quint64 mToldGeneration = 0;
    /// Once the bump tests were found empty, their half stays hidden for the rest of the run.
    bool mNoBumpHistory = false;

    LatestPane* fraMenu41;
    LatestPane* fraMenu42;
};

} // namespace kt410
