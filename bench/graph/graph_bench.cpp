/*
 * Fills a graph with a noisy wave and compares the redraw time of one sample more than
 * GraphModel::MaxSamples with that of 720. For the larger graph it also searches the finished
 * picture for the wave's peaks, so that speed gained by dropping them would show up as a figure of
 * its own.
 */
#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "graph/graph_widget.h"

#include <QApplication>

#include <cmath>
#include <random>

namespace kt410 {
namespace {

constexpr int kPeakEvery = 97;
constexpr float kPeak = 100;

/// Reports how many peaks of the wave the drawing has lost: a peak is drawn when the trace reaches its height.
void reportPeaks(const uclOtkGraph& graph, int samples)
{
    const QImage picture = graph.Picture();
    const GraphLayout& layout = graph.graphLayout();
    const QPoint origin = graph.contentsRect().topLeft();
    const QRgb trace = QColor(Qt::green).rgb();
    constexpr int kReach = 2; // in pixels
    int lost = 0;
    int peaks = 0;
    for (int i = 0; i < samples; i += kPeakEvery) {
        ++peaks;
        // The layout's positions are moved by the corner of the contents rectangle to become
        // pixels of the picture.
        const QPoint peak = QPointF(layout.xPos(graph.model().Seconds(i)), layout.yPos(kPeak)).toPoint() - origin;
        bool drawn = false;
        // Rounding may shift the trace, so a 5 by 5 square around the peak is searched. The
        // contains() test comes first because pixel() must not be asked for a point outside the
        // picture.
        for (int x = peak.x() - kReach; x <= peak.x() + kReach && !drawn; ++x) {
            for (int y = peak.y() - kReach; y <= peak.y() + kReach && !drawn; ++y)
                drawn = picture.rect().contains(x, y) && picture.pixel(x, y) == trace;
        }
        lost += !drawn;
    }
    // The target is 0, so a single lost peak makes the line "short". With 16,361 samples, 169
    // peaks are looked for, at indices 0 to 16,296.
    bench::report("peaks lost in a redraw of 16,361 points", lost, 0, "peaks", QString::number(peaks) + " peaks drawn");
}

/// A noisy wave with a peak now and then, on a graph the size of a maximised window's.
double redrawSeconds(int samples)
{
    uclOtkGraph graph;
    GraphModel& model = graph.model();
    model.AddSample("CH4", Qt::green, "##0.0");
    model.TitleTop = "Redraw";
    model.TitleBottom = QString::number(samples) + " samples";
    // Left at its default seed, the generator gives the same noise in every run of the program.
    std::minstd_rand random;
    std::uniform_real_distribution<float> noise(0, 10);
    for (int i = 0; i < samples; ++i) {
        model.setValueX(i, kNoDate.addSecs(i * 5));
        // Samples between the peaks stay within about 10 to 60, far below the peak height of 100,
        // so they cannot pass for a peak in reportPeaks().
        model.setValueY(0, i, i % kPeakEvery == 0 ? kPeak : 30 + 20 * std::sin(20.0F * i / samples) + noise(random));
    }
    model.setSampleCount(samples);
    graph.resize(1200, 600);
    graph.show();
    QApplication::processEvents();

    const auto redraw = [&] {
        graph.Refresh();
        graph.repaint();
    };
    const double seconds = bench::seconds(redraw, 50);
    if (samples > GraphModel::MaxSamples)
        reportPeaks(graph, samples);
    return seconds;
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    using namespace kt410;
    const QApplication application(argc, argv);
    bench::reportRatio("graph redraw, 16,361 points against 720", redrawSeconds(GraphModel::MaxSamples + 1),
                       redrawSeconds(720), 3);
}
