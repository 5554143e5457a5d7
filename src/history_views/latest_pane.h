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

signals:
    /// A refill has read the table and found no instrument at all.
    void foundEmpty();
    void printRequested(const kt410::PrintRequest& request);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LatestHistView view() const;
    void showListing(LatestListing listing);
    void setColumnWidths();
    void refillOrReport();
    void viewChanged();
    /// Once another log database file has been opened in place of the one that the rows were read from.
    void dropReplacedRows();
    void offerDeletion(QPoint point);
    void deleteCurrentRow();

    const Description mDescription;
    AppContext mContext;
    DeletionGate mGate;
    std::vector<LatestOwner> mOwners;
    /// Of the connection that mOwners were read through; 0 while there are none.
    quint64 mGeneration = 0;
    std::shared_ptr<const LogDatabase::Notice> mReplaced;
    /// Of each column, in twips: what its widest text needs.
    std::vector<double> mTextWidths;

    QButtonGroup* mViews;
    Button* mPrint;
    Grid* mGrid;
    QMenu* mMenu;
};

} // namespace kt410
