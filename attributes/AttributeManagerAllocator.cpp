// Utils::APIAllocators::AllocateAttributeManager: the callback when one is set,
// else plain construction. Defined here rather than in core so that core does
// not depend on the attribute layer.

#include "attributes/AttributeManager.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"

namespace ZORVA {
namespace Utils {

AttributeManager* APIAllocators::AllocateAttributeManager() const
{
    return AllocateDetail::Allocate<AttributeManager>(m_pfnAttributeManager,
                                                      AllocateDetail::Construct<AttributeManager>);
}

}  // namespace Utils
}  // namespace ZORVA
