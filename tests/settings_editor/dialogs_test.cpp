/*
 * Drives the two settings dialogs through their widgets, by clicks, typed keys, pasted text and
 * queued file choices, and compares the outcome with the instrument or the dialog's own result.
 * DetailDialogTest opens frmFsDialog on an instrument whose change flags were cleared, so the
 * flags found after OK come from the dialog. A bad entry keeps the dialog open and the instrument
 * as it was. The gas dialog is built afresh for each pairing of choice and button.
 */
#include "controls/twips.h"
#include "editor_test_support.h"
#include "platform/files.h"
#include "settings_editor/detail_dialog.h"
#include "settings_editor/detail_rules.h"
#include "settings_editor/gas_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace kt410 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DetailDialogTest : public testing::Test, public Workspace {
protected:
    DetailDialogTest()
    {
        instrument.setStationList(0, "NORTH GATE");
        instrument.setStationList(1, "  PIT 2");
        instrument.setUserList(0, "SATO");
        instrument.setCalLimit(90);
        // Values that the settings grid has no item for.
        instrument.setDispCalLimit(2);
        instrument.setCalCheck(-1);
        instrument.ClearChangeFlags();
        open();
    }

    void open()
    {
        // emplace destroys an earlier dialog first, so a test can reopen after cancelling or under
        // another locale.
        dialog.emplace(context, instrument);
        dialog->show();
    }

    void press(const QString& button) { click(control(*dialog, button)); }
    Grid* grid(const QString& name) { return control<Grid>(*dialog, "vfg" + name); }
    // Seen as its InstrumentChanges base, so a comparison covers the flags and not the values.
    const InstrumentChanges& changes() const { return instrument; }

    void import(const QString& list, const QByteArray& bytes)
    {
        writeFileAtomically(path("in.csv"), bytes);
        dialogs.files.push_back(FileChoice{path("in.csv")});
        press("cmd" + list + "Import");
    }

    clsInstrument instrument;
    std::optional<frmFsDialog> dialog;
};

TEST_F(DetailDialogTest, OkStoresOnlyWhatWasEditedAndTakesTheTextBeingTyped)
{
    typeIntoCell(grid("Station"), 0, 1, "NORTH GATE");
    typeIntoCell(grid("Station"), 127, 1, "A/B");
    // The editor is left open on purpose: cmdOK has to take LEE from it.
    QTest::keyClicks(openEditor(grid("User"), 2, 1), "LEE");
    // Entry 5 changes behind the open dialog. Its flag is cleared again, so a flag for 5 after OK
    // would mean that the dialog wrote back its older text.
    instrument.setUserList(5, "READ MEANWHILE");
    instrument.ClearChangeFlags();
    press("cmdOK");

    InstrumentChanges expected;
    expected.Change_StationList.set(127);
    expected.Change_UserList.set(2);
    EXPECT_EQ(changes(), expected);
    EXPECT_EQ(instrument.StationList(127), "A/B");
    EXPECT_EQ(instrument.UserList(2), "LEE");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DetailDialogTest, BothListsFilterTypedAndPastedText)
{
    for (const char* list : {"Station", "User"}) {
        // Typing drops b and *, leaving "A-/ 1". The pasted x is dropped, and the 14 characters of
        // LONGER THAN 16 are refused whole because 5 + 14 passes 16. With OK the text has 7, so 9
        // of the 14 digits fit.
        QLineEdit* editor = openEditor(grid(list), 3, 1);
        QTest::keyClicks(editor, "A-b/ *1");
        pasteInto(editor, "x");
        pasteInto(editor, "LONGER THAN 16");
        pasteInto(editor, "OK");
        QTest::keyClicks(editor, "12345678901234");
        EXPECT_EQ(editor->text(), "A-/ 1OK123456789") << list;
    }
}

