// HasCTSopInstanceReference, declared with the attribute helpers of
// dicosfile/AttributeHelpers.h: it reads SOP instance references and the CT SOP
// classes, which belong to this layer.
#include <cstdint>

#include "dicosfile/AttributeHelpers.h"
#include "modules/SopClassUID.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

bool HasCTSopInstanceReference(const Array1D<SopInstanceReference>& references)
{
    const uint32_t nReferences = references.GetSize();
    for (uint32_t i = 0; i < nReferences; ++i)
        if (IsCTSopClassUID(references[i].GetReferencedSopClassUID()))
            return true;
    return false;
}

}  // namespace ZORVA
