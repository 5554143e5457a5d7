/*
 * Stores the settings as lines of a key and tab-separated values, and reads them back. linesOf()
 * serves both directions: it binds values to pairs of functions that print and parse them, so
 * loading and saving share keys and field order. The bindings are references into an
 * EditableSettings, which must outlive its lines. Loading works on a copy and undoes a bad line as
 * a whole. The constructor's defaults come first; LoadSettings() then changes only what the file
 * names.
 */
#include "foundation/settings.h"

#include "foundation/delimited.h"
#include "foundation/texts.h"
#include "platform/database.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace kt410 {
namespace {

// Low enough that SaveSettings() can add 1 before taking the minimum without overflowing a 32-bit
// int.
constexpr int kLargestCount = 1'000'000'000;
constexpr int kLargestShort = 32767;
constexpr int kLargestTwips = 500'000;
constexpr float kLargestGasValue = 1e9f;

/// One value of a line, bound to the setting that it stands for.
struct Field {
    /// Nothing leaves the whole line out of the file.
    std::function<std::optional<QString>()> write;
    /// False refuses the line.
    std::function<bool(const QString&)> read;
};

struct Line {
    QString key;
    std::vector<Field> fields;
};

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c < u' '; });
}

/// A field from the two conversions of its value.
template <typename T, typename Print, typename Parse>
Field bound(T& value, Print print, Parse parse)
{
    // Both functions refer to the value itself, so it must outlive the field and is printed as it
    // stands when write() is called.
    return {[&value, print] { return std::optional<QString>(print(value)); },
            [&value, parse](const QString& text) {
                const auto parsed = parse(text);
                // A refused text leaves this value alone; those read earlier on the line are
                // restored by readLines().
                if (parsed)
                    value = *parsed;
                return parsed.has_value();
            }};
}

// Whole numbers pass through double, which holds a 32-bit int exactly: for an int, "3.0" gives 3
// and "3.5" gives nothing. NaN fails the comparisons and an infinity the range. The range is
// checked before the conversion to T, which is undefined for an int that cannot hold the number.
template <typename T>
std::optional<T> parseNumber(const QString& text, T lowest, T highest)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    const bool fits = ok && number >= lowest && number <= highest;
    return fits && (std::is_floating_point_v<T> || number == std::trunc(number)) ? std::optional(T(number))
                                                                                 : std::nullopt;
}

Field number(int& value, int lowest, int highest)
{
    return bound(
        value, [](int n) { return QString::number(n); },
        [=](const QString& text) { return parseNumber(text, lowest, highest); });
}

Field number(float& value, float lowest = -kLargestGasValue, float highest = kLargestGasValue)
{
    return bound(
        value, [](float n) { return QString::number(shortestDecimal(n), 'f', QLocale::FloatingPointShortest); },
        [=](const QString& text) { return parseNumber(text, lowest, highest); });
}

Field number(std::optional<int>& value, int lowest, int highest)
{
    // An unset value prints nothing, so its line is left out and a later load does not set it.
    return bound(
        value, [](std::optional<int> n) { return n ? std::optional(QString::number(*n)) : std::nullopt; },
        [=](const QString& text) { return parseNumber(text, lowest, highest); });
}

Field flag(bool& value)
{
    // Case and surrounding white space do not matter, but "1" or an empty field refuses the line.
    return bound(
        value, [](bool on) { return QString(on ? "TRUE" : "FALSE"); },
        [](const QString& text) {
            const QString word = text.trimmed().toUpper();
            return word == u"TRUE" || word == u"FALSE" ? std::optional(word == u"TRUE") : std::nullopt;
        });
}

Field text(QString& value)
{
    static const QRegularExpression control(R"([\x00-\x1F])");
    // A tab in the text would shift the fields after it, and a line break would end the line.
    // Reading does not trim, so the blank that ends "HC " survives.
    return bound(
        value, [](QString text) { return text.replace(control, " "); },
        [](const QString& text) { return std::optional(text); });
}

/// A path that cannot stand on a line is left out rather than changed, for it would then name another folder.
Field folder(QString& value)
{
    return bound(
        value, [](const QString& path) { return hasControlCharacter(path) ? std::nullopt : std::optional(path); },
        [](const QString& path) {
            // A blank path refuses the line, which keeps the folder set before.
            const bool usable = !path.trimmed().isEmpty() && !hasControlCharacter(path);
            return usable ? std::optional(normalizedPath(path)) : std::nullopt;
        });
}

