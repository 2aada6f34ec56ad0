// The DICOS version a data set carries.
#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/Tag.h"
#include "dicosfile/DicosVersion.h"

namespace ZORVA {

namespace {

// The find operations mark what they find as used, which does not change the data
// set's content; the predicates therefore take the manager as const.
AttributeManager& Searchable(const AttributeManager& manager)
{
    return const_cast<AttributeManager&>(manager);
}

// The one version text of the data set, or null. A data set read without its
// meta group (a network read) has the version its read context names in place
// of a (0002,0004).
const DcsString* FoundVersion(const AttributeManager& manager)
{
    AttributeString* pAttribute = nullptr;
    const bool bFound = FindDicosVersionAttribute(manager, pAttribute);
    if (!pAttribute || pAttribute->GetTag().GetGroup() != 0x0002) {
        const DataSetReadContext* pContext = ActiveReadContext(manager);
        if (pContext && pContext->pDicosVersion)
            return pContext->pDicosVersion;
    }
    if (!bFound || !pAttribute)
        return nullptr;
    return (*pAttribute)[0];
}

}  // namespace

bool FindDicosVersionAttribute(const AttributeManager& manager, AttributeString*& pAttribute)
{
    pAttribute = nullptr;
    AttributeManager& searchable = Searchable(manager);
    if (searchable.FindAttribute(Tag(0x0002, 0x0004), pAttribute, true) && pAttribute)
        return pAttribute->GetNumberOfValues() == 1;
    pAttribute = nullptr;
    if (searchable.FindAttribute(Tag(0x4010, 0x103A), pAttribute, true) && pAttribute)
        return pAttribute->GetNumberOfValues() == 1;
    pAttribute = nullptr;
    return false;
}

bool IsDicosVersionV02AOrV03(const AttributeManager& manager)
{
    const DcsString* pVersion = FoundVersion(manager);
    return pVersion && IsDicosVersionV02AOrV03(*pVersion);
}

bool IsDicosVersionV02A(const AttributeManager& manager)
{
    const DcsString* pVersion = FoundVersion(manager);
    return pVersion && *pVersion == GetDicosVersionV02A();
}

bool IsDicosVersionV02OrV02A(const AttributeManager& manager)
{
    const DcsString* pVersion = FoundVersion(manager);
    return pVersion && IsDicosVersionV02OrV02A(*pVersion);
}

}  // namespace ZORVA
