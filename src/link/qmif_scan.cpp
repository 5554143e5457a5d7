#include "link/qmif.h"

#include "records/log_collection.h"

namespace kt410 {

bool uclQmif::ReadBinDump(const QString& imagePath, LogRecordCollection& collection)
{
    const bool clean = collection.ReadBinaryLog(imagePath);
    mError = clean ? LinkError::None : LinkError::File;
    mErrorText = clean ? QString() : collection.FailLine.simplified();
    return clean;
}

} // namespace kt410
