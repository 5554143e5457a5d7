/*
 * Plays the user on real widgets by mouse and keyboard, and checks their layout, names and places.
 * The checks return one line of text for each problem, so an empty list means that none was found.
 * The layout check walks down from the window and compares the visible children of one parent at a
 * time, in that parent's coordinates. Actions on a modal window are arranged beforehand through a
 * polling timer, because opening such a window usually blocks the caller.
 */
#include "support/widget_checks.h"

#include "controls/twips.h"
#include "controls/widgets.h"
#include "support/fixtures.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kt410 {
namespace {

/// The part of a check box or option button that its indicator takes.
constexpr int kIndicatorPixels = 20;

bool hasIndicator(const QWidget* widget)
{
    return qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
}

QString captionOf(const QWidget* widget)
{
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    // Other widgets count as having no caption: the text in a line edit, for instance, is content
    // and may be longer than its field.
    const bool captioned = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget);
    return captioned ? widget->property("text").toString() : QString();
}

QString describe(const QWidget* widget)
{
    // The place is relative to the parent, as in: QLabel "Gas" (10,4 80x20).
    const QRect r = widget->geometry();
    return QString("%1 \"%2\" (%3,%4 %5x%6)")
        .arg(widget->metaObject()->className(), captionOf(widget))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

bool captionFits(const QWidget* widget)
{
    const QString caption = captionOf(widget);
    const auto* button = dynamic_cast<const Button*>(widget);
    const auto* label = qobject_cast<const QLabel*>(widget);
    QSize room = button ? button->captionArea().size() : widget->size();
    if (hasIndicator(widget))
        room.rwidth() -= kIndicatorPixels;

    const QFontMetrics metrics = widget->fontMetrics();
    // Buttons and wrapping labels may use several lines. Any other caption must fit on one.
    const int flags = button || (label && label->wordWrap()) ? Qt::TextWordWrap : 0;
    // Wrapped to the width of the room, the text may still need more height, or more width for a
    // long word. With a font height of 16, a needed height of 20 counts as 16, but 32 counts in
    // full.
    const QSize needed = metrics.boundingRect(QRect({}, room), flags, caption).size();
    // A Japanese line is taller than its ink, so a single line is measured by the font itself.
    const int height = needed.height() < 2 * metrics.height() ? metrics.height() : needed.height();
    return caption.isEmpty() || (needed.width() <= room.width() && height <= room.height());
}

/// Whether the children were placed by the program rather than by the toolkit.
bool isContainer(const QWidget* widget)
{
    return !qobject_cast<const QAbstractScrollArea*>(widget) && !qobject_cast<const QComboBox*>(widget) &&
           !qobject_cast<const QLineEdit*>(widget);
}

void collectProblems(const QWidget* parent, QStringList& problems)
{
    QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Hidden children take no room, and a child that is a window has its place on the screen, not
    // in the parent.
    children.removeIf([](const QWidget* child) { return !child->isVisible() || child->isWindow(); });
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* child = children[i];
        if (!captionFits(child))
            problems += "cut: " + describe(child);
        if (!child->geometry().isEmpty() && !parent->rect().contains(child->geometry()))
            problems += "outside: " + describe(child) + " of " + describe(parent);
        // Only later siblings are compared, so a pair is reported once. A child on pixel columns 0
        // to 10 shrinks to 1 to 9: a neighbour in the same rows may start at 10, but not at 9.
        for (const QWidget* other : children.mid(i + 1)) {
            // Rounding twips to pixels may leave neighbours sharing one pixel.
            if (child->geometry().adjusted(1, 1, -1, -1).intersects(other->geometry()))
                problems += "overlap: " + describe(child) + " and " + describe(other);
        }
        if (isContainer(child))
            collectProblems(child, problems);
    }
}

} // namespace

