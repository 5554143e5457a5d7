#include "controls/dialogs.h"

#include "controls/widgets.h"
#include "foundation/texts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDialog>
#include <QMessageBox>
#include <QMimeDatabase>

namespace kt410 {
namespace {

QMessageBox::Icon toolkitIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

int showBox(QWidget* parent, QString text, const QString& title, MessageIcon icon, QMessageBox::StandardButtons buttons)
{
    const OverridePointer arrow(Qt::ArrowCursor);
    QMessageBox box(toolkitIcon(icon), title, text.remove(u'\r').trimmed(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

/// The toolkit wants the patterns in brackets at the end of the description.
QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = u'(' + QString(parts[i + 1]).replace(u';', u' ').trimmed() + u')';
        const QString description = parts[i].trimmed();
        filters += description.endsWith(patterns) ? description : description + u' ' + patterns;
    }
    return filters;
}

/// Icons and type texts from a file's name and kind alone. The toolkit's own provider reads a file whose name does not
/// tell its type, and a read that never returns (a kernel file, a file on a hung network share) would freeze the
/// dialog and the program with it.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info.isRoot() ? Drive : Folder);
        const QIcon generic = QFileIconProvider::icon(File);
        if (!info.isFile())
            return generic;
        const QMimeType mime = typeByName(info);
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), generic));
    }

    QString type(const QFileInfo& info) const override
    {
        // Only the toolkit's texts for files look at their content; folders, drives and the rest go by kind.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = typeByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType typeByName(const QFileInfo& info) const
    {
        const QList<QMimeType> byName = mMimeTypes.mimeTypesForFileName(info.fileName());
        return byName.isEmpty() ? mMimeTypes.mimeTypeForName("application/octet-stream") : byName.first();
    }

    QMimeDatabase mMimeTypes;
};

std::optional<FileChoice> chooseFile(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode)
{
    const OverridePointer arrow(Qt::ArrowCursor);
    const QStringList filters = nameFilters(request.filter);
    const QFileInfo proposed(request.proposedPath);

    // Declared before the dialog, whose folder model uses it until the dialog is gone. The model hands over what it
    // found in a folder only once the dialog runs, so the provider is in place for every file.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, {}, proposed.absolutePath());
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(request.filterIndex - 1));
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileChoice{dialog.selectedFiles().first(),
                      std::max(int(filters.indexOf(dialog.selectedNameFilter())), 0) + 1};
}

} // namespace

void Dialogs::error(QWidget* parent, const QString& text)
{
    message(parent, text, GetResString(Text::ErrorTitle), MessageIcon::Critical);
}

void SystemDialogs::message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    showBox(parent, text, title, icon, QMessageBox::Ok);
}

bool SystemDialogs::askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    return showBox(parent, text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<FileChoice> SystemDialogs::chooseFileToOpen(QWidget* parent, const FileRequest& request)
{
    return chooseFile(parent, request, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> SystemDialogs::chooseFileToSave(QWidget* parent, const FileRequest& request)
{
    return chooseFile(parent, request, QFileDialog::AcceptSave);
}

std::optional<QFont> SystemDialogs::chooseFont(QWidget* parent, const QFont& current)
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, current, parent);
    return accepted ? std::optional(font) : std::nullopt;
}

std::optional<QColor> SystemDialogs::chooseColor(QWidget* parent, const QColor& current)
{
    const QColor color = QColorDialog::getColor(current, parent);
    return color.isValid() ? std::optional(color) : std::nullopt;
}

} // namespace kt410
