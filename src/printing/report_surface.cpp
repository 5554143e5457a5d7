/*
 * Turns twips into device units: the constructor derives one scale from the device's horizontal
 * resolution, drawing calls multiply by it, and measurements divide by it. Text and lines both
 * move the current position, so the order of calls decides where later text lands.
 */
#include "printing/report_surface.h"

#include "platform/failure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace kt410 {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kPaperDotsPerInch = 300;

} // namespace

ReportSurface::ReportSurface(QPainter& painter, Kind kind, std::function<void()> newPage)
    : mPainter(painter), mKind(kind), mNewPage(std::move(newPage)),
      mScale(painter.device()->logicalDpiX() / kTwipsPerInch), mScaleWidth(painter.device()->width() / mScale),
      mScaleHeight(painter.device()->height() / mScale)
{
}

ReportSurface::Orientation ReportSurface::orientation() const
{
    if (!isPrinter())
        return NoOrientation;
    // A square page counts as portrait.
    return mScaleWidth > mScaleHeight ? Landscape : Portrait;
}

double ReportSurface::TextWidth(const QString& text, const QFont& font) const
{
    return QFontMetricsF(font, mPainter.device()).horizontalAdvance(text) / mScale;
}

double ReportSurface::TextHeight() const
{
    return QFontMetricsF(mFont, mPainter.device()).height() / mScale;
}

void ReportSurface::Print(const QString& text, bool endLine)
{
    Print(text, mFont);
    if (endLine) {
        CurrentX = 0;
        CurrentY += TextHeight();
    }
}

void ReportSurface::Print(const QString& text, const QFont& font)
{
    // An empty text leaves the painter's font and pen alone and moves the position by no width.
    if (!text.isEmpty()) {
        // On the baseline of the current font, so that a text drawn smaller stays on the line of its row.
        const QFontMetricsF metrics(mFont, mPainter.device());
        mPainter.setFont(font);
        mPainter.setPen(Qt::black);
        mPainter.drawText(QPointF(CurrentX * mScale, CurrentY * mScale + metrics.ascent()), text);
    }
    CurrentX += TextWidth(text, font);
}

void ReportSurface::Line(double x1, double y1, double x2, double y2)
{
    // On a 600 dpi printer a dot is 600 / 300 = 2 units, so a width of 4 draws 8 units thick; the
    // pen never gets thinner than one unit.
    const double dot = isPrinter() ? mPainter.device()->logicalDpiX() / kPaperDotsPerInch : 1;
    mPainter.setPen(QPen(Qt::black, std::max(1.0, mDrawWidth * dot), Qt::SolidLine, Qt::FlatCap));
    mPainter.drawLine(QPointF(x1 * mScale, y1 * mScale), QPointF(x2 * mScale, y2 * mScale));
    CurrentX = x2;
    CurrentY = y2;
}

void ReportSurface::NewPage()
{
    // If the callback throws, the current position stays where it was.
    if (mNewPage)
        mNewPage();
    CurrentX = 0;
    CurrentY = 0;
}

} // namespace kt410
