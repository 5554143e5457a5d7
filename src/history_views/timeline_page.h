#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "controls/widgets.h"
#include "foundation/shown.h"
#include "foundation/texts.h"
#include "platform/failure.h"

class QCheckBox;
class QComboBox;

namespace kt410 {

class Timeline;

/// The Time page of debug mode: the time line of the chosen serial number, and its export.
class TimelinePage : public Frame {
    Q_OBJECT

public:
    explicit TimelinePage(AppContext context, QWidget* parent = nullptr);

    /// Lists the serial numbers and shows the first one's time line; call it before showing the page. It reports a
    /// failure itself.
    void LoadSerialCombo();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void cmbSerial_Click();
    void chkItem_Click(int index);
    void cmdSave_Click();
    /// Once another log database file has been opened in place of the one that the serial numbers were read from.
    void dropReplacedSerials();
    /// Lists the serial numbers; having read them from another file than before, says so once, with `why`.
    void listSerials(Text why);

    void showTimeline(Timeline timeline);
    void showFailure(const Failure& failure);

    AppContext mContext;
    std::shared_ptr<const Timeline> mTimeline;
    /// Of what the serial numbers were read from.
    LogDatabase::Shown mShown;

    QComboBox* cmbSerial;
    Button* cmdSave;
    std::vector<QCheckBox*> chkItem;
    Grid* vfgTimeSummary;
};

} // namespace kt410
