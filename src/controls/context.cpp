#include "controls/context.h"

#include "controls/widgets.h"

#include <QApplication>
#include <QWidget>

namespace kt410 {
namespace {

/// Runs its look, once the event loop runs again, each time that a window of the program is hidden: a box, a dialog
/// or another window that was over a view may have gone, and with it what kept a change from being told.
class WindowHidingWatch : public QObject {
public:
    explicit WindowHidingWatch(std::function<void()> look) : mLook(std::move(look))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QMetaObject::invokeMethod(this, mLook, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> mLook;
};

} // namespace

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
            .found = found,
            .whenBackInView = [](std::function<void()> look) -> std::shared_ptr<const void> {
                return std::make_shared<WindowHidingWatch>(std::move(look));
            }};
}

} // namespace kt410
