#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QPainter;

namespace kt410 {

/// What a report is drawn on: a printer's page or the preview window. Positions and lengths are in twips from the
/// top left corner of the drawable area, whatever the device counts in.
class ReportSurface {
public:
    enum class Kind { Printer, Window };
    enum Orientation { NoOrientation = 0, Portrait = 1, Landscape = 2 };

    /// `newPage` starts the next page of a printer; it throws Failure when it cannot.
    ReportSurface(QPainter& painter, Kind kind, std::function<void()> newPage = {});

    bool isPrinter() const { return mKind == Kind::Printer; }
    /// Of a printer's page; a window has none.
    Orientation orientation() const;

    double ScaleWidth() const { return mScaleWidth; }
    double ScaleHeight() const { return mScaleHeight; }
    double CurrentX = 0;
    double CurrentY = 0;

    const QFont& font() const { return mFont; }
    void setFont(const QFont& font) { mFont = font; }
    void setFontSize(double points) { mFont.setPointSizeF(points); }
    void setBold(bool bold) { mFont.setBold(bold); }

    double TextWidth(const QString& text) const { return TextWidth(text, mFont); }
    double TextWidth(const QString& text, const QFont& font) const;
    /// Of a line in the current font.
    double TextHeight() const;

    /// Draws the text at the current position. Without a line end it moves right by its width; with one it goes to
    /// the start of the next line.
    void Print(const QString& text, bool endLine = false);
    /// In `font` in place of the current one, on the current font's baseline, moving right by its width.
    void Print(const QString& text, const QFont& font);
    /// A black line, after which the current position is its end.
    void Line(double x1, double y1, double x2, double y2);
    /// In pixels on a window and in 1/300 inch on paper.
    void setDrawWidth(double width) { mDrawWidth = width; }

    /// Throws Failure.
    void NewPage();

    QPainter& painter() { return mPainter; }
    /// Device units per twip.
    double scale() const { return mScale; }

private:
    QPainter& mPainter;
    Kind mKind;
    std::function<void()> mNewPage;
    double mScale;
    double mScaleWidth;
    double mScaleHeight;
    QFont mFont;
    double mDrawWidth = 1;
};

} // namespace kt410
