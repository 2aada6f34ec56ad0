#include "attributes/AttributeUtils.h"

#include <limits>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeManagerImpl.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/Tag.h"

namespace ZORVA {
namespace AttributeUtils {

template <typename U, typename S, typename u, typename s>
bool AttributeNBit<U, S, u, s>::ReadFromManager(const TagInfo& tagInfo, AttributeManager& manager,
                                                ErrorLog& errorlog, const DcsString& strMissingMessage)
{
    FreeMemory();
    const Tag tag = tagInfo.GetTag();
    DcsString strVR;
    if (!manager.GetAttributeVR(tag, strVR)) {
        errorlog.AddError(GetUnsignedVR(), tag, strMissingMessage);
        return false;
    }
    if (strVR == GetSignedVR()) {
        SetSigned();
    } else if (strVR == GetUnsignedVR()) {
        SetUnsigned();
    } else {
        DcsString strMessage;
        FormatString(strMessage, "Invalid VR. Expected %s or %s.", ToUTF8(GetSignedVR()).c_str(),
                     ToUTF8(GetUnsignedVR()).c_str());
        errorlog.AddError(GetUnsignedVR(), tag, strMessage);
        return false;
    }
    bool bResult = false;
    if (m_pSigned) {
        m_pSigned->SetTag(tag);
        bResult = manager.GetAttribute(tag, *m_pSigned, false);
    } else if (m_pUnsigned) {
        m_pUnsigned->SetTag(tag);
        bResult = manager.GetAttribute(tag, *m_pUnsigned, false);
    }
    if (!bResult) {
        errorlog.AddError(strVR, tag, DcsString("Attribute not found"));
        return false;
    }
    return true;
}

template class AttributeNBit<AttributeUnsignedInt16Bit, AttributeSignedInt16Bit, unsigned short, short>;
template class AttributeNBit<AttributeUnsignedInt32Bit, AttributeSignedInt32Bit, unsigned int, int>;
template class AttributeNBit<AttributeUnsignedInt64Bit, AttributeSignedInt64Bit, unsigned long, long>;
template class AttributeNBit<AttributeFloat, AttributeDouble, float, double>;

DcsString Attribute16Bit::GetSignedVR() const { return DcsString("SS"); }
DcsString Attribute16Bit::GetUnsignedVR() const { return DcsString("US"); }
DcsString Attribute32Bit::GetSignedVR() const { return DcsString("SL"); }
DcsString Attribute32Bit::GetUnsignedVR() const { return DcsString("UL"); }
DcsString Attribute64Bit::GetSignedVR() const { return DcsString("SD"); }
DcsString Attribute64Bit::GetUnsignedVR() const { return DcsString("UD"); }
DcsString AttributeFloatBit::GetSignedVR() const { return DcsString("FD"); }
DcsString AttributeFloatBit::GetUnsignedVR() const { return DcsString("FL"); }

bool GetNumberOfFrames(AttributeManager& manager, ErrorLog& errorlog, unsigned short& nFrames, bool bRequired)
{
    nFrames = 0;
    const Tag tag(0x0028, 0x0008);
    const DcsString strMissing("Missing required attribute Number of Frames");
    const DcsString strOneValue("Number of Frames must have 1 value");
    DcsString strVR;
    if (!manager.GetAttributeVR(tag, strVR)) {
        if (bRequired) errorlog.AddError(DcsString("US"), tag, strMissing);
        return false;
    }
    if (strVR == "US") {
        AttributeUnsignedInt16Bit* pFrames = nullptr;
        if (!manager.FindAttribute(tag, pFrames, false) || !pFrames) {
            if (bRequired) errorlog.AddError(DcsString("US"), tag, strMissing);
            return false;
        }
        if (pFrames->GetSize() == 0 && !bRequired) return false;
        if (pFrames->GetSize() != 1) {
            errorlog.AddError(DcsString("US"), tag, strOneValue);
            return false;
        }
        nFrames = (*pFrames)[0];
        return true;
    }
    AttributeString* pFrames = nullptr;
    if (!manager.FindAttribute(tag, pFrames, false) || !pFrames) {
        if (bRequired) errorlog.AddError(DcsString("IS"), tag, strMissing);
        return false;
    }
    if (pFrames->GetSize() == 0 && !bRequired) return false;
    if (pFrames->GetSize() != 1) {
        errorlog.AddError(DcsString("IS"), tag, strOneValue);
        return false;
    }
    return (*pFrames)[0]->GetAsUInt16(nFrames);
}

bool ReportStreamFailure(IFile& file, ErrorLog& errorlog)
{
    if (!file.HasFailed()) return false;
    std::string strText = file.GetFailureText();
    if (strText.empty()) strText = "The stream failed before its end";
    const int nErrors = errorlog.NumErrors();
    if (nErrors > 0) {
        const DcsString strLast = errorlog.GetError(static_cast<std::uint32_t>(nErrors - 1));
        if (ToUTF8(strLast).find(strText) != std::string::npos) return true;
    }
    errorlog.AddError(DcsString(strText.c_str()));
    return true;
}

namespace {

// Only the report's own TDR Type counts: a threat item holds the same tag as its
// Originating TDR Type, so the look-up starts at the top-level manager. The walk
// is bounded so that a damaged parent chain cannot loop.
template <class M>
M& TopLevelManager(M& manager)
{
    M* pTop = &manager;
    for (int nDepth = 0; nDepth < 4096; ++nDepth) {
        M* pParent = pTop->GetParent();
        if (!pParent || pParent == pTop) break;
        pTop = pParent;
    }
    return *pTop;
}

const Tag kTDRTypeTag(0x4010, 0x1027);

}  // namespace

AttributeString* FindReportTDRType(AttributeManager& manager)
{
    AttributeString* pType = nullptr;
    if (!TopLevelManager(manager).FindAttribute(kTDRTypeTag, pType, false)) return nullptr;
    return pType;
}

const AttributeString* FindReportTDRType(const AttributeManager& manager)
{
    // Read only: the entry is not marked as used.
    const AttributeManager::ImplAttributeManager* pImpl = TopLevelManager(manager).GetImpl();
    if (!pImpl) return nullptr;
    const AttributeManager::ImplAttributeManager::AttributeMap& attributes = pImpl->GetAttributes();
    const auto it = attributes.find(AttributeKey(kTDRTypeTag));
    return it == attributes.end() ? nullptr : dynamic_cast<const AttributeString*>(it->second.m_pAttribute);
}

bool IsTDRTypeMachine(AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag& tag = kTDRTypeTag;
    const AttributeString* pType = FindReportTDRType(manager);
    if (!pType) {
        errorlog.AddError(DcsString("CS"), tag, DcsString("Missing required attribute TDR Type"));
        return false;
    }
    if (pType->GetSize() != 1) {
        errorlog.AddError(DcsString("CS"), tag, DcsString("TDR Type must have 1 value"));
        return false;
    }
    const DcsString* pValue = (*pType)[0];
    return pValue && *pValue == "MACHINE";
}

bool FirstTDRTypeIsMachine(AttributeManager& manager)
{
    const AttributeString* pType = FindReportTDRType(manager);
    if (!pType || pType->GetSize() == 0) return false;
    const DcsString* pFirst = (*pType)[0];
    return pFirst && *pFirst == "MACHINE";
}

bool GetDecimalValues(const AttributeString& attribute, Array1D<float>& vValues)
{
    Array1D<DcsString> vTexts;
    attribute.GetValue(vTexts);
    const std::uint32_t n = vTexts.GetSize();
    if (vValues.GetSize() != n) {
        vValues.FreeMemory();
        if (n > 0 && !vValues.SetSize(n, false)) return false;
    }
    bool bResult = true;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A text that is no number (an empty one) is held as NaN: left alone, its float
        // would keep whatever the storage held before.
        if (!vTexts[i].GetAsFloat(vValues[i])) {
            vValues[i] = std::numeric_limits<float>::quiet_NaN();
            bResult = false;
        }
    }
    return bResult;
}

bool SetDecimalValues(const Array1D<float>& vValues, AttributeString& attribute)
{
    Array1D<DcsDecimal> vDecimals;
    if (vValues.GetSize() > 0 && !vDecimals.SetSize(vValues.GetSize(), false)) return true;
    for (std::uint32_t i = 0; i < vValues.GetSize(); ++i) vDecimals[i] = DcsDecimal(vValues[i]);
    attribute.SetValue(vDecimals);
    return true;
}

} // namespace AttributeUtils
} // namespace ZORVA
