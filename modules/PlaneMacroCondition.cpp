// The Image Frame Type condition of the plane orientation and position macros.
#include "modules/PlaneMacroCondition.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

bool IsPlaneMacroRequired(AttributeManager& manager, ErrorLog& errorlog, const char* pOneItemText)
{
    const Tag sequenceTag(0x0018, 0x9329);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(sequenceTag, pSequence, false) || !pSequence)
        return false;
    if (pSequence->GetNumberOfItems() != 1) {
        errorlog.AddError(DcsString("SQ"), sequenceTag, DcsString(pOneItemText));
        return false;
    }
    AttributeManager* pItem = (*pSequence)[0];
    if (!pItem)
        return false;
    // No path entry for the sequence: the messages carry the caller's path only.
    AttributeString* pFrameType = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(0x0008, 0x9007), DcsString("CS"), 4, pFrameType, *pItem, errorlog,
            false, "Missing required attribute Frame Type", "Frame Type must have 4 values", false, false, false))
        return false;
    const DcsString* pFirst = (*pFrameType)[0];
    if (!pFirst || *pFirst != "ORIGINAL")
        return false;
    AttributeString* pVolumetric = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(0x0008, 0x9206), DcsString("CS"), 1, pVolumetric, *pItem, errorlog,
            false, "Missing required attribute Volumetric Properties", "Volumetric Properties must have 1 value", false,
            false, false))
        return false;
    const DcsString* pVolume = (*pVolumetric)[0];
    return pVolume && *pVolume != "DISTORTED";
}

}  // namespace ZORVA
