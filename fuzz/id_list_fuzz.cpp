// A station or user ID list file of any content: every entry read is a good ID or reported as a bad one, and what is
// written of good IDs reads back the same.

#include "fuzz_support.h"
#include "settings_editor/id_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    const QStringList ids = parseIdList(fuzz::bytesOf(data, size));
    QStringList good;
    for (const QString& id : ids)
        if (isGoodListId(id))
            good << id;
    if (parseIdList(idListBytes(good)).mid(0, good.size()) != good)
        abort();
    return 0;
}
