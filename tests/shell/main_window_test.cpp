/*
 * Checks the main window as its user meets it: menu, pages, captions and places, the log with its
 * lamps, the download commands, the automatic boxes, and the way it starts and closes when files
 * or the port are not as they should be. What the window takes up at its start, such as settings,
 * modes and files, is prepared before open(). The tests then act through the named controls and
 * compare what the controls, the scripted dialogs and the files show. Faults given to the
 * simulator break the link at a chosen request, and waitForConnection() leads back to a connected
 * state.
 */
#include "main_window_fixture.h"

#include "controls/lamp.h"
#include "platform/files.h"
#include "sample_data/sample_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeView>

namespace kt410 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

struct MainWindow : MainWindowTest {
    /// One character for each element of a control array: its index where `test` holds, and else "-".
    QString which(const QString& name, int count, bool (QWidget::*test)() const) const
    {
        QString marks;
        // With 0, 2, 4 and 5 of seven holding, this gives "0-2-45-". An index of 10 would take two
        // characters and shift what follows, so `count` may be 10 at most.
        for (int index = 0; index < count; ++index)
            marks += (find(name + QString::number(index))->*test)() ? QString::number(index) : "-";
        return marks;
    }
    // Covers cmdDown0 to cmdDown4. cmdDown5 is left out, being hidden with the modes on as well as
    // off.
    QString enabledCommands() const { return which("cmdDown", 5, &QWidget::isEnabled); }
    QString label(int index) const { return find<QLabel>(QString("lblStatus%1").arg(index))->text(); }

    // Reads the file into an object of its own, so a test can tell what was written from what
    // `settings` holds in memory.
    Settings savedSettings() const
    {
        Settings saved;
        LoadSettings(saved, folder.path());
        return saved;
    }
};

TEST_F(MainWindow, FitsItsCaptionsInBothLanguagesAndEveryMode)
{
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        for (const bool everything : {false, true}) {
            // Set before openConnected(), which builds a new window for each round.
            run.gDebugMode = run.gDumpListMode = run.gServiceMode = everything;
            simulator.instrument.serialNo = "KT410-01234567890123";
            openConnected();
            press(DownloadCommand::Complete);
            EXPECT_EQ(find("fraMenu0")->size(), kSmallestPage);
            EXPECT_THAT(layoutProblems(window.get()), IsEmpty());
            // The lamps stand at 120 and at a quarter, a half and three quarters of their strip.
            const int strip = find("fraDown0")->width();
            // Lamps 2 and 3 go with labels 8 and 9, because lblStatus2 and lblStatus3 are captions
            // in the instrument box. The first lamp's 120 twips are 8 pixels, at 15 twips to the
            // pixel.
            for (const auto& [lamp, label, left] :
                 {std::tuple{0, 0, 8}, {1, 1, strip / 4}, {2, 8, strip / 2}, {3, 9, strip * 3 / 4}}) {
                const QWidget* shape = find(QString("shpStatus%1").arg(lamp));
                EXPECT_EQ(shape->pos(), QPoint(left, 16));
                EXPECT_EQ(find(QString("lblStatus%1").arg(label))->pos(), QPoint(shape->x() + shape->width() + 4, 16));
            }
            screenshot(window.get(), "download-" + language + (everything ? "-everything" : ""));

            // Buttons 1 and 3 are hidden in both rounds, though choose() can still press them.
            // Button 6, the time line, comes only with the modes.
            EXPECT_EQ(which("cmdInst", 7, &QWidget::isVisible), everything ? "0-2-456" : "0-2-45-");
            EXPECT_EQ(which("chkAutoLoad", 3, &QWidget::isVisible), everything ? "012" : "01-");
            EXPECT_EQ(which("cmdDown", 6, &QWidget::isVisible), "01234-");
            EXPECT_EQ(find("cmdInportDat")->isVisible(), everything);
            EXPECT_EQ(screenLog().contains("ch6 BATT.     \t: 3.700V"), everything);
        }
    }
}

