// The common part of a PTO representation and its voxel region of interest.
#include "modality/tdr/CommonTDR.h"

#include <cinttypes>
#include <cmath>
#include <cstring>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace TDRTypes {

class CommonSpecificTDR::ThreatROI::ImplThreatROI {
public:
    ImplThreatROI() : m_vBase(3), m_vExtents(3)
    {
        for (uint32_t i = 0; i < m_vBase.GetSize(); ++i)
            m_vBase[i] = 0.0f;
        for (uint32_t i = 0; i < m_vExtents.GetSize(); ++i)
            m_vExtents[i] = 0.0f;
    }

    Array1D<float> m_vBase;  // (4010,1004)
    bool m_bHasBase = false;
    Array1D<float> m_vExtents;  // (4010,1005)
    bool m_bHasExtents = false;
    Bitmap m_mask;  // (4010,1006)
};

class CommonSpecificTDR::ImplCommonSpecificTDR {
public:
    Array1D<SopInstanceReference> m_vReferences;  // (0008,114A)
    Array1D<Point3D<float>> m_vPolygon;           // (4010,101D)
    ThreatROI m_roi;                              // (4010,1001)
    DcsShortText m_strDescription;                // (4010,1078)
    Array1D<float> m_vCenter;                     // (4010,101C): none or 3 values
};

typedef CommonSpecificTDR::ThreatROI ThreatROI;

namespace {

const Tag kRepresentationTag(0x4010, 0x1037);
const Tag kReferencesTag(0x0008, 0x114A);
const Tag kPolygonTag(0x4010, 0x101D);
const Tag kRoiSequenceTag(0x4010, 0x1001);
const Tag kRoiBaseTag(0x4010, 0x1004);
const Tag kRoiExtentsTag(0x4010, 0x1005);
const Tag kRoiBitmapTag(0x4010, 0x1006);
const Tag kDescriptionTag(0x4010, 0x1078);
const Tag kCenterTag(0x4010, 0x101C);
const Tag kOOITypeTag(0x4010, 0x1042);
const Tag kTDRTypeTag(0x4010, 0x1027);

const float kTolerance = 1e-5f;
// Extents at or past this size cannot describe a mask.
const float kExtentLimit = 4294967296.0f;

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(text.c_str()));
}

bool NearlyEqual(float a, float b)
{
    return std::fabs(a - b) <= kTolerance;
}

bool ValuesEqual(const Array1D<float>& a, const Array1D<float>& b)
{
    return ModalityLists::ListsEqual(a, b, NearlyEqual);
}

// The value i of a three-value list, 0 when the list is shorter.
float ValueAt(const Array1D<float>& values, uint32_t i)
{
    return i < values.GetSize() ? values[i] : 0.0f;
}

bool ExtentUsable(float f)
{
    return std::isfinite(f) && f >= 0.0f && f < kExtentLimit;
}

// The mask's dimensions for extents (x, y, z): width and height the truncated x and
// y, depth 1 for a single slice (z within 1e-5 of 0) and the truncated z otherwise.
// False for extents a mask cannot have.
bool MaskDims(float ex, float ey, float ez, uint64_t& nWidth, uint64_t& nHeight, uint64_t& nDepth)
{
    if (!ExtentUsable(ex) || !ExtentUsable(ey) || !ExtentUsable(ez))
        return false;
    nWidth = static_cast<uint64_t>(ex);
    nHeight = static_cast<uint64_t>(ey);
    nDepth = std::fabs(ez) <= kTolerance ? 1 : static_cast<uint64_t>(ez);
    return true;
}

// One FL list of a region item: the values are taken as read and flagged; a count
// other than three is an error, yet the values stay, so that they are written back as
// they came (the accessors read a missing value as 0).
void ReadThreeFloats(AttributeManager& item, const Tag& tag, const char* pName, const char* pCountText,
                     Array1D<float>& values, bool& bSet, ErrorLog& errorlog, bool bRequired)
{
    AttributeFloat* pAttribute = nullptr;
    Array1D<float> read;
    if (GetAttributeValue<Array1D<float>>(pAttribute, read, TagInfo(tag, pName, "FL"), item, nullptr, errorlog,
                                          bRequired, false) != enumAttributeRead)
        return;
    if (read.GetSize() != 3)
        AddError(errorlog, "FL", tag, FormatString(pCountText, static_cast<int>(read.GetSize())));
    values = read;
    bSet = true;
}

