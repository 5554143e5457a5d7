#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QRegularExpression>
#include <QSet>

namespace kt410 {
namespace {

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
        ASSERT_EQ(fields.size(), 4);
        EXPECT_FALSE(fields.contains(""));
        EXPECT_FALSE(ids.contains(fields[0]));
        EXPECT_EQ(argumentsOf(fields[2]), argumentsOf(fields[3]));
        ids += fields[0];
    }
}

TEST(TextsTest, TheLocalePicksTheLanguage)
{
    for (const auto& [locale, code] : {std::pair{"en_US", "EN"}, {"ja_JP", "JP"}, {"de_DE", "EN"}}) {
        const ScopedLocale user(locale);
        EXPECT_EQ(GetResString(Text::LanguageCode), code);
    }
}

TEST(TextsTest, PlaceholdersAreExpandedOnceAndArgumentsGoInLiterally)
{
    EXPECT_EQ(GetResString(Text::NewData, "~1~C"), "New Data! Name - ~1~C");
    EXPECT_EQ(GetResString(Text::DatabaseInUse, "PC7", 42), "A data base is being used for 42 on PC7.");
    EXPECT_EQ(expandPlaceholders("a~cb~Tc~xd~2e~", {"one"}), "a\r\nb\tcde~");
    EXPECT_EQ(GetResStringModel(Text::AutoDownloadStart, "KT-9"), "KT-9 Start Automatic Download.\r\n");
    EXPECT_EQ(GetResStringModel(Text::AutoDownloadStart, "QM-5202"), "KT-410 Start Automatic Download.\r\n");
}

TEST(TextHelpersTest, IdsNamesAndKeys)
{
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

    EXPECT_EQ(LeadingNumber("70000 G"), 70000);
    EXPECT_TRUE(IsValidIdText("A-1/ Z"));
    EXPECT_FALSE(IsValidIdText("a") || IsValidIdText("*") || IsValidIdText("\b") || IsAllDigits("１"));
    EXPECT_TRUE(IsIdKeyAscii('a') && IsIdKeyAscii('*') && !IsIdKeyAscii('/') && IsUpperIdKeyAscii('\b'));
}

TEST(TextHelpersTest, TokensSkipEmptyFieldsAndForgetTheLastText)
{
    clsToken token;
    token.AddDelimiters(u'|');
    token.setSource(QString("x|").repeated(60));
    EXPECT_EQ(token.TokenCount(), 60);

    token.setSource("|a b||c");
    EXPECT_EQ(token.TokenCount(), 2);
    EXPECT_EQ(token.Tokens(0) + token.Tokens(1) + token.Tokens(2) + token.Tokens(-1), "a bc");
}

} // namespace
} // namespace kt410