TEST_F(MainWindow, EveryMenuButtonShowsItsPageAndOnlyThat)
{
    run.gDebugMode = true;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    // The window starts on the Download page and no step asks for the page already in view, so
    // each one has to switch. Position 3 stays "-" throughout: the Data View page has no menu
    // button.
    const struct {
        MainMenu::Item item;
        QString pages;
    } steps[] = {
        {MainMenu::Set, "-----5-"},
        {MainMenu::Data, "--2----"},
        {MainMenu::InstrumentInfo, "-1-----"},
        {MainMenu::LastCalibration, "----4--"},
        {MainMenu::Timeline, "------6"},
        {MainMenu::Download, "0------"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        choose(step.item);
        EXPECT_EQ(which("fraMenu", 7, &QWidget::isVisible), step.pages);
    }
    choose(MainMenu::Set);
    // The station ID comes from the instrument information read by press() above.
    EXPECT_THAT(find<QComboBox>("cmbStation")->currentText().toStdString(), testing::HasSubstr("STATION 001"));
}

TEST_F(MainWindow, EveryCaptionAndTheTitleComeFromTheirTexts)
{
    const struct {
        const char* control;
        Text text;
    } captions[] = {
        {"cmdInst0", Text::MenuDownload},
        {"cmdInst1", Text::MenuInstrumentInfo},
        {"cmdInst2", Text::MenuData},
        {"cmdInst3", Text::MenuLastCalibration},
        {"cmdInst4", Text::MenuSet},
        {"cmdInst5", Text::MenuExit},
        {"fraMenu0", Text::MenuDownload},
        {"fraDown0", Text::Status},
        {"lblStatus0", Text::SerialPort},
        {"lblStatus1", Text::Connect},
        {"lblTitle0", Text::DownloadState},
        {"fraDown3", Text::Instrument},
        {"lblStatus2", Text::DownloadSerialNo},
        {"lblStatus3", Text::DownloadStationId},
        {"lblStatus4", Text::DownloadUserId},
        {"lblStatus11", Text::FileNameSuffix},
        {"fraDown1", Text::AutomaticMode},
        {"chkAutoLoad0", Text::AutomaticDownload},
        {"chkAutoLoad1", Text::AutomaticDataRemoval},
        {"chkAutoLoad2", Text::AutomaticTermination},
        {"fraDown2", Text::DownloadCommands},
        {"cmdDown0", Text::CompleteDownload},
        {"cmdDown1", Text::DownloadInstrumentInfo},
        {"cmdDown2", Text::DownloadLoggerData},
        {"cmdDown3", Text::ClearLoggerData},
        {"cmdDown4", Text::PowerOff},
        {"cmdDown5", Text::GetAndSaveInstrumentInfo},
        {"fraInst", Text::InfoStatus},
        {"lblInst0", Text::InfoSerialNo},
        {"lblInst1", Text::InfoStationId},
        {"lblInst2", Text::InfoUserId},
        {"lblInst6", Text::RomNumber},
        {"lblInst8", Text::RomSum},
        {"fraMenu2", Text::DataPageTitle},
        {"chkLog0", Text::GroupBySerialNo},
        {"chkLog1", Text::GroupByStationId},
        {"chkLog2", Text::GroupByUserId},
        {"cmdDetail", Text::ViewData},
        {"cmdLogInst", Text::Instrument},
        {"fraMenu3", Text::DataView},
        {"optBrowse0", Text::Table},
        {"optBrowse1", Text::Graph},
        {"chkBrowse6", Text::ShowEvents},
        {"chkBrowse7", Text::ShowCursor},
        {"lblTitle1", Text::Zoom},
        {"cmdBrowse0", Text::Print},
        {"cmdBrowse1", Text::ToClipboard},
        {"cmdBrowse2", Text::Export},
        {"cmdBrowse3", Text::Summary},
        {"cmdBrowse4", Text::Return},
        {"chkEvent", Text::EventOnly},
        {"chkOutline", Text::Condensed},
        {"fraMenu4", Text::LastCalibration},
        {"fraMenu41", Text::LastCalibration},
        {"optHistory0", Text::NeedCalibration},
        {"optHistory1", Text::CalibrationDate},
        {"optHistory2", Text::CalibrationRecord},
        {"cmdLastCal", Text::Print},
        {"fraMenu42", Text::LastBumpTest},
        {"optBumpHistory0", Text::NeedBumpTest},
        {"optBumpHistory1", Text::BumpTestDate},
        {"optBumpHistory2", Text::BumpTestRecord},
        {"cmdLastBump", Text::Print},
        {"fraMenu5", Text::SetPageTitle},
        {"fraOption0", Text::Font},
        {"cmdOptionDisp1", Text::GraphColor},
        {"cmdOptionDisp6", Text::GraphColor},
        {"cmdOptionDisp7", Text::DetailSettings},
        {"fraOption1", Text::SetStatus},
        {"lblOption0", Text::SetSerialNo},
        {"lblOption1", Text::SetStationId},
        {"lblOption2", Text::SetUserId},
        {"lblOption3", Text::PcDateTime},
        {"lblOption4", Text::InstrumentDateTime},
        {"lblOption7", Text::IntervalTrendTime},
        {"lblOption8", Text::IntermittenceTime},
        {"cmdOption0", Text::Update},
        {"cmdOption1", Text::DateTimeSet},
        {"cmdOption2", Text::Calibration},
        {"cmdOption3", Text::DefaultSet},
        {"fraOption2", Text::Calibration},
        {"cmdCal0", Text::Zero},
        {"cmdCal1", Text::Span},
        {"cmdCal2", Text::ExitCalibration},
    };
    // A group box keeps its caption in its title and has no "text" property, so it is asked
    // separately. For any other control without that property the result is empty, which fails the
    // comparison.
    const auto captionOf = [this](const char* name) {
        const QWidget* control = find(name);
        if (const auto* frame = qobject_cast<const QGroupBox*>(control))
            return frame->title();
        return control->property("text").toString();
    };
    for (const auto& [language, partNumber] : {std::pair("en_US", "41002"), {"ja_JP", "41001"}}) {
        const ScopedLocale locale(language);
        // Opened under the new locale, so the captions are made in that language. The part number
        // in the title depends on it as well.
        open();
        EXPECT_EQ(window->windowTitle(), GetResString(Text::ProgramTitle) + " [P.No." + partNumber + "]");
        // The comparison with GetResString() would hold for any wording in the text table; this
        // literal ties down the actual English title.
        if (QString(language) == "en_US") {
            EXPECT_EQ(window->windowTitle(), "KT-410  - Data Logger Management Program [P.No.41002]");
        }
        for (const auto& [control, text] : captions)
            EXPECT_EQ(captionOf(control), GetResString(text)) << language << ' ' << control;
        // Controls without a text of their own.
        EXPECT_EQ(captionOf("cmdInst6"), "Time");
        EXPECT_EQ(captionOf("chkBrowse0"), settings.gDefaultInstrument.GasName(0));
    }
}

TEST_F(MainWindow, ThePagesTheMenuAndTheDownloadPageFollowTheWindowSize)
{
    run.gDebugMode = true;
    open();
    // 13500 x 9000 twips; the menu column is 0.12 x 13500 = 1620 wide.
    window->resize(900, 600);
    // Lets the window deal with the resize and with what it queued before anything is measured.
    QCoreApplication::processEvents();
    // Worked out at 15 twips to the pixel: the page width 13500 - 1620 - 240 = 11640 is 776
    // pixels. The menu pitch 8160 / 7 + 120 = 1285.7 is 85.7 pixels, which puts the visible
    // buttons at 12, 98, 183, 269 and 355.
    const struct {
        const char* control;
        QRect place; ///< in pixels, relative to the main window
    } places[] = {
        // Every page, shown or not: 0, 120, 13500 - 1620 - 240, 9000 - 180.
        {"fraMenu0", {0, 8, 776, 588}},
        {"fraMenu6", {0, 8, 776, 588}},
        // The menu at 13500 - 1620 - 120, from 180 down, (9000 - 840) / 7 high with a pitch of that + 120; the
        // hidden buttons share the places of Download and Data.
        {"cmdInst0", {784, 12, 108, 78}},
        {"cmdInst1", {784, 12, 108, 78}},
        {"cmdInst2", {784, 98, 108, 78}},
        {"cmdInst4", {784, 183, 108, 78}},
        {"cmdInst5", {784, 269, 108, 78}},
        {"cmdInst6", {784, 355, 108, 78}},
        // The log and the instrument box take 60 % of the page's width, the log 55 % of its height.
        {"rtbLog", {8, 92, 466, 323}},
        {"fraDown3", {8, 423, 466, 165}},
        // The right column: the automatic mode, and the commands under it down to 120 above the page's bottom,
        // with the buttons at a ninth of what the frame has beyond 900 and the import on the eighth place.
        {"fraDown1", {478, 24, 294, 73}},
        {"fraDown2", {478, 97, 294, 491}},
        {"cmdDown0", {486, 113, 278, 48}},
        {"cmdDown4", {486, 337, 278, 48}},
        {"cmdInportDat", {486, 504, 278, 48}},
    };
    for (const auto& [control, place] : places) {
        const QWidget* widget = find(control);
        // Controls lie inside frames, so their positions are first mapped to the window. Comparing
        // two opposite corners checks the size along with the place.
        const QRect shown(widget->mapTo(window.get(), QPoint()), widget->size());
        // A pixel either way for the rounding of chained places.
        for (const auto& [got, expected] :
             {std::pair(shown.topLeft(), place.topLeft()), {shown.bottomRight(), place.bottomRight()}})
            EXPECT_LE((got - expected).manhattanLength(), 2) << control << ' ' << got.x() << ',' << got.y();
    }
}

TEST_F(MainWindow, TheDataButtonWaitsForTheTree)
{
    open();
    // Stays empty if the model is never reset. An empty optional does not equal false, so the test
    // also fails when the tree was not filled at all.
    std::optional<bool> enabledMeanwhile;
    QObject::connect(find<QTreeView>("tvwLog")->model(), &QAbstractItemModel::modelAboutToBeReset,
                     [&] { enabledMeanwhile = find("cmdInst2")->isEnabled(); });
    // The tree is filled within this call, so the button can be seen disabled only from the
    // model's signal.
    choose(MainMenu::Data);
    EXPECT_EQ(enabledMeanwhile, false);
    EXPECT_TRUE(find("cmdInst2")->isEnabled());
}

TEST_F(MainWindow, SaysWhyItMadeNoDatabaseBesideChangesLeftOfOneThatIsGone)
{
    const QString databasePath = path(kDatabaseFileName);
    const QString journal = databasePath + "-journal";
    // False asks for the changes of a rollback journal; the next test passes true for those of a
    // write-ahead log.
    const QByteArray changes = unfinishedChangesOf(databasePath, false);
    removeFile(databasePath);
    writeFileAtomically(journal, changes);
    open();

    const QString told = journal + " holds changes to a log database that were never finished";
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(told)));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(told)));
    // SQLite would play a journal of this name back into a database newly made beside it, so the
    // window must create none and leave the changes as they are.
    EXPECT_FALSE(QFileInfo::exists(databasePath));
    EXPECT_EQ(readFile(journal, 1 << 26), changes);
}

