// The plain DICOM dictionary and the command table with DcsString answers.
#include "dicosfile/Dictionary.h"

#include "core/DcsString.h"
#include "core/Tag.h"
#include "dicosfile/DictionaryTables.h"

namespace ZORVA {

bool LookupDicomVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR)
{
    const char* vr = DictionaryTables::FindDicomVR(nGroup, nElement);
    if (!vr)
        return false;
    const char* current = strVR.Get();
    if (!current || current[0] != vr[0] || current[0] == 0 || current[1] != vr[1] || current[2] != 0)
        strVR = vr;  // a string that already holds the VR is left alone
    return true;
}

bool LookupDicomVR(const Tag& tag, DcsString& strVR)
{
    return LookupDicomVR(tag.GetGroup(), tag.GetElement(), strVR);
}

bool LookupCommandVR(uint16_t nElement, DcsString& strVR)
{
    const char* vr = DictionaryTables::FindCommandVR(nElement);
    if (!vr)
        return false;
    strVR = vr;
    return true;
}

}  // namespace ZORVA
