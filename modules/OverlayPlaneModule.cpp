// Overlay planes and the module that keeps them in the slots of their groups.
//
// A plane reads from the record of its group that AttributeManager::GetOverlays
// collects, so that every group is walked once, and writes into its own group. The
// attribute tags move with the group, which is why the plane's attributes are
// handled here rather than on a field table of fixed tags.
#include "modules/OverlayPlaneModule.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace {

const std::uint16_t kFirstGroup = 0x6000;
const std::uint16_t kLastGroup = 0x601E;
const std::uint16_t kSlots = 16;

// Elements of a plane's group.
enum : std::uint16_t {
    kRows = 0x0010,
    kColumns = 0x0011,
    kDescription = 0x0022,
    kType = 0x0040,
    kSubtype = 0x0045,
    kOrigin = 0x0050,
    kBitsAllocated = 0x0100,
    kBitPosition = 0x0102,
    kRoiArea = 0x1301,
    kRoiMean = 0x1302,
    kRoiStandardDeviation = 0x1303,
    kLabel = 0x1500,
    kData = 0x3000
};

}  // namespace

// ============================================================== the plane's record

class OverlayPlaneModule::Plane::PlaneImpl {
public:
    PlaneImpl() = default;

    std::uint16_t m_nGroup = 0;
    std::uint16_t m_nRows = 0;
    std::uint16_t m_nColumns = 0;
    DcsCodeString m_strOverlayType;
    Array1D<short> m_vOverlayOrigin;
    Array1D<unsigned char> m_vOverlayData;
    DcsLongString m_strOverlayDescription;
    DcsLongString m_strOverlaySubtype;
    DcsLongString m_strOverlayLabel;
    DcsInteger m_strRoiArea;
    DcsDecimal m_strRoiMean;
    DcsDecimal m_strRoiStandardDeviation;

    static bool IsValidGroup(std::uint16_t nGroup)
    {
        return nGroup >= kFirstGroup && nGroup <= kLastGroup && (nGroup & 1) == 0;
    }
    // A group is assigned once, and only a valid one.
    bool SetGroup(std::uint16_t nGroup)
    {
        if (IsValidGroup(m_nGroup) || !IsValidGroup(nGroup))
            return false;
        m_nGroup = nGroup;
        return true;
    }
    std::uint16_t GetGroup() const { return m_nGroup; }

    void FreeMemory()
    {
        m_nRows = 0;
        m_nColumns = 0;
        m_strOverlayType.FreeMemory();
        m_vOverlayOrigin.FreeMemory();
        m_vOverlayData.FreeMemory();
        m_strOverlayDescription.FreeMemory();
        m_strOverlaySubtype.FreeMemory();
        m_strOverlayLabel.FreeMemory();
        m_strRoiArea.FreeMemory();
        m_strRoiMean.FreeMemory();
        m_strRoiStandardDeviation.FreeMemory();
    }

    // Every value but the group.
    void CopyValues(const PlaneImpl& other)
    {
        FreeMemory();
        m_nRows = other.m_nRows;
        m_nColumns = other.m_nColumns;
        m_strOverlayType = other.m_strOverlayType;
        m_vOverlayOrigin = other.m_vOverlayOrigin;
        CopyData(other.m_vOverlayData);
        m_strOverlayDescription = other.m_strOverlayDescription;
        m_strOverlaySubtype = other.m_strOverlaySubtype;
        m_strOverlayLabel = other.m_strOverlayLabel;
        m_strRoiArea = other.m_strRoiArea;
        m_strRoiMean = other.m_strRoiMean;
        m_strRoiStandardDeviation = other.m_strRoiStandardDeviation;
    }

    // The bytes in one block copy (a plane holds up to 512 MiB of bits).
    void CopyData(const Array1D<unsigned char>& data)
    {
        const std::uint32_t nSize = data.GetSize();
        if (nSize == 0 || !m_vOverlayData.SetSize(nSize, false)) {
            m_vOverlayData.FreeMemory();
            return;
        }
        std::memcpy(m_vOverlayData.GetBuffer(), data.GetBuffer(), nSize);
    }

