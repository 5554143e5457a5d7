#pragma once

#include "controls/twips.h"
#include "controls/widgets.h"
#include "foundation/texts.h"

namespace kt410 {

/// A new control that can be found by its name.
template <typename Control, typename... Arguments>
Control* named(const QString& name, Arguments... arguments)
{
    auto* control = new Control(arguments...);
    control->setObjectName(name);
    return control;
}

/// The name of an element of a control array: cmdOption0.
inline QString indexed(const char* name, int index)
{
    return name + QString::number(index);
}

/// A label that shows a value, set off from the captions around it.
inline Label* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = named<Label>(name, parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

inline void centerInParent(QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    Move(control, (Width(parent) - Width(control)) / 2, (Height(parent) - Height(control)) / 2);
}

} // namespace kt410
