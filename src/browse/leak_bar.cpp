/*
 * Draws a stack of twelve bars that grow longer upwards, lit from the lowest up to the level. A
 * level of 0 or less lights none, and one of 12 or more lights all.
 */
#include "browse/leak_bar.h"

#include <QPainter>

#include <array>

namespace kt410 {
namespace {

constexpr int kBarHeight = 4;
constexpr int kBarPitch = kBarHeight + 1;
/// From the bottom up.
constexpr std::array<int, kLeakBars> kBarLengths = {6, 8, 11, 14, 18, 22, 27, 32, 38, 45, 53, 63};

struct BarColors {
    QColor face;
    QColor light;
    QColor shadow;
};
constexpr BarColors kLitBar = {{27, 165, 62}, {150, 222, 168}, {14, 82, 31}};
constexpr BarColors kUnlitBar = {{227, 227, 227}, {243, 243, 243}, {195, 195, 195}};

} // namespace

QImage leakBarPicture(int level)
{
    QImage picture(kLeakBarPictureSide, kLeakBarPictureSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Centres the stack: (64 + 12 * 5) / 2 - 5 puts the lowest bar at 57, and the top one comes to
    // 2.
    const int bottomBarTop = (kLeakBarPictureSide + kLeakBars * kBarPitch) / 2 - kBarPitch;
    for (int bar = 0; bar < kLeakBars; ++bar) {
        const BarColors& colors = bar < level ? kLitBar : kUnlitBar;
        const QRect whole(0, bottomBarTop - bar * kBarPitch, kBarLengths[bar], kBarHeight);
        // The order counts, as each layer covers part of the last: a pixel of shadow stays at the
        // right and bottom, and the light is the top pixel row.
        painter.fillRect(whole, colors.shadow);
        painter.fillRect(whole.adjusted(0, 0, -1, -1), colors.face);
        painter.fillRect(whole.adjusted(0, 0, -1, 1 - kBarHeight), colors.light);
    }
    return picture;
}

} // namespace kt410
