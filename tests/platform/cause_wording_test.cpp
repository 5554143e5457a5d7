#include "platform/cause_wording.h"

#include "platform/database.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <functional>

#include <sys/stat.h>

namespace kt410 {
namespace {

// A program that installs no wording of its own tells every cause in the platform's plain English, whatever the
// user's language. The tests' main installs the program's texts, as the program does, so the platform's tests read
// those but here.
TEST(CauseWordingTest, WithoutTheProgramsTextsCausesAreToldInThePlatformsPlainEnglish)
{
    EXPECT_NE(&causeWording(), &plainCauseWording());
    const ScopedCauseWording plain(plainCauseWording());
    const ScopedLocale japanese("ja_JP");
    const QTemporaryDir folder;
    const QString fifo = folder.filePath("fifo");
    ::mkfifo(QFile::encodeName(fifo), 0600);
    const QString file = folder.filePath("file");
    writeFileAtomically(file, "12345");
    const QString database = folder.filePath("database");
    writeFileAtomically(database, {});
    Database(database).execute("CREATE TABLE t (a UNIQUE ON CONFLICT IGNORE)");
    Database(database).execute("INSERT INTO t VALUES (1)");

    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { readFile(fifo); }, fifo + ": not a regular file"},
        {[&] { readFile(file, 4); }, file + ": 5 bytes, more than the 4 allowed"},
        {[&] { writeFileAtomically(fifo, "x"); }, fifo + ": not a regular file"},
        {[&] { makeFolder(file, FolderClash::WhatHoldsIt); }, file + ": not a folder"},
        {[&] { makeFolder(file); }, file + ": File exists"},
        {[&] {
             Database(database).insert("t", {{"a", 1}});
         },
         database + ": the row was not added to t"},
    };
    for (const auto& [fail, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        EXPECT_THAT(fail, testing::ThrowsMessage<Failure>(testing::Eq(message.toStdString())));
    }
}

} // namespace
} // namespace kt410
