// Writes a data folder to try the program with, or a memory image for the simulator.

#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "platform/files.h"
#include "sample_data/image_builder.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace kt410;

// Exits with 0 once the data is written, with 1 when a Failure stopped it and with 2 for a wrong
// command line.
int main(int argc, char* argv[])
{
    installCauseTexts();
    const QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    // removeAll() tells how many it took out, so an option may stand anywhere and only the
    // positional arguments remain.
    const bool large = arguments.removeAll("--large") > 0;
    const bool image = arguments.removeAll("--image") > 0;
    // The size is tested first, so first() has an element to look at. A leading dash is refused
    // because a mistyped option would otherwise become the name of a folder.
    if (arguments.size() != (image ? 4 : 1) || arguments.first().startsWith(u'-')) {
        std::fputs("usage: kt410-sample-data FOLDER [--large]\n"
                   "       kt410-sample-data --image FILE SERIAL STATION USER\n",
                   stderr);
        return 2;
    }

    try {
        if (image) {
            writeFileAtomically(arguments[0], sample::realisticImage({arguments[1], arguments[2], arguments[3]}));
            return 0;
        }
        // Made-up logs must never get among real ones.
        const QString& folder = arguments.first();
        // This has to come before the SampleFolder, whose constructor creates the database.
        if (QDir(folder).exists(kDatabaseFileName))
            throw Failure(folder, "there is a log database already");
        sample::SampleFolder sample(folder);
        large ? sample::writeLargeSampleData(sample.run, sample.services)
              : sample::writeSampleData(sample.run, sample.services);
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kt410-sample-data: %s\n", failure.what());
        return 1;
    }
}
