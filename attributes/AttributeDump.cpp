// Readable listing of a manager's attributes, one attribute per line, with
// nested sequences indented and framed.

#include <string>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/IFile.h"
#include "attributes/AttributeDictionary.h"

namespace ZORVA {

namespace {

const char* const g_strItemOpen = ">>>>>>>>>>>>>>>>";
const char* const g_strItemClose = "<<<<<<<<<<<<<<<<";

bool WriteLine(IFile& file, const std::string& str) { return file.WriteLine(str, std::string(), nullptr, true); }

void WriteIndent(IFile& file, const std::string& strIndent)
{
    if (!strIndent.empty()) file.WriteWord(strIndent);
}

template <class C>
const C* As(const AttributeCommon* p)
{
    return dynamic_cast<const C*>(p);
}

bool WriteStringValues(IFile& file, const AttributeCommon* p)
{
    const AttributeString* pString = As<AttributeString>(p);
    if (!pString) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pString->GetSize(); ++i) {
        if (i) strLine += ", ";
        strLine += ToUTF8(*(*pString)[i]);
    }
    return WriteLine(file, strLine);
}

bool WriteTagValues(IFile& file, const AttributeCommon* p)
{
    const AttributeTag* pTag = As<AttributeTag>(p);
    if (!pTag) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pTag->GetSize(); ++i) {
        if (i) strLine += ", ";
        const Tag* t = (*pTag)[i];
        strLine += FormatString("(%.4X, %.4X)", t->GetGroup(), t->GetElement());
    }
    return WriteLine(file, strLine);
}

template <class C>
bool WriteNumbers(IFile& file, const AttributeCommon* p, const char* pFormat)
{
    const C* pNumbers = As<C>(p);
    if (!pNumbers) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pNumbers->GetSize(); ++i) {
        if (i) strLine += ", ";
        strLine += FormatString(pFormat, (*pNumbers)[i]);
    }
    return WriteLine(file, strLine);
}

template <class C, typename Wide>
bool WriteWideNumbers(IFile& file, const AttributeCommon* p, const char* pFormat)
{
    const C* pNumbers = As<C>(p);
    if (!pNumbers) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pNumbers->GetSize(); ++i) {
        if (i) strLine += ", ";
        strLine += FormatString(pFormat, static_cast<Wide>((*pNumbers)[i]));
    }
    return WriteLine(file, strLine);
}

std::string HeaderLabel(const Tag& tag, AttributeManager* pOwner, AttributeManager::ATTRIBUTE_SELECTION nFilter)
{
    if (DictionaryKnowsTag(tag, pOwner)) return nFilter == AttributeManager::enumSelectUnused ? "(UNUSED)" : "";
    return tag.IsPrivate() ? "(PRIVATE)" : "(NOT DICOS)";
}

bool DumpManager(AttributeManager& manager, IFile& file, bool bShowValues,
                 AttributeManager::ATTRIBUTE_SELECTION nFilter, const std::string& strIndent);

bool DumpSequenceImpl(AttributeManager& manager, IFile& file, AttributeSequence& sequence, bool bReference,
                      bool bShowValues, AttributeManager::ATTRIBUTE_SELECTION nFilter, const std::string& strIndent)
{
    const std::string strChild = strIndent + "   ";
    const std::uint64_t nItems = sequence.GetNumberOfItems();
    if (nItems == 0) {
        WriteLine(file, "[Empty Sequence]");
        return true;
    }
    if (nItems == 1)
        WriteLine(file, "[1 Item]");
    else
        WriteLine(file, FormatString("[%llu Items]", static_cast<unsigned long long>(nItems)));

    bool bContent = false;
    for (AttributeSequence::ItemHandle h = sequence.Begin(); h != sequence.End() && !bContent; ++h)
        if (*h && (*h)->GetNumberOfAttributes(false, nFilter) != 0) bContent = true;

    if (!bContent && !bReference) {
        WriteIndent(file, strIndent);
        WriteLine(file, g_strItemOpen);
        file.WriteWord(strChild);
        WriteLine(file, "[All Items are Empty]");
        WriteIndent(file, strIndent);
        WriteLine(file, g_strItemClose);
        WriteLine(file, "");
        return true;
    }

    std::uint64_t nIndex = 1;
    for (AttributeSequence::ItemHandle h = sequence.Begin(); h != sequence.End(); ++h, ++nIndex) {
        WriteLine(file, "");
        WriteIndent(file, strIndent);
        WriteLine(file, FormatString("Item %llu", static_cast<unsigned long long>(nIndex)));
        WriteIndent(file, strIndent);
        WriteLine(file, g_strItemOpen);
        if (*h && !DumpManager(**h, file, bShowValues, nFilter, strChild)) return false;
        WriteIndent(file, strIndent);
        WriteLine(file, g_strItemClose);
        WriteLine(file, "");
    }
    (void)manager;
    return true;
}

