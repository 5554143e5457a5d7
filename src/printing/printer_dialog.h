#pragma once

#include "foundation/settings.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kt410 {

/// "Printer List": the choice of the printer for one report. Only OK chooses; every other way of closing is Cancel.
class frmSetPrinter : public QDialog {
    Q_OBJECT

public:
    /// Lists `printers` in their order, with `current` selected if it is one of them (the last of that name).
    frmSetPrinter(const QStringList& printers, const QString& current, const FontSetting& font,
                  QWidget* parent = nullptr);

    /// The index of the printer chosen with OK; -1 after Cancel, a close or OK with none selected.
    int SelNo() const { return mSelNo; }
    /// Its name, which stays the same if the list changes meanwhile.
    std::optional<QString> chosenPrinter() const;

    /// Shows the dialog and waits for it.
    static std::optional<QString> choose(QWidget* parent, const QStringList& printers, const QString& current,
                                         const FontSetting& font);

private:
    void cmdOK_Click();

    QLabel* lblTitle;
    QComboBox* cmbList;
    QPushButton* cmdOK;
    QPushButton* cmdCan;
    int mSelNo = -1;
};

} // namespace kt410
