#include "controls/context.h"

#include "controls/widgets.h"

namespace kt410 {

LogDatabase::Shown::Telling warningBoxTelling(QWidget* view, const AppContext& context, QString caption, Text found,
                                              QWidget* boxParent)
{
    return {.inView = [view] { return isInView(view); },
            .say =
                [view, context, caption = std::move(caption), boxParent](Text why) {
                    context.dialogs.message(boxParent ? boxParent : view,
                                            GetResString(why, context.services.database.path()), caption,
                                            MessageIcon::Warning);
                },
            .found = found};
}

} // namespace kt410