// The OOI Type and machine-report conditions of a representation: baggage when the
// OOI Type (searched up to the top level) is "BAGGAGE", machine per the report.
void ReadContext(AttributeManager& manager, ErrorLog& errorlog, bool& bBaggage, bool& bMachine)
{
    bBaggage = false;
    AttributeString* pOOI = nullptr;
    if (!manager.FindAttribute(kOOITypeTag, pOOI, true) || !pOOI)
        AddError(errorlog, "CS", kOOITypeTag, "Missing required attribute OOI Type");
    else if (pOOI->GetSize() != 1)
        AddError(errorlog, "CS", kOOITypeTag, "OOI Type must have 1 value");
    else
        bBaggage = (*pOOI)[0] && *(*pOOI)[0] == "BAGGAGE";
    bMachine = AttributeUtils::IsTDRTypeMachine(manager, errorlog);
}

}  // namespace

// ---- Threat ROI --------------------------------------------------------------------

ThreatROI::ThreatROI() = default;

ThreatROI::ThreatROI(const ThreatROI& roi) = default;

ThreatROI::~ThreatROI() = default;

ThreatROI& ThreatROI::operator=(const ThreatROI& roi)
{
    if (this != &roi)
        *m_pImpl = *roi.m_pImpl;
    return *this;
}

bool ThreatROI::operator==(const ThreatROI& roi) const
{
    const ImplThreatROI& a = *m_pImpl;
    const ImplThreatROI& b = *roi.m_pImpl;
    if (a.m_bHasBase != b.m_bHasBase || a.m_bHasExtents != b.m_bHasExtents)
        return false;
    if (a.m_bHasBase && !ValuesEqual(a.m_vBase, b.m_vBase))
        return false;
    if (a.m_bHasExtents && !ValuesEqual(a.m_vExtents, b.m_vExtents))
        return false;
    return a.m_mask.Compare(b.m_mask, 0);
}

bool ThreatROI::operator!=(const ThreatROI& roi) const
{
    return !(*this == roi);
}

void ThreatROI::FreeMemory()
{
    *m_pImpl = ImplThreatROI();
}

bool ThreatROI::SetBase(float x, float y, float z)
{
    ImplThreatROI& impl = *m_pImpl;
    if (impl.m_vBase.GetSize() != 3 && !impl.m_vBase.SetSize(3, false))
        return false;
    impl.m_vBase[0] = x;
    impl.m_vBase[1] = y;
    impl.m_vBase[2] = z;
    impl.m_bHasBase = true;
    return true;
}

bool ThreatROI::GetBase(float& x, float& y, float& z) const
{
    const ImplThreatROI& impl = *m_pImpl;
    if (!impl.m_bHasBase)
        return false;
    x = ValueAt(impl.m_vBase, 0);
    y = ValueAt(impl.m_vBase, 1);
    z = ValueAt(impl.m_vBase, 2);
    return true;
}

bool ThreatROI::SetExtents(float x, float y, float z)
{
    ImplThreatROI& impl = *m_pImpl;
    if (impl.m_vExtents.GetSize() != 3 && !impl.m_vExtents.SetSize(3, false))
        return false;
    impl.m_vExtents[0] = x;
    impl.m_vExtents[1] = y;
    impl.m_vExtents[2] = z;
    impl.m_bHasExtents = true;
    return true;
}

bool ThreatROI::GetExtents(float& x, float& y, float& z) const
{
    const ImplThreatROI& impl = *m_pImpl;
    if (!impl.m_bHasExtents)
        return false;
    x = ValueAt(impl.m_vExtents, 0);
    y = ValueAt(impl.m_vExtents, 1);
    z = ValueAt(impl.m_vExtents, 2);
    return true;
}

float ThreatROI::GetExtentsVolume() const
{
    const ImplThreatROI& impl = *m_pImpl;
    if (!impl.m_bHasExtents)
        return 0.0f;
    return ValueAt(impl.m_vExtents, 0) * ValueAt(impl.m_vExtents, 1) * ValueAt(impl.m_vExtents, 2);
}

