#include "bench/bench.h"
#include "graph/graph_widget.h"

#include <QApplication>

#include <cmath>
#include <random>

namespace kt410 {
namespace {

/// A noisy wave with a peak now and then, on a graph the size of a maximised window's.
double redrawSeconds(int samples)
{
    uclOtkGraph graph;
    GraphModel& model = graph.model();
    model.AddSample("CH4", Qt::green, "##0.0");
    model.TitleTop = "Redraw";
    model.TitleBottom = QString::number(samples) + " samples";
    std::minstd_rand random;
    std::uniform_real_distribution<float> noise(0, 10);
    for (int i = 0; i < samples; ++i) {
        model.setValueX(i, kNoDate.addSecs(i * 5));
        model.setValueY(0, i, i % 97 == 0 ? 100 : 30 + 20 * std::sin(20.0F * i / samples) + noise(random));
    }
    model.setSampleCount(samples);
    graph.resize(1200, 600);
    graph.show();
    QApplication::processEvents();

    const auto redraw = [&] {
        graph.Refresh();
        graph.repaint();
    };
    return bench::seconds(redraw, 50);
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    using namespace kt410;
    const QApplication application(argc, argv);
    bench::reportRatio("graph redraw, 16,361 points against 720", redrawSeconds(GraphModel::MaxSamples + 1),
                       redrawSeconds(720), 3);
}
