#pragma once

#include "controls/context.h"
#include "controls/widgets.h"

namespace kt410 {

/// The column of buttons on the left of the Set page. It serves the font and the trace colours itself.
class DisplayOptions : public Frame {
    Q_OBJECT

public:
    DisplayOptions(AppContext context, QWidget* parent);

    Button* detailButton() const { return cmdOptionDisp[DetailSettings]; }
    Button* dumpListButton() const { return cmdOptionDisp[DumpList]; }

signals:
    void traceColorChanged(int series, const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Command {
        ProgramFont,
        FirstTraceColor,
        DetailSettings = FirstTraceColor + kGasColumns,
        DumpList,
        CommandCount
    };

    void chooseFont();
    void showFont();
    void chooseTraceColor(int series);

    AppContext mContext;
    QWidget* fraOptionCenter0;
    std::array<Button*, CommandCount> cmdOptionDisp;
};

} // namespace kt410
