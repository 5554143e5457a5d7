#pragma once

#include "foundation/text_ids.h"
#include "platform/database.h"
#include "platform/date_time.h"
#include "platform/files.h"

#include <QStringList>

#include <concepts>

namespace kt410 {

/// The model that the program serves, and that the texts name.
inline constexpr char kModelName[] = "KT-410";

/// The user's locale picks the language.
bool isJapanese();

/// An argument of a text. A date goes in as "General Date".
struct TextArgument {
    TextArgument(QString value) : text(std::move(value)) {}
    TextArgument(const char* value) : text(value) {}
    TextArgument(std::integral auto value) : text(QString::number(value)) {}
    TextArgument(DateTime value);

    QString text;
};

/// Expands "~1" to "~9", "~C" (CR LF) and "~T", and drops any other "~" pair. Arguments go in literally.
QString expandPlaceholders(const QString& pattern, const QStringList& arguments);
/// The text in the user's language, its placeholders not yet expanded.
QString textPattern(Text id);

/// The text in the user's language with its placeholders expanded; a missing argument is empty.
template <typename... Arguments>
QString GetResString(Text id, const Arguments&... arguments)
{
    return expandPlaceholders(textPattern(id), {TextArgument(arguments).text...});
}

/// The text with the connected model's name in place of "KT-410".
QString GetResStringModel(Text id, const QString& model);

} // namespace kt410