// SQLite would take it for the database's own and write another database's rows into it.
TEST_F(MainWindow, SaysWhyItOpensNoDatabaseBesideAnotherDatabasesWriteAheadLog)
{
    constexpr qint64 kLargest = 1 << 26;
    const QString databasePath = path(kDatabaseFileName);
    const QString log = databasePath + "-wal";
    const QString other = path("other.mdb");
    CreateLogDatabase(other);
    // The changes belong to the other database but are placed under the first one's name, which is
    // all that SQLite goes by to find them.
    const QByteArray changes = unfinishedChangesOf(other, true);
    const QByteArray file = readFile(databasePath, kLargest);
    writeFileAtomically(log, changes);
    open();

    const QString told = log + " holds changes that are not those of the log database " + databasePath;
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(told)));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(told)));
    EXPECT_FALSE(services.database.available());
    // The window is destroyed before the files are compared, so anything written on closing would
    // show as well.
    window.reset();
    // Compared inside EXPECT_TRUE, so that a failure does not print the whole contents of both
    // files.
    EXPECT_TRUE(readFile(databasePath, kLargest) == file);
    EXPECT_TRUE(readFile(log, kLargest) == changes);
}

TEST_F(MainWindow, APageThatCannotBeFilledIsReportedAndOnePageStaysInView)
{
    open();
    // Overwritten only after open(), so the start succeeds and the failure first appears when the
    // page reads.
    writeFileAtomically(services.database.path(), "somebody's letter");
    choose(MainMenu::Data);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("The log database could not be read.")));
    // Six dashes out of seven mean that exactly one page is visible, whichever it is.
    EXPECT_EQ(which("fraMenu", 7, &QWidget::isVisible).count(u'-'), 6);
}

