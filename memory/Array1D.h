#pragma once
// Array1D lives in core/ (the error log hands its messages out in one); this
// header keeps the memory/ include path working.

#include "core/Array1D.h"