bool ThreatROI::SetBitmap(const Bitmap& bitmap)
{
    m_pImpl->m_mask = bitmap;
    return true;
}

bool ThreatROI::GetBitmap(Bitmap& bitmap) const
{
    bitmap = m_pImpl->m_mask;
    return true;
}

Bitmap& ThreatROI::GetBitmap()
{
    return m_pImpl->m_mask;
}

const Bitmap& ThreatROI::GetBitmap() const
{
    return m_pImpl->m_mask;
}

bool ThreatROI::IsBitmapEmpty() const
{
    return m_pImpl->m_mask.GetNumBits() == 0;
}

bool ThreatROI::HasBaseOrExtents() const
{
    return m_pImpl->m_bHasBase || m_pImpl->m_bHasExtents;
}

bool ThreatROI::ReadMask(AttributeManager& item, ErrorLog& errorlog, bool bRequired)
{
    ImplThreatROI& impl = *m_pImpl;
    AttributeOther* pMask = nullptr;
    if (!item.FindAttribute(kRoiBitmapTag, pMask, false) || !pMask) {
        if (bRequired)
            AddError(errorlog, "OB", kRoiBitmapTag, "Missing required attribute Threat ROI Bitmap");
        return false;
    }
    const uint64_t nActual = pMask->GetBuffer().GetSize();
    if (nActual == 0)
        return true;  // an empty mask attribute leaves the mask as it is
    const float ex = ValueAt(impl.m_vExtents, 0);
    const float ey = ValueAt(impl.m_vExtents, 1);
    const float ez = ValueAt(impl.m_vExtents, 2);
    uint64_t nWidth = 0, nHeight = 0, nDepth = 0;
    uint64_t nBits = 0;
    if (!MaskDims(ex, ey, ez, nWidth, nHeight, nDepth) || (nWidth != 0 && nHeight > UINT64_MAX / nWidth) ||
        (nWidth * nHeight != 0 && nDepth > UINT64_MAX / (nWidth * nHeight))) {
        AddError(errorlog, "FL", kRoiExtentsTag,
                 FormatString("Threat ROI Extents are not valid X=%f,Y=%f,Z=%f", static_cast<double>(ex),
                              static_cast<double>(ey), static_cast<double>(ez)));
        return false;
    }
    nBits = nWidth * nHeight * nDepth;
    const uint64_t nExpected = nBits / 8 + (nBits % 8 != 0 ? 1 : 0);
    if (nBits == 0 || (nActual != nExpected && nActual != nExpected + 1)) {
        AddError(errorlog, "OB", kRoiBitmapTag,
                 FormatString("Threat ROI Bitmap size mismatch. Number of Bits = %" PRIu64 ", Expected Size = %" PRIu64
                              ", Actual Size = %" PRIu64,
                              nBits, nExpected, nActual));
        return false;
    }
    // The stored bytes, pad byte included, copied once and handed to the mask.
    MemoryBuffer bytes;
    if (!pMask->GetValue(bytes) || bytes.GetSize() != nActual ||
        !impl.m_mask.AdoptBits(nWidth, nHeight, nDepth, bytes)) {
        AddError(errorlog, "OB", kRoiBitmapTag, "Failed allocating memory");
        return false;
    }
    return true;
}

bool ThreatROI::Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kRoiSequenceTag, pSequence, false) || !pSequence || pSequence->GetNumberOfItems() != 1 ||
        !(*pSequence)[0]) {
        if (!bRequired)
            return true;
        AddError(errorlog, "SQ", kRoiSequenceTag,
                 "Threat ROI Voxel Sequence attribute is required but was not found or has size != 1.");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kRoiSequenceTag);
    const int nErrors = errorlog.NumErrors();
    ImplThreatROI& impl = *m_pImpl;
    ReadThreeFloats(item, kRoiBaseTag, "Threat ROI Base",
                    "Threat ROI Voxel Sequence 'Threat ROI Base' attribute must have 3 elements. Size=%d", impl.m_vBase,
                    impl.m_bHasBase, errorlog, bRequired);
    ReadThreeFloats(item, kRoiExtentsTag, "Threat ROI Extents",
                    "Threat ROI Voxel Sequence 'Threat ROI Extents' attribute must have 3 elements. Size=%d",
                    impl.m_vExtents, impl.m_bHasExtents, errorlog, bRequired);
    ReadMask(item, errorlog, bRequired);
    return errorlog.NumErrors() == nErrors;
}