    bool EqualValues(const PlaneImpl& other) const
    {
        return m_nRows == other.m_nRows && m_nColumns == other.m_nColumns &&
               m_strOverlayType == other.m_strOverlayType && m_vOverlayOrigin == other.m_vOverlayOrigin &&
               m_vOverlayData == other.m_vOverlayData && m_strOverlayDescription == other.m_strOverlayDescription &&
               m_strOverlaySubtype == other.m_strOverlaySubtype && m_strOverlayLabel == other.m_strOverlayLabel &&
               m_strRoiArea == other.m_strRoiArea && m_strRoiMean == other.m_strRoiMean &&
               m_strRoiStandardDeviation == other.m_strRoiStandardDeviation;
    }

    bool SetSize(std::uint16_t nRows, std::uint16_t nColumns)
    {
        m_nRows = nRows;
        m_nColumns = nColumns;
        if (nRows == 0 || nColumns == 0) {
            m_vOverlayData.FreeMemory();
            return true;
        }
        const std::uint32_t nBits = std::uint32_t(nRows) * nColumns;
        const std::uint32_t nBytes = nBits / 8 + ((nBits % 8) ? 1 : 0);
        if (m_vOverlayData.GetSize() != nBytes && !m_vOverlayData.SetSize(nBytes, false)) {
            m_vOverlayData.FreeMemory();
            return false;
        }
        m_vOverlayData.Zero(0);
        return true;
    }

    bool GetBitLocation(std::uint16_t nRow, std::uint16_t nColumn, std::uint32_t& nByte, std::uint16_t& nMask) const
    {
        if (nRow >= m_nRows || nColumn >= m_nColumns)
            return false;
        const std::uint32_t nBit = std::uint32_t(nRow) * m_nColumns + nColumn;
        if (nBit / 8 >= m_vOverlayData.GetSize())
            return false;
        nByte = nBit / 8;
        nMask = static_cast<std::uint16_t>(1u << (nBit % 8));
        return true;
    }

    bool SetPixel(std::uint16_t nRow, std::uint16_t nColumn, bool bValue)
    {
        std::uint32_t nByte = 0;
        std::uint16_t nMask = 0;
        if (!GetBitLocation(nRow, nColumn, nByte, nMask))
            return false;
        unsigned char* pData = m_vOverlayData.GetBuffer();
        if (bValue)
            pData[nByte] = static_cast<unsigned char>(pData[nByte] | nMask);
        else
            pData[nByte] = static_cast<unsigned char>(pData[nByte] & ~nMask);
        return true;
    }

    bool IsPixelValue(std::uint16_t nRow, std::uint16_t nColumn, bool bValue) const
    {
        std::uint32_t nByte = 0;
        std::uint16_t nMask = 0;
        if (!GetBitLocation(nRow, nColumn, nByte, nMask))
            return false;
        return ((m_vOverlayData.GetBuffer()[nByte] & nMask) != 0) == bValue;
    }

    static OVERLAY_TYPE OverlayTypeFromString(const DcsString& str)
    {
        if (str == "G")
            return enumGraphics;
        if (str == "R")
            return enumROI;
        return enumUnknownOverlayType;
    }
    static DcsString OverlayTypeToString(OVERLAY_TYPE nType)
    {
        switch (nType) {
        case enumGraphics: return DcsString("G");
        case enumROI: return DcsString("R");
        default: return DcsString();
        }
    }
    static bool IsValidOverlayType(OVERLAY_TYPE nType) { return nType == enumGraphics || nType == enumROI; }
    static bool IsValidOverlayType(const DcsString& str) { return OverlayTypeFromString(str) != enumUnknownOverlayType; }

    static OVERLAY_SUBTYPE OverlaySubtypeFromString(const DcsString& str)
    {
        if (str == "USER")
            return enumUser;
        if (str == "AUTOMATED")
            return enumAutomated;
        return enumUnknownOverlaySubtype;
    }
    static DcsString OverlaySubtypeToString(OVERLAY_SUBTYPE nSubtype)
    {
        switch (nSubtype) {
        case enumUser: return DcsString("USER");
        case enumAutomated: return DcsString("AUTOMATED");
        default: return DcsString();
        }
    }
    static bool IsValidOverlaySubtype(OVERLAY_SUBTYPE nSubtype) { return nSubtype == enumUser || nSubtype == enumAutomated; }
    static bool IsValidOverlaySubtype(const DcsString& str)
    {
        return OverlaySubtypeFromString(str) != enumUnknownOverlaySubtype;
    }

    void LogError(ErrorLog& errorlog, const char* pVR, std::uint16_t nElement, const char* pMessage) const
    {
        errorlog.AddError(DcsString(pVR), Tag(m_nGroup, nElement), DcsString(pMessage));
    }

