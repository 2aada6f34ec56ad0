// Moving one attribute between an object's own storage and an AttributeManager,
// under the rule that a mandatory attribute must arrive and an optional one may be
// missing. Implemented for AttributeSequence and AttributeString.
//
// UploadToAttrManager<T>: stores a copy of the attribute in the manager (replacing
// the values or items of an attribute of the same tag and kind).
//   Sequence: an unset tag is an error (mandatory) or a warning (optional), both
//   tagged (FFFF,FFFF), and false; a refused store is an error only when mandatory.
//   String: as the sequence, and besides: without values a mandatory attribute is
//   an error ("... has VM=0") while an optional one is skipped (true, nothing
//   stored); a value that fails its VR check is an error (mandatory) or a warning
//   (optional), and false.
// DownloadFromAttrManager<T>: copies the attribute of (group, element) held by the
// manager itself (its top-level data set is not searched) into target. Absent:
// false, with the error "<context>: Unable to find mandatory attribute." when
// mandatory. A string attribute that fails its check gives the error
// "<context>: Fetched attribute fails IsValid()." and false, target unchanged.
#ifndef ZORVA_DICOSFILE_ATTRMANAGERTRANSFER_H
#define ZORVA_DICOSFILE_ATTRMANAGERTRANSFER_H

#include <cstdint>

namespace ZORVA {

class AttributeManager;
class AttributeSequence;
class AttributeString;
class ErrorLog;

template <typename T>
bool UploadToAttrManager(AttributeManager& manager, bool bMandatory, const T& attribute, ErrorLog& errorlog);

template <typename T>
bool DownloadFromAttrManager(uint16_t nGroup, uint16_t nElement, bool bMandatory, AttributeManager& manager,
                             T& target, const char* pContext, ErrorLog& errorlog);

template <>
bool UploadToAttrManager<AttributeSequence>(AttributeManager& manager, bool bMandatory,
                                            const AttributeSequence& attribute, ErrorLog& errorlog);
template <>
bool UploadToAttrManager<AttributeString>(AttributeManager& manager, bool bMandatory,
                                          const AttributeString& attribute, ErrorLog& errorlog);

template <>
bool DownloadFromAttrManager<AttributeSequence>(uint16_t nGroup, uint16_t nElement, bool bMandatory,
                                                AttributeManager& manager, AttributeSequence& target,
                                                const char* pContext, ErrorLog& errorlog);
template <>
bool DownloadFromAttrManager<AttributeString>(uint16_t nGroup, uint16_t nElement, bool bMandatory,
                                              AttributeManager& manager, AttributeString& target,
                                              const char* pContext, ErrorLog& errorlog);

}  // namespace ZORVA

#endif
