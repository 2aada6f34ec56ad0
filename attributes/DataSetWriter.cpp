// Data set writer: the transfer syntax of a whole stream, the walk over a
// manager's elements in key order with the dispatch to the element writers,
// and sequences written with undefined lengths.

#include <string>
#include <vector>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/TransferSyntaxTable.h"
#include "core/ValueRepresentation.h"
#include "memory/Volume.h"

namespace ZORVA {

namespace {

const std::uint32_t g_nUndefinedLength = 0xFFFFFFFFu;


// (0002,0010) held by the manager itself (no used flag is touched).
const AttributeString* FindTransferSyntax(const AttributeManager::ImplAttributeManager& impl, bool& bFound)
{
    const AttributeManager::ImplAttributeManager::AttributeMap& attributes = impl.GetAttributes();
    AttributeManager::ImplAttributeManager::AttributeMap::const_iterator it = attributes.find(0x00020010u);
    bFound = it != attributes.end();
    if (!bFound) return nullptr;
    return dynamic_cast<const AttributeString*>(it->second.m_pAttribute);
}

// UT in implicit VR: tag, 4-byte length, text padded to even length with a space. No
// reserved bytes: other readers take the 4 bytes after the tag as the length, so
// reserved bytes there would make them misread the rest of the data set.
bool WriteImplicitUnlimitedText(const AttributeString& attribute, IFile& file, ErrorLog& errorlog)
{
    const AttributeString::ImplAttributeString* pImpl = attribute.GetImpl();
    std::string strText;
    const Array1D<DcsString>& values = pImpl->m_vValues;
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) {
        if (i) strText += '\\';
        strText += values[i].IsWideString() ? ToUTF8(values[i]) : std::string(values[i].Get() ? values[i].Get() : "");
    }
    if (strText.size() & 1) strText += ' ';
    if (strText.size() > 0xFFFFFFFEull) {
        errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString("Total size larger than 0xFFFFFFFE bytes."));
        return false;
    }
    if (!attribute.GetTag().Write(file)) return false;
    const std::uint32_t nLength = static_cast<std::uint32_t>(strText.size());
    if (!file.Write(nLength, "Length in bytes")) return false;
    if (strText.empty()) return true;
    return file.Write(strText.data(), strText.size(), "String");
}

// The frames the pixel data (7FE0,0010) of this manager writes: those of its volume,
// 0 when it holds none (nothing to align Number of Frames with).
std::uint32_t PixelFramesWritten(const AttributeManager::ImplAttributeManager::AttributeMap& attributes)
{
    const AttributeManager::ImplAttributeManager::AttributeMap::const_iterator it = attributes.find(0x7FE00010u);
    if (it == attributes.end()) return 0;
    const AttributePixelData* pPixels = dynamic_cast<const AttributePixelData*>(it->second.m_pAttribute);
    const Volume* pVolume = pPixels ? pPixels->GetVolume() : nullptr;
    if (!pVolume || pVolume->GetImageDataType() == ImageDataBase::enumUndefinedDataType ||
        pVolume->GetSizeInBytes() == 0)
        return 0;
    return pPixels->GetNumberOfFrames();
}

// Number of Frames (0028,0008), US or IS, written with the count of the frames the
// pixel data writes when it says another (a read keeps the frames it finds in
// encapsulated data, fewer than the count may say, or a count that is no number).
// bWritten is false when the element is to be written as it is.
bool WriteNumberOfFrames(const AttributeCommon& attribute, std::uint32_t nFrames, IFile& file, ErrorLog& errorlog,
                         bool bExplicitVR, bool& bWritten)
{
    bWritten = false;
    const DcsString strVR = attribute.GetVR();
    if (const AttributeUnsignedInt16Bit* pUS = dynamic_cast<const AttributeUnsignedInt16Bit*>(&attribute)) {
        if (nFrames > 0xFFFFu || (pUS->GetSize() == 1 && (*pUS)[0] == nFrames)) return true;
        AttributeUnsignedInt16Bit count;
        count.SetTag(attribute.GetTag());
        count.SetValue(static_cast<unsigned short>(nFrames));
        bWritten = true;
        return count.Write(file, errorlog, bExplicitVR);
    }
    const AttributeString* pIS = strVR == "IS" ? dynamic_cast<const AttributeString*>(&attribute) : nullptr;
    if (!pIS) return true;
    std::uint32_t nSaid = 0;
    if (pIS->GetSize() == 1 && (*pIS)[0]->GetAsUInt32(nSaid) && nSaid == nFrames) return true;
    AttributeString count(DcsString(std::to_string(nFrames).c_str()), AttributeString::enumIS);
    count.SetTag(attribute.GetTag());
    bWritten = true;
    return count.Write(file, errorlog, bExplicitVR);
}

} // namespace

