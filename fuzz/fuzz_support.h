#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace kt410::fuzz {

/// A folder of this process's own for the files that a target has to write, emptied when the process ends.
QString scratchFolder();

/// Writes the bytes to a file in the scratch folder and gives its path.
QString scratchFile(const QString& name, const QByteArray& bytes);

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace kt410::fuzz
