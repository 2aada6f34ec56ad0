// The one transfer-syntax table. This is the only place that spells a
// transfer-syntax UID.
#include "core/TransferSyntaxTable.h"

#include <cstring>
#include <string>

#include "core/DcsString.h"

namespace ZORVA {

namespace {

using Codec = TransferSyntaxCodec;
using Id = TransferSyntaxId;

constexpr std::uint8_t Length(const char* p) { return *p ? static_cast<std::uint8_t>(1 + Length(p + 1)) : 0; }

// A syntax the file writer does not write has no value of its enumeration.
constexpr std::uint8_t No = TransferSyntaxInfo::kNoWriterEnum;

#define ZORVA_TS(id, uid, name, explicitVR, bigEndian, deflated, codec, writer, length64) \
    {Id::id, uid, Length(uid), name, explicitVR, bigEndian, deflated, Codec::codec, (writer) != No, length64, writer}

//                  id                              uid                       name                                                      explicit big   deflate codec     writer 64-bit
constexpr TransferSyntaxInfo kTable[] = {
    ZORVA_TS(LittleEndianExplicit,                 "1.2.840.10008.1.2.1",    "Explicit VR Little Endian",                              true,  false, false, None,     0,     false),
    ZORVA_TS(LittleEndianImplicit,                 "1.2.840.10008.1.2",      "Implicit VR Little Endian",                              false, false, false, None,     2,     false),
    ZORVA_TS(DeflatedLittleEndianExplicit,         "1.2.840.10008.1.2.1.99", "Deflated Explicit VR Little Endian",                     true,  false, true,  None,     No,    false),
    ZORVA_TS(BigEndianExplicit,                    "1.2.840.10008.1.2.2",    "Explicit VR Big Endian",                                 true,  true,  false, None,     No,    false),
    ZORVA_TS(LittleEndianExplicitExtended,         "1.2.840.10008.1.2.1.64", "Explicit VR Little Endian Extended",                     true,  false, false, None,     1,     true),
    ZORVA_TS(JPEGBaseline,                         "1.2.840.10008.1.2.4.50", "JPEG Baseline (Process 1)",                              true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGExtended2And4,                    "1.2.840.10008.1.2.4.51", "JPEG Extended (Process 2 & 4)",                          true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGExtended3And5,                    "1.2.840.10008.1.2.4.52", "JPEG Extended (Process 3 & 5)",                          true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGSpectralSelection6And8,           "1.2.840.10008.1.2.4.53", "JPEG Spectral Selection, Non-Hierarchical (Process 6 & 8)", true, false, false, JPEG,   No,    false),
    ZORVA_TS(JPEGSpectralSelection7And9,           "1.2.840.10008.1.2.4.54", "JPEG Spectral Selection, Non-Hierarchical (Process 7 & 9)", true, false, false, JPEG,   No,    false),
    ZORVA_TS(JPEGFullProgression10And12,           "1.2.840.10008.1.2.4.55", "JPEG Full Progression, Non-Hierarchical (Process 10 & 12)", true, false, false, JPEG,  No,    false),
    ZORVA_TS(JPEGFullProgression11And13,           "1.2.840.10008.1.2.4.56", "JPEG Full Progression, Non-Hierarchical (Process 11 & 13)", true, false, false, JPEG,  No,    false),
    ZORVA_TS(JPEGLossless14,                       "1.2.840.10008.1.2.4.57", "JPEG Lossless, Non-Hierarchical (Process 14)",           true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGLossless15,                       "1.2.840.10008.1.2.4.58", "JPEG Lossless, Non-Hierarchical (Process 15)",           true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGExtendedHierarchical16And18,      "1.2.840.10008.1.2.4.59", "JPEG Extended, Hierarchical (Process 16 & 18)",          true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGExtendedHierarchical17And19,      "1.2.840.10008.1.2.4.60", "JPEG Extended, Hierarchical (Process 17 & 19)",          true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGSpectralSelectionHierarchical20And22, "1.2.840.10008.1.2.4.61", "JPEG Spectral Selection, Hierarchical (Process 20 & 22)", true, false, false, JPEG,  No,    false),
    ZORVA_TS(JPEGSpectralSelectionHierarchical21And23, "1.2.840.10008.1.2.4.62", "JPEG Spectral Selection, Hierarchical (Process 21 & 23)", true, false, false, JPEG,  No,    false),
    ZORVA_TS(JPEGFullProgressionHierarchical24And26,   "1.2.840.10008.1.2.4.63", "JPEG Full Progression, Hierarchical (Process 24 & 26)", true, false, false, JPEG,    No,    false),
    ZORVA_TS(JPEGFullProgressionHierarchical25And27,   "1.2.840.10008.1.2.4.64", "JPEG Full Progression, Hierarchical (Process 25 & 27)", true, false, false, JPEG,    No,    false),
    ZORVA_TS(JPEGLosslessHierarchical28,           "1.2.840.10008.1.2.4.65", "JPEG Lossless, Hierarchical (Process 28)",               true,  false, false, JPEG,     No,    false),
    ZORVA_TS(JPEGLosslessHierarchical29,           "1.2.840.10008.1.2.4.66", "JPEG Lossless, Hierarchical (Process 29)",               true,  false, false, JPEG,     No,    false),
    ZORVA_TS(LosslessJPEG,                         "1.2.840.10008.1.2.4.70", "JPEG Lossless, Non-Hierarchical, First-Order Prediction", true, false, false, JPEG,     3,     false),
    ZORVA_TS(JPEGLSLossless,                       "1.2.840.10008.1.2.4.80", "JPEG-LS Lossless",                                       true,  false, false, JPEGLS,   No,    false),
    ZORVA_TS(JPEGLSNearLossless,                   "1.2.840.10008.1.2.4.81", "JPEG-LS Lossy (Near-Lossless)",                          true,  false, false, JPEGLS,   No,    false),
    ZORVA_TS(JPEG2000Lossless,                     "1.2.840.10008.1.2.4.90", "JPEG 2000 (Lossless Only)",                              true,  false, false, JPEG2000, No,    false),
    ZORVA_TS(JPEG2000,                             "1.2.840.10008.1.2.4.91", "JPEG 2000",                                              true,  false, false, JPEG2000, No,    false),
    ZORVA_TS(JPEG2000Part2Lossless,                "1.2.840.10008.1.2.4.92", "JPEG 2000 Part 2 Multi-component (Lossless Only)",       true,  false, false, JPEG2000, No,    false),
    ZORVA_TS(JPEG2000Part2,                        "1.2.840.10008.1.2.4.93", "JPEG 2000 Part 2 Multi-component",                       true,  false, false, JPEG2000, No,    false),
    ZORVA_TS(JPIPReferenced,                       "1.2.840.10008.1.2.4.94", "JPIP Referenced",                                        true,  false, false, JPIP,     No,    false),
    ZORVA_TS(JPIPReferencedDeflate,                "1.2.840.10008.1.2.4.95", "JPIP Referenced Deflate",                                true,  false, true,  JPIP,     No,    false),
    ZORVA_TS(LosslessRLE,                          "1.2.840.10008.1.2.5",    "RLE Lossless",                                           true,  false, false, RLE,      4,     false),
};
#undef ZORVA_TS

static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<std::size_t>(Id::Count), "one row per id");

constexpr bool RowsInIdOrder(std::size_t i)
{
    return i == static_cast<std::size_t>(Id::Count) ||
           (static_cast<std::size_t>(kTable[i].id) == i && RowsInIdOrder(i + 1));
}
static_assert(RowsInIdOrder(0), "rows in id order");

// The writer's enumeration values 0, 1, ... each name exactly one row.
constexpr bool WriterEnumsDense()
{
    std::uint32_t nWritable = 0;
    for (const TransferSyntaxInfo& row : kTable) nWritable += row.bWritable ? 1u : 0u;
    for (std::uint32_t n = 0; n < nWritable; ++n) {
        std::uint32_t nRows = 0;
        for (const TransferSyntaxInfo& row : kTable) nRows += row.nWriterEnum == n ? 1u : 0u;
        if (nRows != 1) return false;
    }
    return true;
}
static_assert(WriterEnumsDense(), "one row per value of the writer's enumeration");

// Every UID of the table starts with this root.
constexpr char kRoot[] = "1.2.840.10008.1.2";
constexpr std::uint32_t kRootLength = sizeof(kRoot) - 1;

}  // namespace

