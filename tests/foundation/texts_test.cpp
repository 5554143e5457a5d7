/*
 * Checks the string table, the expansion of placeholders, the helpers for ids, names and tokens,
 * and the words in which failures are told. The largest test runs a table of cases: each gets a
 * newly made database, spoils or misuses it, and must end in a Failure. That Failure carries a
 * translated message, an untranslated detail and a logged text holding both. Language depends on
 * the ScopedLocale alive at the time, so texts must be fetched and compared within its scope.
 */
#include "foundation/schema.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "platform/database.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace kt410 {
namespace {

// Gathers the numbered arguments and the bars of a text. Sorting lets a translation put them in
// another order but not drop or repeat one: "~2 of ~1" and "~1: ~2" both give ~1, ~2. Marks such
// as ~c are not gathered, so the languages may break lines differently.
QStringList argumentsOf(const QString& text)
{
    QStringList found;
    for (const auto& match : QRegularExpression(R"(~[1-9]|\|)").globalMatch(text))
        found += match.captured();
    found.sort();
    return found;
}

TEST(TextsTest, EveryTextHasOneIdAndBothLanguagesWithTheSameArguments)
{
    QSet<QString> ids;
    for (const QString& line : QString(readFile(":/strings.tsv")).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        SCOPED_TRACE(line.toStdString());
        const QStringList fields = line.split(u'\t');
        // Must stop the test on a short line, as fields[2] and fields[3] are read below. The split
        // keeps empty fields, so a missing translation still counts as one of the four and is
        // caught by the next check.
        ASSERT_EQ(fields.size(), 4);
        EXPECT_FALSE(fields.contains(""));
        EXPECT_FALSE(ids.contains(fields[0]));
        EXPECT_EQ(argumentsOf(fields[2]), argumentsOf(fields[3]));
        ids += fields[0];
    }
}

TEST(TextsTest, TheLocalePicksTheLanguage)
{
    // German stands for a locale with no texts of its own: it falls back to English.
    for (const auto& [locale, code] : {std::pair{"en_US", "EN"}, {"ja_JP", "JP"}, {"de_DE", "EN"}}) {
        const ScopedLocale user(locale);
        EXPECT_EQ(GetResString(Text::LanguageCode), code);
    }
}

TEST(TextsTest, PlaceholdersAreExpandedOnceAndArgumentsGoInLiterally)
{
    // The argument looks like placeholders itself; a second pass over the result would expand it.
    EXPECT_EQ(GetResString(Text::NewData, "~1~C"), "New Data! Name - ~1~C");
    EXPECT_EQ(GetResString(Text::DatabaseInUse, "PC7", 42), "A data base is being used for 42 on PC7.");
    // Goes through every kind of mark: ~c becomes CR LF, ~T a tab, the unknown ~x and the ~2
    // without an argument vanish, and a lone ~ at the end stays.
    EXPECT_EQ(expandPlaceholders("a~cb~Tc~xd~2e~", {"one"}), "a\r\nb\tcde~");
    EXPECT_EQ(GetResStringModel(Text::AutoDownloadStart, "KT-9"), "KT-9 Start Automatic Download.\r\n");
    EXPECT_EQ(GetResStringModel(Text::AutoDownloadStart, "QM-5202"), "KT-410 Start Automatic Download.\r\n");
}

TEST(TextHelpersTest, IdsNamesAndKeys)
{
    // Pairs of actual and expected text. Where two calls are joined, one string checks both: "12"
    // holds only if DropLastTwo(" G") is empty. In the file name each of the six forbidden
    // characters, the control character included, becomes one underscore, while dots and é stay.
    const std::pair<QString, QString> cases[] = {
        {DashIfBlank(" A B ", IdKind::User), "A B"},
        {DashIfBlank("  ", IdKind::Station), QString(16, u'-')},
        {DashIfBlank("", IdKind::Serial), QString(20, u'-')},
        {DashIfBlank("", IdKind::Folder), "*"},
        {SafeFileName("../a\\b:\x1F*\"é"), ".._a_b____é"},
        {DropLastTwo("12 G") + DropLastTwo(" G"), "12"},
        {LastWord("a b c") + LastWord("d"), "cd"},
        {TextBeforeParen("CH4(100%LEL)") + TextBeforeParen("(x)"), "CH4"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);

    // 70000 is more than 16 bits can hold, so a narrower result type would fail here.
    EXPECT_EQ(LeadingNumber("70000 G"), 70000);
    EXPECT_TRUE(IsValidIdText("A-1/ Z"));
    // The last character is a full-width digit, which Unicode counts as a digit; only ASCII digits
    // may pass.
    EXPECT_FALSE(IsValidIdText("a") || IsValidIdText("*") || IsValidIdText("\b") || IsAllDigits("１"));
    // The key filters differ from the text check: 'a' and '*' pass as keys but not as text, '/'
    // the other way round. Backspace has to pass as a key, or typing could not be corrected.
    EXPECT_TRUE(IsIdKeyAscii('a') && IsIdKeyAscii('*') && !IsIdKeyAscii('/') && IsUpperIdKeyAscii('\b'));
}

TEST(TextHelpersTest, TokensSkipEmptyFieldsAndForgetTheLastText)
{
    clsToken token;
    token.AddDelimiters(u'|');
    // The text ends in a delimiter, which must not add a 61st, empty token.
    token.setSource(QString("x|").repeated(60));
    EXPECT_EQ(token.TokenCount(), 60);

    // The new source replaces all 60 tokens. Empty fields are skipped, leaving "a b" and "c"; the
    // indexes 2 and -1 give empty strings.
    token.setSource("|a b||c");
    EXPECT_EQ(token.TokenCount(), 2);
    EXPECT_EQ(token.Tokens(0) + token.Tokens(1) + token.Tokens(2) + token.Tokens(-1), "a bc");
}

/// A file on which SQLite or the system fails, and how each words the cause.
struct FailingFile {
    const char* name;
    /// Does, on the file at the path, what fails on it.
    std::function<void(const QString& path)> fail;
    /// The program's words, in English.
    testing::Matcher<QString> english;
    /// SQLite's or the system's own words; none where the program tells the cause itself.
    testing::Matcher<QString> own;
};

/// A database with one table whose values must differ, and rows enough for a few pages.
void makeDatabase(const QString& path)
{
    // SQLite takes an empty file for an empty database.
    writeFileAtomically(path, {});
    Database database(path);
    database.execute("CREATE TABLE t (a UNIQUE)");
    Transaction transaction(database);
    // The letters repeat from i = 26 on, so the number at the end keeps the values different, as
    // UNIQUE demands. Their length spreads the rows over several pages, which the case that halves
    // the file relies on.
    for (int i = 0; i < 40; ++i)
        database.execute("INSERT INTO t VALUES (?)", {QString(1000, QChar(u'a' + i % 26)) + QString::number(i)});
    transaction.commit();
}

// The screen and the message boxes speak the user's language only: SQLite's words and the system's are English, and
// they are kept for the serial log.
TEST(CausesTest, AreToldInTheUsersLanguageAndTheSystemsOwnWordsOnlyInTheDetail)
{
    using testing::AnyOf;
    using testing::Eq;
    std::vector<FailingFile> files = {
        {"locked by another connection",
         [](const QString& path) {
             Database other(path);
             Transaction holding(other);
             // The uncommitted DELETE holds the write lock, so the second connection cannot write.
             other.execute("DELETE FROM t");
             Database(path).execute("DELETE FROM t");
         },
         Eq("another program is using the file"), HasText("database is locked")},
        {"put in its place while open",
         [](const QString& path) {
             Database database(path);
             database.rows("SELECT a FROM t");
             // The open connection follows the renamed file, while the path then names a copy. The
             // rename must come first, since QFile::copy does not overwrite. SQLite words this as
             // it does a read-only file, yet the program's message has to tell the two apart.
             std::rename(QFile::encodeName(path), QFile::encodeName(path + "-away"));
             QFile::copy(path + "-away", path);
             database.execute("DELETE FROM t");
         },
         Eq("the file was moved or replaced while it was open"), HasText("attempt to write a readonly database")},
        {"cut short",
         [](const QString& path) {
             // The header survives, so the file still passes for a database but lacks pages it
             // counts on. In the next case the header itself is gone.
             QFile(path).resize(QFileInfo(path).size() / 2);
             Database(path).rows("SELECT a FROM t");
         },
         Eq("the file is damaged"), HasText("database disk image is malformed")},
        {"written over with something else",
         [](const QString& path) {
             writeFileAtomically(path, QByteArray(8192, 'x'));
             Database(path).rows("SELECT a FROM t");
         },
         Eq("the file is not a database"), HasText("file is not a database")},
        {"on a full disk",
         [](const QString& path) {
             // With the limit at the present size the file cannot grow, and the long value needs
             // new pages. The refusal may surface as either of two causes.
             const ScopedFileSizeLimit fullDisk(QFileInfo(path).size());
             Database(path).execute("INSERT INTO t VALUES (?)", {QString(100'000, u'z')});
         },
         AnyOf(Eq("the file has reached the largest size allowed"), Eq("the disk is full")),
         AnyOf(HasText("disk I/O error"), HasText("database or disk is full"))},
        {"written anew under a file-size limit",
         [](const QString& path) {
             const ScopedFileSizeLimit fullDisk(10);
             writeNewFile(path + "-copy", QByteArray(100, 'x'));
         },
         Eq("the file has reached the largest size allowed"), HasText("File too large")},
        {"given a key stored already",
         [](const QString& path) { Database(path).execute("INSERT INTO t SELECT a FROM t LIMIT 1"); },
         Eq("a row with the same key is stored already"), HasText("UNIQUE constraint failed: t.a")},
        {"a link to itself",
         [](const QString& path) {
             // The file has to go first, as a link cannot be made under a name in use.
             removeFile(path);
             QFile::link(path, path);
             readFile(path);
         },
         Eq("the path leads through too many symbolic links, or through one that leads back to itself"),
         HasText("Too many levels of symbolic links")},
        {"beside a FIFO in its journal's place",
         [](const QString& path) {
             ::mkfifo(QFile::encodeName(path + "-journal"), 0600);
             // SQLite looks for a rollback journal under this name when it reads the database. The
             // program recognises the FIFO itself, so the detail is empty.
             Database(path).rows("SELECT a FROM t");
         },
         Eq("it is a FIFO, not a file"), Eq("")},
        {"where a folder is to be made", [](const QString& path) { makeFolder(path); },
         Eq("something of that name is there already"), HasText("File exists")},
        {"made in a folder that is not there",
         [](const QString& path) { CreateLogDatabase(path + "-missing/KT410.mdb"); },
         Eq("the file or folder is not there"), HasText("No such file or directory")},
        {"in a folder that is not there", [](const QString& path) { writeFileAtomically(path + "-missing/file", "x"); },
         Eq("the file or folder is not there"), HasText("No such file or directory")},
    };
    // Permissions do not stop root.
    if (::geteuid() != 0) {
        files.push_back({"that may only be read",
                         [](const QString& path) {
                             QFile::setPermissions(path, QFile::ReadOwner);
                             Database(path).execute("DELETE FROM t");
                         },
                         Eq("the file may only be read, not written"),
                         HasText("attempt to write a readonly database")});
    }
    // Letters of the Latin alphabet, as any English word has them; Japanese too calls a FIFO so.
    static const QRegularExpression english("[A-Za-z]{2,}");
    for (const FailingFile& file : files) {
        SCOPED_TRACE(file.name);
        for (const char* language : {"en_US", "ja_JP"}) {
            const ScopedLocale locale(language);
            // Made anew for each language, because the case before has left its database damaged,
            // locked or replaced.
            const QTemporaryDir folder;
            const QString path = folder.filePath("KT410.mdb");
            makeDatabase(path);
            try {
                file.fail(path);
                // Reached only if the action returned without throwing.
                ADD_FAILURE() << "no failure";
            } catch (const Failure& failure) {
                // Takes what follows the last ": ", so no cause may contain that pair itself: "a:
                // b: the file is damaged" gives "the file is damaged".
                const QString cause = failure.message().section(": ", -1);
                // Only the start is compared, since some cases fail on a neighbour of the file,
                // such as the path with "-copy" or "-missing" added.
                EXPECT_TRUE(failure.message().startsWith(path)) << qPrintable(failure.message());
                if (isJapanese())
                    EXPECT_FALSE(english.match(QString(cause).remove("FIFO")).hasMatch())
                        << qPrintable(failure.message());
                else
                    EXPECT_THAT(cause, file.english);
                // Compared in both languages, as the detail must not change with the locale.
                EXPECT_THAT(failure.detail(), file.own);
                EXPECT_THAT(failure.loggedMessage(), testing::AllOf(HasText(cause), HasText(failure.detail())));
            }
        }
    }
}

} // namespace
} // namespace kt410
