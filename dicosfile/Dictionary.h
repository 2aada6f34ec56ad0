// Tag -> VR dictionaries.
//
// LookupVR is the one way to ask for the VR of a tag. It is always asked with the
// data set (AttributeManager) the tag belongs to: a DcmAttributeManager (and a
// sequence item inside one) gets the plain DICOM dictionary; every other manager gets the command table for group
// 0000 and the DICOS tables otherwise, which answer the DICOS tags themselves
// (some of them depending on the data set's Pixel Representation, DICOS version or
// Mapped Value Representation) and hand every other tag to the DICOM dictionary.
// A null manager is looked up as an empty data set.
//
// The tables are constant data; any thread may look up at any time. A look-up
// with a manager reads that manager (its find operations mark attributes used),
// so it needs the same access to the manager as any other use of it.
#ifndef ZORVA_DICOSFILE_DICTIONARY_H
#define ZORVA_DICOSFILE_DICTIONARY_H

#include <cstdint>

namespace ZORVA {

class DcsString;
class Tag;
class AttributeManager;

// True when the tag is known for the manager's kind of data set; strVR then holds
// its two-letter VR. On the DICOS path strVR is emptied first, so it is empty after
// an unknown tag; for a DcmAttributeManager it is left as it was on failure.
bool LookupVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR, AttributeManager* pManager);
bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager);

// True when LookupVR knows the tag for that manager.
bool IsTagInDictionary(uint16_t nGroup, uint16_t nElement, AttributeManager* pManager);
bool IsTagInDictionary(const Tag& tag, AttributeManager* pManager);

// The plain DICOM dictionary. On failure strVR is left exactly as it was.
bool LookupDicomVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR);
bool LookupDicomVR(const Tag& tag, DcsString& strVR);

// The DICOS tables with their deferral to the DICOM dictionary (not the command
// group). Writes the VR on success; leaves strVR untouched on failure.
bool LookupDicosVR(uint16_t nGroup, uint16_t nElement, DcsString& strVR, AttributeManager* pManager);

// The command group (0000) table. Writes the VR on success; leaves strVR untouched
// on failure.
bool LookupCommandVR(uint16_t nElement, DcsString& strVR);

// True when Pixel Representation (0028,0103) of the manager (or of its top-level
// data set) is present with a first value of 1.
bool IsSignedPixelRepresentation(AttributeManager* pManager);

}  // namespace ZORVA

#endif
