// Writes every export and every report of a data folder into another folder, so that what the program writes before
// and after a change can be compared file by file (scripts/outputs). It answers each dialog itself, prints on the PDF
// printer and takes the language from the locale.

#include "browse/browse_page.h"
#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "history_views/latest_page.h"
#include "history_views/timeline_page.h"
#include "platform/files.h"
#include "printing/report_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

using namespace kt410;

namespace {

/// Saves under the name it is given next, says yes to every question and keeps every message.
class AnsweringDialogs : public Dialogs {
public:
    // Consumed by the next save dialog. While it is empty, that dialog counts as cancelled.
    QString nextFile;
    // Counts from 1, in the order in which the request's filter lists the file types.
    int nextFilter = 1;
    QStringList messages;
    // Kept even when the save is cancelled, which is how exportAll() learns the file types without
    // writing a file.
    std::optional<FileRequest> lastRequest;

    void message(QWidget*, const QString& text, const QString& title, MessageIcon) override
    {
        messages += title + ": " + text;
    }
    bool askYesNo(QWidget*, const QString&, const QString&, MessageIcon) override { return true; }
    std::optional<FileChoice> chooseFileToOpen(QWidget*, const FileRequest&) override { return std::nullopt; }
    std::optional<FileChoice> chooseFileToSave(QWidget*, const FileRequest& request) override
    {
        lastRequest = request;
        if (nextFile.isEmpty())
            return std::nullopt;
        // Taking the name out means that it serves one save. A second dialog that nobody prepared
        // is cancelled instead of overwriting the first file.
        return FileChoice{std::exchange(nextFile, {}), nextFilter};
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
};

// A filter is a chain of label and pattern pairs, so two parts make one type:
// "CSV|*.csv|Text|*.txt" splits into 4 parts and gives 2. An empty filter splits into one part and
// gives 0.
int filterCount(const FileRequest& request)
{
    return int(request.filter.split(u'|').size() / 2);
}

/// Chooses the PDF printer in the printer dialog as soon as it opens.
void answerPrinterDialog()
{
    // A modal dialog holds up its caller until it is closed, so the answer has to come from a
    // timer that fires in the dialog's own event loop.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Stopped before the click, because the click may process further events, and another
        // timeout would then answer a second time.
        poll->stop();
        poll->deleteLater();
        if (auto* list = dialog->findChild<QComboBox*>("cmbList"))
            list->setCurrentIndex(list->findText("PDF"));
        if (auto* ok = dialog->findChild<QPushButton*>("cmdOK"))
            ok->click();
    });
    poll->start(1);
}

class Outputs {
public:
    // The members depend on each other in the order of their declaration: mRun copies mSpool,
    // mServices needs mDatabase, and mContext ties together the settings, run state, services and
    // dialogs that the printer and the pages use.
    Outputs(const QString& dataFolder, const QString& outputFolder)
        : mOut(outputFolder), mSpool(qEnvironmentVariable("KT410_PDF_PRINTER")),
          mSettings(dataFolder), mRun{.gProgramFolder = dataFolder,
                                      .gTrendFolder = QDir(dataFolder).filePath(kTrendFolderName),
                                      .gPdfFolder = mSpool},
          mDatabase(QDir(dataFolder).filePath(kDatabaseFileName)),
          mServices(systemClock(), mDatabase), mContext{mSettings, mRun, mServices, mDialogs}, mPrinter(mContext)
    {
        // An empty path makes QDir stand for the working directory, so print() would look for its
        // reports there.
        if (mSpool.isEmpty())
            throw Failure("KT410_PDF_PRINTER", "names no folder for the PDF printer");
    }

