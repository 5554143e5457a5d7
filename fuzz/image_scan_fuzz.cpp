// A memory image whose log areas begin with the input: every collection scans its area of it. A bad block may fail a
// scan, but nothing may crash, read outside the image or trip a sanitizer.

#include "foundation/run_state.h"
#include "fuzz_support.h"
#include "records/events/gas_events.h"
#include "records/events/power_events.h"
#include "records/events/setting_events.h"
#include "records/history/history.h"
#include "records/trend/snapshot.h"

namespace kt410 {
namespace {

constexpr ImageArea kAreas[] = {kPowerArea, kTroubleArea, kSnapShotArea, kAlarmEventArea, kHistoryArea, kSettingArea};

QByteArray imageOf(const QByteArray& input, qsizetype size)
{
    QByteArray image(size, char(0xFF));
    for (const ImageArea& area : kAreas) {
        // An address is a file position less one.
        const qsizetype start = area.first + 1;
        const qsizetype room = std::min<qsizetype>(area.last + 1 - area.first, size - start);
        if (room > 0)
            image.replace(start, std::min(room, input.size()), input.first(std::min(room, input.size())));
    }
    return image;
}

template <typename Collection>
void scan(const QString& path)
{
    const RunState run;
    LogDatabase noDatabase; // a scan stores nothing
    RunServices services(systemClock(), noDatabase);
    Collection collection(run, services);
    collection.ReadBinaryLog(path);
    if (collection.Count() < 0)
        abort();
}

} // namespace
} // namespace kt410

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    if (size == 0)
        return 0;
    // The first byte cuts the file short now and then, for a slot that is not wholly inside it.
    const qsizetype full = kSettingArea.last + 2;
    const qsizetype length = data[0] < 240 ? full : full - 1 - (data[0] - 240) * 97;
    const QString path = fuzz::scratchFile("image.dat", imageOf(fuzz::bytesOf(data + 1, size - 1), length));
    scan<clsPowerEvents>(path);
    scan<clsTroubleEvents>(path);
    scan<clsSnapShots>(path);
    scan<clsAlarmEvents>(path);
    scan<clsHistorys>(path);
    scan<clsSettingEvents>(path);
    return 0;
}
