// Alarm and trouble events that come as lines of text.

#include "foundation/numbers.h"
#include "records/events/gas_events.h"
#include "records/header_row.h"
#include "records/text_lines.h"

namespace kt410 {
namespace {

/// How one kind's lines are told apart: a letter, and then A to D or the digit of an event.
struct LineCodes {
    QChar letter;
    // Inclusive: the event codes run from C0 to C4 for alarms and from D0 to D5 for troubles.
    QChar lastEventDigit;
    int shortestEventLine;
};

constexpr LineCodes kAlarmCodes{u'C', u'4', 25};
constexpr LineCodes kTroubleCodes{u'D', u'5', 24};

constexpr int kShortestLine = 24;
constexpr int kShortestSerialLine = 16;
constexpr int kShortestGasLine = 69;

/// A gas of a gas line: where its name starts, and its full scale with the step after it.
struct GasGroup {
    int nameAt;
    int nameWidth;
    int numbersAt;
};

// Character positions count from 1. The first group has its name in 5 to 7, its full scale in 47
// to 51 and its step in 52 to 56.
constexpr GasGroup kGasGroups[] = {{5, 3, 47}, {57, 4, 61}};

// Blanks around the digits are allowed. A line that ends before `last` gives nothing, so a number
// cut short is not taken for a smaller one.
std::optional<int> numberIn(const QString& line, int first, int last)
{
    const QString text = trimBlanks(lineField(line, first, last));
    return line.size() >= last && !text.isEmpty() && IsAllDigits(text) ? std::optional(text.toInt()) : std::nullopt;
}

} // namespace

bool GasEventRecord::takeIdLine(const QString& line, bool checkOnly)
{
    if (line.size() < kShortestLine)
        return false;
    if (!checkOnly) {
        header.UserID = DashIfBlank(lineField(line, 5, 14), IdKind::User);
        header.StationID = DashIfBlank(lineField(line, 15, 24), IdKind::Station);
    }
    return true;
}

bool GasEventRecord::takeEventLine(const QString& line, bool checkOnly)
{
    // The second character of the code doubles as the gas number from 1: C3 gives GasNo 2, and a 0
    // is refused.
    const int gasFromOne = numberIn(line, 4, 4).value_or(0);
    const auto status = numberIn(line, 5, 6);
    if (gasFromOne == 0 || !status)
        return false;
    // Replaces the items held, so a log has one event after such a line. The event takes the
    // header's date as it stands; a later date line replaces it.
    if (!checkOnly)
        items = {{.GasNo = gasFromOne - 1, .Dates = header.Dates, .Events = EventCodeToValue(*status)}};
    return true;
}

bool GasEventRecord::takeSerialLine(const QString& line, bool checkOnly)
{
    if (line.size() < kShortestSerialLine)
        return false;
    // The count may be missing. The serial number is then still kept and the items stay as they
    // are, but the result is false.
    const auto count = numberIn(line, 18, 21);
    if (!checkOnly) {
        header.SerialNo = DashIfBlank(lineField(line, 5, 16), IdKind::Serial);
        setDataCount(count.value_or(DataCount()));
    }
    return count.has_value();
}

bool GasEventRecord::takeGasLine(const QString& line, bool checkOnly)
{
    // A group whose name is all asterisks or all blanks passes as unused. A named one passes only
    // under checkOnly, and then needs two readable numbers.
    const auto isUsable = [&](const GasGroup& group) {
        const QString name = lineField(line, group.nameAt, group.nameAt + group.nameWidth - 1);
        if (name.count(u'*') == group.nameWidth || name.count(u' ') == group.nameWidth)
            return true;
        // The groups are those of gases 3 and 4, for which a record has no slot.
        return checkOnly && ParseSingle(lineField(line, group.numbersAt, group.numbersAt + 4)) &&
               ParseSingle(lineField(line, group.numbersAt + 5, group.numbersAt + 9));
    };
    return line.size() >= kShortestGasLine && std::ranges::all_of(kGasGroups, isUsable);
}

bool GasEventRecord::takeDateLine(const QString& line, bool checkOnly)
{
    const LineDate date(line, 5);
    // Set even under checkOnly, unlike the header.
    Error |= !date.isProper();
    if (date.isDigits && !checkOnly) {
        // Digits that make no proper day leave the header's date as the base, and an improper time
        // adds nothing. Names and FolderID are derived from the result, so they come after it.
        header.Dates = date.day.value_or(header.Dates).addSecs(date.secondOfDay.value_or(0));
        header.Names = datedName(isTrouble() ? "te" : "ae", header.Dates);
        header.FolderID = folderIdOf(header.Dates);
        for (EventItem& event : items)
            event.Dates = header.Dates;
    }
    return date.isDigits;
}

bool GasEventCollection::takeLine(LogRecord& record, const QString& code, const QString& line, bool checkOnly)
{
    // The cast relies on the collections built on this class holding alarm and trouble records
    // only.
    auto& log = static_cast<GasEventRecord&>(record);
    const LineCodes& codes = log.kind() == LogKind::TroubleEvents ? kTroubleCodes : kAlarmCodes;
    if (code.size() != 2 || code[0] != codes.letter)
        return true;
    if (code[1] >= u'0' && code[1] <= codes.lastEventDigit)
        return line.size() >= codes.shortestEventLine && log.takeEventLine(line, checkOnly);

    switch (code[1].unicode()) {
    case u'A': return log.takeIdLine(line, checkOnly);
    case u'B': return log.takeSerialLine(line, checkOnly);
    case u'C': return log.takeGasLine(line, checkOnly);
    case u'D':
        if (line.size() < kShortestLine || !log.takeDateLine(line, checkOnly))
            return false;
        // The announcement goes by the IDs in the header, so the A and B lines have to come first
        // for it to tell instruments apart.
        if (!checkOnly)
            announce(log);
        return true;
    default: return true;
    }
}

} // namespace kt410