    // Goes through the logs, then the latest results, then the timeline. The messages come last
    // because every earlier step can add to them.
    void writeAll()
    {
        BrowsePage page(mContext);
        page.resize(1024, 700);
        page.show();
        page.setPrinter([this](const PrintRequest& request) { return print(request); });
        const auto connection = mServices.database.connection();
        Database& database = *connection;
        // The fixed order keeps the lines of messages.txt comparable between two runs.
        for (const Row& row : database.rows("SELECT SeqNo, Types, Model FROM Log_head ORDER BY SeqNo")) {
            const LogRef log{LogKind(row.integer("Types")), row.integer("SeqNo"), row.text("Model")};
            // Log 42 of kind 3 becomes "000042-kind3". The zeros make the files sort by number.
            const QString name = QString("%1-kind%2").arg(log.SeqNo, 6, 10, QChar('0')).arg(int(log.Types));
            mName = name;
            if (!page.BrowseData(log))
                continue;
            auto* table = page.findChild<QRadioButton*>("optBrowse0");
            auto* graph = page.findChild<QRadioButton*>("optBrowse1");
            // The chosen view decides what the export and print buttons put out, so it is clicked
            // before them. The suffixes "-table" and "-graph" keep the two sets of files apart.
            table->click();
            exportAll(page, name + "-table");
            click(page, "cmdBrowse0", name + "-table");
            if (graph->isEnabled()) {
                graph->click();
                exportAll(page, name + "-graph");
                click(page, "cmdBrowse0", name + "-graph");
            }
        }

        LatestPage latest(mContext, [] { return false; });
        latest.setPrinter([this](const PrintRequest& request) { return print(request); });
        latest.resize(1024, 700);
        latest.ShowLatestHist();
        latest.show();
        // The option buttons of a pane are numbered from 0 without gaps. The first number that is
        // not found ends the pane.
        for (const char* pane : {"optHistory", "optBumpHistory"}) {
            for (int view = 0;; ++view) {
                auto* option = latest.findChild<QRadioButton*>(pane + QString::number(view));
                if (!option)
                    break;
                option->click();
                mName = QString("latest-%1-%2").arg(pane).arg(view);
                for (const char* button : {"cmdLastCal", "cmdLastBump"}) {
                    auto* print = latest.findChild<QPushButton*>(button);
                    // Both print buttons are tried for every option, but the one that counts must
                    // share a parent with the option. Otherwise a view of one pane would also
                    // print the other pane under its name. Visibility is part of the test, so the
                    // page has to be shown first.
                    if (print && print->isVisible() && print->isEnabled() &&
                        print->parentWidget()->isAncestorOf(option))
                        print->click();
                }
            }
        }

        TimelinePage timeline(mContext);
        timeline.resize(1024, 700);
        timeline.LoadSerialCombo();
        timeline.show();
        auto* serials = timeline.findChild<QComboBox*>("cmbSerial");
        for (int index = 0; index < serials->count(); ++index) {
            serials->setCurrentIndex(index);
            // Set anew for each serial number, because the save dialog uses the name up.
            mDialogs.nextFile = mOut.filePath("timeline-" + serials->itemText(index) + ".csv");
            timeline.findChild<QPushButton*>("cmdSave")->click();
        }

        writeFileAtomically(mOut.filePath("messages.txt"), mDialogs.messages.join(u'\n').toUtf8() + '\n');
    }

private:
    /// An export in each file type that the export offers.
    void exportAll(BrowsePage& page, const QString& name)
    {
        auto* button = page.findChild<QPushButton*>("cmdBrowse2");
        if (!button->isEnabled())
            return;
        // Without the reset, a click that opens no dialog would be judged by the request of an
        // earlier export. Now it counts as 0 types.
        mDialogs.lastRequest.reset();
        button->click(); // only to learn the file types
        const int types = mDialogs.lastRequest ? filterCount(*mDialogs.lastRequest) : 0;
        for (int type = 1; type <= types; ++type) {
            mDialogs.nextFilter = type;
            // The ending is what follows the last dot of the proposed path, and the type number
            // keeps types with the same ending apart: "000042-kind3-table-type2.csv".
            mDialogs.nextFile = mOut.filePath(
                QString("%1-type%2.%3").arg(name).arg(type).arg(mDialogs.lastRequest->proposedPath.section(u'.', -1)));
            button->click();
        }
    }

    void click(QWidget& page, const char* button, const QString& name)
    {
        auto* control = page.findChild<QPushButton*>(button);
        if (!control->isEnabled())
            return;
        // Set before the click, since print() runs during it and names the report after mName.
        mName = name;
        control->click();
    }

    // Called by the pages while their print button is being clicked. It finds the report by
    // comparing the spool folder before and after, and moves it to the output folder under mName.
    PrintOutcome print(const PrintRequest& request)
    {
        const QDir spool(mSpool);
        const QStringList before = spool.entryList({"*.pdf"}, QDir::Files, QDir::Name);
        // Has to be started first: GoPrinter() does not return until its dialog has been answered.
        answerPrinterDialog();
        const PrintOutcome outcome = mPrinter.GoPrinter(request);
        const QStringList after = spool.entryList({"*.pdf"}, QDir::Files, QDir::Name);
        // Exactly one more PDF counts as a report. Anything else, such as a print that was
        // refused, leaves a line in the messages, so that the comparison shows it.
        if (after.size() != before.size() + 1) {
            mDialogs.messages += mName + ": no report";
            return outcome;
        }
        QFile::rename(spool.filePath(after.last()), mOut.filePath(mName + ".pdf"));
        return outcome;
    }

    // Keep the order of these fields, as the constructor initialises them in this order and later
    // ones refer to earlier ones.
    QDir mOut;
    QString mSpool;
    Settings mSettings;
    RunState mRun;
    LogDatabase mDatabase;
    RunServices mServices;
    AnsweringDialogs mDialogs;
    AppContext mContext;
    frmPrint mPrinter;
    QString mName;
};

} // namespace

int main(int argc, char* argv[])
{
    installCauseTexts();
    QApplication application(argc, argv);
    // Read from the application and not from argv, because QApplication has by then removed the
    // options meant for Qt itself.
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: KT410_PDF_PRINTER=SPOOL kt410-outputs DATA_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    try {
        makeFolder(arguments[1]);
        // Constructed inside the try block, so a missing printer folder is reported like any other
        // Failure. The exit code is 2 for wrong usage and 1 for a failure.
        Outputs(arguments[0], arguments[1]).writeAll();
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kt410-outputs: %s\n", failure.what());
        return 1;
    }
}
