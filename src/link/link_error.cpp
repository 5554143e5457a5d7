/*
 * Turns an error into one line of text for the user. Errors that befall a single request name it
 * in the text; the others ignore the argument. LinkFailure builds its message here, so the text is
 * settled when the failure is created.
 */
#include "link/link_error.h"

#include "foundation/texts.h"

namespace kt410 {

QString describe(LinkError error, const QString& request)
{
    switch (error) {
    // None and File leave the switch and give an empty string. Without a default, a compiler can
    // warn of an enumerator that is not listed.
    case LinkError::None: break;
    case LinkError::NothingFlagged: return GetResString(Text::LinkNothingFlagged);
    case LinkError::Busy: return GetResString(Text::LinkOperationRunning);
    case LinkError::PortUnavailable: return GetResString(Text::PortNone);
    case LinkError::NotConnected: return GetResString(Text::LinkNotConnected);
    case LinkError::LinkLost: return GetResString(Text::LinkLost);
    case LinkError::Cancelled: return GetResString(Text::CommunicationCanceled);
    case LinkError::NoResponse: return GetResString(Text::LinkNoResponse, request);
    case LinkError::Refused: return GetResString(Text::LinkRefused, request);
    case LinkError::DamagedReply: return GetResString(Text::LinkDamagedReply, request);
    case LinkError::UnreadableReply: return GetResString(Text::LinkUnreadableReply, request);
    case LinkError::NotFinished: return GetResString(Text::LinkNotFinished, request);
    case LinkError::Unsendable: return GetResString(Text::LinkUnsendable, request);
    case LinkError::File: break; // the file's own Failure has the text
    }
    return {};
}

} // namespace kt410