bool ThreatROI::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool ThreatROI::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ThreatROI::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplThreatROI& impl = *m_pImpl;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kRoiSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kRoiSequenceTag, "Threat ROI Voxel Sequence attribute could not be created.");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kRoiSequenceTag);
    if (impl.m_bHasBase)
        SetAttributeValue<Array1D<float>>(impl.m_vBase, kRoiBaseTag, item, "Threat ROI Base", errorlog);
    if (impl.m_bHasExtents)
        SetAttributeValue<Array1D<float>>(impl.m_vExtents, kRoiExtentsTag, item, "Threat ROI Extents", errorlog);
    AttributeOther* pMask = nullptr;
    if (!item.FindOrCreateAttribute(kRoiBitmapTag, pMask, true, false) || !pMask)
        AddError(errorlog, "OB", kRoiBitmapTag, "Threat ROI Bitmap unable to save to attribute manager");
    else if (!pMask->SetValue(impl.m_mask.GetBitmap(), AttributeOther::enumOB))
        AddError(errorlog, "OB", kRoiBitmapTag, "Threat ROI Bitmap is invalid");
    return errorlog.NumErrors() == nErrors;
}

bool ThreatROI::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const ImplThreatROI& impl = *m_pImpl;
    ErrorLogPathScope path(errorlog, kRoiSequenceTag);
    const int nErrors = errorlog.NumErrors();
    const float bx = ValueAt(impl.m_vBase, 0);
    const float by = ValueAt(impl.m_vBase, 1);
    const float bz = ValueAt(impl.m_vBase, 2);
    if (!impl.m_bHasBase)
        AddError(errorlog, "FL", kRoiBaseTag, "Threat ROI Base is required");
    else if (!(bx >= 0.0f) || !(by >= 0.0f) || !(bz >= 0.0f))
        AddError(errorlog, "FL", kRoiBaseTag,
                 FormatString("Threat ROI Base is not valid X=%f,Y=%f,Z=%f", static_cast<double>(bx),
                              static_cast<double>(by), static_cast<double>(bz)));
    const float ex = ValueAt(impl.m_vExtents, 0);
    const float ey = ValueAt(impl.m_vExtents, 1);
    const float ez = ValueAt(impl.m_vExtents, 2);
    uint64_t nWidth = 0, nHeight = 0, nDepth = 0;
    const bool bUsable = MaskDims(ex, ey, ez, nWidth, nHeight, nDepth);
    if (!impl.m_bHasExtents)
        AddError(errorlog, "FL", kRoiExtentsTag, "Threat ROI Extents is required");
    else if (!bUsable || !(ex > 0.0f) || !(ey > 0.0f))
        AddError(errorlog, "FL", kRoiExtentsTag,
                 FormatString("Threat ROI Extents are not valid X=%f,Y=%f,Z=%f", static_cast<double>(ex),
                              static_cast<double>(ey), static_cast<double>(ez)));
    const Bitmap& mask = impl.m_mask;
    if (mask.GetNumBits() != 0) {
        const bool bSlices = std::fabs(ez) > kTolerance;
        if (!bUsable || mask.GetWidth() != nWidth || mask.GetHeight() != nHeight ||
            (bSlices && mask.GetDepth() != nDepth))
            AddError(errorlog, "FL", kRoiExtentsTag,
                     FormatString("Threat ROI Voxel Sequence Extents (%f,%f,%f) do not match ROI Bitmap Dimensions "
                                  "(%" PRIu64 ", %" PRIu64 ", %" PRIu64 ")",
                                  static_cast<double>(ex), static_cast<double>(ey), static_cast<double>(ez),
                                  mask.GetWidth(), mask.GetHeight(), mask.GetDepth()));
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- Common part ---------------------------------------------------------------------

CommonSpecificTDR::CommonSpecificTDR() = default;

CommonSpecificTDR::CommonSpecificTDR(const CommonSpecificTDR& tdr) = default;

CommonSpecificTDR::~CommonSpecificTDR() = default;

CommonSpecificTDR& CommonSpecificTDR::operator=(const CommonSpecificTDR& tdr)
{
    if (this != &tdr)
        *m_pImpl = *tdr.m_pImpl;
    return *this;
}

bool CommonSpecificTDR::operator==(const CommonSpecificTDR& tdr) const
{
    const ImplCommonSpecificTDR& a = *m_pImpl;
    const ImplCommonSpecificTDR& b = *tdr.m_pImpl;
    if (a.m_vReferences.GetSize() != b.m_vReferences.GetSize() || a.m_vPolygon.GetSize() != b.m_vPolygon.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vReferences.GetSize(); ++i)
        if (!(a.m_vReferences[i] == b.m_vReferences[i]))
            return false;
    for (uint32_t i = 0; i < a.m_vPolygon.GetSize(); ++i)
        if (!(a.m_vPolygon[i] == b.m_vPolygon[i]))
            return false;
    return a.m_roi == b.m_roi &&
           static_cast<const DcsString&>(a.m_strDescription) == static_cast<const DcsString&>(b.m_strDescription) &&
           ValuesEqual(a.m_vCenter, b.m_vCenter);
}

bool CommonSpecificTDR::operator!=(const CommonSpecificTDR& tdr) const
{
    return !(*this == tdr);
}

void CommonSpecificTDR::FreeMemory()
{
    *m_pImpl = ImplCommonSpecificTDR();
}

CommonSpecificTDR::ImplCommonSpecificTDR* CommonSpecificTDR::GetImpl()
{
    return m_pImpl.Get();
}

const CommonSpecificTDR::ImplCommonSpecificTDR* CommonSpecificTDR::GetImpl() const
{
    return m_pImpl.Get();
}

bool CommonSpecificTDR::ReadCommon(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplCommonSpecificTDR& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    bool bBaggage = false;
    bool bMachine = false;
    if (bStrict)
        ReadContext(manager, errorlog, bBaggage, bMachine);
    ErrorLogPathScope path(errorlog, kRepresentationTag);

    AttributeSequence* pReferences = nullptr;
    GetAttributeSequence(pReferences, impl.m_vReferences,
                         TagInfo(kReferencesTag, "SOP Instance References Sequence", "SQ"), manager, nullptr, errorlog,
                         bStrict);

    AttributeFloat* pPolygon = nullptr;
    if (FindValidAttribute<AttributeFloat>(kPolygonTag, manager, pPolygon, nullptr, errorlog)) {
        const uint32_t nValues = pPolygon->GetNumberOfValues();
        if (nValues % 3 != 0) {
            AddError(errorlog, "FL", kPolygonTag,
                     FormatString("Bounding Polygon size is not a multiple of 3 floats. Size=%d",
                                  static_cast<int>(nValues)));
        } else if (nValues < 6) {
            AddError(errorlog, "FL", kPolygonTag,
                     FormatString("Bounding Polygon must have at least 2 points. Num Points=%d",
                                  static_cast<int>(nValues / 3)));
        } else {
            Array1D<float> values;
            const uint32_t nPoints = nValues / 3;
            if (!pPolygon->GetValue(values) || values.GetSize() != nValues ||
                (impl.m_vPolygon.GetSize() != nPoints && !impl.m_vPolygon.SetSize(nPoints, false))) {
                errorlog.AddError(DcsString("Failed allocating memory"));
            } else {
                for (uint32_t i = 0; i < nPoints; ++i)
                    impl.m_vPolygon[i].Set(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
            }
        }
    }

    impl.m_roi.Read(manager, errorlog, bStrict && bBaggage && bMachine);

    AttributeString* pDescription = nullptr;
    GetAttributeValue<DcsShortText>(pDescription, impl.m_strDescription,
                                    TagInfo(kDescriptionTag, "PTO Location Description", "ST"), manager, nullptr,
                                    errorlog, false, false);

    AttributeFloat* pCenter = nullptr;
    if (FindValidAttribute<AttributeFloat>(kCenterTag, manager, pCenter, nullptr, errorlog)) {
        Array1D<float> values;
        pCenter->GetValue(values);
        if (pCenter->GetNumberOfValues() == 3 && values.GetSize() == 3)
            impl.m_vCenter = values;
        else
            AddError(errorlog, "FL", kCenterTag,
                     FormatString("PTO Representation Sequence 'Center of PTO' must have exactly 3 values. Size=%d",
                                  static_cast<int>(pCenter->GetNumberOfValues())));
    }
    return errorlog.NumErrors() == nErrors;
}

bool CommonSpecificTDR::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadCommon(manager, errorlog, true);
}

bool CommonSpecificTDR::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCommon(manager, errorlog, false);
}

