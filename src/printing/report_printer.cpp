#include "printing/report_printer.h"

#include "controls/printers.h"
#include "controls/twips.h"
#include "controls/widgets.h"
#include "foundation/log_database.h"
#include "foundation/texts.h"
#include "platform/failure.h"
#include "presentation/due_dates.h"
#include "presentation/trend_loader.h"
#include "printing/printer_dialog.h"
#include "printing/report_kinds.h"
#include "printing/reports.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace kt410 {
namespace {

constexpr double kScreenDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr double kMetresPerInch = 0.0254;

/// The graph report's trend, ready before a printer is asked for.
GraphModel graphOf(const PrintRequest& request, const Settings& settings)
{
    GraphModel graph;
    if (request.PrintType && reportOf(request.DataType).trend) {
        if (!request.record)
            throw Failure(GetResString(Text::ReportLogMissing));
        loadTrend(graph, *request.record, TrendGraphOptions::paper(settings));
    }
    return graph;
}

QString causeOf(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&error))
        return failure->message();
    return QString::fromUtf8(error.what());
}

/// Clears a flag for as long as the object lives, whichever way the scope is left.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : mFlag(flag) { mFlag = false; }
    ~ScopedFlag() { mFlag = true; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};

} // namespace

frmPrint::frmPrint(AppContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), mContext(context), cmdPrint(new QPushButton("Print", this))
{
    setObjectName("frmPrint");
    setWindowTitle("Print Preview");
    setAttribute(Qt::WA_OpaquePaintEvent);
    CopyFont(this, mContext.settings.gFont);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setGeometry(toPixels(5640), 0, toPixels(1452), toPixels(492));
    resize(toPixels(8565), toPixels(5520));
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        // No view stands behind the preview to tell it.
        if (GoPrinter(mPreviewRequest) == PrintOutcome::Changed) {
            mContext.dialogs.error(
                this, GetResString(Text::ReportNotPrinted,
                                   GetResString(Text::DatabaseReplaced, mContext.services.database.path())));
        }
    });
}

QWidget* frmPrint::dialogParent()
{
    // Over the window whose Print button was pressed, which may be the Data View window.
    if (isVisible())
        return this;
    QWidget* active = QApplication::activeWindow();
    return active ? active : parentWidget();
}

PrintOutcome frmPrint::GoPrinter(const PrintRequest& request)
{
    try {
        return printRun(request, graphOf(request, mContext.settings));
    } catch (const DatabaseReplaced&) {
        return PrintOutcome::Changed;
    } catch (const std::exception& error) {
        mContext.dialogs.error(dialogParent(), GetResString(Text::ReportNotPrinted, causeOf(error)));
        return PrintOutcome::Failed;
    }
}

PrintOutcome frmPrint::printRun(const PrintRequest& request, const GraphModel& graph)
{
    const QStringList printers = Printers::names(mContext.run.gPdfFolder);
    if (printers.isEmpty())
        throw Failure(GetResString(Text::NoPrinter));
    QWidget* const asker = dialogParent();
    const std::optional<QString> chosen =
        frmSetPrinter::choose(asker, printers, Printers::current(), mContext.settings.gFont);
    if (!chosen)
        return PrintOutcome::NotChosen;
    // The list is gone from the screen before the report is made, which may take a while, under the hourglass.
    showWindowsAgain();
    const OverridePointer hourglass;

    // The file may have been changed while the list was open: nothing that the view read of it before is printed.
    if (request.generation != 0)
        mContext.services.database.connection(request.generation);

    const ReportKind& report = reportOf(request.DataType);
    const std::unique_ptr<PrintJob> job = Printers::open(*chosen, report.orientation, mContext.run.gPdfFolder);
    try {
        ReportSurface surface(job->painter(), ReportSurface::Kind::Printer, [&] { job->newPage(); });
        ReportBody body(request, mContext.run, mContext.services, surface);
        body.PrintHeader();
        body.print(report.sections(request.PrintType, false), graph);
        job->finish();
    } catch (...) {
        job->abort();
        throw;
    }
    return PrintOutcome::Printed;
}

void frmPrint::Preview(const PrintRequest& request)
{
    mPreviewRequest = request;
    centerOnScreen(this);
    show();
    Form_Activate();
    Form_Resize();
}

void frmPrint::resizeEvent(QResizeEvent*)
{
    Form_Resize();
}

void frmPrint::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmPrint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), mPage);
}

void frmPrint::Form_Activate()
{
    try {
        mGraph = graphOf(mPreviewRequest, mContext.settings);
    } catch (const std::exception& error) {
        mGraph = GraphModel();
        mContext.dialogs.error(this, GetResString(Text::PreviewNotDrawn, causeOf(error)));
    }
    update();
}

void frmPrint::Form_Resize()
{
    if (!isVisible() || isMinimized() || isMaximized() || !mPreviewIdle)
        return;
    const ScopedFlag busy(mPreviewIdle);

    // The page of the current printer, or A4 where there is none.
    const QSizeF page = Printers::currentPage().fullRectPoints().size();
    const int height = int(std::lround(width() * page.height() / page.width()));
    if (height != this->height())
        resize(width(), height);
    cmdPrint->setGeometry(3 * width() / 4, 0, width() / 5, toPixels(360));

    // The whole page as the screen would show it at full size, shrunk to the window when painted, so that the
    // report keeps the proportions of paper whatever the window's size.
    const QSizeF pixels = page * (kScreenDotsPerInch / kPointsPerInch);
    mPage = QImage(qRound(pixels.width()), qRound(pixels.height()), QImage::Format_RGB32);
    mPage.setDotsPerMeterX(qRound(kScreenDotsPerInch / kMetresPerInch));
    mPage.setDotsPerMeterY(mPage.dotsPerMeterX());
    mPage.fill(Qt::white);
    try {
        QPainter painter(&mPage);
        ReportSurface surface(painter, ReportSurface::Kind::Window);
        ReportBody body(mPreviewRequest, mContext.run, mContext.services, surface);
        body.PrintHeader();
        body.print(reportOf(mPreviewRequest.DataType).sections(mPreviewRequest.PrintType, true), mGraph);
    } catch (const std::exception& error) {
        mContext.dialogs.error(this, GetResString(Text::PreviewNotDrawn, causeOf(error)));
    }
    update();
}

QString GetDueText(DateTime date, int days, DateTime now)
{
    return DueRules{.now = now}.GetDueText(date, days);
}

} // namespace kt410