// A page that finds, as it is opened, that the log database was changed since it read it says so over itself, not over
// the page that was shown before.
TEST_F(MainWindow, AChangeFoundAsAPageIsOpenedIsToldOverThatPage)
{
    sample::writeSampleData(run, services);
    open();
    QStringList pagesBehind;
    // Runs while a message is on the screen and notes which page is visible behind it at that
    // moment.
    dialogs.whileShowing = [&] { pagesBehind += which("fraMenu", 7, &QWidget::isVisible); };
    const struct {
        MainMenu::Item item;
        QString pages;
    } openings[] = {
        {MainMenu::Data, "--2----"},
        {MainMenu::LastCalibration, "----4--"},
        {MainMenu::Timeline, "------6"},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.item);
        // The first visit lets the page read the database. The Set page is then chosen so that the
        // later choose() opens the page afresh, with another one in view before it.
        choose(opening.item);
        choose(MainMenu::Set);
        // Another connection's change, which the run's connection finds as the page reads.
        database().execute("UPDATE cLatestHist SET StationID = ?", {QString("changed %1").arg(opening.item)});
        // Drops what the earlier visits recorded, so only the message and the page of this opening
        // are compared.
        dialogs.messages.clear();
        pagesBehind.clear();
        choose(opening.item);
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("The list was read again from the new file.")));
        EXPECT_THAT(pagesBehind, ElementsAre(opening.pages));
    }
}