TEST_F(DetailDialogTest, StandsAsTheFormPlacesItsControls)
{
    EXPECT_THAT(misplaced(&*dialog, {{"LblStation", {480, 480, 3135, 315}},
                                     {"vfgStation", {480, 840, 3135, 5295}},
                                     {"cmdStationExport", {3720, 4800, 1095, 555}},
                                     {"cmdStationImport", {3720, 5460, 1095, 555}},
                                     {"lblUser", {5160, 480, 3135, 315}},
                                     {"vfgUser", {5160, 840, 3135, 5295}},
                                     {"cmdUserExport", {8460, 4800, 1095, 555}},
                                     {"cmdUserImport", {8460, 5460, 1095, 555}},
                                     {"lblSpaceCount", {4800, 6480, 1575, 255}},
                                     {"cmdOK", {6360, 6360, 1572, 492}},
                                     {"cmdCancel", {8160, 6360, 1572, 492}}}),
                IsEmpty());
    // The grid keeps a few pixels either side of a cell's text.
    constexpr int kCellMargins = 6;
    for (const char* list : {"Station", "User"}) {
        // Widths are whole pixels, so 400 twips can be met to within half a pixel. 128 is the last
        // row number.
        EXPECT_NEAR(grid(list)->ColWidth(0), 400, kTwipsPerPixel / 2.0) << list;
        EXPECT_LE(grid(list)->fontMetrics().horizontalAdvance("128") + kCellMargins, grid(list)->columnWidth(0));
    }
}

TEST_F(DetailDialogTest, ShowsTheLeadingBlanksOfTheStationIdAtHand)
{
    const auto caption = [&] { return control<QLabel>(*dialog, "lblSpaceCount")->text(); };
    clickCell(grid("Station"), 1, 1);
    EXPECT_EQ(caption(), "(Left space 2)");
    clickCell(grid("Station"), 1, 0);
    EXPECT_EQ(caption(), "");
    // The count follows the open editor, before the text reaches the cell.
    QTest::keyClicks(openEditor(grid("Station"), 0, 1), "   ");
    EXPECT_EQ(caption(), "(Left space 3)");
}

TEST_F(DetailDialogTest, AnImportFlagsItsLinesEvenWhenUnchangedAndCancelDropsIt)
{
    import("Station", "1,NORTH GATE\n2,NEW\n");
    QTest::keyClick(&*dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(changes(), InstrumentChanges());

    open();
    import("Station", "1,NORTH GATE\n2,NEW\n");
    press("cmdOK");
    // Bit 0 is set though NORTH GATE was there before: an import flags the lines it reads, unlike
    // typing the same text.
    EXPECT_EQ(changes(), InstrumentChanges{.Change_StationList = 0b11});
    EXPECT_EQ(instrument.StationList(1), "NEW");
}

TEST_F(DetailDialogTest, ABadIdBlocksOkAndTheStationExportUntilItIsCorrected)
{
    import("Station", "1,GOOD\r\n2,12345678901234567\r\n");
    import("User", "1,lower\r\n");
    EXPECT_EQ(grid("Station")->table().cell(0, 1).back, Qt::white);
    // The second id has 17 characters, one too many. An import still puts it in the grid, marked
    // red, where typing would have stopped at 16.
    EXPECT_EQ(grid("Station")->table().cell(1, 1).back, kRed);
    screenshot(&*dialog, "detail_bad_ids");

    // Each press reports one list, stations first: the export and the first OK name the station
    // list, and the user list is named once the station is corrected.
    press("cmdStationExport");
    press("cmdOK");
    typeIntoCell(grid("Station"), 1, 1, "SHORT");
    press("cmdOK");
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre("Improper data found  ( Station List )", "Improper data found  ( Station List )",
                            "Improper data found  ( User List )"));
    EXPECT_EQ(changes(), InstrumentChanges());

    typeIntoCell(grid("User"), 0, 1, "UPPER");
    press("cmdOK");
    EXPECT_EQ(instrument.UserList(0), "UPPER");
}

TEST_F(DetailDialogTest, ExportsEveryEntryAsTheGridShowsIt)
{
    typeIntoCell(grid("Station"), 2, 1, "");
    dialogs.files = {FileChoice{path("out.csv")}};
    press("cmdStationExport");

    // Leading blanks are kept, an entry emptied by hand leaves nothing after its comma, and
    // entries not set come out as 16 dashes.
    QByteArray expected = "1,NORTH GATE\r\n2,  PIT 2\r\n3,\r\n";
    for (int entry = 4; entry <= 128; ++entry)
        expected += QByteArray::number(entry) + ",----------------\r\n";
    EXPECT_EQ(readFile(path("out.csv")), expected);
    EXPECT_EQ(dialogs.fileRequests.at(0).proposedPath, path("Station.csv"));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Export Complete"));
}

