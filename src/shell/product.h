#pragma once

#include "foundation/texts.h"

namespace kt410 {

/// The Japanese edition has a part number of its own.
inline QString partNumberText()
{
    return isJapanese() ? "P.No.41001" : "P.No.41002";
}

} // namespace kt410
