// Writes a data folder to try the program with.

#include "foundation/schema.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace kt410;

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool large = arguments.removeAll("--large") > 0;
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        std::fputs("usage: kt410-sample-data FOLDER [--large]\n", stderr);
        return 2;
    }

    try {
        // Made-up logs must never get among real ones.
        const QString& folder = arguments.first();
        if (QDir(folder).exists(kDatabaseFileName))
            throw Failure(folder, "there is a log database already");
        const RunState run = sample::prepareFolder(folder);
        large ? sample::writeLargeSampleData(run) : sample::writeSampleData(run);
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kt410-sample-data: %s\n", failure.what());
        return 1;
    }
}
