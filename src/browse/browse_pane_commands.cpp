#include "browse/browse_pane.h"

#include "controls/file_export.h"
#include "foundation/delimited.h"
#include "foundation/numbers.h"
#include "graph/graph_widget.h"
#include "link/upload_dialog.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>

namespace kt410 {
namespace {

// The file types of the save dialog. From the fourth on, the unit is a field of its own.
constexpr int kTabFileType = 2;
constexpr int kFirstSeparatedFileType = 4;
/// In the one filter that has it.
constexpr int kLelFileType = 4;

} // namespace

void BrowsePane::cmdBrowse_Click(Command command)
{
    switch (command) {
    case PrintCommand: print(); break;
    case CopyCommand: copy(); break;
    case ExportCommand: isChosen(GraphView) ? exportBitmap() : exportText(); break;
    case SummaryCommand:
        vfgSummary->setVisible(vfgSummary->isHidden());
        Form_Resize();
        break;
    case ReturnCommand: emit returnRequested(); return;
    }
    refreshGraph();
}

void BrowsePane::print()
{
    if (endCommand(Text::ReplacedNotPrinted) || !mPrinter)
        return;
    const PrintOutcome outcome = mPrinter({.DataType = mBrowseDatas.Types,
                                           .PrintType = isChosen(GraphView),
                                           .SeqNo = mBrowseDatas.SeqNo,
                                           .ModelName = mBrowseDatas.ModelName,
                                           .generation = mShown.generation(),
                                           .shown = mBrowseDatas.shown,
                                           .record = mBrowseDatas.record,
                                           .table = vfgBrowse->sharedTable()});
    // The printer's list may have been open when the file was found changed.
    const bool refused = outcome == PrintOutcome::Changed;
    endCommand(refused ? Text::ReplacedNotPrinted : Text::LogDropped, refused);
}

void BrowsePane::copy()
{
    try {
        const OverridePointer hourglass;
        if (isChosen(GraphView))
            QGuiApplication::clipboard()->setImage(otkGraph->Picture());
        else
            QGuiApplication::clipboard()->setText(MakeDataSample(mBrowseDatas, vfgBrowse->table(), textFormat(u'\t')));
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::CopyFailed, failure.message()));
    }
}

void BrowsePane::exportText()
{
    const Text filter = textFilter();
    // The export keeps its own hold on the log, whatever the pane comes to show while its dialogs are open.
    const BrowseDatasType log = mBrowseDatas;
    const std::shared_ptr<const Table> table = vfgBrowse->sharedTable();
    exportAs("Sample.csv", filter, [&](int fileType) {
        mFileType.separateUnits = fileType >= kFirstSeparatedFileType;
        mFileType.volumeAsLel = fileType == kLelFileType && filter == Text::FilterTextLelAndUnits;

        // No input is processed until the file is written, so no other command can run meanwhile.
        frmUpload progress(this);
        if (mStyle.showsExportProgress) {
            progress.showProgress(ProgressMode::Writing);
            progress.redraw();
        }
        QString text = MakeDataSample(log, *table, textFormat(fileType == kTabFileType ? u'\t' : GetListSeparator()));
        if (!log.IntervalData() || mStyle.intervalExportEndsWithEmptyLine)
            text += kLineEnd;
        return exportBytes(text);
    });
}

void BrowsePane::exportBitmap()
{
    exportAs("Sample.bmp", Text::FilterBitmap, [this](int) {
        QBuffer bitmap;
        QImageWriter writer(&bitmap, "bmp");
        if (!writer.write(otkGraph->Picture()))
            throw Failure(writer.errorString());
        return bitmap.data();
    });
}

void BrowsePane::exportAs(const QString& defaultName, Text filter, const std::function<QByteArray(int)>& contents)
{
    if (endCommand())
        return;
    mFileType = {};
    const FileRequest request{.proposedPath =
                                  proposedExportPath(mContext.run.gProgramFolder, defaultName, mLastExportFile),
                              .filter = GetResString(filter)};
    const quint64 generation = mShown.generation();
    try {
        const auto written = exportFile(mContext.dialogs, this, request, [&](const FileChoice& choice) {
            // Save As may have been open when the file was changed: nothing read of the file before is written.
            mContext.services.database.connection(generation);
            return contents(choice.filterIndex);
        });
        if (written)
            mLastExportFile = written->path;
    } catch (const DatabaseReplaced&) {
        endCommand(Text::ReplacedNotExported, true);
        return;
    }
    endCommand();
}

Text BrowsePane::textFilter() const
{
    const LogKind kind = mBrowseDatas.Types;
    if (kind != LogKind::IntervalTrend && kind != LogKind::AlarmTrend)
        return Text::FilterText;
    const bool offersLel = kind == LogKind::AlarmTrend || mStyle.alwaysOffersLelExport ||
                           GasTitleText(*mBrowseDatas.record, 0).contains("%LEL");
    return offersLel ? Text::FilterTextLelAndUnits : Text::FilterTextUnits;
}

SampleTextFormat BrowsePane::textFormat(QChar delimiter) const
{
    SampleTextFormat format = mFileType;
    format.delimiter = delimiter;
    format.listsUnitEvents = mContext.run.gDebugMode;
    format.style = mStyle.text;
    return format;
}

} // namespace kt410
