#ifndef ZORVA_DICOSFILE_CODECS_CODECS_H
#define ZORVA_DICOSFILE_CODECS_CODECS_H

// Pixel-data codecs of the encapsulated transfer syntaxes: JPEG (8, 12 and 16-bit
// sample builds, lossless encoding at 8 and 16 bits), RLE Lossless and JPEG 2000
// decoding. Each function works on one frame and answers bool; none of them logs: the
// calling attribute code reports its own message. Hostile input gives false, never an
// overread or an allocation beyond the caller's image size.
//
// Decoders write pixel-interleaved samples, rows back to back, in host byte order (one
// byte per sample for 8-bit data, two bytes otherwise). When a memory manager is given,
// the output block comes from IMemoryManager::Allocate so that it can become a volume
// slice of that manager; otherwise the output grows itself (MemoryBuffer::GrowTo). The
// output may end larger than the decoded image when it already held a larger block.
//
// Encoders leave a stream of exactly its length in the output (an owning buffer; a
// borrowed output is refused) and leave the output untouched when they fail. The caller
// pads fragments to even length.

#include <cstdint>

#include "memory/PixelCodecs.h"

#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

// ---------------------------------------------------------------------------------------
// JPEG
//
// DecodeJPEG8Bit handles sample precisions up to 8 bits (1 byte per output sample),
// DecodeJPEG12Bit 9 to 12 bits and DecodeJPEG16Bit 13 to 16 bits (2 bytes per output sample,
// values unscaled). Without a colour rule (enumJpegColourDefault) lossless frames are
// delivered bit-exact, without colour conversion, and lossy frames get the library's
// default colour handling (YCbCr, as the markers tell, becomes RGB).
//
// nWidth, nHeight and nSamples are in-out: on entry they hold the image size the caller
// expects (Columns, Rows, Samples per Pixel; 0 means "do not check"). Once the frame
// header has been read they receive the frame's width, height and component count, also
// when they differ from the expected values; in that case the decoder answers false
// before any output is allocated. A frame of other than 1, 3 or 4 components, a frame
// cut short and any library error answer false.
//
// nInSize is the frame's byte count; it must not exceed in.GetSize(). An empty input
// (nInSize 0 or an empty buffer) answers true with out empty and the size parameters
// untouched. The output is emptied (FreeMemory) first in every case.
// ---------------------------------------------------------------------------------------
bool DecodeJPEG8Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                 std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                 IMemoryManager* pMemMgr);
bool DecodeJPEG12Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                  std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                  IMemoryManager* pMemMgr);
bool DecodeJPEG16Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                  std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                  IMemoryManager* pMemMgr);

/// The colour rule (JPEG_COLOUR_RULE) is declared with the codec table in memory/PixelCodecs.h.

/// The same decoders under a colour rule. bConvertedToRgb tells whether the frame's
/// components were converted from YCbCr to RGB (false when the frame header was not read).
/// pEnd (when given) receives the count of bytes the frame's codestream takes: up to and
/// including its end-of-image marker, nInSize when it ends without one or is not decoded.
bool DecodeJPEG8BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                          std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                          IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour, bool& bConvertedToRgb,
                          std::uint64_t* pEnd = nullptr);
bool DecodeJPEG12BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                           std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                           IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour, bool& bConvertedToRgb,
                           std::uint64_t* pEnd = nullptr);
bool DecodeJPEG16BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                           std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                           IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour, bool& bConvertedToRgb,
                           std::uint64_t* pEnd = nullptr);

/// Walks the JPEG markers to the first start-of-frame marker and sets nPrecision to its
/// sample precision. False, with nPrecision unchanged, when no SOF marker is found.
bool GetJPEGSamplePrecision(std::uint32_t& nPrecision, const std::uint8_t* pData, std::uint64_t nSize);

