#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "platform/files.h"
#include "sample_data/sample_folder.h"

#include <QComboBox>
#include <QTest>
#include <QTreeView>

#include <algorithm>

namespace kt410 {
namespace {

/// Every text of the tree, its closed branches too.
QStringList treeTexts(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        texts << index.data().toString() << treeTexts(model, index);
    }
    return texts;
}

QStringList comboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int index = 0; index < combo.count(); ++index)
        texts << combo.itemText(index);
    return texts;
}

struct UnderAWindow : MainWindowTest {
    UnderAWindow()
    {
        run.gDebugMode = true;
        EXPECT_TRUE(QFile::copy(logDatabase.path(), original));
    }

    /// A copy of the log database whose logs are all of this serial number.
    QString copyOfSerial(const QString& serialNo)
    {
        const QString copy = path(serialNo + ".mdb");
        EXPECT_TRUE(QFile::copy(original, copy));
        openLogDatabase(copy).execute("UPDATE Log_head SET SerialNo = ?", {serialNo});
        return copy;
    }

    /// Waits until the program has found the file changed.
    void waitForTheChange(quint64 generation)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return services.database.generation() != generation; }, kPatienceMs));
    }

    /// The file as it was at the start, and the page read and told of it before the next case.
    void putBackTheOriginal(MainMenu::Item page)
    {
        if (QFileInfo::exists(logDatabase.path()))
            writeOverInPlace(logDatabase.path(), original);
        else
            EXPECT_TRUE(QFile::copy(original, logDatabase.path()));
        services.database.probe();
        choose(MainMenu::Download);
        choose(page);
        QCoreApplication::processEvents();
    }

    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    const QString original = path("original.mdb");
};

struct View {
    const char* name;
    MainMenu::Item page;
    /// The serial numbers and the rest of what the view lists.
    std::function<QStringList(const UnderAWindow&)> listed;
};

const View kViews[] = {
    {"Data page", MainMenu::Data,
     [](const UnderAWindow& rig) { return treeTexts(*rig.find<QTreeView>("tvwLog")->model()); }},
    {"time line", MainMenu::Timeline,
     [](const UnderAWindow& rig) { return comboTexts(*rig.find<QComboBox>("cmbSerial")); }},
};

// Further changes come while the box that told the first one is open: the view reads the file at once when the box
// closes, and tells it once, a removal as a removal, never in a second box over the first.
TEST_F(UnderAWindow, AChangeThatComesWhileABoxIsOpenIsReadAndToldAsSoonAsItCloses)
{
    const QString s7 = copyOfSerial("S7"), s8 = copyOfSerial("S8"), s9 = copyOfSerial("S9");
    open();
    for (const bool removed : {false, true}) {
        for (const View& view : kViews) {
            SCOPED_TRACE(QString("%1, %2")
                             .arg(view.name, removed ? "changed, then removed" : "copied over thrice")
                             .toStdString());
            choose(view.page);
            QCoreApplication::processEvents();
            dialogs.messages.clear();
            int open = 0;
            int mostOpen = 0;
            QStringList listedUnderTheBox;
            std::optional<QStringList> listedAtTheSecondBox;
            dialogs.whileShowing = [&] {
                mostOpen = std::max(mostOpen, ++open);
                if (dialogs.messages.size() == 1) {
                    // Each change is seen, and its notices have run, while the box is still open.
                    const auto changeTo = [&](const QString& copy) {
                        // The program's own work may look at the file meanwhile.
                        services.database.connection();
                        const quint64 generation = services.database.generation();
                        if (copy.isEmpty())
                            removeFile(logDatabase.path());
                        else
                            writeOverInPlace(logDatabase.path(), copy);
                        waitForTheChange(generation);
                        QCoreApplication::processEvents();
                    };
                    if (removed) {
                        changeTo({});
                    } else {
                        changeTo(s8);
                        changeTo(s9);
                    }
                    listedUnderTheBox = view.listed(*this);
                } else {
                    // The box stands over what the view read of the file now there.
                    listedAtTheSecondBox = view.listed(*this);
                }
                --open;
            };
            if (removed) {
                openLogDatabase(logDatabase.path())
                    .execute("UPDATE Log_head SET Names = 'other' WHERE SeqNo = (SELECT MIN(SeqNo) FROM Log_head)");
            } else {
                writeOverInPlace(logDatabase.path(), s7);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages.size() >= 2; }, kPatienceMs))
                << dialogs.messageTexts().join(u'\n').toStdString();
            QCoreApplication::processEvents();
            dialogs.whileShowing = {};

            EXPECT_EQ(mostOpen, 1);
            const QString readAgain = "The list was read again from the new file.";
            EXPECT_THAT(dialogs.messageTexts(),
                        testing::ElementsAre(HasText(readAgain),
                                             testing::AllOf(HasText(logDatabase.path()),
                                                            HasText(removed ? "is no longer there" : readAgain))));
            const QStringList listed = view.listed(*this);
            EXPECT_EQ(listedAtTheSecondBox, listed);
            if (removed) {
                EXPECT_THAT(listed, testing::IsEmpty());
            } else {
                // Under the box the view kept what it had read, as the user saw it.
                EXPECT_TRUE(listedUnderTheBox.contains("S7"));
                EXPECT_TRUE(listed.contains("S9"));
                EXPECT_FALSE(listed.contains("S7") || listed.contains("S8"));
            }
            putBackTheOriginal(view.page);
        }
    }
}

