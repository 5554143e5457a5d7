/*
 * Builds a splash window whose size follows from its captions, and holds the caller in a local
 * event loop while it is shown. The constructor makes the labels in one frame, sizes the picture,
 * and then has ArrangeOpenForm() place everything from the measured sizes, so fonts and captions
 * must be set before that. A double click opens a pause box over the window.
 */
#include "shell/splash.h"

#include "controls/twips.h"
#include "shell/pictures.h"
#include "shell/product.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

namespace kt410 {

frmOpen::frmOpen(Dialogs& dialogs) : QWidget(nullptr, Qt::SplashScreen), mDialogs(dialogs), fraOpen(new Frame(this))
{
    setObjectName("frmOpen");
    fraOpen->setObjectName("fraOpen");

    lblTitle = addLabel("lblTitle", "KT-410 Data Logger", 18, true);
    lblTM = addLabel("lblTM", "TM", 8);
    lblPCs = addLabel("lblPCs", "for Windows", 14, true);
    lblVersion = addLabel("lblVersion", partNumberText(), 11);
    lblCompany = addLabel("lblCompany", isJapanese() ? "ORVIN TESMO CO.,LTD." : "OTI Instruments, Inc.", 20, true);
    lblCopyright = addLabel("lblCopyright", "All rights reserved.", 9);
    lblBorder = {addLabel("lblBorder0", {}, 1), addLabel("lblBorder1", {}, 1)};
    lblBorder[0]->setBackgroundRole(QPalette::Dark);
    lblBorder[1]->setBackgroundRole(QPalette::Light);
    for (Label* line : lblBorder)
        line->setAutoFillBackground(true);

    imgGasVigil = addLabel("imgGasVigil", {}, 1);
    Move(imgGasVigil, 240, 780, 915, 2640);
    // The picture is drawn for the label's size, so the label gets its size first.
    imgGasVigil->setPixmap(instrumentPicture(imgGasVigil->size(), devicePixelRatioF()));

    ArrangeOpenForm();
    centerOnScreen(this);
}

void frmOpen::showFor(std::chrono::milliseconds time)
{
    show();
    // A pause runs its own event loop inside this one, which therefore cannot end before it.
    QEventLoop wait;
    // Qt's default coarse timer may be off by 5 %, which is 125 ms of 2500.
    QTimer::singleShot(time, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
}

void frmOpen::closeEvent(QCloseEvent* event)
{
    // A refused close leaves showFor() to end by its timer.
    event->ignore();
}

Label* frmOpen::addLabel(const char* name, const QString& caption, int pointSize, bool bold)
{
    auto* label = new Label(fraOpen, caption);
    label->setObjectName(name);
    CopyFont(label, {.Size = float(pointSize), .Bold = bold});
    label->adjustSize();
    return label;
}

void frmOpen::ArrangeOpenForm()
{
    // With a company label 4000 wide the window is 4000 + 915 + 600 = 5515 and the frame 5395. The
    // label then starts at 5395 - 120 - 4000 = 1275, which is 120 past the picture's right edge at
    // 1155.
    setFixedSize(toPixels(Width(lblCompany) + Width(imgGasVigil) + 600),
                 toPixels(Height(lblTitle) + Height(imgGasVigil) + 630));
    Move(fraOpen, 60, 0, Width(this) - 120, Height(this) - 120);
    Move(lblTitle, 240, 240);
    Move(lblTM, Right(lblTitle) + 120, 240);
    Move(lblBorder[0], 120, Bottom(lblTitle) + 60, Width(fraOpen) - 240, 15);
    Move(lblBorder[1], 120, Bottom(lblBorder[0]), Width(fraOpen) - 240, 15);

    const auto alignRight = [this](Label* label, double top) { Move(label, Width(fraOpen) - 120 - Width(label), top); };
    alignRight(lblPCs, Bottom(lblBorder[1]));
    alignRight(lblVersion, Bottom(lblPCs) + 120);
    alignRight(lblCopyright, Height(fraOpen) - 120 - Height(lblCopyright));
    alignRight(lblCompany, Top(lblCopyright) - 120 - Height(lblCompany));
}

void frmOpen::ShowPause()
{
    mDialogs.message(this, "Pause!!", "Pause", MessageIcon::Information);
}

} // namespace kt410