// ---------------------------------------------------------------- data set

bool AttributeManager::ImplAttributeManager::WriteAttributes(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                                             AttributeManager& owner, bool bSkipMetaGroup)
{
    const Tag tagSyntax(0x0002, 0x0010);
    const DcsString strUI("UI");
    DcsString strSyntax;
    if (m_pParent) {
        strSyntax = m_pParent->GetTransferSyntax();
    } else {
        bool bFound = false;
        const AttributeString* pSyntax = FindTransferSyntax(*this, bFound);
        if (bFound) {
            if (!pSyntax || pSyntax->GetSize() != 1) {
                errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax must have VM = 1"));
                return false;
            }
            strSyntax = *(*pSyntax)[0];
        } else if (m_strTransferSyntax.IsEmpty()) {
            errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax not found"));
            return false;
        } else {
            strSyntax = m_strTransferSyntax;
        }
    }
    if (strSyntax != m_strTransferSyntax) m_strTransferSyntax = strSyntax;

    const std::uint32_t nPixelFrames = PixelFramesWritten(m_mapAttributes);
    AttributeMap::iterator it = m_mapAttributes.begin();
    if (bSkipMetaGroup)
        while (it != m_mapAttributes.end() && (it->first >> 16) == 0x0002) ++it;

    for (; it != m_mapAttributes.end(); ++it) {
        AttributeCommon* pAttribute = it->second.m_pAttribute;
        if (!pAttribute) {
            errorlog.AddError(DcsString("--"), TagFromKey(it->first), DcsString("Null attribute pointer"));
            return false;
        }
        const DcsString strVR = pAttribute->GetVR();
        const VR nVR = VRFromText(strVR);
        const std::uint32_t nKey = it->first;
        if (nKey == 0x00280008u && nPixelFrames > 0) {
            bool bWritten = false;
            if (!WriteNumberOfFrames(*pAttribute, nPixelFrames, file, errorlog, bExplicitVR, bWritten)) return false;
            if (bWritten) continue;
        }
        bool bResult = false;
        if (nVR == VR::SQ) {
            AttributeSequence* pSequence = dynamic_cast<AttributeSequence*>(pAttribute);
            if (!pSequence) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null sequence attribute pointer"));
                return false;
            }
            bResult = pSequence->WriteSequence(file, errorlog, bExplicitVR, owner);
        } else if (nKey == 0x7FE00010u) {
            AttributePixelData* pPixels = dynamic_cast<AttributePixelData*>(pAttribute);
            if (!pPixels) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null pixel data pointer"));
                return false;
            }
            bResult = pPixels->Write(file, errorlog, bExplicitVR, owner);
        } else if (nKey == 0x7FE00011u) {
            AttributePixelData32Bit* pPixels = dynamic_cast<AttributePixelData32Bit*>(pAttribute);
            if (!pPixels) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null pixel data 32bit pointer"));
                return false;
            }
            bResult = pPixels->Write(file, errorlog, bExplicitVR, owner);
        } else if (nKey == 0x7FE00012u) {
            AttributePixelData64Bit* pPixels = dynamic_cast<AttributePixelData64Bit*>(pAttribute);
            if (!pPixels) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null pixel data 64bit pointer"));
                return false;
            }
            bResult = pPixels->Write(file, errorlog, bExplicitVR, owner);
        } else if (nKey == 0x7FE00013u) {
            AttributePixelData32BitFloat* pPixels = dynamic_cast<AttributePixelData32BitFloat*>(pAttribute);
            if (!pPixels) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null pixel data 32bit float pointer"));
                return false;
            }
            bResult = pPixels->Write(file, errorlog, bExplicitVR, owner);
        } else if (ZORVA::IsOtherVR(nVR)) {
            AttributeOther* pOther = dynamic_cast<AttributeOther*>(pAttribute);
            if (!pOther) {
                errorlog.AddError(strVR, pAttribute->GetTag(), DcsString("Null attribute other pointer"));
                return false;
            }
            bResult = pOther->Write(file, errorlog, bExplicitVR, owner);
        } else if (!bExplicitVR && nVR == VR::UT && dynamic_cast<AttributeString*>(pAttribute)) {
            bResult = WriteImplicitUnlimitedText(*static_cast<AttributeString*>(pAttribute), file, errorlog);
        } else {
            bResult = pAttribute->Write(file, errorlog, bExplicitVR);
        }
        if (!bResult) return false;
    }
    return true;
}