bool CommonSpecificTDR::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplCommonSpecificTDR& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    if (impl.m_vReferences.GetSize() != 0)
        SetAttributeSequence(impl.m_vReferences, TagInfo(kReferencesTag, "SOP Instance References Sequence", "SQ"),
                             manager, errorlog);
    if (impl.m_vPolygon.GetSize() != 0) {
        Array1D<float> values;
        if (!values.SetSize(3 * impl.m_vPolygon.GetSize(), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
        } else {
            for (uint32_t i = 0; i < impl.m_vPolygon.GetSize(); ++i) {
                values[3 * i] = impl.m_vPolygon[i].x;
                values[3 * i + 1] = impl.m_vPolygon[i].y;
                values[3 * i + 2] = impl.m_vPolygon[i].z;
            }
            SetAttributeValue<Array1D<float>>(values, kPolygonTag, manager, "Bounding Polygon", errorlog);
        }
    }
    const_cast<ThreatROI&>(impl.m_roi).GetAttributes(manager, errorlog);
    if (!impl.m_strDescription.IsEmpty() && impl.m_strDescription.IsValid())
        SetAttributeValue<DcsShortText>(impl.m_strDescription, kDescriptionTag, manager, "PTO Location Description",
                                        errorlog);
    if (impl.m_vCenter.GetSize() == 3)
        SetAttributeValue<Array1D<float>>(impl.m_vCenter, kCenterTag, manager, "Center of PTO", errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CommonSpecificTDR::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplCommonSpecificTDR& impl = *m_pImpl;
    bool bBaggage = false;
    bool bMachine = false;
    ReadContext(manager, errorlog, bBaggage, bMachine);
    const int nErrors = errorlog.NumErrors();
    if (impl.m_vReferences.GetSize() != 0) {
        ErrorLogPathScope path(errorlog, kReferencesTag);
        for (uint32_t i = 0; i < impl.m_vReferences.GetSize(); ++i)
            if (!impl.m_vReferences[i].IsValid(manager, errorlog))
                AddError(errorlog, "SQ", kReferencesTag,
                         "Mandatory attribute(Type=1): SOP Instance References Sequence is not valid.");
    } else {
        AddError(errorlog, "SQ", kReferencesTag, "Referenced Instance Sequence must have at least 1 item");
    }
    if (impl.m_vPolygon.GetSize() == 1)
        AddError(errorlog, "FL", kPolygonTag, "Bounding Polygon must have at least 2 points.");
    if ((bBaggage && bMachine) || impl.m_roi.HasBaseOrExtents())
        impl.m_roi.IsValid(manager, errorlog);
    ValidateAttributeValue(impl.m_strDescription, enumType3, TagInfo(kDescriptionTag, "PTO Location Description", "ST"),
                           errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CommonSpecificTDR::ReferencesCTInstance() const
{
    return HasCTSopInstanceReference(m_pImpl->m_vReferences);
}

bool CommonSpecificTDR::SetSopInstanceReferences(const Array1D<SopInstanceReference>& references)
{
    m_pImpl->m_vReferences = references;
    return m_pImpl->m_vReferences.GetSize() == references.GetSize();
}

bool CommonSpecificTDR::GetSopInstanceReferences(Array1D<SopInstanceReference>& references) const
{
    references = m_pImpl->m_vReferences;
    return references.GetSize() == m_pImpl->m_vReferences.GetSize();
}

Array1D<SopInstanceReference>& CommonSpecificTDR::GetSopInstanceReferences()
{
    return m_pImpl->m_vReferences;
}

const Array1D<SopInstanceReference>& CommonSpecificTDR::GetSopInstanceReferences() const
{
    return m_pImpl->m_vReferences;
}

bool CommonSpecificTDR::SetBoundingPolygon(const Array1D<Point3D<float>>& points)
{
    m_pImpl->m_vPolygon = points;
    return m_pImpl->m_vPolygon.GetSize() == points.GetSize();
}

bool CommonSpecificTDR::GetBoundingPolygon(Array1D<Point3D<float>>& points) const
{
    points = m_pImpl->m_vPolygon;
    return points.GetSize() == m_pImpl->m_vPolygon.GetSize();
}

Array1D<Point3D<float>>& CommonSpecificTDR::GetBoundingPolygon()
{
    return m_pImpl->m_vPolygon;
}

const Array1D<Point3D<float>>& CommonSpecificTDR::GetBoundingPolygon() const
{
    return m_pImpl->m_vPolygon;
}

void CommonSpecificTDR::DeleteBoundingPolygon()
{
    m_pImpl->m_vPolygon.FreeMemory();
}

bool CommonSpecificTDR::SetThreatROI(const ThreatROI& roi)
{
    m_pImpl->m_roi = roi;
    return true;
}

bool CommonSpecificTDR::GetThreatROI(ThreatROI& roi) const
{
    roi = m_pImpl->m_roi;
    return true;
}

ThreatROI& CommonSpecificTDR::GetThreatROI()
{
    return m_pImpl->m_roi;
}

const ThreatROI& CommonSpecificTDR::GetThreatROI() const
{
    return m_pImpl->m_roi;
}

bool CommonSpecificTDR::SetPTOLocationDescription(const DcsShortText& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strDescription = strDescription;
    return true;
}

DcsShortText CommonSpecificTDR::GetPTOLocationDescription() const
{
    return m_pImpl->m_strDescription;
}

bool CommonSpecificTDR::HasPTOLocationDescription() const
{
    return !m_pImpl->m_strDescription.IsEmpty();
}

void CommonSpecificTDR::DeletePTOLocationDescription()
{
    m_pImpl->m_strDescription.FreeMemory();
}

bool CommonSpecificTDR::SetCenterOfPTO(float x, float y, float z)
{
    Array1D<float>& center = m_pImpl->m_vCenter;
    if (center.GetSize() != 3 && !center.SetSize(3, false))
        return false;
    center[0] = x;
    center[1] = y;
    center[2] = z;
    return true;
}

bool CommonSpecificTDR::GetCenterOfPTO(float& x, float& y, float& z) const
{
    const Array1D<float>& center = m_pImpl->m_vCenter;
    if (center.GetSize() != 3)
        return false;
    x = center[0];
    y = center[1];
    z = center[2];
    return true;
}

bool CommonSpecificTDR::HasCenterOfPTO() const
{
    return m_pImpl->m_vCenter.GetSize() != 0;
}

void CommonSpecificTDR::DeleteCenterOfPTO()
{
    m_pImpl->m_vCenter.FreeMemory();
}

ThreatDetectionReport::TDR_TYPE ReadTDRType(AttributeManager& manager)
{
    AttributeString* pType = nullptr;
    if (!manager.FindAttribute(kTDRTypeTag, pType, false) || !pType || pType->GetSize() == 0 || !(*pType)[0])
        return ThreatDetectionReport::enumUnknownTDRType;
    const DcsString& text = *(*pType)[0];
    struct Entry {
        const char* pText;
        ThreatDetectionReport::TDR_TYPE nType;
    };
    static const Entry kEntries[] = {
        {"ATR", ThreatDetectionReport::enumMachine},         {"MACHINE", ThreatDetectionReport::enumMachine},
        {"OPERATOR", ThreatDetectionReport::enumOperator},   {"GROUND TRUTH", ThreatDetectionReport::enumGroundTruth},
        {"AGGREGATE", ThreatDetectionReport::enumAggregate}, {"MOD_AGGREGATE", ThreatDetectionReport::enumModAggregate},
        {"UNDEFINED", ThreatDetectionReport::enumUndefined},
    };
    for (const Entry& entry : kEntries)
        if (text.IsEqualIgnoreCase(entry.pText))
            return entry.nType;
    return ThreatDetectionReport::enumUnknownTDRType;
}

}  // namespace TDRTypes
}  // namespace ZORVA
