#pragma once

#include "platform/failure.h"

namespace kt410 {

/// Why an operation of the link returned false.
enum class LinkError {
    None,
    NothingFlagged, ///< SetInstrument found nothing to write; not a failure
    Busy,           ///< another operation is still waiting
    PortUnavailable,
    NotConnected,
    LinkLost, ///< the link dropped during the operation
    Cancelled,
    NoResponse,
    Refused,
    DamagedReply,    ///< a wrong checksum or a malformed frame
    UnreadableReply, ///< a good frame whose data does not parse
    NotFinished,     ///< the instrument answers, but its work or its list does not end
    Unsendable,      ///< a value that does not fit its field; nothing was sent
    File,            ///< a file could not be written, or the image not decoded
};

/// The error in the user's language, for the request that it befell.
QString describe(LinkError error, const QString& request = {});

/// Ends an operation of the link. It never leaves uclQmif.
class LinkFailure : public Failure {
public:
    explicit LinkFailure(LinkError what, const QString& request = {}) : Failure(describe(what, request)), error(what) {}

    LinkError error;
};

} // namespace kt410