bool DumpManager(AttributeManager& manager, IFile& file, bool bShowValues,
                 AttributeManager::ATTRIBUTE_SELECTION nFilter, const std::string& strIndent)
{
    AttributeManager::ImplAttributeManager* pImpl = manager.GetImpl();
    if (!pImpl) return false;
    AttributeManager::ImplAttributeManager::AttributeMap& m = pImpl->GetAttributes();
    for (AttributeManager::ImplAttributeManager::AttributeMap::iterator it = m.begin(); it != m.end(); ++it) {
        AttributeCommon* p = it->second.m_pAttribute;
        const DcsString vr = p ? p->GetVR() : DcsString("");
        const bool bSelected = pImpl->IsSelected(it->first, it->second, nFilter);
        const bool bSequence = vr == "SQ";
        if (!bSelected && !bSequence) continue;

        const Tag tag = TagFromKey(it->first);
        WriteIndent(file, strIndent);
        if (!bSelected) file.WriteWord("{Reference Sequence}");
        file.WriteWord(FormatString("(%.4X, %.4X) %s %s", tag.GetGroup(), tag.GetElement(), ToUTF8(vr).c_str(),
                                    HeaderLabel(tag, pImpl->GetOwner(), nFilter).c_str()));

        bool bResult = true;
        if (bSequence) {
            AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(p);
            bResult = pSeq && DumpSequenceImpl(manager, file, *pSeq, !bSelected, bShowValues, nFilter, strIndent);
        } else if (AttributeManager::ImplAttributeManager::IsStringVR(vr)) {
            bResult = bShowValues ? WriteStringValues(file, p) : (WriteLine(file, ""), true);
        } else if (vr == "AT") {
            bResult = bShowValues ? WriteTagValues(file, p) : (WriteLine(file, ""), true);
        } else if (vr == "FL") {
            bResult = bShowValues ? WriteWideNumbers<AttributeFloat, double>(file, p, "%f") : (WriteLine(file, ""), true);
        } else if (vr == "FD") {
            bResult = bShowValues ? WriteNumbers<AttributeDouble>(file, p, "%f") : (WriteLine(file, ""), true);
        } else if (AttributeManager::ImplAttributeManager::IsOtherVR(vr) || vr == "UN") {
            if (bShowValues)
                WriteLine(file, FormatString("[%llu bytes]", static_cast<unsigned long long>(p ? p->GetSizeInBytes() : 0)));
            else
                WriteLine(file, "");
        } else if (vr == "SS") {
            bResult = bShowValues ? WriteWideNumbers<AttributeSignedInt16Bit, int>(file, p, "%i") : (WriteLine(file, ""), true);
        } else if (vr == "US") {
            bResult = bShowValues ? WriteWideNumbers<AttributeUnsignedInt16Bit, unsigned>(file, p, "%u") : (WriteLine(file, ""), true);
        } else if (vr == "SL") {
            bResult = bShowValues ? WriteNumbers<AttributeSignedInt32Bit>(file, p, "%i") : (WriteLine(file, ""), true);
        } else if (vr == "UL") {
            bResult = bShowValues ? WriteNumbers<AttributeUnsignedInt32Bit>(file, p, "%u") : (WriteLine(file, ""), true);
        } else if (vr == "SD") {
            bResult = bShowValues ? WriteNumbers<AttributeSignedInt64Bit>(file, p, "%ld") : (WriteLine(file, ""), true);
        } else if (vr == "UD") {
            bResult = bShowValues ? WriteNumbers<AttributeUnsignedInt64Bit>(file, p, "%lu") : (WriteLine(file, ""), true);
        } else {
            WriteLine(file, " {Error: Unknown VR}");
        }
        if (!bResult) return false;
    }
    return true;
}

} // namespace

bool AttributeManager::Dump(IFile& file, bool bShowValues, ATTRIBUTE_SELECTION nFilter)
{
    if (!m_pImpl) return false;
    return DumpManager(*this, file, bShowValues, nFilter, std::string());
}

bool AttributeManager::DumpToFile(const Filename& filename, bool bShowValues, ATTRIBUTE_SELECTION nFilter)
{
    if (!m_pImpl) return false;
    File file;
    if (!file.Open(filename, IFile::enumModeWrite)) return false;
    const bool bResult = DumpManager(*this, file, bShowValues, nFilter, std::string());
    file.Close();
    return bResult;
}

bool AttributeManager::DumpSequence(IFile& file, AttributeSequence& sequence, bool bReferenceSequence,
                                    bool bShowValues, ATTRIBUTE_SELECTION nFilter, const DcsString& strIndent)
{
    if (!m_pImpl) return false;
    return DumpSequenceImpl(*this, file, sequence, bReferenceSequence, bShowValues, nFilter, ToUTF8(strIndent));
}

} // namespace ZORVA
