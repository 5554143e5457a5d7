#pragma once

#include "controls/widgets.h"

#include <QTimer>

class QComboBox;
class QLineEdit;

namespace kt410 {

class InstrumentSession;

/// The Set page's serial number, station ID, user ID and clocks. What the user types or chooses goes into the current
/// instrument at once, but only when that has been read on this connection.
class IdentityPanel : public Frame {
public:
    IdentityPanel(InstrumentSession& session, QWidget* parent);

    void fill();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using IdSetter = void (clsInstrument::*)(const QString&);

    void addRow(int row, int labelIndex, const QString& caption, QWidget* control, bool visible = true);
    void bindBox(QLineEdit* box, int maxLength, IdSetter setId);
    QComboBox* makeIdList(const QString& name, const QString& boxName, IdSetter setId);
    void store(IdSetter setId, const QString& id);
    void tmrInter_Timer();

    InstrumentSession& mSession;
    QWidget* fraOptionCenter1;
    QLineEdit* txtSerialNo;
    QComboBox* cmbStation;
    QComboBox* cmbUser;
    Label* lblPcClock;
    Label* lblInstrumentClock;
    QComboBox* cmbInterval;
    QComboBox* cmbIntermittence;
    QTimer tmrInter;
};

} // namespace kt410
