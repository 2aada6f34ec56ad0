// What other groups use of the Bitmap binding (image2d_bitmap.cpp).
#pragma once

#include "memory/Bitmap.h"

namespace pyzorva {

// Copies `source` into `target` under the bitmap's rules: BufferError while a view of
// target's bytes lives; borrowed bytes first become an owned copy (they cannot grow).
void AssignBitmap(ZORVA::Bitmap& target, const ZORVA::Bitmap& source);

} // namespace pyzorva
