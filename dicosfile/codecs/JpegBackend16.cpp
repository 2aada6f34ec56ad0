// JPEG adapter over the 16-bit sample build of the library.
#include "dicosfile/codecs/JpegBackend.h"

#include <cstddef>
#include <cstdio>

extern "C" {
#include "gdcmjpeg/16/jpeglib.h"
#include "gdcmjpeg/16/jerror.h"
}

#define ZORVA_JPEG_DECODE Decode16
#define ZORVA_JPEG_ENCODE EncodeLossless16
#include "dicosfile/codecs/JpegBackendImpl.inc"
