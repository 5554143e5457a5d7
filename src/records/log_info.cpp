// A record's header by index.

#include "foundation/numbers.h"
#include "records/log_record.h"

#include <cmath>
#include <limits>
#include <map>
#include <variant>

namespace kt410 {
namespace {

// A pointer to a member of one of five types. std::visit() on it picks the matching assign() or
// the type of the QVariant.
template <typename Owner>
using Field = std::variant<QString Owner::*, int Owner::*, float Owner::*, bool Owner::*, DateTime Owner::*>;

const Field<LogHeader>* headerField(GasBaseInfoIndex index)
{
    using enum GasBaseInfoIndex;
    using H = LogHeader;
    // Built once and never changed, so the pointers handed out stay valid. Numbers that the enum
    // skips, such as 4, are not found and give null.
    static const std::map<GasBaseInfoIndex, Field<H>> fields = {
        {Names, &H::Names},       {LogNo, &H::LogNo},         {Dates, &H::Dates},       {Last, &H::Last},
        {UserID, &H::UserID},     {StationID, &H::StationID}, {SerialNo, &H::SerialNo}, {FolderID, &H::FolderID},
        {Interval, &H::Interval}, {Sampling, &H::Sampling},   {Dcount, &H::Dcount},     {LunchBreak, &H::LunchBreak},
        {LEL_lo, &H::LEL_lo},     {LEL_hi, &H::LEL_hi},       {ppm_lo, &H::ppm_lo},     {ppm_hi, &H::ppm_hi},
        {vol_lo, &H::vol_lo},     {vol_hi, &H::vol_hi}};
    const auto found = fields.find(index);
    return found == fields.end() ? nullptr : &found->second;
}

const Field<GasSlot>* gasField(GasListInfoIndex index, GasListInfoIndex last)
{
    using enum GasListInfoIndex;
    using G = GasSlot;
    static const std::map<GasListInfoIndex, Field<G>> fields = {
        {Name, &G::Name},       {Full, &G::Full},       {Desit, &G::Desit},   {Point, &G::Point},
        {Unit, &G::Unit},       {Max, &G::Max},         {Min, &G::Min},       {Avr, &G::Avr},
        {MaxDate, &G::MaxDate}, {MinDate, &G::MinDate}, {Enable, &G::Enable}, {Warning, &G::Warning},
        {Alarm, &G::Alarm},     {Stel, &G::Stel},       {Twa, &G::Twa},       {Sensor, &G::Sensor},
        {Ratio, &G::Ratio},     {Change, &G::Change},   {Factor, &G::Factor}, {Full_l, &G::Full_l},
        {Desit_l, &G::Desit_l}, {Point_l, &G::Point_l}, {Unit_l, &G::Unit_l}};
    const auto found = fields.find(index);
    // Fields are cut off by number: with Ratio (17) as the last, Change (18) and all of the low
    // range give null.
    return found == fields.end() || index > last ? nullptr : &found->second;
}

std::optional<IdKind> idKindOf(GasBaseInfoIndex index)
{
    switch (index) {
    case GasBaseInfoIndex::UserID: return IdKind::User;
    case GasBaseInfoIndex::StationID: return IdKind::Station;
    case GasBaseInfoIndex::SerialNo: return IdKind::Serial;
    default: return std::nullopt;
    }
}

std::optional<double> numberOf(const QVariant& value, double largest)
{
    bool ok = false;
    double number = value.toDouble(&ok);
    if (const auto local = ok ? std::nullopt : ParseSingle(value.toString())) {
        number = *local;
        ok = true;
    }
    // The limit keeps the callers' narrowing casts defined: 3000000000 is refused for an int. NaN
    // fails the comparison and is refused too.
    return ok && std::abs(number) <= largest ? std::optional(number) : std::nullopt;
}

void assign(QString& field, const QVariant& value)
{
    field = value.toString();
}

void assign(bool& field, const QVariant& value)
{
    field = value.toBool();
}

void assign(int& field, const QVariant& value)
{
    // A value that is no number, or is too large, leaves the field as it was. 2.5 is stored as 2
    // and 3.5 as 4.
    if (const auto number = numberOf(value, std::numeric_limits<int>::max()))
        field = int(std::lrint(*number)); // a half goes to the even neighbour
}

void assign(float& field, const QVariant& value)
{
    if (const auto number = numberOf(value, std::numeric_limits<float>::max()))
        field = float(*number);
}

void assign(DateTime& field, const QVariant& value)
{
    // A DateTime is taken as it is, anything else by way of its storage text. A text that cannot
    // be read leaves the field unchanged.
    field = value.metaType() == QMetaType::fromType<DateTime>()
                ? value.value<DateTime>()
                : DateTime::fromStorageText(value.toString()).value_or(field);
}

template <typename Owner>
QVariant read(const Owner& owner, const Field<Owner>* field)
{
    // A field that the record does not offer reads as a valid QVariant holding a null pointer,
    // unlike the invalid one that GasListInfo() gives for other channels.
    if (!field)
        return QVariant::fromValue(nullptr);
    return std::visit([&](auto member) { return QVariant::fromValue(owner.*member); }, *field);
}

template <typename Owner>
void write(Owner& owner, const Field<Owner>* field, const QVariant& value)
{
    // Writing to a field that is not offered does nothing and raises no error.
    if (field)
        std::visit([&](auto member) { assign(owner.*member, value); }, *field);
}

} // namespace

bool LogRecord::InfoRange::holds(GasBaseInfoIndex index) const
{
    // Only these two fields depend on the kind of record: a leak check, for example, has Last but
    // no Dcount.
    return (hasLast || index != GasBaseInfoIndex::Last) && (hasDcount || index != GasBaseInfoIndex::Dcount);
}

QVariant LogRecord::GasBaseInfo(GasBaseInfoIndex index) const
{
    const QVariant value = read(header, infoRange().holds(index) ? headerField(index) : nullptr);
    const auto id = idKindOf(index);
    // IDs go through DashIfBlank() on reading as well as on writing, so a blank one that got into
    // the header by another way reads the same.
    return id ? DashIfBlank(value.toString(), *id) : value;
}

void LogRecord::setGasBaseInfo(GasBaseInfoIndex index, const QVariant& value)
{
    const auto id = idKindOf(index);
    if (infoRange().holds(index))
        write(header, headerField(index), id ? DashIfBlank(value.toString(), *id) : value);
}

QVariant LogRecord::GasListInfo(int channel, GasListInfoIndex index) const
{
    // Only channel 0 is served, although the header has two gas slots.
    return channel == 0 ? read(header.gases[0], gasField(index, infoRange().lastRead)) : QVariant();
}

void LogRecord::setGasListInfo(int channel, GasListInfoIndex index, const QVariant& value)
{
    // The limit for writing is separate from the one for reading, so a kind can show fields that
    // cannot be set here.
    if (channel == 0)
        write(header.gases[0], gasField(index, infoRange().lastWritten), value);
}

} // namespace kt410
