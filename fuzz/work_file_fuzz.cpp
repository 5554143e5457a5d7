// A trend work file of any content and length: every sample reads, and the values keep to what a Single can be.

#include "foundation/work_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    const QString path = fuzz::scratchFile("trend.Das", fuzz::bytesOf(data, size));
    const TrendWorkFile file(path);
    if (file.count() != int(size) / TrendWorkFile::kRecordSize)
        abort();
    for (int index = 0; index < file.count(); ++index) {
        file.sample(index);
        file.repeatsPrevious(index);
        for (int channel = 0; channel <= 7; ++channel)
            file.ReadTrendValue(index + 1, channel);
    }
    file.ReadTrendValue(file.count() + 1, 1);
    return 0;
}