bool AttributeManager::WriteDataSet(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    return m_pImpl->WriteAttributes(file, errorlog, bExplicitVR, *this, true);
}

bool AttributeManager::WriteElements(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    return m_pImpl->WriteAttributes(file, errorlog, bExplicitVR, *this, false);
}

// ---------------------------------------------------------------- whole stream

bool AttributeManager::WriteStream(IFile& file, ErrorLog& errorlog)
{
    const Tag tagSyntax(0x0002, 0x0010);
    const DcsString strUI("UI");
    bool bFound = false;
    const AttributeString* pSyntax = FindTransferSyntax(*m_pImpl, bFound);
    if (!bFound) {
        errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax not found"));
        return false;
    }
    if (!pSyntax || pSyntax->GetSize() != 1) {
        errorlog.AddError(strUI, tagSyntax, DcsString("Transfer syntax must have VM = 1"));
        return false;
    }
    const DcsString strSyntax = *(*pSyntax)[0];
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(strSyntax);
    if (!pInfo || !pInfo->bWritable) {
        DcsString strMessage;
        FormatString(strMessage, "Transfer syntax not supported for writing: %s", ToUTF8(strSyntax).c_str());
        errorlog.AddError(strUI, tagSyntax, strMessage);
        return false;
    }
    m_pImpl->SetTransferSyntaxText(strSyntax);
    if (!m_pImpl->WriteMetaInformation(file, errorlog, *this)) return false;
    return m_pImpl->WriteAttributes(file, errorlog, pInfo->bExplicitVR, *this, true);
}

// ---------------------------------------------------------------- sequences

bool AttributeManager::WriteItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& parent)
{
    m_pImpl->SetTransferSyntaxText(parent.GetTransferSyntax());
    if (!AttributeSequence::GetItemTag().Write(file)) return false;
    if (!file.Write(g_nUndefinedLength, std::string())) return false;
    if (!m_pImpl->WriteAttributes(file, errorlog, bExplicitVR, *this, false)) return false;
    if (!AttributeSequence::GetItemDelimiterTag().Write(file)) return false;
    const std::uint32_t nZero = 0;
    return file.Write(nZero, std::string());
}

bool AttributeSequence::WriteSequence(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& parent)
{
    if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    bool bResult = true;
    if (bExplicitVR) {
        const std::uint16_t nReserved = 0;
        bResult = file.Write(nReserved, std::string());
    }
    if (bResult) bResult = file.Write(g_nUndefinedLength, std::string());
    errorlog.PushPath(GetTag());
    if (bResult) {
        for (ItemHandle h = Begin(); bResult && h != End(); ++h) {
            SequenceItem* pItem = *h;
            bResult = pItem && pItem->WriteItem(file, errorlog, bExplicitVR, parent);
        }
        if (bResult) bResult = GetSequenceDelimiterTag().Write(file);
        if (bResult) {
            const std::uint32_t nZero = 0;
            bResult = file.Write(nZero, std::string());
        }
    }
    errorlog.PopPath();
    return bResult;
}

} // namespace ZORVA
