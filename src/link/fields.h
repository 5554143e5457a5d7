#pragma once

#include "platform/date_time.h"

#include <QString>

#include <limits>
#include <optional>

namespace kt410 {

/// Reads the fields of a reply's data from left to right. One that is missing or does not parse spoils complete().
class Fields {
public:
    explicit Fields(QString data) : mRest(std::move(data)) {}

    /// A text without a comma.
    QString word();
    /// A free text, which runs to the end. Blanks around it do not count towards its width.
    QString rest(int width = std::numeric_limits<int>::max());
    /// An empty number is GasValueCode::NoData.
    float number();
    int integer(int least = std::numeric_limits<qint16>::min(), int most = std::numeric_limits<qint16>::max());
    bool flag();
    /// An empty date is kNoDate.
    DateTime date();

    void require(bool condition) { mGood &= condition; }

    /// Every field was good, and none is left over.
    bool complete() const { return mGood && !mRest; }

private:
    std::optional<QString> mRest;
    bool mGood = true;
};

// A value as the field of a request; nothing when it cannot be sent.

std::optional<QString> textField(const QString& text, int width);
std::optional<QString> numberField(float value);
std::optional<QString> dateField(DateTime date);

} // namespace kt410