TEST_F(DetailDialogTest, FileErrorsAreReportedAndCancelIsSilent)
{
    writeFileAtomically(path("old.csv"), "old");
    // Taken in order, one for each press below; nullopt is a cancelled file dialog.
    dialogs.files = {std::nullopt, std::nullopt, FileChoice{path("missing.csv")}, FileChoice{path("old.csv")}};
    press("cmdUserImport");
    press("cmdUserExport");
    EXPECT_THAT(dialogs.messages, IsEmpty());

    press("cmdUserImport");
    EXPECT_EQ(grid("User")->table().cell(0, 1).back, Qt::white);
    {
        // The 128 lines exceed 100 bytes, so the write fails, and the old file must still be whole
        // afterwards.
        const ScopedFileSizeLimit fullDisk(100);
        press("cmdUserExport");
    }
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(path("missing.csv")), HasText(path("old.csv"))));
    EXPECT_EQ(readFile(path("old.csv")), "old");
}

TEST_F(DetailDialogTest, TheHiddenSettingsGridStoresWhatIsEditedInIt)
{
    Grid* settingsGrid = grid("Datas");
    EXPECT_FALSE(settingsGrid->isVisible());
    settingsGrid->show();
    // The value 2 has no item and shows as empty; left alone, it must not be flagged by OK.
    EXPECT_EQ(settingsGrid->table().text(DetailRow::DispCalLimit, 1), "");
    EXPECT_FALSE(openEditor(settingsGrid, DetailRow::FlowLevel, 1));

    // This cell is edited in a combo box, for which openEditor returns null, so the box is looked
    // up by its type.
    openEditor(settingsGrid, DetailRow::CalCheck, 1);
    QTest::keyClick(settingsGrid->findChild<QComboBox*>(), Qt::Key_Down);
    // 366 is over the limit of 365 and keeps the dialog open. In 3x0 the x is dropped, which
    // leaves 30.
    typeIntoCell(settingsGrid, DetailRow::CalLimit, 1, "366");
    press("cmdOK");
    EXPECT_TRUE(dialog->isVisible());
    typeIntoCell(settingsGrid, DetailRow::CalLimit, 1, "3x0");
    press("cmdOK");

    EXPECT_EQ(changes(), (InstrumentChanges{.Change_CalLimit = true, .Change_CalCheck = true}));
    EXPECT_EQ(instrument.CalLimit(), 30);
    EXPECT_EQ(instrument.CalCheck(), 1);
}

TEST_F(DetailDialogTest, FitsInBothLanguages)
{
    for (const QString locale : {"en_US", "ja_JP"}) {
        const ScopedLocale language(locale);
        open();
        EXPECT_THAT(layoutProblems(&*dialog), IsEmpty());
        screenshot(&*dialog, "detail_" + locale);
    }
}

TEST(GasDialog, OffersTheEnabledGasesAndGivesOneOnlyWithOk)
{
    Settings settings;
    // Emptied first, so that no other entry adds a button. Six entries are enabled here and five
    // buttons are expected.
    settings.gGasTable = {};
    for (const int entry : {0, 1, 2, 4, 7, 8})
        settings.gGasTable[entry] = {.Enabled = true, .Name = "i-C4H10", .Unit = "%LEL", .FullScale = 100};

    const auto flags = [&](bool choose, const char* button) {
        frmGasSel dialog(settings, 0);
        dialog.show();
        EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 5);
        EXPECT_THAT(layoutProblems(&dialog), IsEmpty());
        screenshot(&dialog, "gas_select");
        if (choose)
            click(control(dialog, "optGasList7"));
        click(control(dialog, button));
        // SelNum gives the choice with either button. It is Flags that tells whether to use it,
        // and that takes both a choice and cmdGasSel0.
        EXPECT_EQ(dialog.SelNum(), choose ? 7 : -1);
        return dialog.Flags();
    };
    EXPECT_TRUE(flags(true, "cmdGasSel0"));
    EXPECT_FALSE(flags(true, "cmdGasSel1"));
    EXPECT_FALSE(flags(false, "cmdGasSel0"));
}

} // namespace
} // namespace kt410
