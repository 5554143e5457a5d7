/*
 * Walks through the pages and dialogs of the program in several combinations of language, window
 * size and palette, and lets layoutProblems() and misnamedFrames() judge each of them while a
 * picture is taken. For each look the test sets locale and palette, connects anew and calls
 * visitEverything(), whose steps build on each other: a page is inspected in the state that the
 * clicks before it left. `look` names the current combination in pictures and failures, and `logs`
 * holds the sample records to be viewed. A second group of tests hands deliberately broken widgets
 * to the same two checks.
 */
#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "controls/widgets.h"
#include "link/upload_dialog.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"
#include "settings_editor/gas_dialog.h"

#include <QAction>
#include <QApplication>
#include <QTreeView>

namespace kt410 {
namespace {

/// How the user sees the program: language, window size and palette. The scale factor comes from QT_SCALE_FACTOR,
/// which must be set before the application starts, so a second run of this test sets it.
struct Look {
    const char* name;
    const char* locale;
    QSize window; ///< empty for the smallest size
    bool dark;
};

// The name begins the picture names and the failure messages, so it has to differ from look to
// look.
constexpr Look kLooks[] = {
    {"en_min", "en_US", {}, false},
    {"ja_min", "ja_JP", {}, false},
    {"en_large", "en_US", {1920, 1200}, false},
    {"ja_large", "ja_JP", {1920, 1200}, false},
    {"en_dark", "en_US", {}, true},
    {"ja_dark", "ja_JP", {1280, 900}, true},
};

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), button(60, 60, 64);
    // Only the first entry spells out its type. The others are converted to that pair, which is
    // also how Qt::white becomes a QColor.
    for (const auto& [role, color] : {std::pair(QPalette::Window, window),
                                      {QPalette::Base, base},
                                      {QPalette::AlternateBase, window},
                                      {QPalette::Button, button},
                                      {QPalette::WindowText, text},
                                      {QPalette::Text, text},
                                      {QPalette::ButtonText, text},
                                      {QPalette::ToolTipBase, base},
                                      {QPalette::ToolTipText, text},
                                      {QPalette::Highlight, QColor(38, 79, 120)},
                                      {QPalette::HighlightedText, Qt::white}})
        palette.setColor(role, color);
    // setColor() without a group sets a role for all groups, so the grey of disabled text has to
    // come after the loop, which would otherwise overwrite it.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    return palette;
}

class ScopedPalette {
public:
    explicit ScopedPalette(bool dark)
    {
        if (dark)
            QApplication::setPalette(darkPalette());
    }
    ~ScopedPalette() { QApplication::setPalette(mBefore); }

private:
    // Initialized before the constructor's body runs, so it holds the palette from before the
    // change. The destructor puts it back in either case; for a light look that changes nothing.
    QPalette mBefore = QApplication::palette();
};

// Looks at the direct children of `parent` in column 0 and returns the first match, or an invalid
// index when there is none. An invalid `parent` stands for the top level, which is how the search
// for the model name starts.
QModelIndex childNamed(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (model->index(row, 0, parent).data().toString() == text)
            return model->index(row, 0, parent);
    }
    return {};
}

struct LookTest : MainWindowTest {
    /// Every page and dialog, in the order a user might open them, each checked and pictured by `inspect`.
    void visitEverything();
    void inspect(QWidget* shown, const QString& what)
    {
        EXPECT_THAT(layoutProblems(shown), testing::IsEmpty()) << look << ' ' << what.toStdString();
        EXPECT_THAT(misnamedFrames(shown), testing::IsEmpty()) << look << ' ' << what.toStdString();
        // Only whether the variable is set counts, not its value: the download page of the first
        // look is "en_min_download" without it and "x2_en_min_download" with it.
        const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "x2_" : "";
        screenshot(shown, scale + look + u'_' + what);
    }
    void inspectWindow(const QString& what) { inspect(window.get(), what); }
    /// Opens the dialog that `opening` leads to, inspects it in each of its `states`, and closes it.
    void inspectModal(const QString& what, const std::function<void()>& opening,
                      const std::vector<std::function<void(QWidget*)>>& states = {{}})
    {
        // Set from within the modal dialog. If `opening` led to no dialog, the handler and its
        // checks would not run at all, and only this flag makes that a failure.
        bool opened = false;
        whenModal([&](QWidget* dialog) {
            opened = true;
            for (size_t state = 0; state < states.size(); ++state) {
                // An empty function stands for the dialog as it opens. The default for `states`
                // holds one such entry, so a dialog without further states is still inspected
                // once.
                if (states[state])
                    states[state](dialog);
                // The first state has no number: two states of "password" give "password" and
                // "password1".
                inspect(dialog, what + (state ? QString::number(state) : ""));
            }
            // The dialog is modal, so opening() returns only after this.
            dialog->close();
        });
        opening();
        EXPECT_TRUE(opened) << what.toStdString();
    }

