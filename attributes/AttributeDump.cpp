// Readable listing of a manager's attributes, one attribute per line, with
// nested sequences indented and framed.

#include <string>

#include "attributes/AttributeFactory.h"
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
    AttributeManager::ImplAttributeManager::AttributeMap& m = pImpl->GetAttributes();
    for (AttributeManager::ImplAttributeManager::AttributeMap::iterator it = m.begin(); it != m.end(); ++it) {
        AttributeCommon* p = it->second.m_pAttribute;
        const DcsString vr = p ? p->GetVR() : DcsString("");
        const bool bSelected = pImpl->IsSelected(it->first, it->second, nFilter);
        const VR nVR = VRFromText(vr);
        const bool bSequence = nVR == VR::SQ;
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
        } else if (nVR != VR::None) {
            bResult = bShowValues ? WriteAttributeValues(nVR, file, p) : (WriteLine(file, ""), true);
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
    return DumpManager(*this, file, bShowValues, nFilter, std::string());
}

bool AttributeManager::DumpToFile(const Filename& filename, bool bShowValues, ATTRIBUTE_SELECTION nFilter)
{
    File file;
    if (!file.Open(filename, IFile::enumModeWrite)) return false;
    const bool bResult = DumpManager(*this, file, bShowValues, nFilter, std::string());
    file.Close();
    return bResult;
}

bool AttributeManager::DumpSequence(IFile& file, AttributeSequence& sequence, bool bReferenceSequence,
                                    bool bShowValues, ATTRIBUTE_SELECTION nFilter, const DcsString& strIndent)
{
    return DumpSequenceImpl(*this, file, sequence, bReferenceSequence, bShowValues, nFilter, ToUTF8(strIndent));
}

} // namespace ZORVA
