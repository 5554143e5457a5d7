// A settings file of any content is read line by line; what was read is saved, and the saved file reads back to the
// very same file, but for the count of runs that each save raises: no value can break its line.

#include "foundation/settings.h"
#include "fuzz_support.h"

#include <QFile>

namespace {

QByteArray savedSettings(const kt410::Settings& settings)
{
    kt410::SaveSettings(settings, kt410::fuzz::scratchFolder());
    QFile file(kt410::fuzz::scratchFolder() + "/KT410.ini");
    if (!file.open(QIODevice::ReadOnly))
        abort();
    QByteArray text;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith("Execute Count\t"))
            text += line;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    Settings settings;
    applySettingsText(settings, QString::fromUtf8(fuzz::bytesOf(data, size)));
    const QByteArray first = savedSettings(settings);

    Settings again;
    LoadSettings(again, fuzz::scratchFolder());
    const QByteArray second = savedSettings(again);
    if (first != second)
        abort();
    return 0;
}