    sample::SampleLogs logs;
    const char* look = "";
};

// Expects a connected window whose instrument information has been read, and the sample records in
// `logs`. A failed ASSERT leaves only this function; the calling test goes on with the next look.
void LookTest::visitEverything()
{
    inspectWindow("download");
    choose(MainMenu::InstrumentInfo);
    inspectWindow("instrument");

    choose(MainMenu::Data);
    auto* tree = find<QTreeView>("tvwLog");
    const QModelIndex instrument = childNamed(tree->model(), childNamed(tree->model(), {}, kModelName), "410A0001");
    for (const QString month : {"-----", "03/24"}) {
        const QModelIndex folder = childNamed(tree->model(), instrument, month);
        ASSERT_TRUE(folder.isValid()) << month.toStdString();
        for (int row = 0; row < tree->model()->rowCount(folder); ++row) {
            const QModelIndex kind = tree->model()->index(row, 0, folder);
            // The click goes to a point in the viewport, so the row must be in view before its
            // rectangle is asked for.
            tree->scrollTo(kind);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(kind).center());
            // The folder "-----" gives data_latest_0 and on, and "03/24" gives data_month_0 and
            // on, so the slash stays out of the picture's name.
            inspectWindow(QString("data_%1_%2").arg(month.front() == u'-' ? "latest" : "month").arg(row));
        }
    }

    auto* dataPage = find<DataPage>("fraMenu2");
    const BrowseControls browse(find("fraMenu3"));
    for (const LogRef& log :
         {logs.barHole, logs.snapShot, logs.leakCheck, logs.calibrations, logs.bumpTests, logs.alarmEvents,
          logs.troubleEvents, logs.powerEvents, logs.settingChanges, logs.alarmTrend, logs.intervalTrend}) {
        // Emitted in place of the user's choice in the tree, so each kind of record is reached
        // directly.
        emit dataPage->viewRequested(log);
        ASSERT_TRUE(browse.pane->isVisible()) << look << " kind " << int(log.Types);
        const QString kind = QString("view_kind%1").arg(int(log.Types));
        for (QRadioButton* view : {browse.tableOption, browse.graphOption}) {
            // Not every kind need offer both views. One that is hidden or disabled is passed over
            // instead of being clicked without effect and pictured under the wrong name.
            if (view->isVisible() && view->isEnabled()) {
                click(view);
                inspectWindow(kind + (view == browse.graphOption ? "_graph" : ""));
            }
        }
    }
    // An event of the interval trend leads to its alarm trend in the Data View window.
    click(browse.tableOption);
    // Relies on logs.intervalTrend being the last entry of the loop above, since its rows are
    // still in the grid. The table was chosen again first because the loop may have ended on the
    // graph.
    click(browse.eventOnly);
    inspectModal("data_view_window", [&] { clickCell(browse.grid, 2, 2); },
                 {[&](QWidget* dialog) { click(BrowseControls(dialog).tableOption); },
                  [&](QWidget* dialog) { click(BrowseControls(dialog).graphOption); }});

    choose(MainMenu::LastCalibration);
    inspectWindow("last_calibration");
    auto* history = find<Grid>("vfgHistory");
    // The delete action works on the current row, so the first one below the fixed rows is made
    // current.
    history->setCurrentCell(history->table().FixedRows(), 1);
    inspectModal("password", [&] { find<QAction>("mnuHistDel")->trigger(); },
                 {{}, [](QWidget* dialog) { click(dialog->findChild<QWidget*>("cmdPass1")); }});

    choose(MainMenu::Set);
    inspectWindow("set_service");
    inspectModal("detail_settings", [&] { click(find("cmdOptionDisp7")); });
    click(find("cmdOption2"));
    inspectWindow("set_calibration");
    // The calibration panel locks the menu, so it has to be left before choose() can reach the
    // next page.
    click(find("cmdCal2"));

    choose(MainMenu::Timeline);
    inspectWindow("timeline");

    // Lives on the stack although the window is its parent: it is destroyed on return, while the
    // window still exists, and so is no longer among the children that the window deletes.
    frmGasSel gas(settings, 0, window.get());
    gas.show();
    inspect(&gas, "gas_select");
    frmUpload progress(window.get());
    for (const ProgressMode mode : {ProgressMode::Download, ProgressMode::CancellableUpload, ProgressMode::Zero,
                                    ProgressMode::Span, ProgressMode::CompleteDownload, ProgressMode::Writing}) {
        progress.showProgress(mode);
        inspect(&progress, QString("progress%1").arg(int(mode)));
        // One dialog serves all modes, so each is unloaded before the next is shown.
        progress.unload();
    }
    progress.showDumpList();
    inspect(&progress, "progress_dump_list");
    progress.unload();
}

