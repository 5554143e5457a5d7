#include "foundation/shown.h"

namespace kt410 {

LogDatabase::Shown::Shown(LogDatabase& database, QObject* receiver, Notice drop, Telling telling)
    : mDatabase(&database), mDrop(std::move(drop)), mTelling(std::move(telling)),
      mNotice(database.whenReplaced(receiver, [this] { changed(); }))
{
    // A change found while a window was over the view is looked for again as soon as the view is back in view.
    if (mTelling.whenBackInView)
        mBackInView = mTelling.whenBackInView([this] { lookAgain(); });
}

bool LogDatabase::Shown::replaced() const
{
    return mDatabase->replacedSince(mHeld);
}

void LogDatabase::Shown::read()
{
    const quint64 now = mDatabase->generation();
    // What the view knew of a file changed since is still to be told.
    if (mKnown == 0)
        mKnown = now;
    mHeld = now;
}

void LogDatabase::Shown::clear()
{
    // Only what is still true of the file, and nothing before it left to tell: the view now knows of nothing.
    if (mHeld != 0 && mKnown == mHeld && !replaced())
        mKnown = 0;
    mHeld = 0;
}

void LogDatabase::Shown::tell(Text why)
{
    if (!untold())
        return;
    const bool removed = mDatabase->fileRemoved();
    // A view that holds nothing knows nothing that a later change would make untrue; but a removal told leaves the
    // file put back to be told.
    mKnown = mHeld != 0 || removed ? mDatabase->generation() : 0;
    if (!mDatabase->claimTelling())
        return;
    // Whatever the command did not do, the first thing to know is that the file is gone.
    mTelling.say(removed ? Text::DatabaseRemoved : why);
}

void LogDatabase::Shown::toldElsewhere()
{
    mKnown = mDatabase->generation();
}

bool LogDatabase::Shown::cannotRead(const std::function<void()>& sayFailure)
{
    if (mDatabase->fileRemoved()) {
        // Told once, by whichever view finds it first; the next file there is told as a change.
        mKnown = mDatabase->generation();
        if (!mDatabase->claimTelling())
            return false;
        mTelling.say(Text::DatabaseRemoved);
        return true;
    }
    // What is wrong with the file now there is all that there is to tell.
    mKnown = 0;
    if (!sayFailure)
        return false;
    sayFailure();
    return true;
}

bool LogDatabase::Shown::untold() const
{
    return mKnown != 0 && mKnown != mDatabase->generation();
}

void LogDatabase::Shown::changed()
{
    // The view may have read the file again since the change was found, or hold nothing of it.
    if (mHeld != 0 && replaced())
        mDrop();
    tellIfInView();
}

void LogDatabase::Shown::lookAgain()
{
    if (mTelling.inView())
        changed();
}

void LogDatabase::Shown::tellIfInView()
{
    // A view that still holds what it read of a file changed since (again, while its own box was open) tells nothing
    // over it: it reads the file again once it is back in view, and tells then.
    const bool holdsWhatChanged = mHeld != 0 && mHeld != mDatabase->generation();
    if (untold() && !holdsWhatChanged && mTelling.inView())
        tell(mTelling.found);
}

} // namespace kt410
