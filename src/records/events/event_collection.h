#pragma once

#include "records/log_collection.h"

namespace kt410 {

/// What the collections of events add: logs given as lines of text, and the "New Data" announcement.
class EventCollection : public LogRecordCollection {
public:
    void Clear() override;

    /// Takes one line: two digits that name the log, a record code of two characters, and its data. With `checkOnly`
    /// nothing is kept but a line that is refused, in FailLine. Throws Failure when the serial log cannot be written.
    bool SetDatas(const QString& line, bool checkOnly);

protected:
    EventCollection(const RunState& run, RunServices& services, ImageArea area, SlotTest test, QString announcement)
        : LogRecordCollection(run, services, area, test), mAnnouncement(std::move(announcement))
    {
    }

    /// A code that the class does not know is no fault.
    virtual bool takeLine(LogRecord& record, const QString& code, const QString& line, bool checkOnly);
    /// With NewDataMessageSwitch on, sets MessageString for an instrument that has not been announced yet.
    void announce(const LogRecord& record);

private:
    void slotDecoded(const LogRecord& record) override { announce(record); }

    QString mAnnouncement;
    QStringList mAnnouncedList;
};

} // namespace kt410