// The time line's Export, with Save As open while the file is copied over, changed by another program or taken away:
// nothing is written, and one box says why.
TEST_F(UnderAWindow, TheTimeLineExportsNothingOfAFileChangedWhileTheFileIsChosen)
{
    const QString s7 = copyOfSerial("S7");
    open();
    choose(MainMenu::Timeline);
    const QString exported = path("out.csv");
    const struct {
        const char* name;
        std::function<void()> change;
        const char* told;
    } changes[] = {
        {"copied over", [&] { writeOverInPlace(logDatabase.path(), s7); },
         "so the file was not written: the time line shown was one of the file before"},
        {"changed by another program",
         [&] {
             openLogDatabase(logDatabase.path())
                 .execute("UPDATE Log_head SET Names = 'other' WHERE SeqNo = (SELECT MIN(SeqNo) FROM Log_head)");
         },
         "so the file was not written: the time line shown was one of the file before"},
        {"removed", [&] { removeFile(logDatabase.path()); }, "is no longer there"},
    };
    for (const auto& [name, change, told] : changes) {
        SCOPED_TRACE(name);
        ASSERT_GT(find<QComboBox>("cmbSerial")->count(), 0);
        dialogs.messages.clear();
        dialogs.files = {FileChoice{exported, 1}};
        dialogs.whileChoosingFile = [&] {
            const quint64 generation = services.database.generation();
            change();
            waitForTheChange(generation);
            QCoreApplication::processEvents();
        };
        click(find("cmdSave"));
        dialogs.whileChoosingFile = {};
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFileInfo::exists(exported));
        EXPECT_THAT(dialogs.messageTexts(),
                    testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()), HasText(told))));
        putBackTheOriginal(MainMenu::Timeline);
    }
}

// A removal is told once, where the user is; while no file is there no view says more, however often it is opened;
// the file put back is read as a changed file, with one box.
TEST_F(UnderAWindow, ARemovalIsToldOnceAndTheFilePutBackIsReadAsAChangedFile)
{
    open();
    choose(MainMenu::Data);
    LogRef trend = logs.intervalTrend;
    trend.generation = services.database.generation();
    emit find<DataPage>("fraMenu2")->viewRequested(trend);
    auto* page = find<BrowsePage>("fraMenu3");
    ASSERT_TRUE(page->isVisible());

    removeFile(logDatabase.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    EXPECT_EQ(page->title(), "Data View");
    click(BrowseControls(page).returnButton);
    ASSERT_TRUE(find("fraMenu2")->isVisible());
    for (const MainMenu::Item item :
         {MainMenu::Data, MainMenu::LastCalibration, MainMenu::Timeline, MainMenu::Download, MainMenu::Data}) {
        choose(item);
        QCoreApplication::processEvents();
    }
    EXPECT_THAT(treeTexts(*find<QTreeView>("tvwLog")->model()), testing::IsEmpty());
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()), HasText("is no longer there"))));

    dialogs.messages.clear();
    ASSERT_TRUE(QFile::copy(original, logDatabase.path()));
    choose(MainMenu::Data);
    QCoreApplication::processEvents();
    EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre(HasText("The list was read again from the new file.")));
    EXPECT_THAT(treeTexts(*find<QTreeView>("tvwLog")->model()), testing::Contains(logs.intervalTrend.ModelName));
}

} // namespace
} // namespace kt410
