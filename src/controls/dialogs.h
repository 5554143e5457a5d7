#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace kt410 {

enum class MessageIcon { None, Information, Question, Warning, Critical };

struct FileRequest {
    QString proposedPath;
    /// Pairs of a description and its patterns, all separated by "|": "Text (*.txt)|*.txt|All|*".
    QString filter;
    int filterIndex = 1; ///< counts from 1
    /// Off where the caller asks that question itself.
    bool confirmOverwrite = false;
};

struct FileChoice {
    QString path;
    int filterIndex = 1;
};

/// Every message box and common dialog of the program, so that tests can answer them. Cancel gives nothing.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) = 0;
    /// True for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title,
                          MessageIcon icon = MessageIcon::Question) = 0;
    virtual std::optional<FileChoice> chooseFileToOpen(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<FileChoice> chooseFileToSave(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& current) = 0;

    /// The one message of a command that failed.
    void error(QWidget* parent, const QString& text);
};

/// The toolkit's own dialogs.
class SystemDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) override;
    bool askYesNo(QWidget* parent, const QString& text, const QString& title,
                  MessageIcon icon = MessageIcon::Question) override;
    std::optional<FileChoice> chooseFileToOpen(QWidget* parent, const FileRequest& request) override;
    std::optional<FileChoice> chooseFileToSave(QWidget* parent, const FileRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& current) override;
};

} // namespace kt410