TEST_F(LookTest, EveryPageAndDialogIsReadableInEachLanguageSizeAndPalette)
{
    logs = sample::writeSampleData(run, services);
    run.gDebugMode = run.gServiceMode = run.gDumpListMode = true;
    // The widest identity that the instrument can hold: capitals are allowed, and W is the widest.
    simulator.instrument.serialNo = "KT410-WWWWWWWWWWWWWW";
    simulator.instrument.stationId = simulator.instrument.userId = "WWWWWWWWWWWWWWWW";
    for (const Look& each : kLooks) {
        look = each.name;
        // Locale and palette are in force before openConnected() builds the window, and both are
        // put back at the end of each round.
        const ScopedLocale locale(each.locale);
        const ScopedPalette palette(each.dark);
        openConnected();
        press(DownloadCommand::InstrumentInfo);
        // A Look with {} holds a QSize of -1 by -1, which counts as empty, so the window keeps the
        // size that open() gave it.
        if (!each.window.isEmpty())
            window->resize(each.window);
        visitEverything();
    }
}

// The look checks are shown only sound pages above; each must still report what it is there to find, or the look test
// would pass whatever the program looked like. Every window holds a sound control beside the broken one.
TEST(LookChecks, ReportEachBrokenWidgetAndNothingElse)
{
    const QString tooLong = "A caption far too long for its place";
    // `reported` is the kind of problem expected. In the overlap case the labels cover x 10 to 90
    // and 50 to 130, y 40 to 60 and 50 to 70, so they share 40 by 10 pixels.
    const struct {
        const char* name;
        std::function<void(QWidget& window)> build;
        const char* reported;
    } cases[] = {
        {"a label that cuts its caption",
         [&](QWidget& window) { (new Label(&window, tooLong))->setGeometry(10, 40, 40, 20); }, "cut: "},
        {"a button that cuts its caption",
         [&](QWidget& window) { (new Button(&window, tooLong))->setGeometry(10, 40, 60, 24); }, "cut: "},
        {"a caption too tall for its label",
         [](QWidget& window) { (new Label(&window, "Gas"))->setGeometry(10, 40, 80, 4); }, "cut: "},
        {"two controls that overlap",
         [](QWidget& window) {
             (new Label(&window, "Gas"))->setGeometry(10, 40, 80, 20);
             (new Label(&window, "Unit"))->setGeometry(50, 50, 80, 20);
         },
         "overlap: "},
        {"a control that sticks out of its parent",
         [](QWidget& window) { (new Label(&window, "Gas"))->setGeometry(250, 40, 80, 20); }, "outside: "},
        {"a control that sticks out of its frame",
         [](QWidget& window) {
             auto* frame = new Frame(&window, "Alarm");
             frame->setGeometry(10, 40, 120, 60);
             (new Label(frame, "Gas"))->setGeometry(80, 20, 80, 20);
         },
         "outside: "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        // The label placed at 250 with a width of 80 ends at 330, 30 pixels past this edge.
        window.resize(300, 120);
        (new Label(&window, "Sound"))->setGeometry(10, 10, 120, 20);
        each.build(window);
        window.show();
        // Exactly one entry: the sound label must not be reported, nor the broken one twice.
        EXPECT_THAT(layoutProblems(&window), testing::ElementsAre(HasText(each.reported)));
        EXPECT_THAT(misnamedFrames(&window), testing::IsEmpty());
    }

    // A frame whose name to assistive tools is not its caption, shown or not.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        QWidget window;
        window.resize(300, 120);
        (new Frame(&window, "Sound"))->setGeometry(10, 10, 120, 40);
        auto* misnamed = new Frame(&window, "Alarm");
        misnamed->setGeometry(150, 10, 120, 40);
        misnamed->setAccessibleName("Warning");
        // A child hidden explicitly stays hidden when its window is shown, so the second round
        // does test a hidden frame.
        misnamed->setVisible(shown);
        window.show();
        EXPECT_THAT(misnamedFrames(&window),
                    testing::ElementsAre(testing::AllOf(HasText("\"Alarm\""), HasText("named \"Warning\""))));
        // A wrong name is no layout problem, so the two checks do not report each other's
        // findings.
        EXPECT_THAT(layoutProblems(&window), testing::IsEmpty());
    }
}

} // namespace
} // namespace kt410