/// As the number red + 256 * green + 65536 * blue.
Field color(QColor& value)
{
    // Green, (0, 255, 0), is written as 255 * 256 = 65280; read back, 65280 >> 8 & 0xFF is 255 and
    // the other two parts are 0. Blue needs no mask, as the range ends at 0xFFFFFF.
    return bound(
        value, [](const QColor& c) { return QString::number(c.red() | c.green() << 8 | c.blue() << 16); },
        [](const QString& text) {
            const auto n = parseNumber(text, 0, 0xFFFFFF);
            return n ? std::optional(QColor(*n & 0xFF, *n >> 8 & 0xFF, *n >> 16)) : std::nullopt;
        });
}

Field password(PasswordHash& value)
{
    return bound(value, std::mem_fn(&PasswordHash::text), &PasswordHash::fromText);
}

/// A field that says which of several lines with one key this is.
Field selector(const QString& value)
{
    // Reading only compares and stores nothing. Standing first in its line, it refuses a line
    // meant for another index before any value is set.
    return {[value] { return std::optional(value); }, [value](const QString& text) { return text.trimmed() == value; }};
}

GasTableEntry combustibleGas(const QString& name)
{
    return {.Enabled = true,
            .Name = name,
            .Unit = "%LEL",
            .FullScale = 100,
            .Digit = 1,
            .Points = 0,
            .Warning = 10,
            .Alarm = 50,
            .STEL = -1,
            .TWA = -1,
            .AutoCal = 50};
}

/// The settings with the default instrument's gas as plain fields, which lines can be bound to.
struct EditableSettings : Settings {
    explicit EditableSettings(const Settings& settings) : Settings(settings), defaultGas(gDefaultInstrument.gas(0)) {}

    Settings settings() const
    {
        // This copy leaves out defaultGas, so edits to the gas reach the result only through
        // setGas().
        Settings result = *this;
        result.gDefaultInstrument.setGas(0, defaultGas);
        return result;
    }

    GasTableEntry defaultGas;
};

// Values are matched to fields by position, so the order here is the file format. A field added at
// the end of a line is simply not reached by older, shorter lines; one added earlier would shift
// the rest.
std::vector<Line> linesOf(EditableSettings& s)
{
    constexpr int kMostDecimals = 9;
    GasTableEntry& gas = s.defaultGas;
    std::vector<Line> lines = {
        {"Execute Count", {number(s.gExecuteCount, 0, kLargestCount)}},
        {"DataLocation", {folder(s.gDataLocation)}},
        {"Size Values",
         {number(s.windowSize.state, WindowSetting::Normal, WindowSetting::Maximized),
          number(s.windowSize.width, 0, kLargestTwips), number(s.windowSize.height, 0, kLargestTwips)}},
        {"Font",
         {text(s.gFont.Name), number(s.gFont.Size, 1, 512), flag(s.gFont.Bold), flag(s.gFont.Italic),
          flag(s.gFont.Underline)}},
        {kModelName, {password(s.gUserPassword)}},
        {"COMM Settings", {text(s.gCommSettings)}},
        {"IrCOMM Num", {number(s.gCommPort, 0, kLargestShort)}},
        {"Retry", {number(s.gRetry, 0, 100)}},
        {"Timeout", {number(s.gTimeout, 1, 3000)}},
        {"Serial Log File", {flag(s.gSerialLogOn)}},
        {"Auto Load Mode", {flag(s.gAutoLoadMode), flag(s.gAutoDataRemoval), flag(s.gAutoTerminate)}},
        {"Factory Record Suffix", {text(s.gFactoryRecordSuffix)}},
        {"Data Select", {flag(s.dataSelect[0]), flag(s.dataSelect[1]), flag(s.dataSelect[2])}},
        {"Completely View", {flag(s.gCompletelyView)}},
        {"Completely Read", {flag(s.gCompletelyRead)}},
        {"Trend Search",
         {number(s.gTrendSearchStart, -kLargestShort, kLargestShort),
          number(s.gTrendSearchEnd, -kLargestShort, kLargestShort)}},
        {"Graph Color", {color(s.gTraceColors[0])}},
        {"Prt Width", {number(s.gPrtWidth[0], 1, 100), number(s.gPrtWidth[1], 1, 100), number(s.gPrtWidth[2], 0, 100)}},
        {"LIMITDAYS", {number(s.gLimitDays, -kLargestShort, kLargestShort)}},
        {"Gas Inst",
         {selector("0"), flag(gas.Enabled), text(gas.Name), text(gas.Unit), flag(s.gGasLocked[0]),
          number(s.gFactoryAutoCal[0])}},
        {"DefaultValue1", {number(gas.FullScale), number(gas.Digit), number(gas.Points, 0, kMostDecimals)}},
        {"DefaultValue2",
         {number(gas.Warning), number(gas.Alarm), number(gas.STEL), number(gas.TWA), number(gas.AutoCal)}},
        {"Calib. Range", {number(s.gCalibRange[0])}},
        {"CalSpanOffWait", {number(s.gCalSpanOffWait, 1, kLargestShort)}},
        {"CalSpanOnWait", {number(s.gCalSpanOnWait, 1, kLargestShort)}},
        {"CalUnitOnWait", {number(s.gCalUnitOnWait, 1, kLargestShort)}},
    };
    // With two entries, a "ChgGas" line whose first value is 1 is offered to both bound lines:
    // that of entry 0 refuses it at the selector, that of entry 1 takes it. The file cannot add
    // entries.
    for (int i = 0; i < int(s.gGasTable.size()); ++i) {
        GasTableEntry& entry = s.gGasTable[i];
        lines.push_back(
            {"ChgGas",
             {selector(QString::number(i)), flag(entry.Enabled), text(entry.Name), flag(entry.Locked), text(entry.Unit),
              number(entry.FullScale), number(entry.Digit), number(entry.Points, 0, kMostDecimals),
              number(entry.Warning), number(entry.Alarm), number(entry.STEL), number(entry.TWA), number(entry.Ratio),
              number(entry.AutoCal), number(entry.Zero)}});
    }
    return lines;
}

