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

    /// How Print prints, in both halves.
    void setPrinter(const PrintReport& printer);

protected:
    void resizeEvent(QResizeEvent*) override { layOut(); }

private:
    /// Fills both tables, and says once why if either could not be read. Returns whether both were.
    bool refillPanes();
    void layOut();

    AppContext mContext;
    /// Once the bump tests were found empty, their half stays hidden for the rest of the run.
    bool mNoBumpHistory = false;

    LatestPane* fraMenu41;
    LatestPane* fraMenu42;
};

} // namespace kt410
