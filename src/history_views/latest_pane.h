#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "controls/widgets.h"
#include "foundation/shown.h"
#include "history_views/latest_table.h"
#include "printing/print_request.h"

class QButtonGroup;
class QMenu;

namespace kt410 {

/// One half of the Last Calibration page: a table in one of three views, with Print and a pop-up menu to delete.
class LatestPane : public Frame {
    Q_OBJECT

public:
    /// All that the calibration half and the bump-test half differ in.
    struct Description {
        const LatestSource& source;
        LogKind report;
        Text caption;
        std::array<Text, 3> viewCaptions; ///< by LatestHistView
        Text deleteQuestion;
        Text deleteTitle;
        struct {
            const char* frame;
            const char* options;
            const char* print;
            const char* grid;
            const char* menu;
            const char* deleteItem;
        } names;
    };

    LatestPane(const Description& description, AppContext context, DeletionGate gate, QWidget* parent);

    /// Fills the grid from the database. Throws Failure, and then shows no rows and prints none.
    void refill();
    void setView(LatestHistView view);
    /// The page has just been opened: says, with `why`, that the pane has dropped or read again what it had read
    /// from a file changed since, unless that change has been told. One change is told once for both halves.
    void tellOpened(Text why) { mShown.tell(why); }
    /// A refill has failed: says why with `sayFailure`, or that the file is gone, as LogDatabase::Shown::cannotRead().
    bool cannotRead(const std::function<void()>& sayFailure) { return mShown.cannotRead(sayFailure); }
    /// How Print prints; without it, Print prints nothing.
    void setPrinter(PrintReport printer) { mPrinter = std::move(printer); }

signals:
    /// A refill has read the table and found no instrument at all.
    void foundEmpty();
    /// The file has been found changed while the pane is shown: the page fills both halves again.
    void changedWhileShown();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LatestHistView view() const;
    void showListing(LatestListing listing);
    void setColumnWidths();
    /// Reports a failure.
    void refillOrReport();
    /// At the end of a command of the pane's own: what was read of a file changed since is read again, and that
    /// told with `why` if it is still to be told.
    void endCommand(Text why = Text::ListReadAgain, bool changed = false);
    void viewChanged();
    /// Once another log database file has been opened in place of the one that the rows were read from.
    void dropReplacedRows();
    void dropRows();
    void print();
    void offerDeletion(QPoint point);
    void deleteCurrentRow();

    const Description mDescription;
    AppContext mContext;
    DeletionGate mGate;
    PrintReport mPrinter;
    std::vector<LatestOwner> mOwners;
    /// Of what mOwners were read from.
    LogDatabase::Shown mShown;
    /// Of each column, in twips: what its widest text needs.
    std::vector<double> mTextWidths;

    QButtonGroup* mViews;
    Button* mPrint;
    Grid* mGrid;
    QMenu* mMenu;
};

} // namespace kt410
