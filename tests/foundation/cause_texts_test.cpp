/*
 * Brings about refusals in the program's own files, folders and database, and checks the exception
 * type and the whole message of each. A row of the table prepares a workspace, names the path to
 * expect and triggers the refusal. The loop runs each row twice, first with the wording already
 * installed and then with kStandIn, so a cause worded anywhere but through the installed wording
 * shows up in the second pass. Every pass gets a workspace of its own, so nothing refused in one
 * is left for the next.
 */
#include "foundation/cause_texts.h"

#include "foundation/instrument.h"
#include "foundation/memory_image.h"
#include "foundation/schema.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "platform/cause_wording.h"
#include "platform/database.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QFile>

#include <functional>
#include <limits>
#include <optional>
#include <typeindex>

#include <sys/stat.h>

namespace kt410 {
namespace {

/// A wording that says only which of its words it gave.
const CauseWording kStandIn = {
    .systemCause = [](const SystemCause&) { return QString("system cause"); },
    .fileRefusal = [](FileRefused::Reason, qint64, qint64) { return QString("file refusal"); },
    .folderRefusal = [](FileRefused::Reason) { return QString("folder refusal"); },
    .databaseRefusal = [](DatabaseRefused::Reason, const QString&) { return QString("database refusal"); },
    .foreignLog = [](const QString&, const QString&) { return QString("foreign log"); },
};

/// A refusal that the program meets in its own files, folders and database.
struct Refusal {
    const char* name;
    /// Puts what is refused in the workspace, and gives the path that the refusal names.
    std::function<QString(Workspace& workspace)> prepare;
    /// Does what meets it.
    std::function<void(Workspace& workspace)> meet;
    // Compared with the dynamic type of what was thrown, so a base or a derived class of the
    // expected one fails the test.
    std::type_index kind;
    /// The cause in the program's texts.
    std::function<QString()> text;
    /// The cause in kStandIn.
    const char* standIn;
};

// Hands the path back so that a table row can make the FIFO and name it in one expression.
QString fifoAt(const QString& path)
{
    ::mkfifo(QFile::encodeName(path), 0600);
    return path;
}

QString databasePath(const Workspace& workspace)
{
    return workspace.path(kDatabaseFileName);
}

/// The history row of an instrument, stored where the database takes it.
void storeHistory(Workspace& workspace)
{
    // A blank instrument is enough: these refusals come from the state of the table, not from the
    // values of the row.
    Database database = workspace.database();
    clsInstrument().HistoryUpdate(database, dateOf("2024-03-05 14:07:09"));
}

// Each kind of refusal is worded once, when it is thrown, by the wording installed: nothing on the way words it again
// or turns it into a failure of another kind.
TEST(CauseTextsTest, EachRefusalIsWordedOnceByTheInstalledWordingAndKeepsItsKind)
{
    // One byte past the limit. The same number sizes the file and is expected again in the
    // message.
    const qint64 tooLarge = kImageFileLimit + 1;
    // The expected texts are functions because GetResString goes by the locale, and the Japanese
    // one is set only after this table is built.
    const Refusal refusals[] = {
        {"settings that are a FIFO", [](Workspace& w) { return fifoAt(w.path(kSettingsFileName)); },
         [](Workspace& w) { LoadSettings(w.settings, w.folder.path()); }, typeid(FileRefused),
         [] { return GetResString(Text::FileIsFifo); }, "file refusal"},
        {"a memory image too large",
         [&](Workspace& w) {
             QFile image(w.path("KT410.DAT"));
             image.open(QIODevice::WriteOnly);
             // Gives the file its size without writing that many bytes. The QFile closes it on
             // return, before the image is read.
             image.resize(tooLarge);
             return image.fileName();
         },
         [](Workspace& w) { MemoryImageFile{w.path("KT410.DAT")}; }, typeid(FileRefused),
         [&] { return GetResString(Text::FileTooLarge, tooLarge, kImageFileLimit); }, "file refusal"},
        {"settings saved onto a FIFO", [](Workspace& w) { return fifoAt(w.path(kSettingsFileName)); },
         [](Workspace& w) { SaveSettings(w.settings, w.folder.path()); }, typeid(FileWriteRefused),
         [] { return GetResString(Text::FileIsFifo); }, "file refusal"},
        {"a database beside a folder in its journal's place",
         [](Workspace& w) {
             // SQLite names the rollback journal after the database file, so the name is built on
             // the resolved path. The refusal must name this folder, not the database.
             const QString journal = resolvedDatabasePath(databasePath(w)) + "-journal";
             makeFolder(journal);
             return journal;
         },
         [](Workspace& w) { CreateLogDatabase(databasePath(w)); }, typeid(FileWriteRefused),
         [] { return GetResString(Text::FileIsFolder); }, "file refusal"},
        {"a folder to be made where a file is, told by what is there",
         [](Workspace& w) {
             writeFileAtomically(w.path("data"), "a file");
             return w.path("data");
         },
         [](Workspace& w) { makeFolder(w.path("data"), FolderClash::WhatHoldsIt); }, typeid(FolderRefused),
         [] { return GetResString(Text::FolderIsFile); }, "folder refusal"},
        {"a folder to be made where a file is, told by the system's cause",
         [](Workspace& w) {
             // Same obstacle as in the row above. Without WhatHoldsIt the cause comes through
             // systemCause instead of folderRefusal.
             writeFileAtomically(w.path("data"), "a file");
             return w.path("data");
         },
         [](Workspace& w) { makeFolder(w.path("data")); }, typeid(FolderRefused),
         [] { return GetResString(Text::CauseNameTaken); }, "system cause"},
        {"a history row that a trigger drops",
         [](Workspace& w) {
             // RAISE(IGNORE) skips the insert without an SQL error, so the refusal has to come
             // from noticing that no row was added.
             w.database().execute(
                 "CREATE TRIGGER drop_it BEFORE INSERT ON cLatestHist BEGIN SELECT RAISE(IGNORE); END");
             return databasePath(w);
         },
         storeHistory, typeid(DatabaseRefused), [] { return GetResString(Text::RowNotAdded, "cLatestHist"); },
         "database refusal"},
        {"a history table with no key left",
         [](Workspace& w) {
             // Takes the largest 64-bit key, 9223372036854775807, so no higher SeqNo is left for
             // the next row.
             w.database().execute("INSERT INTO cLatestHist (SeqNo) VALUES (?)", {std::numeric_limits<qint64>::max()});
             return databasePath(w);
         },
         storeHistory, typeid(DatabaseRefused), [] { return GetResString(Text::NoKeyLeft, "cLatestHist"); },
         "database refusal"},
    };
    // Has to outlive the loop: the messages and the texts they are compared with are both made
    // under this locale.
    const ScopedLocale japanese("ja_JP");
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        for (const bool standIn : {false, true}) {
            std::optional<ScopedCauseWording> wording;
            if (standIn)
                wording.emplace(kStandIn);
            Workspace workspace;
            // Kept outside the try, so that a Failure during the preparation ends the test instead
            // of passing for the expected refusal.
            const QString path = refusal.prepare(workspace);
            try {
                refusal.meet(workspace);
                ADD_FAILURE() << "nothing refused";
            } catch (const Failure& failure) {
                EXPECT_STREQ(typeid(failure).name(), refusal.kind.name());
                EXPECT_EQ(failure.message(), path + ": " + (standIn ? QString(refusal.standIn) : refusal.text()));
            }
        }
    }
}

} // namespace
} // namespace kt410
