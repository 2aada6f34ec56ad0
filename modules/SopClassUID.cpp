// The DICOS storage SOP class UID table.
#include "modules/SopClassUID.h"

#include <cstdint>
#include <cstring>

#include "core/DcsUniqueIdentifier.h"
#include "dicosfile/TransferSyntax.h"

namespace ZORVA {

namespace {

// One UID text with its length, so that a comparison needs no strlen.
struct UIDText {
    const char* pText;
    uint32_t nLength;
};

#define ZORVA_DICOS_UID(suffix) \
    UIDText { "1.2.840.10008.5.1.4.1.1." suffix, uint32_t(sizeof("1.2.840.10008.5.1.4.1.1." suffix) - 1) }

constexpr UIDText kCT = ZORVA_DICOS_UID("501.1");
constexpr UIDText kCTRaw = ZORVA_DICOS_UID("501.7.1");
constexpr UIDText kCTCorrected = ZORVA_DICOS_UID("501.8.1");
constexpr UIDText kDXProcessing = ZORVA_DICOS_UID("501.2.2");
constexpr UIDText kDXPresentation = ZORVA_DICOS_UID("501.2.1");
constexpr UIDText kAIT2D = ZORVA_DICOS_UID("501.4");
constexpr UIDText kAIT2DBranch9 = ZORVA_DICOS_UID("501.9.1");
constexpr UIDText kAIT3D = ZORVA_DICOS_UID("501.5");
constexpr UIDText kAIT3DBranch10 = ZORVA_DICOS_UID("501.10.1");
constexpr UIDText kQR = ZORVA_DICOS_UID("501.6");
constexpr UIDText kTDR = ZORVA_DICOS_UID("501.3");
constexpr UIDText kCT32Bit = ZORVA_DICOS_UID("501.1.1");
constexpr UIDText kCTRaw32Bit = ZORVA_DICOS_UID("501.7.2");
constexpr UIDText kCTCorrected32Bit = ZORVA_DICOS_UID("501.8.2");
constexpr UIDText kDXProcessing32Bit = ZORVA_DICOS_UID("501.2.2.1");
constexpr UIDText kDXPresentation32Bit = ZORVA_DICOS_UID("501.2.1.1");
constexpr UIDText kAIT2D32Bit = ZORVA_DICOS_UID("501.4.1");
constexpr UIDText kAIT2DBranch9_32Bit = ZORVA_DICOS_UID("501.9.2");
constexpr UIDText kAIT3D32Bit = ZORVA_DICOS_UID("501.5.1");
constexpr UIDText kAIT3DBranch10_32Bit = ZORVA_DICOS_UID("501.10.2");
constexpr UIDText kCT64Bit = ZORVA_DICOS_UID("501.1.2");
constexpr UIDText kCTRaw64Bit = ZORVA_DICOS_UID("501.7.3");
constexpr UIDText kCTCorrected64Bit = ZORVA_DICOS_UID("501.8.3");
constexpr UIDText kDXProcessing64Bit = ZORVA_DICOS_UID("501.2.2.2");
constexpr UIDText kDXPresentation64Bit = ZORVA_DICOS_UID("501.2.1.2");
constexpr UIDText kAIT2D64Bit = ZORVA_DICOS_UID("501.4.2");
constexpr UIDText kAIT3D64Bit = ZORVA_DICOS_UID("501.5.2");
constexpr UIDText kCT32BitFloat = ZORVA_DICOS_UID("501.1.3");
constexpr UIDText kCTRaw32BitFloat = ZORVA_DICOS_UID("501.7.4");
constexpr UIDText kCTCorrected32BitFloat = ZORVA_DICOS_UID("501.8.4");
constexpr UIDText kDXProcessing32BitFloat = ZORVA_DICOS_UID("501.2.2.3");
constexpr UIDText kDXPresentation32BitFloat = ZORVA_DICOS_UID("501.2.1.3");
constexpr UIDText kAIT2D32BitFloat = ZORVA_DICOS_UID("501.4.3");
constexpr UIDText kAIT2DBranch9_32BitFloat = ZORVA_DICOS_UID("501.9.3");
constexpr UIDText kAIT3D32BitFloat = ZORVA_DICOS_UID("501.5.3");
constexpr UIDText kAIT3DBranch10_32BitFloat = ZORVA_DICOS_UID("501.10.3");
constexpr UIDText kCTBranch8 = ZORVA_DICOS_UID("501.1.8");
constexpr UIDText kBranch11 = ZORVA_DICOS_UID("501.11.1");
constexpr UIDText kBranch12 = ZORVA_DICOS_UID("501.12.1");
constexpr UIDText kBranch13 = ZORVA_DICOS_UID("501.13.1");
constexpr UIDText kCTBranch7 = ZORVA_DICOS_UID("501.1.7");

#undef ZORVA_DICOS_UID

// Family members, in the order in which they are compared.
constexpr UIDText kCTFamily[] = {
    kCT,      kCTRaw,      kCTCorrected,      kCT32Bit,      kCTRaw32Bit,      kCTCorrected32Bit,
    kCT64Bit, kCTRaw64Bit, kCTCorrected64Bit, kCT32BitFloat, kCTRaw32BitFloat, kCTCorrected32BitFloat};
constexpr UIDText kDXProcessingFamily[] = {kDXProcessing, kDXProcessing32Bit, kDXProcessing64Bit,
                                           kDXProcessing32BitFloat};
constexpr UIDText kDXPresentationFamily[] = {kDXPresentation, kDXPresentation32Bit, kDXPresentation64Bit,
                                             kDXPresentation32BitFloat};
constexpr UIDText kAIT2DFamily[] = {kAIT2D,      kAIT2DBranch9,    kAIT2D32Bit,             kAIT2DBranch9_32Bit,
                                    kAIT2D64Bit, kAIT2D32BitFloat, kAIT2DBranch9_32BitFloat};
constexpr UIDText kAIT3DFamily[] = {kAIT3D,      kAIT3DBranch10,   kAIT3D32Bit,              kAIT3DBranch10_32Bit,
                                    kAIT3D64Bit, kAIT3D32BitFloat, kAIT3DBranch10_32BitFloat};
constexpr UIDText kNonImageFamily[] = {kQR, kTDR, kBranch11};
constexpr UIDText k16BitFamily[] = {kCT,    kCTRaw,         kCTCorrected,    kAIT2D,       kAIT2DBranch9,
                                    kAIT3D, kAIT3DBranch10, kDXPresentation, kDXProcessing};
constexpr UIDText k32BitFamily[] = {kAIT2D32Bit,          kAIT2DBranch9_32Bit,  kAIT3D32Bit,
                                    kAIT3DBranch10_32Bit, kDXPresentation32Bit, kDXProcessing32Bit,
                                    kCT32Bit,             kCTRaw32Bit,          kCTCorrected32Bit};
constexpr UIDText k64BitFamily[] = {kAIT2D64Bit, kAIT3D64Bit,   kDXPresentation64Bit, kDXProcessing64Bit,
                                    kCT64Bit,    kCTRaw64Bit,   kCTCorrected64Bit};
constexpr UIDText k32BitFloatFamily[] = {kAIT2D32BitFloat,          kAIT2DBranch9_32BitFloat,
                                         kAIT3D32BitFloat,          kAIT3DBranch10_32BitFloat,
                                         kDXPresentation32BitFloat, kDXProcessing32BitFloat,
                                         kCT32BitFloat,             kCTRaw32BitFloat,
                                         kCTCorrected32BitFloat};

// The DICOS classes offered and accepted by default, in offer order. The 32-bit
// float members of branches 9 and 10 and the branches 7, 8, 11, 12 and 13 are
// not offered.
constexpr UIDText kSupported[] = {
    // CT, in the order of the CT family.
    kCT, kCTRaw, kCTCorrected, kCT32Bit, kCTRaw32Bit, kCTCorrected32Bit, kCT64Bit, kCTRaw64Bit,
    kCTCorrected64Bit, kCT32BitFloat, kCTRaw32BitFloat, kCTCorrected32BitFloat,
    // AIT 2D.
    kAIT2D, kAIT2DBranch9, kAIT2D32Bit, kAIT2DBranch9_32Bit, kAIT2D64Bit, kAIT2D32BitFloat,
    // AIT 3D.
    kAIT3D, kAIT3DBranch10, kAIT3D32Bit, kAIT3DBranch10_32Bit, kAIT3D64Bit, kAIT3D32BitFloat,
    // DX for processing, DX for presentation.
    kDXProcessing, kDXProcessing32Bit, kDXProcessing64Bit, kDXProcessing32BitFloat,
    kDXPresentation, kDXPresentation32Bit, kDXPresentation64Bit, kDXPresentation32BitFloat,
    // QR, TDR.
    kQR, kTDR};

static_assert(sizeof(kCTFamily) / sizeof(UIDText) == 12, "CT family");
static_assert(sizeof(kSupported) / sizeof(UIDText) == 34, "offered DICOS classes");

DcsString Make(const UIDText& uid)
{
    return DcsString(uid.pText);
}

// Exact equality as DcsString::operator== has it between two 8-bit texts: same
// length and same characters. A value without text, or with wide text, equals
// none of the table's 8-bit texts.
bool Equals(const DcsString& strUID, const UIDText& uid)
{
    if (!strUID.IsNarrowString() || strUID.GetLength() != uid.nLength)
        return false;
    return std::memcmp(strUID.Get(), uid.pText, uid.nLength) == 0;
}

template <std::size_t N>
bool IsOneOf(const DcsString& strUID, const UIDText (&family)[N])
{
    for (const UIDText& member : family)
        if (Equals(strUID, member))
            return true;
    return false;
}

}  // namespace

DcsString GetCT() { return Make(kCT); }
DcsString GetCTRaw() { return Make(kCTRaw); }
DcsString GetCTCorrected() { return Make(kCTCorrected); }
DcsString GetDXProcessing() { return Make(kDXProcessing); }
DcsString GetDXPresentation() { return Make(kDXPresentation); }
DcsString GetAIT2D() { return Make(kAIT2D); }
DcsString GetAIT2DBranch9() { return Make(kAIT2DBranch9); }
DcsString GetAIT3D() { return Make(kAIT3D); }
DcsString GetAIT3DBranch10() { return Make(kAIT3DBranch10); }
DcsString GetQR() { return Make(kQR); }
DcsString GetTDR() { return Make(kTDR); }
DcsString GetCT32Bit() { return Make(kCT32Bit); }
DcsString GetCTRaw32Bit() { return Make(kCTRaw32Bit); }
DcsString GetCTCorrected32Bit() { return Make(kCTCorrected32Bit); }
DcsString GetDXProcessing32Bit() { return Make(kDXProcessing32Bit); }
DcsString GetDXPresentation32Bit() { return Make(kDXPresentation32Bit); }
DcsString GetAIT2D32Bit() { return Make(kAIT2D32Bit); }
DcsString GetAIT2DBranch9_32Bit() { return Make(kAIT2DBranch9_32Bit); }
DcsString GetAIT3D32Bit() { return Make(kAIT3D32Bit); }
DcsString GetAIT3DBranch10_32Bit() { return Make(kAIT3DBranch10_32Bit); }
DcsString GetCT64Bit() { return Make(kCT64Bit); }
DcsString GetCTRaw64Bit() { return Make(kCTRaw64Bit); }
DcsString GetCTCorrected64Bit() { return Make(kCTCorrected64Bit); }
DcsString GetDXProcessing64Bit() { return Make(kDXProcessing64Bit); }
DcsString GetDXPresentation64Bit() { return Make(kDXPresentation64Bit); }
DcsString GetAIT2D64Bit() { return Make(kAIT2D64Bit); }
DcsString GetAIT3D64Bit() { return Make(kAIT3D64Bit); }
DcsString GetCT32BitFloat() { return Make(kCT32BitFloat); }
DcsString GetCTRaw32BitFloat() { return Make(kCTRaw32BitFloat); }
DcsString GetCTCorrected32BitFloat() { return Make(kCTCorrected32BitFloat); }
DcsString GetDXProcessing32BitFloat() { return Make(kDXProcessing32BitFloat); }
DcsString GetDXPresentation32BitFloat() { return Make(kDXPresentation32BitFloat); }
DcsString GetAIT2D32BitFloat() { return Make(kAIT2D32BitFloat); }
DcsString GetAIT2DBranch9_32BitFloat() { return Make(kAIT2DBranch9_32BitFloat); }
DcsString GetAIT3D32BitFloat() { return Make(kAIT3D32BitFloat); }
DcsString GetAIT3DBranch10_32BitFloat() { return Make(kAIT3DBranch10_32BitFloat); }
DcsString GetCTBranch8() { return Make(kCTBranch8); }
DcsString GetBranch11() { return Make(kBranch11); }
DcsString GetBranch12() { return Make(kBranch12); }
DcsString GetBranch13() { return Make(kBranch13); }
DcsString GetCTBranch7() { return Make(kCTBranch7); }

bool IsCTSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kCTFamily); }
bool IsDXProcessingSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kDXProcessingFamily); }
bool IsDXPresentationSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kDXPresentationFamily); }
bool IsAIT2DSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kAIT2DFamily); }
bool IsAIT3DSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kAIT3DFamily); }
bool IsTDRSopClassUID(const DcsString& strUID) { return Equals(strUID, kTDR); }
bool IsQRSopClassUID(const DcsString& strUID) { return Equals(strUID, kQR); }
bool IsCTBranch8SopClassUID(const DcsString& strUID) { return Equals(strUID, kCTBranch8); }
bool IsCTBranch7SopClassUID(const DcsString& strUID) { return Equals(strUID, kCTBranch7); }
bool IsBranch11SopClassUID(const DcsString& strUID) { return Equals(strUID, kBranch11); }
bool IsNonImageSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, kNonImageFamily); }
bool Is16BitPixelDataSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, k16BitFamily); }
bool Is32BitPixelDataSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, k32BitFamily); }
bool Is64BitPixelDataSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, k64BitFamily); }
bool Is32BitFloatPixelDataSopClassUID(const DcsString& strUID) { return IsOneOf(strUID, k32BitFloatFamily); }

void AddSupportedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vUIDs)
{
    for (const UIDText& uid : kSupported) {
        const DcsUniqueIdentifier value(uid.pText);
        vUIDs.Add(value);  // an append that fails leaves this UID out
    }
    vUIDs.Add(uidVerificationSopClass());
}

}  // namespace ZORVA
