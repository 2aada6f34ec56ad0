#ifndef ZORVA_BENCH_OPENJPEGMEMORYSOURCE_H
#define ZORVA_BENCH_OPENJPEGMEMORYSOURCE_H

// A codestream in memory as an OpenJPEG input stream, for the benchmarks that decode
// through OpenJPEG's own interface as the reference for the toolkit's decoder.

#include <openjpeg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

struct MemorySource
{
    const unsigned char* pData;
    std::size_t nSize;
    std::size_t nOffset;
};

inline OPJ_SIZE_T ReadSource(void* pBuffer, OPJ_SIZE_T nBytes, void* pUser)
{
    MemorySource* s = static_cast<MemorySource*>(pUser);
    if (s->nOffset >= s->nSize) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(nBytes, s->nSize - s->nOffset);
    std::memcpy(pBuffer, s->pData + s->nOffset, n);
    s->nOffset += n;
    return n;
}

inline OPJ_OFF_T SkipSource(OPJ_OFF_T nBytes, void* pUser)
{
    MemorySource* s = static_cast<MemorySource*>(pUser);
    if (nBytes < 0) return -1;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(nBytes), s->nSize - s->nOffset);
    s->nOffset += n;
    return static_cast<OPJ_OFF_T>(n);
}

inline OPJ_BOOL SeekSource(OPJ_OFF_T nOffset, void* pUser)
{
    MemorySource* s = static_cast<MemorySource*>(pUser);
    if (nOffset < 0 || static_cast<std::size_t>(nOffset) > s->nSize) return OPJ_FALSE;
    s->nOffset = static_cast<std::size_t>(nOffset);
    return OPJ_TRUE;
}

// An input stream over source (which must outlive it); opj_stream_destroy releases it.
inline opj_stream_t* OpenMemoryStream(MemorySource& source)
{
    opj_stream_t* pStream = opj_stream_default_create(OPJ_TRUE);
    opj_stream_set_user_data(pStream, &source, nullptr);
    opj_stream_set_user_data_length(pStream, source.nSize);
    opj_stream_set_read_function(pStream, ReadSource);
    opj_stream_set_skip_function(pStream, SkipSource);
    opj_stream_set_seek_function(pStream, SeekSource);
    return pStream;
}

#endif  // ZORVA_BENCH_OPENJPEGMEMORYSOURCE_H