void click(QWidget* widget)
{
    ASSERT_TRUE(widget->isVisible()) << describe(widget).toStdString();
    // A null point makes QTest click the centre. In a wide check box that may lie beyond the
    // caption, where a click has no effect, so the spot is 20 / 3 = 6 pixels from the left, on the
    // indicator.
    const QPoint spot = hasIndicator(widget) ? QPoint(kIndicatorPixels / 3, widget->height() / 2) : QPoint();
    QTest::mouseClick(widget, Qt::LeftButton, {}, spot);
}

void clickCell(Grid* grid, int row, int col, Qt::MouseButton button)
{
    ASSERT_TRUE(grid->isVisible());
    // The model does not count the fixed rows: with one of them, grid row 3 is model row 2.
    // Scrolling comes first because it moves the cell that is then clicked.
    grid->scrollTo(grid->model()->index(row - grid->table().FixedRows(), col));
    QTest::mouseClick(grid->viewport(), button, {}, grid->cellRect(row, col).center());
}

void typeIntoCell(Grid* grid, int row, int col, const QString& text)
{
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_TRUE(editor) << "no editor in row " << row << ", column " << col;
    // Deleting the old text explicitly lets an empty `text` clear the cell, as typing nothing
    // would leave it.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates commit and close the editor through queued calls after Return, so the
    // new value arrives only here.
    QCoreApplication::processEvents();
}

void whenModal(std::function<void(QWidget*)> action)
{
    // Remembered so that a test already working in one dialog can wait for the next.
    const QWidget* alreadyOpen = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        // A menu may be open over a modal window, so the pop-up is asked for first.
        QWidget* window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        if (!window || window == alreadyOpen || window->objectName() == kScriptedBoxName)
            return;
        // The action may run an event loop of its own, in which a running timer would call it
        // again.
        poll->stop();
        action(window);
        poll->deleteLater();
    });
    poll->start(1);
}

QStringList layoutProblems(QWidget* window)
{
    // Lets pending layout requests take effect before any geometry is read.
    QCoreApplication::processEvents();
    QStringList problems;
    collectProblems(window, problems);
    return problems;
}

QStringList misnamedFrames(QWidget* window)
{
    QStringList misnamed;
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(frame);
        // A frame without an accessible interface counts as unnamed and is reported if it has a
        // title.
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (name != frame->title())
            misnamed += QString("%1 named \"%2\"").arg(describe(frame), name);
    }
    return misnamed;
}

QStringList misplaced(const QWidget* window, const std::vector<Place>& places)
{
    constexpr int kRounding = 1;
    QStringList wrong;
    for (const auto& [name, twips] : places) {
        const auto* widget = window->findChild<const QWidget*>(name);
        if (!widget) {
            wrong += name + " is missing";
            continue;
        }
        // Mapped to the window, since a control may be nested in frames.
        const QPointF topLeft = widget->mapTo(window, QPoint());
        const QRectF shown(topLeft * kTwipsPerPixel, QSizeF(widget->size()) * kTwipsPerPixel);
        const auto near = [](double got, double expected) {
            // The tolerance is one and a half pixels: the one allowed, and half for rounding to
            // whole pixels. An edge expected at 10.4 pixels may be shown at 9, but not at 12.
            return std::abs(got - expected) <= (kRounding + 0.5) * kTwipsPerPixel;
        };
        if (!near(shown.left(), twips.left()) || !near(shown.top(), twips.top()) ||
            !near(shown.right(), twips.right()) || !near(shown.bottom(), twips.bottom()))
            wrong += QString("%1 at %2, %3, %4 x %5, not %6, %7, %8 x %9")
                         .arg(name)
                         .arg(shown.left())
                         .arg(shown.top())
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(twips.left())
                         .arg(twips.top())
                         .arg(twips.width())
                         .arg(twips.height());
    }
    return wrong;
}

void screenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KT410_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir().mkpath(folder) && widget->grab().save(QDir(folder).filePath(name + ".png")));
}

} // namespace kt410
