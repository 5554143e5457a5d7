/*
 * Takes events as lines of text: the first two characters pick the record, and takeLine() of the
 * derived class handles the rest by its code. It also sets the announcement for an instrument,
 * which it tells by its three IDs and remembers until Clear().
 */
#include "records/events/event_collection.h"

#include "foundation/texts.h"
#include "records/text_lines.h"

namespace kt410 {
namespace {

constexpr int kShortestLine = 21;
constexpr int kMostAnnounced = 100;

QString instrumentLine(const LogHeader& header)
{
    const auto fit = [](const QString& id, int width) { return id.leftJustified(width, u' ', true); };
    return fit(header.SerialNo, 12) + fit(header.StationID, 10) + fit(header.UserID, 10);
}

} // namespace

void EventCollection::Clear()
{
    mAnnouncedList.clear();
    LogRecordCollection::Clear();
}

bool EventCollection::SetDatas(const QString& line, bool checkOnly)
{
    const QString clean = line.size() < kShortestLine ? QString() : RemoveCtrlChars(line);
    const QString name = lineField(clean, 1, 2);
    // A blank may stand for one of the digits: " 5" passes, two blanks do not.
    const bool isNumber = name.size() == 2 && name != u"  " && IsAllDigits(trimBlanks(name));
    const bool taken = isNumber && takeLine(recordNamed(name), lineField(clean, 3, 4), clean, checkOnly);
    if (checkOnly && !taken)
        addFailLine(clean);
    return taken;
}

bool EventCollection::takeLine(LogRecord&, const QString&, const QString&, bool)
{
    return true;
}

void EventCollection::announce(const LogRecord& record)
{
    if (!run().NewDataMessageSwitch)
        return;
    const QString line = instrumentLine(record.header);
    if (mAnnouncedList.contains(line))
        return;
    MessageString = GetResString(Text::NewData, mAnnouncement);
    // Once the list is full, a further instrument is not remembered and sets the message each
    // time.
    if (mAnnouncedList.size() < kMostAnnounced)
        mAnnouncedList += line;
}

} // namespace kt410
