#pragma once

#include <QByteArray>
#include <QStringList>

// A station or user list as a file: Latin-1, and for each entry a line of its number, a comma and its ID.

namespace kt410 {

/// Whether the instrument's lists can hold this ID.
bool isGoodListId(const QString& id);
/// Whether the text holds a comma or a CR.
bool HasDelimiter(const QString& text);

/// The IDs of the first 128 lines, in the order of the file: the entry numbers are not looked at. Any bytes can be
/// read; what is no good ID comes back all the same, to be shown as a bad one.
QStringList parseIdList(const QByteArray& bytes);
QByteArray idListBytes(const QStringList& ids);

} // namespace kt410
