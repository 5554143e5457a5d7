#pragma once

#include "foundation/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kt410 {

QFont toFont(const FontSetting& setting);
FontSetting toFontSetting(const QFont& font);
/// Gives a window, and with it all its controls, the program font.
void CopyFont(QWidget* target, const FontSetting& source);

void centerOnScreen(QWidget* window);

/// Whether the user sees the widget and can act on it: it is shown, and no modal window but its own is open.
bool isInView(const QWidget* widget);

/// The width in twips that a label needs for `characters` of the widest capital in its font, with its frame and
/// indent: a field of that many characters then never cuts its value, whatever the font.
double widthForCharacters(const QLabel* label, int characters);

/// Black or white, whichever reads better on `background`.
QColor readableOn(const QColor& background);

/// Puts each window of the program back on the screen at once, as it is drawn now. On a display without a
/// compositor, what a window just closed had covered is drawn again only when the program next waits for events, so a
/// long command right after it would leave the closed window's picture on the screen until the command ends. Handles
/// no event: no other command can start meanwhile.
void showWindowsAgain();

/// The mouse pointer of the whole program, for as long as the object lives.
class OverridePointer {
public:
    explicit OverridePointer(Qt::CursorShape shape = Qt::WaitCursor);
    OverridePointer(const OverridePointer&) = delete;
    OverridePointer& operator=(const OverridePointer&) = delete;
    ~OverridePointer();
};

/// A box whose caption sits in its top line and takes no room of its own: its children are placed from its outer
/// corner, and 240 twips down clears the caption.
class Frame : public QGroupBox {
    // Its own class name comes before the toolkit's, so that assistive tools are given its own accessible interface.
    Q_OBJECT

public:
    explicit Frame(QWidget* parent = nullptr, const QString& caption = {});

    /// Only the caption; the children keep their font.
    void setBoldCaption(bool bold);
    void setBorderVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mBoldCaption = false;
    bool mBorderVisible = true;
};

/// Always plain text, whatever an ID may look like.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent = nullptr, const QString& caption = {});
};

/// A push button whose caption wraps, and in which "&" is just a character.
class Button : public QPushButton {
public:
    explicit Button(QWidget* parent = nullptr, const QString& caption = {});

    /// An invalid colour gives the ordinary face back.
    void setBackColor(const QColor& color);
    QColor backColor() const { return mBackColor; }
    /// Where the caption is drawn.
    QRect captionArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mBackColor;
};

} // namespace kt410