    bool Read(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog, bool bStrict);
    bool Write(AttributeManager& manager, ErrorLog& errorlog) const;
    bool Validate(ErrorLog& errorlog) const;
};

namespace {

// One numeric value of a required attribute: rows and columns.
template <class A, class T>
bool ReadOneNumber(const A* pAttribute, T& value, bool bRequired, const char* pMissing, const char* pCount,
                   const std::function<void(const char*)>& log)
{
    if (!pAttribute) {
        if (bRequired)
            log(pMissing);
        return !bRequired;
    }
    if (pAttribute->GetNumberOfValues() != 1) {
        log(pCount);
        return false;
    }
    value = (*pAttribute)[0];
    return true;
}

// The first text of an attribute known to hold exactly one value.
DcsString OnlyText(const AttributeString& attribute)
{
    const DcsString* pValue = attribute[0];
    return pValue ? *pValue : DcsString();
}

}  // namespace

bool OverlayPlaneModule::Plane::PlaneImpl::Read(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog,
                                                bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    auto logUS = [&](std::uint16_t nElement) {
        return [&, nElement](const char* p) { LogError(errorlog, "US", nElement, p); };
    };

    ReadOneNumber(group.m_pRows, m_nRows, bStrict, "Missing required attribute Overlay Rows",
                  "Overlay Rows must have 1 value", logUS(kRows));
    ReadOneNumber(group.m_pColumns, m_nColumns, bStrict, "Missing required attribute Overlay Columns",
                  "Overlay Columns must have 1 value", logUS(kColumns));

    if (group.m_pType) {
        if (group.m_pType->GetNumberOfValues() == 1)
            m_strOverlayType = OnlyText(*group.m_pType);
        else
            LogError(errorlog, "CS", kType, "Overlay Type must have 1 value");
    } else if (bStrict) {
        LogError(errorlog, "CS", kType, "Missing required attribute Overlay Type");
    }

    if (group.m_pOrigin) {
        if (group.m_pOrigin->GetNumberOfValues() == 2) {
            Array1D<short> origin(2);
            origin[0] = (*group.m_pOrigin)[0];
            origin[1] = (*group.m_pOrigin)[1];
            m_vOverlayOrigin = origin;
        } else {
            LogError(errorlog, "SS", kOrigin, "Overlay Origin must have 2 values");
        }
    } else if (bStrict) {
        LogError(errorlog, "SS", kOrigin, "Missing required attribute Overlay Origin");
    }

    if (group.m_pData) {
        if (group.m_pData->IsOB() || group.m_pData->IsOW()) {
            const MemoryBuffer& buffer = group.m_pData->GetBuffer();
            const std::uint64_t nSize = buffer.GetSize();
            // Straight into the plane's buffer (kept when it has the length already).
            if (nSize == 0) {
                m_vOverlayData.FreeMemory();
            } else if (nSize > 0xFFFFFFFFull || !m_vOverlayData.SetSize(static_cast<std::uint32_t>(nSize), false)) {
                LogError(errorlog, "OB", kData, "Unable to allocate Overlay Data");
            } else {
                std::memcpy(m_vOverlayData.GetBuffer(), buffer.GetData(), static_cast<std::size_t>(nSize));
            }
        } else {
            LogError(errorlog, "OB", kData, "Overlay Data VR must be OB or OW");
        }
    } else if (bStrict) {
        LogError(errorlog, "OB", kData, "Missing required attribute Overlay Data");
    }

    // The optional texts are taken only with exactly one value, silently otherwise.
    const AttributeString* pOptional[] = {group.m_pDescription, group.m_pSubtype, group.m_pLabel};
    DcsLongString* pTargets[] = {&m_strOverlayDescription, &m_strOverlaySubtype, &m_strOverlayLabel};
    for (int i = 0; i < 3; ++i)
        if (pOptional[i] && pOptional[i]->GetNumberOfValues() == 1)
            *pTargets[i] = OnlyText(*pOptional[i]);

    // The region values are required of a region of interest, in both reads.
    const bool bRegion = m_strOverlayType == "R";
    struct Roi {
        const AttributeString* pAttribute;
        DcsString* pTarget;
        const char* pVR;
        std::uint16_t nElement;
        const char* pCount;
        const char* pMissing;
    };
    const Roi roi[] = {
        {group.m_pROIArea, &m_strRoiArea, "IS", kRoiArea, "ROI Area must have 1 value",
         "Missing required attribute ROI Area"},
        {group.m_pROIMean, &m_strRoiMean, "DS", kRoiMean, "ROI Mean must have 1 value",
         "Missing required attribute ROI Mean"},
        {group.m_pROIStandardDeviation, &m_strRoiStandardDeviation, "DS", kRoiStandardDeviation,
         "ROI Standard Deviation must have 1 value", "Missing required attribute ROI Standard Deviation"},
    };
    for (const Roi& r : roi) {
        if (r.pAttribute) {
            if (r.pAttribute->GetNumberOfValues() == 1)
                *r.pTarget = OnlyText(*r.pAttribute);
            else
                LogError(errorlog, r.pVR, r.nElement, r.pCount);
        } else if (bRegion) {
            LogError(errorlog, r.pVR, r.nElement, r.pMissing);
        }
    }

    // The fixed values: one bit per pixel at bit 0, in both reads.
    struct Fixed {
        const AttributeUnsignedInt16Bit* pAttribute;
        std::uint16_t nElement;
        std::uint16_t nValue;
        const char* pMissing;
        const char* pCount;
        const char* pWrong;
    };
    const Fixed fixed[] = {
        {group.m_pBitsAllocated, kBitsAllocated, 1, "Missing required attribute Overlay Bits Allocated",
         "Overlay Bits Allocated must have 1 value", "Overlay Bits Allocated must be set to 1"},
        {group.m_pBitPosition, kBitPosition, 0, "Missing required attribute Overlay Bit Position",
         "Overlay Bit Position must have 1 value", "Overlay Bit Position must be set to 0"},
    };
    for (const Fixed& f : fixed) {
        if (!f.pAttribute)
            LogError(errorlog, "US", f.nElement, f.pMissing);
        else if (f.pAttribute->GetNumberOfValues() != 1)
            LogError(errorlog, "US", f.nElement, f.pCount);
        else if ((*f.pAttribute)[0] != f.nValue)
            LogError(errorlog, "US", f.nElement, f.pWrong);
    }
    return errorlog.NumErrors() == nErrors;
}

