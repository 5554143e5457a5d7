/*
 * Sends settings through a real file in a temporary folder and checks which lines take effect,
 * what is written back and what a failure leaves behind. The fixture's two helpers share that one
 * file: saved() overwrites it and returns its bytes, and loaded() reads whatever was put there
 * last into new Settings. Tests therefore depend on the order of these calls, and compare settings
 * by the bytes they save to.
 */
#include "foundation/settings.h"
#include "platform/files.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

struct SettingsTest : testing::Test {
    QByteArray saved(const Settings& settings) const
    {
        SaveSettings(settings, folder.path());
        return readFile(path);
    }

    // Keys that the file lacks keep the defaults of the new object, whose data location is the
    // test folder.
    Settings loaded() const
    {
        Settings settings(folder.path());
        LoadSettings(settings, folder.path());
        return settings;
    }

    // Declared before path, whose initializer uses it.
    QTemporaryDir folder;
    QString path = folder.filePath(kSettingsFileName);
};

TEST_F(SettingsTest, EveryKeyIsReadAndWrittenBack)
{
    // Spelled exactly as the program writes them, since each line is looked for unchanged in the
    // saved text.
    const QByteArrayList lines = {"DataLocation\t/srv/ログ",
                                  "Size Values\t2\t12000\t9000",
                                  "Font\tDejaVu Sans\t9.75\tTRUE\tFALSE\tTRUE",
                                  "COMM Settings\t9600,e,7,2",
                                  "IrCOMM Num\t4",
                                  "Retry\t0",
                                  "Timeout\t9",
                                  "Serial Log File\tTRUE",
                                  "Auto Load Mode\tTRUE\tFALSE\tTRUE",
                                  "Factory Record Suffix\t_a b",
                                  "Data Select\tFALSE\tTRUE\tTRUE",
                                  "Completely View\tFALSE",
                                  "Completely Read\tTRUE",
                                  "Trend Search\t-5\t6",
                                  "Graph Color\t33023",
                                  "Prt Width\t2\t3.5\t4",
                                  "LIMITDAYS\t14",
                                  "Gas Inst\t0\tFALSE\tO2\tvol%\tTRUE\t12.5",
                                  "DefaultValue1\t25\t0.1\t1",
                                  "DefaultValue2\t19.5\t18\t1\t2\t12",
                                  "Calib. Range\t7",
                                  "CalSpanOffWait\t1",
                                  "CalSpanOnWait\t2",
                                  "CalUnitOnWait\t3",
                                  "ChgGas\t8\tTRUE\tCO\tTRUE\tppm\t500\t1\t0\t25\t50\t200\t25\t0\t50\t0"};
    // The literal is split after the byte order mark because the E of "Execute" would otherwise be
    // read as another hex digit of \xBF.
    writeFileAtomically(path, "\xEF\xBB\xBF"
                              "Execute Count\t4\n; a comment\n" +
                                  lines.join('\n'));

    const Settings settings = loaded();
    // 33023 is 0x0080FF with red in the lowest byte: red 255, green 128, blue 0.
    EXPECT_EQ(settings.gTraceColors[0], QColor(255, 128, 0));
    EXPECT_EQ(GasTitleText(settings.gDefaultInstrument, 0), "O2(25.0vol%)");
    EXPECT_EQ(settings.gGasTable[8].Name + settings.gGasTable[1].Name, "COHC ");
    EXPECT_TRUE(settings.gAutoLoadMode && !settings.gAutoDataRemoval && settings.gAutoTerminate);

    const QByteArray text = saved(settings);
    // The line breaks on both sides make this a match of whole lines, now ending in CR LF. The
    // count has gone from 4 to 5 over one load and one save.
    for (const QByteArray& line : lines + QByteArrayList{"Execute Count\t5"})
        EXPECT_TRUE(text.contains("\r\n" + line + "\r\n")) << line.toStdString();
}

TEST_F(SettingsTest, ABadLineChangesNothingAndTheRestIsRead)
{
    // The valid line after each bad one turns the serial log on, which shows that reading went on.
    Settings expected(folder.path());
    expected.gSerialLogOn = true;

    // A line counts as a whole: the two good flags before "maybe" must not be applied either.
    for (const char* bad :
         {"Timeout\tsoon", "Timeout\t0", "Retry\t1e99", "Retry\t1.5", "Auto Load Mode\tTRUE\tTRUE\tmaybe",
          "KT-410\tplain", "DataLocation\t", "ChgGas\t9\tTRUE", "LIMITDAYS\tnan", "Unknown\t1"}) {
        Settings settings(folder.path());
        applySettingsText(settings, bad + QString("\r\nserial log file\ttrue"));
        EXPECT_EQ(saved(settings), saved(expected)) << bad;
    }
    EXPECT_FALSE(saved(expected).contains("LIMITDAYS"));
}

TEST_F(SettingsTest, NoValueCanBreakItsLine)
{
    Settings settings("/odd\nAuto Load Mode\tTRUE");
    settings.gFactoryRecordSuffix = "x\r\nTimeout\t99";
    saved(settings);

    // CR, LF and tab each become one space, so the value cannot start a Timeout line of its own.
    EXPECT_EQ(loaded().gFactoryRecordSuffix, "x  Timeout 99");
    EXPECT_EQ(loaded().gDataLocation, folder.path());
}

TEST_F(SettingsTest, FailuresAreReportedAndLeaveTheFile)
{
    const QByteArray before = saved(Settings());
    {
        // Makes the write fail partway, as a full disk would; the earlier file must survive byte
        // for byte.
        const ScopedFileSizeLimit fullDisk(100);
        EXPECT_THROW(SaveSettings(loaded(), folder.path()), Failure);
    }
    EXPECT_EQ(readFile(path), before);

    removeFile(path);
    makeFolder(path);
    EXPECT_THROW(loaded(), Failure);
}

TEST_F(SettingsTest, TheFirstPasswordGoesByLanguageAndNoneIsKeptReadable)
{
    EXPECT_TRUE(Settings().gUserPassword.matches("MxW"));
    const ScopedLocale japanese("ja_JP");
    // Built after the locale is set, because the first password is chosen on construction.
    Settings settings;
    EXPECT_TRUE(settings.gUserPassword.matches("Talpe"));

    settings.gUserPassword = PasswordHash::of("Secret");
    // Hashing the same password twice gives different texts, so passwords are compared through
    // matches(), which ignores letter case.
    EXPECT_NE(settings.gUserPassword.text(), PasswordHash::of("Secret").text());
    EXPECT_FALSE(saved(settings).toUpper().contains("SECRET"));
    EXPECT_TRUE(loaded().gUserPassword.matches("sECRET"));
    EXPECT_FALSE(loaded().gUserPassword.matches("Talpe"));
}

} // namespace
} // namespace kt410
