// JPEG adapter over the 8-bit sample build of the library.
#include "dicosfile/codecs/JpegBackend.h"

#include <cstddef>
#include <cstdio>

extern "C" {
#include "gdcmjpeg/8/jpeglib.h"
#include "gdcmjpeg/8/jerror.h"
}

#define ZORVA_JPEG_DECODE Decode8
#define ZORVA_JPEG_ENCODE EncodeLossless8
#include "dicosfile/codecs/JpegBackendImpl.inc"