bool OverlayPlaneModule::Plane::PlaneImpl::Write(AttributeManager& manager, ErrorLog& errorlog) const
{
    if (!IsValidGroup(m_nGroup)) {
        errorlog.AddError(DcsString("US"), Tag(m_nGroup, kRows),
                          DcsString("Unable to save an overlay plane without an overlay group"));
        return false;
    }
    // A value that its attribute refuses counts as not saved: the write does not
    // validate, but it never reports an emptied attribute as written.
    bool bResult = true;
    auto numbers = [&](std::uint16_t nElement, const char* pVR, const char* pError, auto setter, auto* pTyped) {
        typedef typename std::remove_pointer<decltype(pTyped)>::type A;
        A* pAttribute = nullptr;
        if (!manager.FindOrCreateAttribute(Tag(m_nGroup, nElement), pAttribute, true, false) || !pAttribute ||
            !setter(*pAttribute)) {
            LogError(errorlog, pVR, nElement, pError);
            bResult = false;
        }
    };
    auto text = [&](std::uint16_t nElement, const char* pVR, const char* pError, const auto& value) {
        if (value.IsEmpty())
            return;
        numbers(nElement, pVR, pError, [&](AttributeString& a) { return a.SetValue(value); },
                static_cast<AttributeString*>(nullptr));
    };
    auto us = [&](std::uint16_t nElement, const char* pError, std::uint16_t nValue) {
        numbers(nElement, "US", pError, [&](AttributeUnsignedInt16Bit& a) { return a.SetValue(nValue); },
                static_cast<AttributeUnsignedInt16Bit*>(nullptr));
    };

    us(kRows, "Unable to save Overlay Rows", m_nRows);
    us(kColumns, "Unable to save Overlay Columns", m_nColumns);
    text(kType, "CS", "Unable to save Overlay Type", m_strOverlayType);
    if (m_vOverlayOrigin.GetSize() == 2)
        numbers(kOrigin, "SS", "Unable to save Overlay Origin",
                [&](AttributeSignedInt16Bit& a) { return a.SetValue(m_vOverlayOrigin); },
                static_cast<AttributeSignedInt16Bit*>(nullptr));
    if (m_vOverlayData.GetSize() != 0)
        numbers(kData, "OB", "Unable to save Overlay Data",
                [&](AttributeOther& a) { return a.SetValue(m_vOverlayData); }, static_cast<AttributeOther*>(nullptr));
    text(kDescription, "LO", "Unable to save Overlay Description", m_strOverlayDescription);
    text(kSubtype, "LO", "Unable to save Overlay Subtype", m_strOverlaySubtype);
    text(kLabel, "LO", "Unable to save Overlay Label", m_strOverlayLabel);
    text(kRoiArea, "IS", "Unable to save ROI Area", m_strRoiArea);
    text(kRoiMean, "DS", "Unable to save ROI Mean", m_strRoiMean);
    text(kRoiStandardDeviation, "DS", "Unable to save ROI Standard Deviation", m_strRoiStandardDeviation);
    us(kBitsAllocated, "Unable to save Overlay Bits Allocated", 1);
    us(kBitPosition, "Unable to save Overlay Bit Position", 0);
    return bResult;
}

