// LookupVR: chooses the dictionary for the manager and feeds the dependent DICOS
// entries with the manager's data.
#include "dicosfile/Dictionary.h"

#include <typeinfo>

#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/Tag.h"
#include "dicosfile/DcmAttributeManager.h"
#include "dicosfile/DicosVersion.h"
#include "dicosfile/DictionaryTables.h"

namespace ZORVA {

namespace {

// The data-set facts of the dependent DICOS entries, read from a manager on demand.
class ManagerFacts : public DictionaryTables::DicosDataSetFacts {
public:
    explicit ManagerFacts(AttributeManager& manager) : m_manager(manager) {}

    uint32_t PixelRepresentation(uint16_t& first) const override
    {
        return UnsignedValues(0x0028, 0x0103, true, first);
    }
    uint32_t MappedValueRepresentation(uint16_t& first) const override
    {
        return UnsignedValues(0x0060, 0x7006, false, first);
    }
    bool HasMetaVersionOtherThanV02() const override
    {
        AttributeString* pVersion = nullptr;
        if (!m_manager.FindAttribute(Tag(0x0002, 0x0004), pVersion, true) || !pVersion) {
            // A data set read without its meta group: the version of its read context.
            const DataSetReadContext* pContext = ActiveReadContext(m_manager);
            return pContext && pContext->pDicosVersion && *pContext->pDicosVersion != GetDicosVersionV02();
        }
        if (pVersion->GetNumberOfValues() != 1)
            return false;
        const DcsString* pValue = (*pVersion)[0];
        return pValue && *pValue != GetDicosVersionV02();
    }
    bool IsDicosVersionV02A() const override { return ZORVA::IsDicosVersionV02A(m_manager); }
    bool IsDicosVersionV02AOrV03() const override { return ZORVA::IsDicosVersionV02AOrV03(m_manager); }
    bool IsDicosVersionV02OrV02A() const override { return ZORVA::IsDicosVersionV02OrV02A(m_manager); }

private:
    uint32_t UnsignedValues(uint16_t group, uint16_t element, bool bSearchRoot, uint16_t& first) const
    {
        AttributeUnsignedInt16Bit* pAttribute = nullptr;
        if (!m_manager.FindAttribute(Tag(group, element), pAttribute, bSearchRoot) || !pAttribute)
            return 0;
        const uint32_t count = pAttribute->GetNumberOfValues();
        unsigned short value = 0;
        if (count > 0 && pAttribute->GetValue(value))
            first = value;
        return count;
    }

    AttributeManager& m_manager;
};

bool IsPlainDicomType(const AttributeManager& manager)
{
    // The exact types met on every element of a read are answered without the
    // hierarchy walk of dynamic_cast.
    const std::type_info& type = typeid(manager);
    if (type == typeid(AttributeManager) || type == typeid(AttributeSequence::SequenceItem))
        return false;
    if (type == typeid(DcmAttributeManager))
        return true;
    return dynamic_cast<const DcmAttributeManager*>(&manager) != nullptr;
}

// A plain DICOM data set, or an item inside one: the items of a sequence are
// managers of their own, and belong to the kind of their top-level data set.
bool IsPlainDicom(const AttributeManager* pManager)
{
    if (!pManager)
        return false;
    if (IsPlainDicomType(*pManager))
        return true;
    if (!pManager->IsSequenceItem())
        return false;
    const AttributeManager* pRoot = pManager;
    for (int depth = 0; depth < 100000 && pRoot->GetParent(); ++depth)
        pRoot = pRoot->GetParent();
    return pRoot != pManager && IsPlainDicomType(*pRoot);
}

const char* DicosPathVR(uint16_t nGroup, uint16_t nElement, AttributeManager* pManager)
{
    if (!pManager)
        return DictionaryTables::FindDicosPathVR(nGroup, nElement, nullptr);
    const ManagerFacts facts(*pManager);
    return DictionaryTables::FindDicosPathVR(nGroup, nElement, &facts);
}

// Writes a two-letter VR; a string that already holds it is left alone, which
// spares the reader that reuses one string an allocation per element.
void AssignVR(DcsString& strVR, const char* vr)
{
    const char* current = strVR.Get();
    if (!current || current[0] != vr[0] || current[0] == 0 || current[1] != vr[1] || current[2] != 0)
        strVR = vr;
}

}  // namespace

bool LookupVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR, AttributeManager* pManager)
{
    if (IsPlainDicom(pManager))
        return LookupDicomVR(nGroup, nElement, strVR);
    const char* vr = DicosPathVR(nGroup, nElement, pManager);
    if (!vr) {
        strVR.FreeMemory();
        return false;
    }
    AssignVR(strVR, vr);
    return true;
}

bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager)
{
    return LookupVR(tag.GetGroup(), tag.GetElement(), strVR, pManager);
}

bool IsTagInDictionary(uint16_t nGroup, uint16_t nElement, AttributeManager* pManager)
{
    if (IsPlainDicom(pManager))
        return DictionaryTables::FindDicomVR(nGroup, nElement) != nullptr;
    return DicosPathVR(nGroup, nElement, pManager) != nullptr;
}

bool IsTagInDictionary(const Tag& tag, AttributeManager* pManager)
{
    return IsTagInDictionary(tag.GetGroup(), tag.GetElement(), pManager);
}

bool LookupDicosVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR, AttributeManager* pManager)
{
    const char* vr = nGroup == 0x0000 ? nullptr : DicosPathVR(nGroup, nElement, pManager);
    if (!vr)
        return false;
    strVR = vr;
    return true;
}

bool IsSignedPixelRepresentation(AttributeManager* pManager)
{
    if (!pManager)
        return false;
    uint16_t first = 0;
    return ManagerFacts(*pManager).PixelRepresentation(first) >= 1 && first == 1;
}

}  // namespace ZORVA
