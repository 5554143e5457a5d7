/*
 * Runs the printer list as a modal dialog and hands back the name picked, or nothing. choose()
 * shows the dialog, cmdOK_Click() stores the selected index in mSelNo, and chosenPrinter() turns
 * that index into a name once the dialog has closed. mSelNo stays at -1 unless OK is clicked, so
 * Cancel and closing the window both end in no name.
 */
#include "printing/printer_dialog.h"

#include "controls/twips.h"
#include "controls/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kt410 {
namespace {

void place(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace

frmSetPrinter::frmSetPrinter(const QStringList& printers, const QString& current, const FontSetting& font,
                             QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      lblTitle(new QLabel("Printer", this)), cmbList(new QComboBox(this)), cmdOK(new QPushButton("OK", this)),
      cmdCan(new QPushButton("Cancel", this))
{
    setObjectName("frmSetPrinter");
    setWindowTitle("Printer List");
    lblTitle->setObjectName("lblTitle");
    cmbList->setObjectName("cmbList");
    cmdOK->setObjectName("cmdOK");
    cmdCan->setObjectName("cmdCan");

    CopyFont(this, font);
    setFixedSize(toPixels(4200), toPixels(870));
    place(lblTitle, 0, 120, 972, 252);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // sizeHint() is in pixels while place() takes twips, so the height is scaled up here and
    // place() scales it back.
    place(cmbList, 1080, 120, 3012, cmbList->sizeHint().height() * kTwipsPerPixel);
    place(cmdOK, 360, 480, 1452, 372);
    place(cmdCan, 1920, 480, 1452, 372);

    cmbList->addItems(printers);
    // lastIndexOf gives -1 for a name not in the list, which leaves nothing selected; OK then
    // rejects.
    cmbList->setCurrentIndex(int(printers.lastIndexOf(current)));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetPrinter::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> frmSetPrinter::chosenPrinter() const
{
    if (mSelNo < 0)
        return std::nullopt;
    return cmbList->itemText(mSelNo);
}

void frmSetPrinter::cmdOK_Click()
{
    mSelNo = cmbList->currentIndex();
    if (mSelNo >= 0)
        accept();
    else
        reject();
}

std::optional<QString> frmSetPrinter::choose(QWidget* parent, const QStringList& printers, const QString& current,
                                             const FontSetting& font)
{
    // The name must be read while the dialog, which owns the list, still exists.
    frmSetPrinter dialog(printers, current, font, parent);
    dialog.exec();
    return dialog.chosenPrinter();
}

} // namespace kt410