bool OverlayPlaneModule::Plane::PlaneImpl::Validate(ErrorLog& errorlog) const
{
    bool bValid = true;
    auto fail = [&](const char* pVR, std::uint16_t nElement, const char* pMessage) {
        LogError(errorlog, pVR, nElement, pMessage);
        bValid = false;
    };
    if (!IsValidOverlayType(m_strOverlayType))
        fail("CS", kType, "Overlay Type is invalid");
    if (m_vOverlayOrigin.GetSize() != 2)
        fail("SS", kOrigin, "Overlay Origin is required");
    if (m_vOverlayData.GetSize() == 0)
        fail("OB", kData, "Overlay Data required");
    // Rows x columns bits need that many bytes rounded up, as SetSize allocates them.
    const std::uint64_t nBits = std::uint64_t(m_nRows) * m_nColumns;
    if (m_vOverlayData.GetSize() < (nBits + 7) / 8)
        fail("OB", kData, "Overlay Data does not match size given by rows and columns");
    if (!m_strOverlayDescription.IsEmpty() && !m_strOverlayDescription.IsValid())
        fail("LO", kDescription, "Overlay Description is invalid");
    if (!m_strOverlaySubtype.IsEmpty() && !m_strOverlaySubtype.IsValid())
        fail("LO", kSubtype, "Overlay Subtype is invalid");
    if (!m_strOverlayLabel.IsEmpty() && !m_strOverlayLabel.IsValid())
        fail("LO", kLabel, "Overlay Label is invalid");
    if (m_strOverlayType == "R") {
        if (m_strRoiArea.IsEmpty())
            fail("IS", kRoiArea, "ROI Area is required");
        else if (!m_strRoiArea.IsValid())
            fail("IS", kRoiArea, "ROI Area is invalid");
        if (m_strRoiMean.IsEmpty())
            fail("DS", kRoiMean, "ROI Mean is required");
        else if (!m_strRoiMean.IsValid())
            fail("DS", kRoiMean, "ROI Mean is invalid");
        if (m_strRoiStandardDeviation.IsEmpty())
            fail("DS", kRoiStandardDeviation, "ROI Standard Deviation is required");
        else if (!m_strRoiStandardDeviation.IsValid())
            fail("DS", kRoiStandardDeviation, "ROI Standard Deviation is invalid");
    }
    return bValid;
}

// ============================================================== Plane

OverlayPlaneModule::Plane::Plane() = default;

OverlayPlaneModule::Plane::Plane(std::uint16_t nGroup)
{
    m_pImpl->SetGroup(nGroup);
}

OverlayPlaneModule::Plane::Plane(const Plane& plane)
{
    m_pImpl->CopyValues(*plane.m_pImpl);
}

OverlayPlaneModule::Plane::~Plane() = default;

OverlayPlaneModule::Plane& OverlayPlaneModule::Plane::operator=(const Plane& plane)
{
    if (this != &plane)
        m_pImpl->CopyValues(*plane.m_pImpl);
    return *this;
}

bool OverlayPlaneModule::Plane::operator==(const Plane& plane) const
{
    return m_pImpl->EqualValues(*plane.m_pImpl);
}

bool OverlayPlaneModule::Plane::operator!=(const Plane& plane) const
{
    return !(*this == plane);
}

void OverlayPlaneModule::Plane::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool OverlayPlaneModule::Plane::SetAttributes(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog)
{
    m_pImpl->FreeMemory();
    return m_pImpl->Read(group, errorlog, true);
}

bool OverlayPlaneModule::Plane::UpdateAttributes(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog)
{
    return m_pImpl->Read(group, errorlog, false);
}

