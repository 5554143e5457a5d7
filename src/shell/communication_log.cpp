/*
 * Shows coloured log lines in a read-only text box and scrolls to the newest.
 */
#include "shell/communication_log.h"

#include <QScrollBar>

namespace kt410 {

CommunicationLog::CommunicationLog(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Otherwise the undo history would grow with every line added.
    setUndoRedoEnabled(false);
    // The colours of the lines are made for white paper.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::white);
    setPalette(colors);
}

void CommunicationLog::AddLog(const QString& text, const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    // A separate cursor, so the user's own cursor is not used for inserting.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text + u'\n', format);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace kt410
