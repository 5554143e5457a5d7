#pragma once

#include "controls/context.h"
#include "controls/lamp.h"
#include "controls/widgets.h"
#include "link/upload_dialog.h"
#include "shell/communication_log.h"
#include "shell/download_sequences.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kt410 {

/// The first page: the state of the link, the communication log, the automatic mode and the download commands.
/// What is enabled, ticked and lit is always derived from the session and the settings.
class DownloadPage : public Frame, public DownloadView {
    Q_OBJECT

public:
    DownloadPage(AppContext context, InstrumentSession& session, QWidget* parent);

    /// Shows the identity of the instrument that has been read, and the file-name suffix.
    void DispStatus();
    /// The Serial Port lamp: green while the port is open, red when it could not be opened or its device has gone.
    void showPortOpen(bool open);

    bool confirm(Text question, Text title) override;
    void showProgress(ProgressMode mode) override;
    void showDumpListProgress() override;
    void showProgressText(const QString& text) override;
    void closeProgress() override;
    void setHourglass(bool shown) override;

signals:
    void commandChosen(kt410::DownloadCommand command);
    void importChosen();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    enum Box { StatusBox, AutomaticBox, CommandBox, InstrumentBox };
    enum LampIndex { PortLamp, ConnectLamp, CalUnitLamp, CalGasLamp, LampCount };
    enum Choice { AutoDownload, AutoRemoval, AutoTermination, ChoiceCount };
    static constexpr int kCommandCount = 6;
    static constexpr int kIdCount = 3;

    void makeStatusBox();
    void makeInstrumentBox();
    void makeAutomaticBox();
    void makeCommandBox();
    void listenToLink();
    void arrangeLeftColumn();
    void arrangeRightColumn();

    void showState();
    void chkAutoLoad_Click(Choice choice);
    void uclQM5103_IrDAError(int code);

    AppContext mContext;
    InstrumentSession& mSession;
    frmUpload* mProgress;

    std::array<Frame*, 4> fraDown;
    std::array<Lamp*, LampCount> shpStatus;
    std::array<Label*, LampCount> mLampLabels;
    Label* lblTitle;
    CommunicationLog* rtbLog;
    QWidget* fraDown3Ceneter;
    std::array<Label*, kIdCount> mIdValues;
    QWidget* picOptionToOrvin;
    QLineEdit* txtSuffix;
    std::array<QCheckBox*, ChoiceCount> chkAutoLoad;
    std::array<Button*, kCommandCount> cmdDown;
    Button* cmdInportDat;
};

} // namespace kt410
