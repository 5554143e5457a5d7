#pragma once

#include <QPlainTextEdit>

namespace kt410 {

/// The coloured lines on the Download page. They are only ever added to.
class CommunicationLog : public QPlainTextEdit {
public:
    explicit CommunicationLog(QWidget* parent);

    /// Appends a line as plain text, whatever the user has selected, and shows it.
    void AddLog(const QString& text, const QColor& color);
};

} // namespace kt410
