#include "controls/widgets.h"

#include "controls/twips.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kt410 {

QFont toFont(const FontSetting& setting)
{
    QFont font(setting.Name);
    font.setPointSizeF(setting.Size);
    font.setBold(setting.Bold);
    font.setItalic(setting.Italic);
    font.setUnderline(setting.Underline);
    return font;
}

FontSetting toFontSetting(const QFont& font)
{
    return {font.family(), float(font.pointSizeF()), font.bold(), font.italic(), font.underline()};
}

void CopyFont(QWidget* target, const FontSetting& source)
{
    target->setFont(toFont(source));
}

bool isInView(const QWidget* widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return widget->isVisible() && (!modal || modal == widget->window());
}

void centerOnScreen(QWidget* window)
{
    const QRect screen = window->screen()->availableGeometry();
    const QPoint corner = screen.center() - QRect({}, window->frameSize()).center();
    window->move(std::max(corner.x(), screen.left()), std::max(corner.y(), screen.top()));
}

double widthForCharacters(const QLabel* label, int characters)
{
    const QFontMetrics metrics = label->fontMetrics();
    // A label with a frame and no indent of its own indents its text by half an "x".
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                                 : 0;
    const int text = metrics.horizontalAdvance(QString(characters, u'W'));
    return toTwips(text + 2 * (label->frameWidth() + label->margin() + indent));
}

QColor readableOn(const QColor& background)
{
    constexpr int kDarkestForBlack = 80;
    return qGray(background.rgb()) >= kDarkestForBlack ? Qt::black : Qt::white;
}

void showWindowsAgain()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QBackingStore* const picture = window->isVisible() ? window->backingStore() : nullptr;
        if (!picture || !window->windowHandle())
            continue;
        // A repaint draws what waits to be drawn, but puts on the screen only what it drew, which leaves out the
        // children that draw all of themselves, such as the tables; the whole picture goes to the screen after it.
        window->repaint();
        picture->flush(QRegion(window->rect()), window->windowHandle());
    }
}

OverridePointer::OverridePointer(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
}

OverridePointer::~OverridePointer()
{
    QApplication::restoreOverrideCursor();
}

namespace {

/// The toolkit names a frame without a name of its own after the caption of the frame around it, even when the
/// frame has a caption of its own; here a frame is named by its caption, as it is drawn.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(Frame* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const auto* frame = static_cast<const Frame*>(widget());
        return frame->accessibleName().isEmpty() ? frame->title() : frame->accessibleName();
    }
};

QAccessibleInterface* frameAccessible(const QString&, QObject* object)
{
    auto* frame = dynamic_cast<Frame*>(object);
    return frame ? new FrameAccessible(frame) : nullptr;
}

} // namespace

Frame::Frame(QWidget* parent, const QString& caption) : QGroupBox(caption, parent)
{
    [[maybe_unused]] static const bool named = (QAccessible::installFactory(&frameAccessible), true);
}

void Frame::setBoldCaption(bool bold)
{
    mBoldCaption = bold;
    update();
}

void Frame::setBorderVisible(bool visible)
{
    mBorderVisible = visible;
    update();
}

void Frame::paintEvent(QPaintEvent*)
{
    constexpr int kIndent = 8;
    constexpr int kGap = 2;
    if (!mBorderVisible)
        return;

    QPainter painter(this);
    QFont captionFont = font();
    captionFont.setBold(mBoldCaption || captionFont.bold());
    painter.setFont(captionFont);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(kIndent, metrics.ascent(), title());

    if (!title().isEmpty()) {
        const QRect caption(kIndent - kGap, 0, metrics.horizontalAdvance(title()) + 2 * kGap, metrics.height());
        painter.setClipRegion(QRegion(rect()) - caption);
    }
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.3f);
    painter.setPen(line);
    painter.drawRect(rect().adjusted(0, metrics.height() / 2, -1, -1));
}

Label::Label(QWidget* parent, const QString& caption) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(caption);
}

Button::Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

void Button::setBackColor(const QColor& color)
{
    mBackColor = color;
    update();
}

QRect Button::captionArea() const
{
    return rect().adjusted(3, 1, -3, -1);
}

void Button::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    if (mBackColor.isValid()) {
        option.palette.setColor(QPalette::Button, mBackColor);
        option.palette.setColor(QPalette::ButtonText, readableOn(mBackColor));
    }
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawItemText(captionArea(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, option.palette,
                         isEnabled(), text(), QPalette::ButtonText);
}

} // namespace kt410
