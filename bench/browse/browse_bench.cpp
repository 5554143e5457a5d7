/*
 * Stores a short and a long trend in a temporary database, then compares how long one page takes
 * to open them, first as it comes up and then after a click on a radio button. The page is reused
 * throughout, so the figures leave out its construction. The peak memory is read last, when both
 * trends have been opened in both views.
 */
#include "bench/bench.h"
#include "browse/browse_page.h"
#include "foundation/cause_texts.h"
#include "sample_data/log_writer.h"
#include "sample_data/sample_folder.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace kt410 {
namespace {

/// No sample repeats the one before it, so condensing leaves them all.
LogRef storeTrend(sample::SampleFolder& folder, int samples)
{
    sample::LogWriter writer(folder.run, folder.services, {.SerialNo = QString::number(samples)});
    sample::TrendData trend{.values = sample::wave(samples, writer.gas, samples / 2, 62)};
    for (int i = 1; i < samples; i += 2)
        trend.values[i] += 3;
    // The size is read before the new event is added, so the three events fall 600, 1200 and 1800
    // seconds after the start.
    for (const int code : {GasValueCode::Warning, GasValueCode::Alarm, GasValueCode::Normal})
        trend.events.push_back({trend.Dates.addSecs(600 * (trend.events.size() + 1)), {code, GasValueCode::NoData}});
    return writer.intervalTrend(trend);
}

/// From the Detail command until the page is drawn.
double openingSeconds(BrowsePage& page, const LogRef& log)
{
    const auto open = [&] {
        if (!page.BrowseData(log))
            throw Failure("the trend did not open");
        page.show();
        QApplication::processEvents();
    };
    // Hiding the page first, untimed, makes show() bring it up anew in every run.
    return bench::seconds(open, 30, [&] { page.hide(); });
}

double peakMebibytes()
{
    // Linux gives ru_maxrss in KiB, hence the division by 1024. It is a high-water mark of the
    // whole process, so storing the trends counts too.
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void measure()
{
    const QTemporaryDir folder;
    sample::SampleFolder sample(folder.path());
    const LogRef shortTrend = storeTrend(sample, 720);
    const LogRef longTrend = storeTrend(sample, sample::kLongTrendSamples);

    Settings settings;
    SystemDialogs dialogs;
    BrowsePage page({settings, sample.run, sample.services, dialogs});
    page.resize(1200, 800);
    const auto compare = [&](const QString& view) {
        const double yardstick = openingSeconds(page, shortTrend);
        bench::reportRatio("open 54,001 samples against 720, " + view, openingSeconds(page, longTrend), yardstick, 4);
    };
    compare("table");
    page.findChild<QRadioButton*>("optBrowse1")->click();
    compare("graph");
    bench::report("peak memory with 54,001 samples open", peakMebibytes(), 120, "MiB");
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    const QApplication application(argc, argv);
    kt410::measure();
}