bool OverlayPlaneModule::Plane::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Write(manager, errorlog);
}

bool OverlayPlaneModule::Plane::IsValid(ErrorLog& errorlog)
{
    return m_pImpl->Validate(errorlog);
}

bool OverlayPlaneModule::Plane::SetSize(std::uint16_t nRows, std::uint16_t nColumns)
{
    return m_pImpl->SetSize(nRows, nColumns);
}

std::uint16_t OverlayPlaneModule::Plane::GetRows() const { return m_pImpl->m_nRows; }
std::uint16_t OverlayPlaneModule::Plane::GetColumns() const { return m_pImpl->m_nColumns; }

bool OverlayPlaneModule::Plane::SetPixel(std::uint16_t nRow, std::uint16_t nColumn, bool bValue)
{
    return m_pImpl->SetPixel(nRow, nColumn, bValue);
}

bool OverlayPlaneModule::Plane::IsPixelSet(std::uint16_t nRow, std::uint16_t nColumn) const
{
    return m_pImpl->IsPixelValue(nRow, nColumn, true);
}

bool OverlayPlaneModule::Plane::IsPixelClear(std::uint16_t nRow, std::uint16_t nColumn) const
{
    return m_pImpl->IsPixelValue(nRow, nColumn, false);
}

bool OverlayPlaneModule::Plane::SetOverlayType(OVERLAY_TYPE nType)
{
    if (!PlaneImpl::IsValidOverlayType(nType))
        return false;
    m_pImpl->m_strOverlayType = PlaneImpl::OverlayTypeToString(nType);
    return true;
}

OverlayPlaneModule::Plane::OVERLAY_TYPE OverlayPlaneModule::Plane::GetOverlayType() const
{
    return PlaneImpl::OverlayTypeFromString(m_pImpl->m_strOverlayType);
}

DcsString OverlayPlaneModule::Plane::GetOverlayTypeAsString() const { return m_pImpl->m_strOverlayType; }

bool OverlayPlaneModule::Plane::SetOverlaySubtype(OVERLAY_SUBTYPE nSubtype)
{
    if (!PlaneImpl::IsValidOverlaySubtype(nSubtype))
        return false;
    m_pImpl->m_strOverlaySubtype = PlaneImpl::OverlaySubtypeToString(nSubtype);
    return true;
}

OverlayPlaneModule::Plane::OVERLAY_SUBTYPE OverlayPlaneModule::Plane::GetOverlaySubtype() const
{
    return PlaneImpl::OverlaySubtypeFromString(m_pImpl->m_strOverlaySubtype);
}

DcsString OverlayPlaneModule::Plane::GetOverlaySubtypeAsString() const { return m_pImpl->m_strOverlaySubtype; }

bool OverlayPlaneModule::Plane::SetOverlayOrigin(short nRow, short nColumn)
{
    Array1D<short> origin(2);
    if (origin.GetSize() != 2)
        return false;
    origin[0] = nRow;
    origin[1] = nColumn;
    m_pImpl->m_vOverlayOrigin = origin;
    return true;
}

bool OverlayPlaneModule::Plane::GetOverlayOrigin(short& nRow, short& nColumn) const
{
    if (m_pImpl->m_vOverlayOrigin.GetSize() != 2)
        return false;
    nRow = m_pImpl->m_vOverlayOrigin[0];
    nColumn = m_pImpl->m_vOverlayOrigin[1];
    return true;
}

std::uint16_t OverlayPlaneModule::Plane::GetOverlayBitsAllocated() const { return 1; }
std::uint16_t OverlayPlaneModule::Plane::GetOverlayBitPosition() const { return 0; }

bool OverlayPlaneModule::Plane::SetOverlayDescription(const DcsLongString& strDescription)
{
    m_pImpl->m_strOverlayDescription = strDescription;
    return true;
}

DcsString OverlayPlaneModule::Plane::GetOverlayDescription() const { return m_pImpl->m_strOverlayDescription; }

bool OverlayPlaneModule::Plane::SetOverlayLabel(const DcsLongString& strLabel)
{
    m_pImpl->m_strOverlayLabel = strLabel;
    return true;
}

DcsString OverlayPlaneModule::Plane::GetOverlayLabel() const { return m_pImpl->m_strOverlayLabel; }

bool OverlayPlaneModule::Plane::SetRoiArea(std::int32_t nArea)
{
    m_pImpl->m_strRoiArea = DcsInteger(nArea);
    return true;
}

