/*
 * Reads a memory image, given either as an object or as a path, into a log collection, and leaves
 * the outcome in the link's error state.
 */
#include "link/qmif.h"

#include "records/log_collection.h"

namespace kt410 {

namespace {

template <typename Image>
bool scan(const Image& image, LogRecordCollection& collection, LinkError& error, QString& errorText)
{
    const bool clean = collection.ReadBinaryLog(image);
    error = clean ? LinkError::None : LinkError::File;
    // Success empties the text too, so no message from an earlier failure remains.
    errorText = clean ? QString() : collection.FailLine.simplified();
    return clean;
}

} // namespace

bool uclQmif::ReadBinDump(const MemoryImageFile& image, LogRecordCollection& collection)
{
    return scan(image, collection, mError, mErrorText);
}

bool uclQmif::ReadBinDump(const QString& imagePath, LogRecordCollection& collection)
{
    return scan(imagePath, collection, mError, mErrorText);
}

} // namespace kt410
