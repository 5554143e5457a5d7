#include "history_views/latest_page.h"

#include "controls/twips.h"
#include "history_views/latest_pane.h"

namespace kt410 {
namespace {

const LatestPane::Description kCalibrationPane = {
    .source = kLatestCalibrations,
    .report = LogKind::LastCalibration,
    .caption = Text::LastCalibration,
    .viewCaptions = {Text::NeedCalibration, Text::CalibrationDate, Text::CalibrationRecord},
    .deleteQuestion = Text::ConfirmDeleteHistory,
    .deleteTitle = Text::DeleteHistoryTitle,
    .names = {"fraMenu41", "optHistory", "cmdLastCal", "vfgHistory", "mnuHistDels", "mnuHistDel"}};

const LatestPane::Description kBumpTestPane = {
    .source = kLatestBumpTests,
    .report = LogKind::LastBumpTest,
    .caption = Text::LastBumpTest,
    .viewCaptions = {Text::NeedBumpTest, Text::BumpTestDate, Text::BumpTestRecord},
    .deleteQuestion = Text::ConfirmDeleteBumpHistory,
    .deleteTitle = Text::DeleteBumpHistoryTitle,
    .names = {"fraMenu42", "optBumpHistory", "cmdLastBump", "vfgBumpHistory", "mnuBumpHistDels", "mnuBumpHistDel"}};

} // namespace

LatestPage::LatestPage(AppContext context, const DeletionGate& gate, QWidget* parent)
    : Frame(parent, GetResString(Text::LastCalibration)), mContext(context),
      fraMenu41(new LatestPane(kCalibrationPane, context, gate, this)),
      fraMenu42(new LatestPane(kBumpTestPane, context, gate, this))
{
    connect(fraMenu41, &LatestPane::foundEmpty, this, [this] {
        mContext.dialogs.message(this, GetResString(Text::NoCalibrationData),
                                 GetResString(Text::NoCalibrationDataTitle), MessageIcon::Critical);
    });
    connect(fraMenu42, &LatestPane::foundEmpty, this, [this] {
        mNoBumpHistory = true;
        layOut();
    });
    for (LatestPane* pane : {fraMenu41, fraMenu42})
        connect(pane, &LatestPane::changedWhileShown, this, &LatestPage::refillPanes);
}

void LatestPage::ShowLatestHist()
{
    if (refillPanes())
        for (LatestPane* pane : {fraMenu41, fraMenu42})
            pane->tellOpened(Text::ListReadAgain);
}

bool LatestPage::refillPanes()
{
    // Either table may be readable without the other; where both fail, it is nearly always for the same reason.
    std::optional<Failure> firstFailure;
    for (LatestPane* pane : {fraMenu41, fraMenu42}) {
        try {
            pane->refill();
        } catch (const Failure& failure) {
            firstFailure = firstFailure.value_or(failure);
        }
    }
    if (!firstFailure)
        return true;
    // A failure says what is wrong with the file now there (that it is gone, say), once for both halves; a change
    // before it is told at the next opening that reads the file.
    const std::function<void()> say = [&] {
        mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, firstFailure->message()));
    };
    bool said = false;
    for (LatestPane* pane : {fraMenu41, fraMenu42})
        said = pane->cannotRead(said ? std::function<void()>() : say) || said;
    return false;
}

void LatestPage::setPrinter(const PrintReport& printer)
{
    for (LatestPane* pane : {fraMenu41, fraMenu42})
        pane->setPrinter(printer);
}

void LatestPage::resetViews()
{
    for (LatestPane* pane : {fraMenu41, fraMenu42})
        pane->setView(LatestHistView::Needed);
}

void LatestPage::layOut()
{
    // Clear of the page's own caption; the lower half ends at the page's bottom edge, so that its border, its scroll
    // bar and its last row are not cut off.
    constexpr double kTop = 240;
    const double room = Height(this) - kTop;
    Move(fraMenu41, 0, kTop, Width(this), mNoBumpHistory ? room : room / 2);
    Move(fraMenu42, 0, Bottom(fraMenu41), Width(this), Height(this) - Bottom(fraMenu41));
    fraMenu42->setHidden(mNoBumpHistory);
}

} // namespace kt410