std::int32_t OverlayPlaneModule::Plane::GetRoiArea() const
{
    std::int32_t nArea = 0;
    if (m_pImpl->m_strRoiArea.IsEmpty() || !m_pImpl->m_strRoiArea.Get(nArea))
        return 0;
    return nArea;
}

DcsString OverlayPlaneModule::Plane::GetRoiAreaAsString() const { return m_pImpl->m_strRoiArea; }

bool OverlayPlaneModule::Plane::SetRoiMean(float fMean)
{
    m_pImpl->m_strRoiMean = DcsDecimal(fMean);
    return true;
}

float OverlayPlaneModule::Plane::GetRoiMean() const
{
    float fValue = 0;
    if (m_pImpl->m_strRoiMean.IsEmpty() || !m_pImpl->m_strRoiMean.Get(fValue))
        return 0;
    return fValue;
}

DcsString OverlayPlaneModule::Plane::GetRoiMeanAsString() const { return m_pImpl->m_strRoiMean; }

bool OverlayPlaneModule::Plane::SetRoiStandardDeviation(float fDeviation)
{
    m_pImpl->m_strRoiStandardDeviation = DcsDecimal(fDeviation);
    return true;
}

float OverlayPlaneModule::Plane::GetRoiStandardDeviation() const
{
    float fValue = 0;
    if (m_pImpl->m_strRoiStandardDeviation.IsEmpty() || !m_pImpl->m_strRoiStandardDeviation.Get(fValue))
        return 0;
    return fValue;
}

DcsString OverlayPlaneModule::Plane::GetRoiStandardDeviationAsString() const
{
    return m_pImpl->m_strRoiStandardDeviation;
}

const Array1D<unsigned char>& OverlayPlaneModule::Plane::GetOverlayData() const { return m_pImpl->m_vOverlayData; }

OverlayPlaneModule::Plane::PlaneImpl* OverlayPlaneModule::Plane::GetImpl() { return m_pImpl.Get(); }
const OverlayPlaneModule::Plane::PlaneImpl* OverlayPlaneModule::Plane::GetImpl() const { return m_pImpl.Get(); }

// ============================================================== the module's record

class OverlayPlaneModule::OverlayPlaneModuleImpl {
public:
    OverlayPlaneModuleImpl() { Reset(); }
    ~OverlayPlaneModuleImpl() { DeleteAll(); }
    OverlayPlaneModuleImpl(const OverlayPlaneModuleImpl&) = delete;
    OverlayPlaneModuleImpl& operator=(const OverlayPlaneModuleImpl&) = delete;

    Plane* m_vPlanes[kSlots];           // slot i: the plane of group 0x6000 + 2 x i, or null
    std::uint16_t m_vGroups[kSlots];    // the group table

    // Frees every slot without deleting what it held; fills the group table.
    void Reset()
    {
        for (std::uint16_t i = 0; i < kSlots; ++i) {
            m_vPlanes[i] = nullptr;
            m_vGroups[i] = static_cast<std::uint16_t>(kFirstGroup + 2 * i);
        }
    }
    std::uint16_t GetGroupNumber(std::uint16_t nIndex) const { return nIndex < kSlots ? m_vGroups[nIndex] : 0; }

    void DeleteAll()
    {
        for (std::uint16_t i = 0; i < kSlots; ++i) {
            delete m_vPlanes[i];
            m_vPlanes[i] = nullptr;
        }
    }

    // A new plane of the slot's group holding the given values (none: empty).
    Plane* NewPlane(std::uint16_t nIndex, const Plane* pValues)
    {
        std::unique_ptr<Plane> pPlane(new Plane(GetGroupNumber(nIndex)));
        if (pValues)
            *pPlane = *pValues;
        return pPlane.release();
    }

    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        Array1D<AttributeManager::OverlayAttributes> groups;
        if (!manager.GetOverlays(groups))
            return true;  // no overlay group
        bool bResult = true;
        for (std::uint32_t n = 0; n < groups.GetSize(); ++n) {
            const AttributeManager::OverlayAttributes& group = groups[n];
            if (group.m_nGroup < kFirstGroup || group.m_nGroup > kLastGroup || (group.m_nGroup & 1))
                continue;
            const std::uint16_t nIndex = static_cast<std::uint16_t>((group.m_nGroup - kFirstGroup) / 2);
            Plane* pPlane = NewPlane(nIndex, nullptr);
            delete m_vPlanes[nIndex];
            m_vPlanes[nIndex] = pPlane;
            const bool bRead = bStrict ? pPlane->SetAttributes(group, errorlog) : pPlane->UpdateAttributes(group, errorlog);
            bResult = bRead && bResult;
        }
        return bResult;
    }
};

