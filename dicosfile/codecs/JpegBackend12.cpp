// JPEG adapter over the 12-bit sample build of the library.
#include "dicosfile/codecs/JpegBackend.h"

#include <cstddef>
#include <cstdio>

extern "C" {
#include "gdcmjpeg/12/jpeglib.h"
#include "gdcmjpeg/12/jerror.h"
}

#define ZORVA_JPEG_DECODE Decode12

#include "dicosfile/codecs/JpegBackendImpl.inc"
