/*
 * Checks which path an export proposes and how exportFile() deals with cancelling, overwriting and
 * failing. The fixture answers the file dialog through its fake dialogs and derives the contents
 * from the chosen filter, so the written text tells which type was exported.
 */
#include "controls/file_export.h"

#include "platform/files.h"
#include "support/fixtures.h"

#include <QApplication>

namespace kt410 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(ProposedExportPath, KeepsTheLastNameAndFitsItsSuffix)
{
    // Only the last suffix of the file name is replaced: "v1.2.jpeg" becomes "v1.2.csv". A dot in
    // a folder name is not taken for a suffix, nor is "csv" without a dot, and a suffix that
    // already fits keeps its capitals. Without a last path the default folder and name are used.
    const std::pair<QString, QString> cases[] = {
        {"", "/program/Sample.csv"},        {"/out/log.txt", "/out/log.csv"},    {"/out/LOG.CSV", "/out/LOG.CSV"},
        {"/a.b/report", "/a.b/report.csv"}, {"/out/v1.2.jpeg", "/out/v1.2.csv"}, {"/mycsv", "/mycsv.csv"},
    };
    for (const auto& [last, proposed] : cases)
        EXPECT_EQ(proposedExportPath("/program", "Sample.csv", last), proposed);
}

class ExportFile : public testing::Test, public Workspace {
protected:
    ExportFile() { writeFileAtomically(oldFile, "old"); }

    // Queues one answer for the file dialog, where nullopt stands for cancelling, and returns
    // whether something was exported.
    bool exportTo(std::optional<FileChoice> choice, const FileRequest& request = {})
    {
        dialogs.files = {choice};
        return exportFile(dialogs, nullptr, request, contents).has_value();
    }

    const QString oldFile = path("old.csv");
    ExportContents contents = [](const FileChoice& choice) { return "type " + QByteArray::number(choice.filterIndex); };
};

TEST_F(ExportFile, AsksOnlyBeforeReplacingAndIsSilentOnCancelAndNo)
{
    EXPECT_FALSE(exportTo(std::nullopt));
    EXPECT_TRUE(exportTo(FileChoice{path("new.csv"), 2}));
    EXPECT_EQ(readFile(path("new.csv")), "type 2");

    // One answer for each of the next two exports: the No leaves "old" in place, the Yes replaces
    // it.
    dialogs.answers = {false, true};
    EXPECT_FALSE(exportTo(FileChoice{oldFile}));
    EXPECT_EQ(readFile(oldFile), "old");
    EXPECT_TRUE(exportTo(FileChoice{oldFile}));
    EXPECT_EQ(readFile(oldFile), "type 1");
    // With confirmOverwrite set, exportFile() does not ask again. No answer is queued for it, and
    // the number of questions stays at two.
    EXPECT_TRUE(exportTo(FileChoice{oldFile}, {.confirmOverwrite = true}));

    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0].text, "File Found. Over Write OK?");
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(ExportFile, AFailureIsReportedAndKeepsTheOldFile)
{
    {
        // The limit is below the six bytes of "type 1", so writing fails halfway. The block lifts
        // it again before the second failure, which comes from making the contents and not from
        // the disk.
        const ScopedFileSizeLimit fullDisk(2);
        EXPECT_FALSE(exportTo(FileChoice{oldFile}, {.confirmOverwrite = true}));
    }
    contents = [](const FileChoice&) -> QByteArray { throw Failure("no samples"); };
    EXPECT_FALSE(exportTo(FileChoice{oldFile}, {.confirmOverwrite = true}));

    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText("could not be written"), HasText(oldFile)), HasText("no samples")));
    EXPECT_EQ(readFile(oldFile), "old");
    // No busy pointer may be left behind, whichever way the export failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace kt410
