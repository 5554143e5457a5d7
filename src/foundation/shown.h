#pragma once

#include "foundation/log_database.h"
#include "foundation/texts.h"

#include <functional>
#include <memory>

namespace kt410 {

/// What a view shows of the log database, and when it says that it has dropped what it read from a file that another
/// program has changed since. Every view keeps one and makes the same calls: look with replaced(), read through
/// connection(), then read(); a view that drops what it holds calls clear(). The rules of telling are here; a view
/// says only where it stands:
/// - in view, it tells a change found as soon as it has dropped what it held, in its own words for a change found;
/// - under any window, it keeps what it holds until that window closes; then it looks at the file again at once, and
///   whatever changed since it read is dropped and told as if it had been found just then;
/// - out of view, it tells when it is opened (tell());
/// - under a dialog of its own command, it tells when that command ends (tell()), in the words of what the command
///   did not do;
/// - one change is told once, by whichever view tells it first; a file that is no longer there is told as such,
///   once, and while no file is there no view says more of it. The file put back is told as a change.
class LogDatabase::Shown {
public:
    struct Telling {
        /// Whether the user sees the view, with no window over it but its own.
        std::function<bool()> inView;
        /// Says that what the view held was of a file changed since, in the words of `why`, which take the path.
        std::function<void(Text why)> say;
        /// The words for a change found while the view is in view.
        Text found;
        /// Has `look` run each time that the view may have come back into view, once the event loop runs again: a
        /// window that was over it has closed. That lasts for as long as the caller keeps what it returns.
        std::function<std::shared_ptr<const void>(std::function<void()> look)> whenBackInView;
    };
    /// Runs `drop` on `receiver` when the view holds what it read of a file changed since: as whenReplaced() tells a
    /// change, and again whenever the view is back in view, for as long as this lives. The view drops there what it
    /// held of the file before, and reads the file again if it is in view. Told then, if the view is in view.
    Shown(LogDatabase& database, QObject* receiver, Notice drop, Telling telling);
    /// Its notices refer to it: it stays where it was made.
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    /// 0 while the view holds nothing that was read.
    quint64 generation() const { return mHeld; }
    /// Looks at the file: whether what the view holds was read from a file that has been changed since.
    bool replaced() const;
    /// The view now holds what the current connection has given. If what it knew until now was of a file changed
    /// since, that is left to be told.
    void read();
    /// The view holds nothing read. Looks at the file first: if what it held was read from a file changed since,
    /// that is left to be told. A view that held only what is still true of the file has nothing to tell.
    void clear();
    /// The view stands where the user sees it, just opened or at the end of its own command: says now, with `why`,
    /// that it dropped what it held of a file changed since, unless no view is to say that any more. A file that is
    /// no longer there is told as such, whatever `why`.
    void tell(Text why);
    /// Whoever chose what the view was to show has told the change that dropped what it showed before.
    void toldElsewhere();
    /// The view could not read the file now there: says why with `sayFailure`, which is all there is to tell of a
    /// change that dropped what the view held, as the file was not read again. A file that is not there is told as
    /// no longer there instead, by the first view that finds it so, and by no other until a file is there again.
    /// Returns whether anything was said.
    bool cannotRead(const std::function<void()>& sayFailure);

private:
    /// Whether the view has seen a file that has been changed since, and nobody has told it that.
    bool untold() const;
    /// The notice of a change, and the look when the view is back in view: drops what is of a file changed since,
    /// and tells it if the view is in view.
    void changed();
    void lookAgain();
    /// As tell(), with the words for a change found, if the view is in view; else it is left for later.
    void tellIfInView();

    LogDatabase* mDatabase;
    Notice mDrop;
    Telling mTelling;
    std::shared_ptr<const Notice> mNotice;
    std::shared_ptr<const void> mBackInView;
    /// The generation of what the view holds; 0 for nothing.
    quint64 mHeld = 0;
    /// That of the file that the view last knew: the one it read, or the change it told or was told of. 0 when it
    /// knows of nothing that a later change would make untrue.
    quint64 mKnown = 0;
};

} // namespace kt410