TEST_F(MainWindow, TheCalibrationPanelHoldsTheUserOnTheSetPage)
{
    run.gServiceMode = true;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    choose(MainMenu::Set);
    click(find("cmdOption2"));
    EXPECT_EQ(which("cmdInst", 7, &QWidget::isEnabled), "-------");
    // The close is refused as long as the panel is open, not only the menu.
    EXPECT_FALSE(window->close());
    // click() on a disabled button does nothing, so the Set page stays.
    choose(MainMenu::Download);
    EXPECT_EQ(which("fraMenu", 7, &QWidget::isVisible), "-----5-");

    click(find("cmdCal2"));
    EXPECT_EQ(which("cmdInst", 7, &QWidget::isEnabled), "0123456");
    choose(MainMenu::Download);
    EXPECT_EQ(which("fraMenu", 7, &QWidget::isVisible), "0------");
}

TEST_F(MainWindow, ExitAsksAndThenSavesAndUnlocks)
{
    open();
    window->resize(790, 570);
    // One answer for each attempt: the first refuses and leaves window and lock file in place, the
    // second lets the program end.
    dialogs.answers = {false, true};
    choose(MainMenu::Exit);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QFile::exists(path("KT410.LCK")));

    choose(MainMenu::Exit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.questions.back().text, "End ?");
    EXPECT_FALSE(QFile::exists(path("KT410.LCK")));
    EXPECT_EQ(savedSettings().gExecuteCount, 1);
    // Sizes are saved in twips, so 790 pixels are stored as 11850.
    EXPECT_EQ(savedSettings().windowSize.width, 790 * 15);
}

TEST_F(MainWindow, OnlyTheSecondStartTakesItsSizeFromTheScreen)
{
    // With a count of 5 the saved size is used: 11850 by 8550 twips give 790 by 570 pixels.
    settings.windowSize = {.width = 790 * 15, .height = 570 * 15};
    settings.gExecuteCount = 5;
    open();
    EXPECT_EQ(window->size(), QSize(790, 570));

    // A count of 1 means one earlier start, which makes the next open() the second.
    settings.gExecuteCount = 1;
    open();
    const QSize screen = window->screen()->size();
    // Eight tenths of the screen's width and six of its height, each raised to the minimum where
    // it falls short: a screen of 800 by 600 would give 640 by 360 and so 776 by 550.
    EXPECT_EQ(window->size(), QSize(screen.width() * 8 / 10, screen.height() * 6 / 10).expandedTo({776, 550}));
}

TEST_F(MainWindow, AFailedSaveIsReportedAndTheLockIsReleased)
{
    open();
    // A folder that bears the name of the settings file makes the save fail.
    makeFolder(path(kSettingsFileName));
    dialogs.answers = {true};
    // The failed save must not keep the window open: the close is accepted, the message names the
    // file, and the lock file is gone.
    EXPECT_TRUE(window->close());
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(path(kSettingsFileName))));
    EXPECT_FALSE(QFile::exists(path("KT410.LCK")));
}

TEST_F(MainWindow, AForeignDatabaseIsReportedAndEveryStoreFails)
{
    // In place before the window opens, so this time the start itself meets the foreign file. The
    // link connects all the same.
    writeFileAtomically(path(kDatabaseFileName), "somebody's letter");
    openConnected();
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(path(kDatabaseFileName))));

    press(DownloadCommand::InstrumentInfo);
    EXPECT_THAT(screenLog(LogColor::Red), Contains("The latest calibration could not be stored."));
    // The failed stores must leave the foreign file exactly as it was.
    EXPECT_EQ(readFile(path(kDatabaseFileName)), "somebody's letter");
}

