#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace kt410::fuzz {

QString scratchFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

QString scratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchFolder() + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    return path;
}

} // namespace kt410::fuzz
