#include "fuzz_support.h"

#include "foundation/cause_texts.h"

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

// Once, before the first input: the failures that a target meets are worded as the program words them, so that the
// texts' wording is fuzzed with them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kt410::installCauseTexts();
    return 0;
}