const TransferSyntaxInfo* TransferSyntaxInfo::Find(const char* uid, std::uint32_t nLength)
{
    if (!uid || nLength < kRootLength || nLength > 22 || std::memcmp(uid, kRoot, kRootLength) != 0)
        return nullptr;
    for (const TransferSyntaxInfo& row : kTable)
        if (row.nUIDLength == nLength && std::memcmp(row.uid + kRootLength, uid + kRootLength, nLength - kRootLength) == 0)
            return &row;
    return nullptr;
}

const TransferSyntaxInfo* TransferSyntaxInfo::Find(const char* uid)
{
    return uid ? Find(uid, static_cast<std::uint32_t>(std::strlen(uid))) : nullptr;
}

const TransferSyntaxInfo* TransferSyntaxInfo::Find(const DcsString& uid)
{
    if (uid.IsWideString()) {
        const std::string text = ToUTF8(uid);
        // A wide text with an embedded NUL is not a UID of the table.
        if (text.find('\0') != std::string::npos) return nullptr;
        return Find(text.c_str(), static_cast<std::uint32_t>(text.size()));
    }
    const char* p = uid.Get();
    if (!p) return nullptr;
    return Find(p, uid.GetLength());
}

const TransferSyntaxInfo& TransferSyntaxInfo::Get(TransferSyntaxId id)
{
    const std::size_t n = static_cast<std::size_t>(id);
    return kTable[n < static_cast<std::size_t>(Id::Count) ? n : 0];
}

const TransferSyntaxInfo* TransferSyntaxInfo::Table() { return kTable; }

bool IsTransferSyntax(const DcsString& uid, TransferSyntaxId id)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->id == id;
}

}  // namespace ZORVA