TEST_F(MainWindow, APortThatDoesNotOpenIsNamed)
{
    simulator.vanish();
    open();
    // Two red lines in this order: the general message, and then one that holds the path of the
    // port.
    EXPECT_THAT(screenLog(LogColor::Red),
                ElementsAre("Communication Ports Error. Restart this program.", HasText(simulator.portPath())));
    EXPECT_THAT(serialLog(), HasText("Serial Port Standby."));
    // find() returns a plain QWidget here, so the cast holds only as long as the shpStatus
    // controls are lamps.
    EXPECT_EQ(static_cast<Lamp*>(find("shpStatus0"))->colors(), kLampRed);
    EXPECT_EQ(static_cast<Lamp*>(find("shpStatus1"))->colors(), kLampGrey);
}

TEST_F(MainWindow, TheLinkStaysQuietUntilTheWindowHasBeenShown)
{
    settings.gAutoLoadMode = true;
    // Built by hand instead of by open(), which would show it at once.
    window = std::make_unique<frmMain>(context);
    // Ten seconds pass on the simulator's clock with the window still hidden, and even with the
    // automatic download switched on no request may go out.
    clock.pause(std::chrono::seconds(10));
    EXPECT_EQ(simulator.countRequests("MD,R,"), 0);

    window->show();
    waitForConnection();
    EXPECT_GT(simulator.countRequests("MD,R,"), 0);
}

TEST_F(MainWindow, WithoutAnAdapterTheInfraredPortIsUsedWithoutAWord)
{
    run.gInfraredDevice = simulator.portPath();
    // An empty serial device is what makes the link turn to the infrared one. Both lead to the
    // same simulator, so the connection succeeds either way and SerialComm() tells which was
    // taken.
    run.gPortDevice.clear();
    openConnected();
    EXPECT_FALSE(window->session().link().SerialComm());
    EXPECT_THAT(screenLog(), ElementsAre("KT-410 ...Connection Successful."));
}

TEST_F(MainWindow, TheLinksMessagesReachTheLogInTheirColours)
{
    simulator.instrument.poweredOn = false;
    open();
    // Long enough on the simulated clock for two attempts to connect and for the message that
    // nobody answers.
    clock.pause(std::chrono::seconds(65));
    // Only the first two lines are compared, since further attempts may follow within that time.
    EXPECT_THAT(screenLog(LogColor::Green).mid(0, 2),
                ElementsAre("Connect Sequence QM-7600 ...(1)", "Connect Sequence QM-7600 ...(2)"));
    EXPECT_THAT(screenLog(LogColor::DarkBlue), ElementsAre("KT-410 No Response. Check Port,Cable And Power."));

    simulator.instrument.poweredOn = true;
    waitForConnection();
    simulator.inject({Fault::Corrupt, "GS,R,"});
    simulator.inject({Fault::Drop, "SO,R,"});
    press(DownloadCommand::InstrumentInfo);
    // Skips the "No Response" line from the first half. The corrupted and the dropped request each
    // add one line that names the request.
    EXPECT_THAT(screenLog(LogColor::DarkBlue).mid(1), ElementsAre(HasText("GS,R,"), HasText("SO,R,")));
}

TEST_F(MainWindow, OnlyTwoInfraredErrorsAreShown)
{
    open();
    window->session().link().IrDAError(IrDAErrorCode::ConnectionReset);
    EXPECT_THAT(screenLog(), IsEmpty());

    window->session().link().IrDAError(IrDAErrorCode::AddressInUse);
    EXPECT_EQ(static_cast<Lamp*>(find("shpStatus0"))->colors(), kLampRed);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Communication Ports Error. Restart this program."));
}

