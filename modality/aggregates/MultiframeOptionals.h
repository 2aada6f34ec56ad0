// The two optional members of the multiframe volume aggregates (CT and AIT3D): the
// multiframe dimension module, read when (0020,9221) or (0020,9222) is present,
// and the TIP image, read when (4010,1039) is. Each is held as an owned pointer,
// null while absent. The aggregate runs these after its always-present modules.
#ifndef ZORVA_MODALITY_AGGREGATES_MULTIFRAMEOPTIONALS_H
#define ZORVA_MODALITY_AGGREGATES_MULTIFRAMEOPTIONALS_H

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modality/aggregates/AggregateMembers.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/MultiframeDimensionModule.h"
#include "modules/TipImage.h"

namespace ZORVA {
namespace AggregateDetail {

struct MultiframeOptionals {
    MultiframeOptionals() {}
    MultiframeOptionals(const MultiframeOptionals& other) { *this = other; }
    // Each member becomes a copy of the source's, or absent when the source's is.
    MultiframeOptionals& operator=(const MultiframeOptionals& other)
    {
        if (this == &other)
            return *this;
        CopyOptional(m_pDimension, other.m_pDimension);
        CopyOptional(m_pTipImage, other.m_pTipImage);
        return *this;
    }
    // Both absent is equal, one absent is unequal.
    bool operator==(const MultiframeOptionals& other) const
    {
        return OptionalEqual(m_pDimension, other.m_pDimension) && OptionalEqual(m_pTipImage, other.m_pTipImage);
    }

    void FreeMemory()
    {
        m_pDimension.reset();
        m_pTipImage.reset();
    }

    // The triggered members, created when absent, read strictly or leniently; the
    // results are and-ed into bResult. A member not triggered keeps its values.
    void Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool& bResult)
    {
        ReadOptional(m_pDimension, HasAnyOf(manager, {Tag(0x0020, 0x9221), Tag(0x0020, 0x9222)}), manager, errorlog,
                     bStrict, bResult);
        ReadOptional(m_pTipImage, manager.HasAttribute(Tag(0x4010, 0x1039)), manager, errorlog, bStrict, bResult);
    }

    // The present members written, each run even after a failure; bResult and-ed
    // with their results.
    bool Write(AttributeManager& manager, ErrorLog& errorlog, bool bResult)
    {
        if (m_pDimension)
            bResult = m_pDimension->GetAttributes(manager, errorlog) && bResult;
        if (m_pTipImage)
            bResult = m_pTipImage->GetAttributes(manager, errorlog) && bResult;
        return bResult;
    }

    // The present members checked, each run even after a failure; bResult and-ed
    // with their results.
    bool Validate(AttributeManager& manager, ErrorLog& errorlog, bool bResult)
    {
        if (m_pDimension)
            bResult = m_pDimension->IsValid(manager, errorlog) && bResult;
        if (m_pTipImage)
            bResult = m_pTipImage->IsValid(manager, errorlog) && bResult;
        return bResult;
    }

    std::unique_ptr<MultiframeDimensionModule> m_pDimension;
    std::unique_ptr<TipImage> m_pTipImage;
};

}  // namespace AggregateDetail
}  // namespace ZORVA

// The accessors of the two members, for CLASS whose record holds them as MEMBER
// (see ZORVA_AGGREGATE_OPTIONAL in AggregateRules.h).
#define ZORVA_AGGREGATE_MULTIFRAME_OPTIONALS(CLASS, MEMBER)                                                  \
    ZORVA_AGGREGATE_OPTIONAL(CLASS, MultiframeDimension, MultiframeDimensionModule, MEMBER.m_pDimension)     \
    ZORVA_AGGREGATE_OPTIONAL(CLASS, TipImage, TipImage, MEMBER.m_pTipImage)

#endif  // ZORVA_MODALITY_AGGREGATES_MULTIFRAMEOPTIONALS_H
