#pragma once

#include "graph/graph_layout.h"

#include <QFrame>
#include <QImage>

class QLabel;
class QScrollBar;

namespace kt410 {

/// A trend graph on the screen, with a time cursor, its read-out and a scroll bar while zoomed.
/// Change model(), then call Refresh(). Positions are the widget's own, in pixels.
class uclOtkGraph : public QFrame {
    Q_OBJECT

public:
    explicit uclOtkGraph(QWidget* parent = nullptr);

    QColor BackColor = Qt::white;
    QColor CursorColor = Qt::red;
    /// Whether a change of size or font redraws without a Refresh().
    bool AutoRedraw = true;

    GraphModel& model() { return mModel; }
    const GraphModel& model() const { return mModel; }

    /// Shows the model as it is now. The drawing itself waits until it is needed, so repeating this costs little.
    void Refresh();
    /// The graph as drawn, without cursor and read-out.
    QImage Picture() const { return drawing().image; }
    const GraphLayout& graphLayout() const { return drawing().layout; }
    /// The event whose mark is at or near the position.
    std::optional<GraphEvent> SearchEvent(QPointF position) const;

signals:
    void Click();
    void DblClick();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyPress(const QString& text);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, QPointF position);
    /// Also while no button is held.
    void MouseMove(QPointF position);
    void MouseUp(Qt::MouseButton button, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Kept between redraws, so that moving the cursor does not draw the traces again.
    struct Drawing {
        QImage image;
        GraphLayout layout;
    };

    const Drawing& drawing() const;
    QRect canvasRect() const;
    void hslWidth_Change(int position);
    bool moveCursorByKey(int key, bool fast);
    void DispCursorValue();

    GraphModel mModel;
    mutable std::optional<Drawing> mDrawing;
    QLabel* lblMsg;
    QScrollBar* hslWidth;
    std::optional<QLineF> linCursor; ///< nothing while the cursor is hidden
};

} // namespace kt410