/// Fields that the text does not reach keep their values.
bool readLine(const Line& line, const QStringList& values)
{
    // Surplus values are ignored, and a bare key is a good line that changes nothing. On false,
    // the fields before the bad one are already set, and the caller must undo them.
    for (size_t i = 0; i < std::min<size_t>(line.fields.size(), values.size()); ++i) {
        if (!line.fields[i].read(values[qsizetype(i)]))
            return false;
    }
    return true;
}

void readLines(EditableSettings& settings, const std::vector<Line>& lines, const QString& text)
{
    static const QRegularExpression lineBreak("[\r\n]+");
    for (const QString& written : text.split(lineBreak)) {
        // split() gives at least one part, so takeFirst() has something to take even from an empty
        // line. An empty key matches nothing, nor does the comment that heads the file.
        QStringList values = written.split(u'\t');
        const QString key = values.takeFirst().trimmed();
        // The search goes on after a match, because several lines can share a key. When a file
        // repeats a line, the later good one wins.
        for (const Line& line : lines) {
            if (line.key.compare(key, Qt::CaseInsensitive) != 0)
                continue;
            // Restoring assigns into the object that the fields refer to, so the bindings stay
            // usable.
            const EditableSettings before = settings;
            if (!readLine(line, values))
                settings = before;
        }
    }
}

std::optional<QString> writeLine(const Line& line)
{
    QString text = line.key;
    for (const Field& field : line.fields) {
        const auto value = field.write();
        if (!value)
            return std::nullopt;
        text += u'\t' + *value;
    }
    return text.append(kLineEnd);
}

} // namespace

Settings::Settings(const QString& programFolder)
    : gDataLocation(programFolder), gGasTable{combustibleGas("CH4"), combustibleGas("HC ")}
{
    gDefaultInstrument.setGas(0, gGasTable[0]);

    EditableSettings shipped(*this);
    // Only this line of the shipped text is bound. Lines for other languages fail at the selector,
    // and other keys match nothing.
    const Line firstPassword = {"First Password",
                                {selector(GetResString(Text::LanguageCode)), password(shipped.gUserPassword)}};
    readLines(shipped, {firstPassword}, QString::fromUtf8(readFile(":/default_settings.ini")));
    gUserPassword = shipped.gUserPassword;
}

void applySettingsText(Settings& settings, const QString& text)
{
    EditableSettings editable(settings);
    readLines(editable, linesOf(editable), text);
    // The caller's settings change only here, after all lines are read, and with the default gas
    // put back.
    settings = editable.settings();
}

void LoadSettings(Settings& settings, const QString& programFolder)
{
    const QString path = joinPath(programFolder, kSettingsFileName);
    if (QFileInfo::exists(path))
        applySettingsText(settings, QString::fromUtf8(readFile(path)));
}

void SaveSettings(const Settings& settings, const QString& programFolder)
{
    EditableSettings saved(settings);
    // Only the copy counts up, so saving twice from the same settings writes the same number.
    // Beyond kLargestCount, the next load would refuse the line.
    saved.gExecuteCount = std::min(saved.gExecuteCount + 1, kLargestCount);

    QString text =
        QString("; Settings of the KT-410 Data Logger Management Program. Rewritten at every exit.").append(kLineEnd);
    // The text is built from the bound lines alone, so unknown keys in the old file are not
    // carried over.
    for (const Line& line : linesOf(saved))
        text += writeLine(line).value_or(QString());
    writeFileAtomically(joinPath(programFolder, kSettingsFileName), text.toUtf8());
}

} // namespace kt410
