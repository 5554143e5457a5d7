#include "controls/input_rule.h"

#include <QApplication>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace kt410 {
namespace {

/// Judges only what an edit adds. A validator of the whole text would not do: once the text is invalid, as one from
/// the program may be, the toolkit lets every further edit through.
class InsertionValidator : public QValidator {
public:
    InsertionValidator(QLineEdit* box, InputRule rule)
        : QValidator(box), mBox(*box), mRule(std::move(rule)), mBefore(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this] { mBefore = mBox.text(); });
    }

    State validate(QString& text, int&) const override
    {
        if (!mBox.isModified())
            return Acceptable;

        const auto [first, keptFrom] = std::ranges::mismatch(text, mBefore);
        const auto last = std::mismatch(text.rbegin(), std::reverse_iterator(first), mBefore.rbegin(),
                                        std::reverse_iterator(keptFrom))
                              .first.base();
        if (first != last && text.size() > mRule.maxLength)
            return Invalid;
        for (QChar& c : std::ranges::subrange(first, last)) {
            if (mRule.allows && !mRule.allows(c.unicode()))
                return Invalid;
            if (mRule.capitalize && c >= u'a' && c <= u'z')
                c = c.toUpper();
        }
        return Acceptable;
    }

private:
    const QLineEdit& mBox;
    InputRule mRule;
    QString mBefore;
};

} // namespace

void restrictInput(QLineEdit* box, InputRule rule)
{
    box->setValidator(new InsertionValidator(box, std::move(rule)));
    QObject::connect(box, &QLineEdit::inputRejected, box, &QApplication::beep);
}

} // namespace kt410
