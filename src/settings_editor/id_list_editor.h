#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "controls/widgets.h"
#include "foundation/texts.h"

namespace kt410 {

/// What differs between the station list and the user list.
struct IdListKind {
    const char* name;  ///< in the controls' names, and the proposed file's
    const char* label; ///< the name of the title label
    Text title;
    bool exportNeedsGoodIds;
    double buttonsLeft; ///< of the export and import buttons, from the list's left edge
    QString (clsInstrument::*entry)(int) const;
    void (clsInstrument::*setEntry)(int, const QString&);
};

inline constexpr IdListKind kStationList = {"Station",
                                            "LblStation",
                                            Text::StationList,
                                            true,
                                            3240,
                                            &clsInstrument::StationList,
                                            &clsInstrument::setStationList};
inline constexpr IdListKind kUserList = {
    "User", "lblUser", Text::UserList, false, 3300, &clsInstrument::UserList, &clsInstrument::setUserList};

/// One list of 128 IDs, with its import and export.
class IdListEditor : public QWidget {
    Q_OBJECT

public:
    /// `lastFile` is the file chosen last, which the editors of one dialog share.
    IdListEditor(AppContext context, const IdListKind& kind, QString& lastFile, QWidget* parent);

    void SetListGrid(const clsInstrument& instrument);
    /// Takes the text being typed. False, after telling the user, while an ID is marked bad.
    bool CheckList();
    /// Stores the entries that were changed or imported, and no others: the instrument may have been read anew since.
    void storeInto(clsInstrument& instrument) const;

signals:
    /// "(Left space N)" for the ID being looked at or typed; empty when there is none.
    void leftSpaceChanged(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeButtons();
    void cmdExport_Click();
    void cmdImport_Click();
    void ShowLeftSpace(const QString& id);
    /// Tests the row's ID and paints its cell by what the test found.
    void mark(int row);
    QStringList ids() const;

    /// What the last test of a row's ID found. A row never tested keeps the grid's own colour and counts as good.
    enum class IdCheck { Untested, Good, Bad };
    struct RowState {
        bool imported = false;
        IdCheck check = IdCheck::Untested;
    };

    AppContext mContext;
    const IdListKind& mKind;
    QString& mLastFile;
    std::shared_ptr<CellTable> mTable;
    QStringList mInitialIds;
    std::array<RowState, kIdListSize> mRows;
    Grid* mGrid;
    Button* mExport;
    Button* mImport;
};

} // namespace kt410
