#pragma once

#include "records/memory_map.h"
#include "sample_data/sample_values.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <vector>

namespace kt410::sample {

/// What goes into the head of a block.
struct BlockHeader {
    Identity ids;
    DateTime Dates = at(2024, 3, 5, 14, 7, 9);
    int LogNo = 1;
    int Interval = 0;
    int LunchBreak = 0; ///< the mode of a snapshot (0, 1) or leak check (2 to 5)
    /// From gas 0 up. One whose Point_l is set also gets a low-range entry.
    std::vector<GasSlot> gases = {methane()};
    std::optional<std::array<int, 6>> ranges;
};

struct BlockEvent {
    int gasNo = 0;    ///< 15 for the instrument's body
    int statusNo = 0; ///< the instrument's number, see EventCodeToValue()
};

struct BlockTest {
    int gasNo = 0;
    float before = 0;
    float after = 0;
    std::optional<bool> passed; ///< makes it a bump test
};

/// Builds an image of the instrument's memory, blank at first. It has the size of a download, and grows when
/// something is put beyond that. Each add fills the next slot of its area and returns the slot's address; it throws
/// Failure when the area is full or the block does not fit. A value may be NoData, NotMeasured or NotApplicable.
class ImageBuilder {
public:
    ImageBuilder();

    int addPowerEvent(DateTime date, bool on);
    int addTroubleBlock(const BlockHeader& header, const std::vector<BlockEvent>& events);
    int addAlarmBlock(const BlockHeader& header, const std::vector<BlockEvent>& events);
    /// A snapshot with its alarm bits or, by header.LunchBreak, a leak check with its bar level.
    int addSnapShot(const BlockHeader& header, float value, int status = 0);
    int addHistoryBlock(const BlockHeader& header, const std::vector<BlockTest>& tests);
    int addSettingChange(DateTime date, const QString& pno, const QByteArray& settings);
    /// Any bytes, such as a bad block.
    int addSlot(ImageArea area, const QByteArray& bytes);

    /// Overwrites bytes anywhere.
    void put(int address, const QByteArray& bytes);
    const QByteArray& bytes() const { return mBytes; }
    void save(const QString& path) const;

private:
    QByteArray mBytes;
    std::map<int, int> mUsedSlots; ///< by the area's first address
};

/// What realisticImage() holds.
struct RealisticImage {
    static constexpr int kPowerEvents = 12;
    static constexpr int kTroubleBlocks = 3;
    static constexpr int kTroubleEvents = 4;
    static constexpr int kSnapShots = 8;
    static constexpr int kLeakChecks = 4;
};

/// Six working days of a methane monitor, from 2024-04-08 on.
QByteArray realisticImage(const Identity& ids = {});

/// Every slot used: 256 power events, 4,096 trouble events in 256 blocks, and 256 snapshots.
QByteArray fullImage(const Identity& ids = {});

} // namespace kt410::sample