TEST_F(MainWindow, TheSerialPortLampFollowsEachOpeningOfThePort)
{
    // Looks the lamp up at every call, so each comparison sees its present colours.
    const auto lamp = [this] { return static_cast<Lamp*>(find("shpStatus0"))->colors(); };
    openConnected();
    EXPECT_EQ(lamp(), kLampGreen);
    window->session().link().IrDAError(IrDAErrorCode::AddressInUse);
    EXPECT_EQ(lamp(), kLampRed);

    // A power-off closes the port and opens it again.
    dialogs.answers = {true};
    press(DownloadCommand::PowerOff);
    // One line from the first opening and one from the opening after the power-off.
    EXPECT_EQ(serialLog().count("Serial Port Standby."), 2);
    EXPECT_EQ(lamp(), kLampGreen);

    // Red again when the adapter has gone by then.
    simulator.instrument.poweredOn = true;
    waitForConnection();
    // The port disappears at a request sent during the power-off, so it is already gone when the
    // link tries to open it again.
    simulator.onRequest = [this](const QString& request) {
        if (request.startsWith("RO,W,"))
            simulator.vanish();
    };
    dialogs.answers = {true};
    press(DownloadCommand::PowerOff);
    // The third opening is logged although it fails; only the lamp tells the difference.
    EXPECT_EQ(serialLog().count("Serial Port Standby."), 3);
    EXPECT_EQ(lamp(), kLampRed);
}

TEST_F(MainWindow, TheSerialPortLampIsRedWhileThePortsDeviceIsGone)
{
    const auto lamp = [this] { return static_cast<Lamp*>(find("shpStatus0"))->colors(); };
    openConnected();

    // The adapter is pulled while nothing is sent, and plugged in again.
    simulator.vanish();
    // With no command running, the link has to notice the loss by itself, so the test waits for
    // the line in the serial log.
    ASSERT_TRUE(waitFor([this] { return serialLog().contains("the port does not exist."); }));
    EXPECT_EQ(lamp(), kLampRed);
    simulator.comeBack();
    waitForConnection();
    EXPECT_EQ(lamp(), kLampGreen);

    // The same in the middle of a transfer.
    press(DownloadCommand::InstrumentInfo);
    simulator.inject({Fault::Vanish, "MB,R,1200,"});
    // press() returns when the sequence is over, so here the lamp can be checked without waiting.
    press(DownloadCommand::LoggerData);
    EXPECT_EQ(lamp(), kLampRed);
    screenshot(window.get(), "download-port-gone");
    simulator.comeBack();
    waitForConnection();
    EXPECT_EQ(lamp(), kLampGreen);
}

TEST_F(MainWindow, TheLogAppendsPlainTextWhateverIsSelected)
{
    open();
    window->session().AddLog("first\r\n", LogColor::Green);
    // Text inserted at the user's cursor would replace this selection, so both entries have to
    // survive it.
    find<QPlainTextEdit>("rtbLog")->selectAll();
    window->session().AddLog("<b>second</b>", LogColor::Red);
    // The line break in the first entry adds to the one that ends each entry, hence the empty
    // line. The tags appear as typed, because the text is not taken as markup.
    EXPECT_EQ(find<QPlainTextEdit>("rtbLog")->toPlainText(), "first\n\n<b>second</b>\n");
    EXPECT_THAT(screenLog(LogColor::Red), ElementsAre("<b>second</b>"));
}

TEST_F(MainWindow, TheCommandsFollowTheConnectionAndWhatHasBeenReadOnIt)
{
    open();
    EXPECT_EQ(enabledCommands(), "-----");
    waitForConnection();
    // A connection alone allows commands 0, 1 and 4. Reading and clearing the logger data, 2 and
    // 3, wait until the instrument information has been read.
    EXPECT_EQ(enabledCommands(), "01--4");
    EXPECT_EQ(static_cast<Lamp*>(find("shpStatus1"))->colors(), kLampGreen);

    press(DownloadCommand::InstrumentInfo);
    EXPECT_EQ(enabledCommands(), "01234");
    EXPECT_THAT((QStringList{label(5), label(6), label(7)}), ElementsAre("KT410-0001", "STATION 001", "USER 001"));

    // The port disappears in the middle of the logger data, which takes back the commands, the
    // identity shown and the green lamp.
    simulator.inject({Fault::Vanish, "MB,R,1000,"});
    press(DownloadCommand::LoggerData);
    EXPECT_EQ(enabledCommands(), "-----");
    EXPECT_EQ(label(5), "");
    EXPECT_EQ(static_cast<Lamp*>(find("shpStatus1"))->colors(), kLampGrey);

    simulator.comeBack();
    waitForConnection();
    // What was read on the lost connection does not count on the new one.
    EXPECT_EQ(enabledCommands(), "01--4");

    press(DownloadCommand::InstrumentInfo);
    // A refused request spoils the second reading while the connection stays, so only commands 2
    // and 3 are withdrawn.
    simulator.inject({Fault::Refuse, "GS,R,"});
    press(DownloadCommand::InstrumentInfo);
    EXPECT_EQ(enabledCommands(), "01--4");
}

