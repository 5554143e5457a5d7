/*
 * Shows a progress window whose title, label and Cancel button follow a mode, with a bar that a
 * timer moves while the window is visible. Cancel, Escape and the close box all meet in
 * cmdUpload_Click, which records the cancel and passes it to the link, if there is one. None of
 * them hides the window: that is left to unload, so the caller decides when the operation is over.
 */
#include "link/upload_dialog.h"

#include "foundation/texts.h"
#include "link/qmif.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kt410 {
namespace {

struct Look {
    Text caption;
    bool cancellable;
};

/// By ProgressMode.
constexpr Look kLooks[] = {
    {Text::NowDownloading, false}, {Text::NowUploading, true},   {Text::NowUploading, false},
    {Text::AdjustingZero, false},  {Text::AdjustingSpan, false}, {Text::NowDownloading, true},
    {Text::NowDownloading, true},  {Text::NowDownloading, true}, {Text::NowWriting, false},
};

constexpr int kLabelWidth = 280;
constexpr QSize kButtonSize(96, 28);
constexpr int kActivitySteps = 10;
/// A busy bar's own animation redraws 60 times a second, which costs more than the whole transfer that it watches.
constexpr std::chrono::milliseconds kActivityStep(250);

} // namespace

frmUpload::frmUpload(QWidget* parent, uclQmif* link)
    : QDialog(parent), lblUpload(new Label(this)), cmdUpload(new Button(this, GetResString(Text::Cancel))), mLink(link),
      mActivityStepper(new QTimer(this))
{
    setObjectName("frmUpload");
    lblUpload->setObjectName("lblUpload");
    lblUpload->setAlignment(Qt::AlignCenter);
    lblUpload->setMinimumWidth(kLabelWidth);
    cmdUpload->setObjectName("cmdUpload");
    cmdUpload->setMinimumSize(kButtonSize);
    // The dialog can open by itself, under the hands of somebody who is about to press Enter.
    cmdUpload->setAutoDefault(false);

    auto* activity = new QProgressBar(this);
    activity->setRange(0, kActivitySteps);
    activity->setTextVisible(false);
    mActivityStepper->setInterval(kActivityStep);
    // The value runs from 0 to 10 and then back to 0: 11 steps of 250 ms, or 2.75 seconds a round.
    connect(mActivityStepper, &QTimer::timeout, activity,
            [activity] { activity->setValue((activity->value() + 1) % (kActivitySteps + 1)); });

    auto* rows = new QVBoxLayout(this);
    // Lets the window follow its contents, as when a longer label text arrives or Cancel is
    // hidden.
    rows->setSizeConstraint(QLayout::SetFixedSize);
    rows->addWidget(lblUpload);
    rows->addWidget(activity);
    rows->addWidget(cmdUpload, 0, Qt::AlignHCenter);

    connect(cmdUpload, &Button::clicked, this, &frmUpload::cmdUpload_Click);
    if (mLink)
        connect(mLink, &uclQmif::DumpMessage, lblUpload, &Label::setText);
}

void frmUpload::showProgress(ProgressMode mode)
{
    // Returning here also keeps mCanceled, so a second call during an operation cannot lose a
    // cancel.
    if (isVisible())
        return;
    const Look& look = kLooks[int(mode)];
    mMode = mode;
    mCanceled = false;
    if (parentWidget())
        setFont(parentWidget()->window()->font());
    setWindowTitle(GetResString(look.caption));
    lblUpload->setText(GetResString(look.caption));
    cmdUpload->setVisible(look.cancellable);
    show();
}

void frmUpload::showDumpList()
{
    // Has to come first, since it sets the mode's own caption in both places that are replaced
    // below.
    showProgress(ProgressMode::CancellableUpload);
    setWindowTitle(GetResString(Text::ProgressTitleDumpList));
    lblUpload->setText(GetResString(Text::DownloadingData));
}

void frmUpload::redraw()
{
    // User input stays queued, so no click can start or cancel anything from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void frmUpload::unload()
{
    hide();
}

void frmUpload::reject()
{
    // QDialog's own reject is not called, as it would hide the window while the operation still
    // runs.
    if (cmdUpload->isVisible())
        cmdUpload_Click();
}

void frmUpload::closeEvent(QCloseEvent* event)
{
    // Spontaneous means that the window system sent the event, as for the close box; a close()
    // from the program goes through.
    if (event->spontaneous()) {
        event->ignore();
        reject();
    }
}

void frmUpload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mActivityStepper->start();
}

void frmUpload::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    mActivityStepper->stop();
}

void frmUpload::cmdUpload_Click()
{
    // Set with or without a link, so a caller without one can poll Canceled().
    mCanceled = true;
    if (mLink) {
        mLink->AddLog("= User Cancel =");
        mLink->setCancel(true);
    }
}

} // namespace kt410
