#include "history_views/timeline_page.h"

#include "controls/file_export.h"
#include "controls/twips.h"
#include "foundation/delimited.h"
#include "foundation/log_database.h"
#include "foundation/texts.h"
#include "history_views/timeline.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QComboBox>

namespace kt410 {
namespace {

struct ColumnSwitch {
    const char* caption;
    Timeline::Column column;
};

constexpr ColumnSwitch kSwitches[] = {
    {"Setting", Timeline::SettingEvent},       {"Power Event", Timeline::PowerEvent},
    {"Trouble Event", Timeline::TroubleEvent}, {"Interval Trend", Timeline::IntervalTrend},
    {"Alarm Event", Timeline::AlarmEvent},     {"Alarm Trend", Timeline::AlarmTrend},
    {"Calibration", Timeline::Calibration},    {"Bump Test", Timeline::BumpTest},
};
constexpr int kSwitchesPerRow = 4;

} // namespace

TimelinePage::TimelinePage(AppContext context, QWidget* parent)
    : Frame(parent, "Time"), mContext(context), mShown(
                                                    context.services.database, this, [this] { dropReplacedSerials(); },
                                                    warningBoxTelling(this, context, title(), Text::ListReadAgain)),
      cmbSerial(new QComboBox(this)), cmdSave(new Button(this, "Export"))
{
    cmbSerial->setObjectName("cmbSerial");
    Move(cmbSerial, 120, 360, 3135, 345);
    connect(cmbSerial, &QComboBox::currentIndexChanged, this, &TimelinePage::cmbSerial_Click);

    cmdSave->setObjectName("cmdSave");
    Move(cmdSave, 360, 720, 975, 375);
    connect(cmdSave, &Button::clicked, this, &TimelinePage::cmdSave_Click);

    auto* Frame1 = new Frame(this);
    Frame1->setObjectName("Frame1");
    Move(Frame1, 3480, 120, 6375, 975);
    for (int index = 0; index < int(std::size(kSwitches)); ++index) {
        auto* box = new QCheckBox(kSwitches[index].caption, Frame1);
        box->setObjectName("chkItem" + QString::number(index));
        box->setChecked(true);
        Move(box, 120 + index % kSwitchesPerRow * 1545, 210 + index / kSwitchesPerRow * 360, 1545, 300);
        connect(box, &QCheckBox::toggled, this, [this, index] { chkItem_Click(index); });
        chkItem.push_back(box);
    }

    vfgTimeSummary = new Grid(this);
    vfgTimeSummary->setObjectName("vfgTimeSummary");
    vfgTimeSummary->setFixedCols(1);
    showTimeline({});
}

void TimelinePage::LoadSerialCombo()
{
    listSerials(Text::ListReadAgain);
}

void TimelinePage::listSerials(Text why)
{
    try {
        const QSignalBlocker oneBuildOnly(cmbSerial);
        cmbSerial->clear();
        mShown.clear();
        const auto connection = mContext.services.database.connection();
        Database& database = *connection;
        cmbSerial->addItems(loggedSerialNumbers(database));
        mShown.read();
    } catch (const Failure& failure) {
        showFailure(failure);
        return;
    }
    cmbSerial_Click();
    mShown.tell(why);
}

void TimelinePage::resizeEvent(QResizeEvent*)
{
    constexpr double kMargin = 120;
    constexpr double kGridTop = 1200;
    Move(vfgTimeSummary, kMargin, kGridTop, Width(this) - 2 * kMargin, Height(this) - kGridTop - kMargin);
}

void TimelinePage::cmbSerial_Click()
{
    if (cmbSerial->currentIndex() < 0) {
        showTimeline({});
        return;
    }
    try {
        const OverridePointer hourglass;
        const auto connection = mContext.services.database.connection(mShown.generation());
        Database& database = *connection;
        showTimeline(Timeline(database, cmbSerial->currentText()));
    } catch (const DatabaseReplaced&) {
        // The serial number chosen is one of the file before: the new file's are listed instead.
        listSerials(Text::ReplacedTimelineNotShown);
    } catch (const Failure& failure) {
        showFailure(failure);
    }
}

void TimelinePage::dropReplacedSerials()
{
    // A page out of view lists the serial numbers again, and says why, when it is opened; one under a window that
    // is not its own (such as the box that told the change before) keeps its list until that window closes.
    if (isInView(this)) {
        LoadSerialCombo();
    } else if (!isVisible()) {
        const QSignalBlocker noBuild(cmbSerial);
        cmbSerial->clear();
        mShown.clear();
        showTimeline({});
    }
}

void TimelinePage::chkItem_Click(int index)
{
    vfgTimeSummary->setColumnHidden(kSwitches[index].column, !chkItem[index]->isChecked());
}

void TimelinePage::cmdSave_Click()
{
    // Found changed while a window that is not the page's own was over it: the file now there is listed instead.
    if (mShown.replaced())
        return LoadSerialCombo();
    const FileRequest request = {.proposedPath = joinPath(mContext.run.gProgramFolder, "Time.csv"),
                                 .filter = "csv file|*.csv|All|*.*",
                                 .confirmOverwrite = true};
    const quint64 generation = mShown.generation();
    try {
        exportFile(mContext.dialogs, this, request, [&, timeline = mTimeline](const FileChoice&) {
            // Save As may have been open when the file was changed: nothing read of the file before is written.
            mContext.services.database.connection(generation);
            return exportBytes(timeline->csvText());
        });
    } catch (const DatabaseReplaced&) {
        listSerials(Text::ReplacedTimelineNotExported);
    }
}

void TimelinePage::showTimeline(Timeline timeline)
{
    mTimeline = std::make_shared<const Timeline>(std::move(timeline));
    vfgTimeSummary->setTable(mTimeline);
    // By every row, since a column's first text may come late.
    vfgTimeSummary->AutoSize(Timeline::Number, Timeline::BumpTest, mTimeline->Rows());
    for (int index = 0; index < int(chkItem.size()); ++index)
        chkItem_Click(index);
    cmdSave->setEnabled(true);
}

/// Neither the previous instrument's rows stay, nor can the empty table be exported as if nothing had happened.
void TimelinePage::showFailure(const Failure& failure)
{
    showTimeline({});
    cmdSave->setEnabled(false);
    mShown.cannotRead([&] { mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message())); });
}

} // namespace kt410
