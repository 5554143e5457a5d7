/*
 * Builds the buttons in a block of fixed size that stays centred, and answers clicks on the font
 * and colour ones. A choice goes into the shared settings and onto the button itself, and a new
 * colour is also announced by traceColorChanged. The detail and dump buttons get a caption and a
 * place here, but no click handler.
 */
#include "settings_editor/display_options.h"

#include "foundation/numbers.h"
#include "settings_editor/named_control.h"

namespace kt410 {

DisplayOptions::DisplayOptions(AppContext context, QWidget* parent)
    : Frame(parent, GetResString(Text::Font)), mContext(context),
      fraOptionCenter0(named<QWidget>("fraOptionCenter0", this))
{
    constexpr double kWidth = 2400;
    Move(fraOptionCenter0, 0, 0, kWidth, 3135);
    for (int i = 0; i < CommandCount; ++i)
        cmdOptionDisp[i] = named<Button>(indexed("cmdOptionDisp", i), fraOptionCenter0);

    Move(cmdOptionDisp[ProgramFont], 0, 0, kWidth, 735);
    connect(cmdOptionDisp[ProgramFont], &Button::clicked, this, &DisplayOptions::chooseFont);
    showFont();

    for (int series = 0; series < kGasColumns; ++series) {
        Button* button = cmdOptionDisp[FirstTraceColor + series];
        button->setText(GetResString(Text::GraphColor, context.settings.gDefaultInstrument.GasName(series)));
        // The settings hold colours for the gas channels; a series beyond them keeps the button's
        // own colour.
        if (series < kGasChannels)
            button->setBackColor(context.settings.gTraceColors[series]);
        // Two buttons to a row: series 3 goes into the right half, at 795 + 360 = 1155.
        Move(button, kWidth / 2 * (series % 2), 795 + 360 * (series / 2), kWidth / 2, 330);
        button->hide();
        connect(button, &Button::clicked, this, [this, series] { chooseTraceColor(series); });
    }

    detailButton()->setText(GetResString(Text::DetailSettings));
    dumpListButton()->setText("FRAM DUMP");
    Move(detailButton(), 0, 1935, kWidth, 555);
    Move(dumpListButton(), 0, 2580, kWidth, 555);
}

void DisplayOptions::resizeEvent(QResizeEvent*)
{
    centerInParent(fraOptionCenter0);
}

void DisplayOptions::chooseFont()
{
    // A cancelled dialog gives no font, and the setting stays as it was.
    if (const auto font = mContext.dialogs.chooseFont(this, toFont(mContext.settings.gFont))) {
        mContext.settings.gFont = toFontSetting(*font);
        showFont();
    }
}

/// Only on this button: a window takes the font when it opens.
void DisplayOptions::showFont()
{
    const FontSetting& font = mContext.settings.gFont;
    CopyFont(cmdOptionDisp[ProgramFont], font);
    cmdOptionDisp[ProgramFont]->setText(font.Name + u'(' + numberText(font.Size) + u')');
}

void DisplayOptions::chooseTraceColor(int series)
{
    Button* button = cmdOptionDisp[FirstTraceColor + series];
    const auto color = mContext.dialogs.chooseColor(this, button->backColor());
    if (!color)
        return;
    button->setBackColor(*color);
    // The setting is changed before the signal goes out, so a receiver that reads it finds the new
    // colour. For a series beyond the channels, only the button and the signal carry the colour.
    if (series < kGasChannels)
        mContext.settings.gTraceColors[series] = *color;
    emit traceColorChanged(series, *color);
}

} // namespace kt410