// ============================================================== OverlayPlaneModule

OverlayPlaneModule::OverlayPlaneModule() = default;

OverlayPlaneModule::OverlayPlaneModule(const OverlayPlaneModule& module)
{
    *this = module;
}

OverlayPlaneModule::~OverlayPlaneModule() = default;

OverlayPlaneModule& OverlayPlaneModule::operator=(const OverlayPlaneModule& module)
{
    if (this == &module)
        return *this;
    m_pImpl->DeleteAll();
    for (std::uint16_t i = 0; i < kSlots; ++i)
        if (const Plane* pOther = module.m_pImpl->m_vPlanes[i])
            m_pImpl->m_vPlanes[i] = m_pImpl->NewPlane(i, pOther);
    return *this;
}

bool OverlayPlaneModule::operator==(const OverlayPlaneModule& module) const
{
    for (std::uint16_t i = 0; i < kSlots; ++i) {
        const Plane* pMine = m_pImpl->m_vPlanes[i];
        const Plane* pOther = module.m_pImpl->m_vPlanes[i];
        if (!pMine != !pOther)
            return false;
        if (pMine && *pMine != *pOther)
            return false;
    }
    return true;
}

bool OverlayPlaneModule::operator!=(const OverlayPlaneModule& module) const
{
    return !(*this == module);
}

bool OverlayPlaneModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    m_pImpl->DeleteAll();
    return m_pImpl->ReadAttributes(manager, errorlog, true);
}

bool OverlayPlaneModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = true;
    for (std::uint16_t i = 0; i < kSlots; ++i)
        if (Plane* pPlane = m_pImpl->m_vPlanes[i])
            bResult = pPlane->GetAttributes(manager, errorlog) && bResult;
    return bResult;
}

bool OverlayPlaneModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->ReadAttributes(manager, errorlog, false);
}

bool OverlayPlaneModule::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    bool bResult = true;
    for (std::uint16_t i = 0; i < kSlots; ++i)
        if (Plane* pPlane = m_pImpl->m_vPlanes[i])
            bResult = pPlane->IsValid(errorlog) && bResult;
    return bResult;
}

void OverlayPlaneModule::FreeMemory()
{
    m_pImpl->DeleteAll();
}

OverlayPlaneModule::Plane* OverlayPlaneModule::AddPlane()
{
    for (std::uint16_t i = 0; i < kSlots; ++i)
        if (!m_pImpl->m_vPlanes[i])
            return m_pImpl->m_vPlanes[i] = m_pImpl->NewPlane(i, nullptr);
    return nullptr;
}

void OverlayPlaneModule::DeletePlane(std::uint16_t nIndex)
{
    if (nIndex >= kSlots || !m_pImpl->m_vPlanes[nIndex])
        return;
    delete m_pImpl->m_vPlanes[nIndex];
    m_pImpl->m_vPlanes[nIndex] = nullptr;
    for (std::uint16_t nHigh = kSlots - 1; nHigh > nIndex; --nHigh) {
        if (Plane* pMoved = m_pImpl->m_vPlanes[nHigh]) {
            // The moved plane takes the group of its new slot.
            m_pImpl->m_vPlanes[nIndex] = m_pImpl->NewPlane(nIndex, pMoved);
            delete pMoved;
            m_pImpl->m_vPlanes[nHigh] = nullptr;
            break;
        }
    }
}

OverlayPlaneModule::Plane* OverlayPlaneModule::GetPlane(std::uint16_t nIndex)
{
    return nIndex < kSlots ? m_pImpl->m_vPlanes[nIndex] : nullptr;
}

const OverlayPlaneModule::Plane* OverlayPlaneModule::GetPlane(std::uint16_t nIndex) const
{
    return nIndex < kSlots ? m_pImpl->m_vPlanes[nIndex] : nullptr;
}

std::uint16_t OverlayPlaneModule::GetNumberOfPlanes() const
{
    std::uint16_t nCount = 0;
    for (std::uint16_t i = 0; i < kSlots; ++i)
        if (m_pImpl->m_vPlanes[i])
            ++nCount;
    return nCount;
}

}  // namespace ZORVA
