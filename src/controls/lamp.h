/*
 * Provides a lamp widget and ready-made pairs of colours for it; a pair is set as a whole and can
 * be compared with the one that is shown.
 */
#pragma once

#include <QWidget>

namespace kt410 {

struct LampColors {
    QColor body;
    QColor rim;

    friend bool operator==(const LampColors&, const LampColors&) = default;
};

// In each pair the rim is a darker shade of the body.
inline constexpr LampColors kLampGreen = {{0, 255, 0}, {0, 192, 0}};
inline constexpr LampColors kLampGrey = {{160, 160, 160}, {128, 128, 128}};
inline constexpr LampColors kLampYellow = {{255, 255, 0}, {192, 192, 0}};
inline constexpr LampColors kLampRed = {{254, 0, 0}, {192, 0, 0}};

/// A round status lamp, grey at first.
class Lamp : public QWidget {
public:
    using QWidget::QWidget;

    LampColors colors() const { return mColors; }
    void setColors(const LampColors& colors);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    LampColors mColors = kLampGrey;
};

} // namespace kt410
