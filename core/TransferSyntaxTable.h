// The transfer-syntax model: one table of the transfer syntaxes the toolkit
// knows, each row describing how a data set in that syntax is encoded. Every
// transfer-syntax decision (VR form, byte order, inflating, encapsulated pixel
// data, the codec, whether a stream can be written and under which value of the
// file writer's enumeration, 64-bit lengths) asks a row of this table instead of
// comparing UID texts.
//
// The table is constant data; any thread may read it at any time, also during
// static initialisation of another file.
#ifndef ZORVA_CORE_TRANSFERSYNTAXTABLE_H
#define ZORVA_CORE_TRANSFERSYNTAXTABLE_H

#include <cstdint>

namespace ZORVA {

class DcsString;

// The codec family that encodes the pixel data of a transfer syntax.
enum class TransferSyntaxCodec : std::uint8_t {
    None,      // native pixel data
    JPEG,      // JPEG processes 1-29 and lossless first-order prediction
    JPEGLS,    // JPEG-LS lossless and near-lossless
    RLE,       // RLE lossless
    JPEG2000,  // JPEG 2000 (part 1 and part 2)
    JPIP       // JPIP referenced pixel data
};

// Table order of the transfer syntaxes (the order of TransferSyntaxUIDText).
enum class TransferSyntaxId : std::uint8_t {
    LittleEndianExplicit, LittleEndianImplicit, DeflatedLittleEndianExplicit, BigEndianExplicit,
    LittleEndianExplicitExtended,
    JPEGBaseline, JPEGExtended2And4, JPEGExtended3And5, JPEGSpectralSelection6And8, JPEGSpectralSelection7And9,
    JPEGFullProgression10And12, JPEGFullProgression11And13, JPEGLossless14, JPEGLossless15,
    JPEGExtendedHierarchical16And18, JPEGExtendedHierarchical17And19, JPEGSpectralSelectionHierarchical20And22,
    JPEGSpectralSelectionHierarchical21And23, JPEGFullProgressionHierarchical24And26,
    JPEGFullProgressionHierarchical25And27, JPEGLosslessHierarchical28, JPEGLosslessHierarchical29,
    LosslessJPEG, JPEGLSLossless, JPEGLSNearLossless,
    JPEG2000Lossless, JPEG2000, JPEG2000Part2Lossless, JPEG2000Part2, JPIPReferenced, JPIPReferencedDeflate,
    LosslessRLE,
    Count
};

// One transfer syntax: a row of the table. Rows are only reached through the
// lookups below and live as long as the process.
struct TransferSyntaxInfo {
    TransferSyntaxId id;
    const char* uid;          // the UID text
    std::uint8_t nUIDLength;  // strlen(uid)
    const char* name;         // readable name
    bool bExplicitVR;         // explicit VR (every syntax but implicit VR little endian)
    bool bBigEndian;          // data set in big endian byte order
    bool bDeflated;           // data set compressed with deflate after the meta group
    TransferSyntaxCodec codec;
    bool bWritable;           // a whole stream can be written in it
    bool bLength64;           // 64-bit value lengths (extended explicit VR little endian)
    // The value of the file writer's enumeration (DicosFile::TRANSFER_SYNTAX) that
    // writes this syntax; kNoWriterEnum for a syntax that cannot be written.
    std::uint8_t nWriterEnum;

    static constexpr std::uint8_t kNoWriterEnum = 0xFF;

    // Pixel data stored in fragments (every syntax with a codec).
    bool IsEncapsulated() const { return codec != TransferSyntaxCodec::None; }
    // Native pixel data in a data set that is not deflated.
    bool IsNative() const { return codec == TransferSyntaxCodec::None && !bDeflated; }
    bool Is(TransferSyntaxId other) const { return id == other; }

    // Exact lookup (same length, same characters; narrow or wide text); null for a
    // text outside the table.
    static const TransferSyntaxInfo* Find(const DcsString& uid);
    static const TransferSyntaxInfo* Find(const char* uid);
    static const TransferSyntaxInfo* Find(const char* uid, std::uint32_t nLength);
    // The row of an id; Count has no row.
    static const TransferSyntaxInfo& Get(TransferSyntaxId id);
    // The whole table, Count() rows in TransferSyntaxId order.
    static const TransferSyntaxInfo* Table();
    static constexpr std::uint32_t Count() { return static_cast<std::uint32_t>(TransferSyntaxId::Count); }
};

// True when uid is the text of the given syntax (exact comparison).
bool IsTransferSyntax(const DcsString& uid, TransferSyntaxId id);

}  // namespace ZORVA

#endif
