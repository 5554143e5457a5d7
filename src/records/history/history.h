#pragma once

#include "records/log_collection.h"

namespace kt410 {

/// A bump test's verdict. Any other number means that there is none.
namespace BumpJudge {
inline constexpr int None = 0;
inline constexpr int Fail = 1;
inline constexpr int Pass = 2;
} // namespace BumpJudge

/// One gas in one calibration or bump test.
struct HistoryGasSlot {
    float Before = GasValueCode::NoData; ///< of a bump test: the result
    float After = GasValueCode::NoData;  ///< of a bump test: the concentration of the test gas
    QString GasName;                     ///< after ReLoad() with its range, as CH4(100%LEL), or "---(---)"
    int Judge = BumpJudge::None;
    int LoFlag = 0;

    // Only ReLoad() fills these.
    qint64 ItemSeqNo = -1;
    int LunchBreak = 0;
    float FullScale = 0;
    float Digit = 0;
    int Points = 0;
    QString Unit;
    float Ratio = 0;
    float Change_l = 0;
    float Factor_l = 0;
    float Degit_l = 0;
    int Point_l = 0;
    float FullScale_l = 0;
    QString Unit_l;
};

/// An instrument's calibrations, or its bump tests when header.Sampling is not 0. ReLoad() gives the newest first.
class clsHistory : public LogRecord {
public:
    clsHistory(const RunState& run, RunServices& services) : LogRecord(run, services) {}

    LogKind kind() const override { return header.Sampling == 0 ? LogKind::CalibrationHistory : LogKind::BumpTest; }

    /// The tests that ReLoad() has read.
    int DataCount() const { return mReloadedCount; }
    /// The tests held.
    int Dcount() const { return int(mTests.size()); }
    void setDcount(int count);

    // These throw Failure for a test that is not held and for a channel other than 0 or 1.
    DateTime Dates(int index) const;
    void setDates(int index, DateTime date);
    const HistoryGasSlot& cell(int channel, int index) const;
    HistoryGasSlot& cell(int channel, int index);
    float Before(int channel, int index) const { return cell(channel, index).Before; }
    float After(int channel, int index) const { return cell(channel, index).After; }
    int Judge(int channel, int index) const { return cell(channel, index).Judge; }
    QString GasName(int channel, int index) const { return cell(channel, index).GasName; }
    int Points(int channel, int index) const { return cell(channel, index).Points; }
    float FullScale(int channel, int index) const { return cell(channel, index).FullScale; }
    float Ratio(int channel, int index) const { return cell(channel, index).Ratio; }
    QString Unit(int channel, int index) const { return cell(channel, index).Unit; }

    /// Rewrites the header row, and adds the tests whose dates the log does not have yet.
    StoreResult HistoryUpdate() { return Update(); }

    // These move `position` past what they have read, and throw Failure for a bad block.
    void SetHeader(QByteArrayView block, int& position);
    void SetData(QByteArrayView block, int& position);
    void readSlot(QByteArrayView block);

    /// Puts a result into the test of its date. False for a channel that does not exist, or once 300 tests are held.
    bool AddHistory(int channel, DateTime date, float before, float after, const QString& gasName, int points);

private:
    struct Test {
        DateTime date;
        std::array<HistoryGasSlot, kGasSlots> gases;
    };

    void clearItems() override;
    void loadItems(Database& database, const Row& headerRow) override;
    Stored storeRows(Database& database) override;

    std::vector<Test> mTests;
    int mReloadedCount = 0;
};

class clsHistorys : public CollectionOf<clsHistory> {
public:
    clsHistorys(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kHistoryArea, SlotTest::HasMarker)
    {
    }

    /// Takes one calibration result as a line of text. An improper date sets the record's Error.
    bool SetDatas(int channel, const QString& line, bool checkOnly);
};

} // namespace kt410