TEST_F(MainWindow, WhileTheLinkIsInUseNothingElseStartsAndACloseIsRefused)
{
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    {
        // Holds the link until the end of this block, where its destruction releases it and the
        // controls come back.
        const auto claim = window->session().claim();
        EXPECT_EQ(enabledCommands(), "-----");
        EXPECT_EQ(which("chkAutoLoad", 3, &QWidget::isEnabled), "---");
        // Only Set and Exit, buttons 4 and 5, are locked; the pages that merely show data stay
        // within reach.
        EXPECT_EQ(which("cmdInst", 7, &QWidget::isEnabled), "0123--6");
        EXPECT_FALSE(find("cmdInportDat")->isEnabled());
        EXPECT_FALSE(window->close());
    }
    EXPECT_EQ(enabledCommands(), "01234");
    EXPECT_EQ(which("cmdInst", 7, &QWidget::isEnabled), "0123456");
}

TEST_F(MainWindow, TheAutomaticBoxesAlwaysEqualTheSettings)
{
    run.gDumpListMode = true;
    openConnected();
    // The boxes are worked without a connection, so no download can come between the clicks.
    simulator.vanish();
    ASSERT_TRUE(waitFor([&] { return !window->session().isConnected(); }));

    // `answers` also fixes how many questions a click may ask. Box 1 asks nothing and stays off
    // while box 0 is off, and switching it off later asks nothing either. The last step, agreeing
    // to switch off box 0, clears all three.
    const struct {
        int box;
        std::deque<bool> answers;
        std::array<bool, 3> expected;
    } steps[] = {
        {0, {false}, {false, false, false}}, {1, {}, {false, false, false}},   {0, {true}, {true, false, false}},
        {1, {false}, {true, false, false}},  {1, {true}, {true, true, false}}, {2, {true}, {true, true, true}},
        {1, {}, {true, false, true}},        {1, {true}, {true, true, true}},  {0, {false}, {true, true, true}},
        {0, {true}, {false, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        dialogs.answers = step.answers;
        click(find(QString("chkAutoLoad%1").arg(step.box)));
        // An answer left over would mean that an expected question was not asked.
        EXPECT_THAT(dialogs.answers, IsEmpty());
        EXPECT_EQ((std::array{settings.gAutoLoadMode, settings.gAutoDataRemoval, settings.gAutoTerminate}),
                  step.expected);
        // A check box changes itself when clicked, so after a refusal it has to be set back to
        // match the setting.
        for (int box = 0; box < 3; ++box)
            EXPECT_EQ(find<QCheckBox>(QString("chkAutoLoad%1").arg(box))->isChecked(), step.expected[box]);
    }
}

TEST_F(MainWindow, APowerOffKeepsTheLogTheSettingsAndTheDatabase)
{
    run.gBaseFolderArg = path("elsewhere");
    openConnected();
    // Changed in memory only, so the power-off has to keep this value and not bring back the one
    // in the file.
    settings.gUserPassword = PasswordHash::of("fresh");
    dialogs.answers = {true};
    press(DownloadCommand::PowerOff);

    EXPECT_FALSE(simulator.instrument.poweredOn);
    // The line from before the power-off is still there, so the log was not started afresh.
    EXPECT_THAT(screenLog(), ElementsAre("KT-410 ...Connection Successful.", "KT-410 Auto Power OFF.",
                                         "KT-410 Auto Power OFF Complete."));
    EXPECT_EQ(enabledCommands(), "-----");
    EXPECT_EQ(serialLog().count("Serial Port Standby."), 2);
    EXPECT_TRUE(settings.gUserPassword.matches("fresh"));
    // The power-off has also written the changed password to the settings file.
    EXPECT_TRUE(savedSettings().gUserPassword.matches("fresh"));
    // The database is still the one in the folder named by gBaseFolderArg.
    EXPECT_EQ(services.database.path(), path("elsewhere/KT410.mdb"));

    simulator.instrument.poweredOn = true;
    waitForConnection();
    // The same commands as after any new connection: the instrument information must be read again
    // for the rest.
    EXPECT_EQ(enabledCommands(), "01--4");
}

} // namespace
} // namespace kt410
