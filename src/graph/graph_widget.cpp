/*
 * Shows a trend graph as a cached image with a time cursor, a read-out label and a scroll bar laid
 * over it. Refresh() fits the scroll bar to the model and drops the cached drawing; the next call
 * of drawing() paints a new one, whose layout also serves hit tests and cursor placement. Keys and
 * mouse presses change the cursor in the model and then call DispCursorValue(), which reuses the
 * image. A change to the model from elsewhere stays unseen until Refresh().
 */
#include "graph/graph_widget.h"

#include "controls/widgets.h"
#include "graph/graph_painter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace kt410 {
namespace {

// In pixels.
constexpr int kScrollBarGap = 4;
constexpr int kReadoutGap = 2;

/// How far an arrow key moves while Shift is held.
constexpr int kFastStep = 10;

} // namespace

uclOtkGraph::uclOtkGraph(QWidget* parent)
    : QFrame(parent), lblMsg(new Label(this)), hslWidth(new QScrollBar(Qt::Horizontal, this))
{
    setFrameStyle(StyledPanel | Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    lblMsg->setObjectName("lblMsg");
    // Moves and clicks over the read-out reach the graph beneath it.
    lblMsg->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMsg->setBackgroundRole(QPalette::ToolTipBase);
    lblMsg->setForegroundRole(QPalette::ToolTipText);
    lblMsg->setAutoFillBackground(true);
    lblMsg->setMargin(kReadoutGap);
    lblMsg->hide();

    hslWidth->setObjectName("hslWidth");
    hslWidth->setCursor(Qt::ArrowCursor);
    hslWidth->hide();
    connect(hslWidth, &QScrollBar::valueChanged, this, &uclOtkGraph::hslWidth_Change);
}

void uclOtkGraph::Refresh()
{
    // Setting range and value would otherwise emit valueChanged, and hslWidth_Change() would call
    // Refresh() again with the bar half set up.
    const QSignalBlocker blocker(hslWidth);
    hslWidth->setRange(0, mModel.scrollMaximum());
    hslWidth->setPageStep(mModel.scrollPage());
    hslWidth->setValue(mModel.scrollPosition());
    const QRect inside = contentsRect();
    const int barHeight = hslWidth->sizeHint().height();
    // QRect::bottom() is the last row inside, hence the + 1. With rows 0 to 99 and a bar 16 high,
    // the bar starts at 80 and leaves 4 rows free below.
    hslWidth->setGeometry(inside.left(), inside.bottom() + 1 - barHeight - kScrollBarGap, inside.width(), barHeight);
    hslWidth->setVisible(mModel.Zoom() > 1);

    // Dropped only after the bar is placed, since the next drawing takes its size from
    // canvasRect().
    mDrawing.reset();
    // While the widget is hidden the work is put off; showEvent() catches up.
    if (isVisible())
        DispCursorValue();
}

std::optional<GraphEvent> uclOtkGraph::SearchEvent(QPointF position) const
{
    return graphLayout().SearchEvent(mModel, graphLayout().xData(position.x()), position.y());
}

QRect uclOtkGraph::canvasRect() const
{
    QRect canvas = contentsRect();
    // isHidden() rather than isVisible(): the latter is also false for the bar while the graph
    // itself is not yet shown, which would give a canvas that is too tall.
    if (!hslWidth->isHidden())
        canvas.setBottom(hslWidth->y() - 1);
    return canvas;
}

// The reference, and the layout within it, hold only until Refresh() resets the cache.
const uclOtkGraph::Drawing& uclOtkGraph::drawing() const
{
    if (mDrawing)
        return *mDrawing;

    const QRect canvas = canvasRect();
    // In device pixels: 200 x 100 at a ratio of 1.5 gives 300 x 150. At least one pixel, because
    // no painter can work on a null image.
    QImage image((canvas.size() * devicePixelRatioF()).expandedTo({1, 1}), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(BackColor);
    QPainter painter(&image);
    painter.setFont(font());
    // Lets the layout keep the widget's own coordinates, so mouse positions need no conversion.
    painter.translate(-canvas.topLeft());
    const GraphLayout layout = paintGraph(painter, canvas, mModel, GraphSurface::screen(BackColor));
    painter.end();
    return mDrawing.emplace(Drawing{std::move(image), layout});
}

void uclOtkGraph::hslWidth_Change(int position)
{
    mModel.scrollTo(position);
    Refresh();
}

void uclOtkGraph::DispCursorValue()
{
    update();
    mModel.keepCursorInWindow();
    const GraphLayout& layout = graphLayout();
    lblMsg->setText(mModel.readoutText().remove(u'\r').trimmed());
    if (layout.isEmpty() || !mModel.CursorVisible) {
        lblMsg->hide();
        linCursor.reset();
        return;
    }

    const QRectF plot = layout.plot();
    const double x = std::clamp(layout.xPos(mModel.Seconds(mModel.CursorIndex)), plot.left(), plot.right());
    linCursor = QLineF(x, plot.top() + 1, x, plot.bottom() - 1);

    // The read-out stands on the lowest point at the cursor, on the side that has more room.
    double lowest = plot.top();
    // y grows downwards, so the largest value is the lowest point.
    for (int i = 0; i < mModel.SampleDataCount(); ++i)
        lowest = std::max(lowest, layout.yPos(mModel.valueY(i, mModel.CursorIndex), i));
    lblMsg->adjustSize();
    const GraphRange window = layout.timeRange();
    const bool firstHalf = mModel.Seconds(mModel.CursorIndex) <= window.min + window.size() / 2;
    const int left = qRound(x) + (firstHalf ? kReadoutGap : -lblMsg->width() - kReadoutGap);
    const int top = qRound(std::min(lowest, plot.bottom())) - lblMsg->height() + mModel.ReadoutOffset;
    const QRect canvas = canvasRect();
    // The top edge wins over the bottom one, so a read-out taller than the canvas still shows its
    // first line.
    lblMsg->move(left, std::max(std::min(top, canvas.bottom() + 1 - lblMsg->height()), canvas.top()));
    lblMsg->show();
}

bool uclOtkGraph::moveCursorByKey(int key, bool fast)
{
    const int step = fast ? kFastStep : 1;
    const int reach = canvasRect().height();
    const auto moveIf = [this](bool allowed, int& position, int distance) {
        if (allowed) {
            position += distance;
            DispCursorValue();
        }
        // True even at a limit, so the arrow key is used up there and not passed to the parent.
        return true;
    };
    int& cursor = mModel.CursorIndex;
    int& offset = mModel.ReadoutOffset;
    switch (key) {
    case Qt::Key_Left: return moveIf(cursor >= step, cursor, -step);
    case Qt::Key_Right: return moveIf(cursor < mModel.SampleCount() - (fast ? kFastStep + 1 : 1), cursor, step);
    case Qt::Key_Up: return moveIf(offset > -reach, offset, -step);
    case Qt::Key_Down: return moveIf(offset < reach, offset, step);
    default: return false;
    }
}

void uclOtkGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(canvasRect().topLeft(), drawing().image);
    if (linCursor) {
        painter.setPen(QPen(CursorColor, 1, hasFocus() ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(*linCursor);
    }
    drawFrame(&painter);
}

void uclOtkGraph::resizeEvent(QResizeEvent*)
{
    if (AutoRedraw)
        Refresh();
}

void uclOtkGraph::showEvent(QShowEvent*)
{
    DispCursorValue();
}

void uclOtkGraph::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange && AutoRedraw)
        Refresh();
}

void uclOtkGraph::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty())
        emit KeyPress(event->text());
    // Keys that do not move anything stay unaccepted and go on to the parent widget.
    event->setAccepted(moveCursorByKey(event->key(), event->modifiers().testFlag(Qt::ShiftModifier)));
}

void uclOtkGraph::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUp(event->key(), event->modifiers());
    QFrame::keyReleaseEvent(event);
}

void uclOtkGraph::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->position());
    mModel.CursorIndex = mModel.SearchSampleIndex(graphLayout().xData(event->position().x()));
    DispCursorValue();
}

void uclOtkGraph::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event->position());
}

void uclOtkGraph::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button(), event->position());
    // A button released outside the widget makes no click.
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void uclOtkGraph::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

} // namespace kt410
