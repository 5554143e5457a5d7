#pragma once

#include "foundation/log_kind.h"
#include "records/log_header.h"

#include <QByteArrayView>

namespace kt410 {

/// Reads the LogBlockHeader of a block of this kind (see docs/memory-image.md) and leaves `position` on the byte that
/// ended it. Entries for gases without a slot are stepped over. Throws Failure when the header runs past the block.
void readBlockHeader(QByteArrayView block, int& position, LogKind kind, LogHeader& header);

/// A 16-bit value with this many decimals, or the GasValueCode that the pair of bytes stands for.
float readingAt(QByteArrayView block, int position, int decimals);

/// Whether a block's items end here: at an FF, or with the block.
bool itemsEndAt(QByteArrayView block, int position);

} // namespace kt410