/// Lossless JPEG (process 14, predictor 1, point transform 0) of one frame of 8-bit
/// (EncodeJPEGLossless8Bit) or 16-bit (EncodeJPEGLossless16Bit, host byte order) samples with
/// 1 or 3 samples per pixel, interleaved; three samples are coded as RGB (no colour
/// transform). The frame must hold nColumns x nRows x nSamples samples. An empty frame
/// answers true and leaves out untouched.
bool EncodeJPEGLossless8Bit(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows,
                         std::uint32_t nSamples, MemoryBuffer& out);
bool EncodeJPEGLossless16Bit(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows,
                          std::uint32_t nSamples, MemoryBuffer& out);

// ---------------------------------------------------------------------------------------
// JPEG 2000 and RLE decoders (shared argument list)
//
// nInSize is the frame's byte count (at most in.GetSize()); nInSize 0 or an empty buffer
// answers true with out untouched. nPrecision is Bits Allocated: it gives the sample
// cell, 1 byte up to 8 bits, 2 bytes up to 16 (RLE also 3 and 4 bytes up to 24 and 32
// bits; JPEG 2000 refuses more than 16). bSigned is true when
// Pixel Representation is not 0. The frame must describe exactly nColumns x nRows pixels
// of nSamples samples; otherwise, and on any decoding error, the answer is false with
// out untouched.
//
// DecodeJPEG2000 reads a raw J2K codestream or a JP2 file (its contiguous codestream box;
// the JP2 palette and channel definitions are not applied: the components are delivered
// as coded). Every component is delivered (interleaved), each component must have the
// image's full size and a precision of at most nPrecision bits. The data set decides the
// sample values: when bSigned, the values of a component coded unsigned are read as
// two's complement numbers of Bits Stored bits (their low bits, sign-extended), as other
// toolkits read such frames. DecodeJPEG2000BitsStored takes Bits Stored (0 or a value
// above nPrecision means nPrecision); DecodeJPEG2000 takes it to be nPrecision. Values
// are then clamped to the range of the output sample type. pEnd (when given) receives
// the count of bytes the codestream takes: up to and including its EOC marker (of a JP2
// file: counted from the file's start), nInSize when none is found or it is not decoded.
//
// DecodeRLE reads the RLE Lossless frame (64-byte header, one segment per byte plane:
// sample by sample, each sample's most significant byte first, as R high, R low, G high,
// G low, B high, B low for 16-bit RGB).
// ---------------------------------------------------------------------------------------
bool DecodeJPEG2000(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                    std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples,
                    bool bSigned, std::uint32_t nPrecision, IMemoryManager* pMemMgr);
bool DecodeJPEG2000BitsStored(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                              std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples,
                              bool bSigned, std::uint32_t nPrecision, std::uint32_t nBitsStored, IMemoryManager* pMemMgr,
                              std::uint64_t* pEnd = nullptr);
bool DecodeRLE(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
               std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples,
               bool bSigned, std::uint32_t nPrecision, IMemoryManager* pMemMgr);

/// RLE Lossless of one frame of nColumns x nRows pixels, nSamples interleaved samples of
/// nBytesPerSample little-endian bytes each. False when nSamples x nBytesPerSample is 0
/// or above 15, or when the frame holds too few bytes. An empty frame answers true and
/// leaves out untouched.
bool EncodeRLE(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows,
               std::uint32_t nSamples, std::uint32_t nBytesPerSample, MemoryBuffer& out);

// ---------------------------------------------------------------------------------------
// The codecs above behind the PixelCodec interface of memory/PixelCodecs.h, in one table:
// JPEG (the JPEG family: decoders chosen by the frame's sample precision, lossless
// encoding at 8 and 16 bits), JPEG 2000 (JPEG 2000 and JPIP families, decoding only) and
// RLE. The file layer installs this table when the program starts.
// ---------------------------------------------------------------------------------------
const PixelCodecTable& ToolkitPixelCodecs();

} // namespace ZORVA

#endif
