#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "controls/widgets.h"
#include "foundation/log_database.h"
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
    /// Whether the pane is to say that it has dropped or read again what it had read from a file replaced since; from
    /// now on not, until the next replacement.
    bool tellOnce() { return mShown.tellOnce(); }

signals:
    /// A refill has read the table and found no instrument at all.
    void foundEmpty();
    void printRequested(const kt410::PrintRequest& request);
    /// The pane has read again, or dropped where it is out of view, what it had read from a file replaced since, or a
    /// command of its own that may have found such a thing is over: the page is to tell it, if it has yet to, with
    /// `why`. A page shows two panes, and one replacement is told once for both.
    void replacementToTell(kt410::Text why);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LatestHistView view() const;
    void showListing(LatestListing listing);
    void setColumnWidths();
    /// Then has the page tell a replacement with `why`.
    void refillOrReport(Text why = Text::ListReadAgain);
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
