// MemoryBuffer lives in core/ (the byte streams of core read into it); this
// header keeps the memory/ include path working.
#ifndef ZORVA_MEMORY_MEMORYBUFFER_H
#define ZORVA_MEMORY_MEMORYBUFFER_H

#include "core/MemoryBuffer.h"

#endif
