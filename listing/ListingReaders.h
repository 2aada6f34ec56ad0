// The values the file listing takes from a file's header attributes: identifiers,
// descriptions, dates and times of the object of inspection, scan, series and SOP
// instance, and the image type. Each reader looks one attribute up in the manager
// itself (not in an enclosing data set) and copies its first value.
//
// A reader that fails leaves its output as it was, except the empty-value case of
// ReadOOIID and ReadOOIType, where the empty value has been copied. Only those two
// write messages, and only when given a log.
#ifndef ZORVA_LISTING_LISTINGREADERS_H
#define ZORVA_LISTING_LISTINGREADERS_H

#include <cstdint>

#include "core/DcsString.h"
#include "dicosfile/DicosFile.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

// True when the attribute exists and its first value was copied.
bool ReadScanDescription(AttributeManager& manager, DcsString& dsValue);    // (0008,1030) LO
bool ReadScanInstanceUID(AttributeManager& manager, DcsString& dsValue);    // (0020,000D) UI
bool ReadScanID(AttributeManager& manager, DcsString& dsValue);             // (0020,0010) SH
bool ReadSeriesInstanceUID(AttributeManager& manager, DcsString& dsValue);  // (0020,000E) UI
bool ReadSeriesDescription(AttributeManager& manager, DcsString& dsValue);  // (0008,103E) LO
bool ReadSopClassUID(AttributeManager& manager, DcsString& dsValue);        // (0008,0016) UI
bool ReadSopInstanceUID(AttributeManager& manager, DcsString& dsValue);     // (0008,0018) UI

// True when the attribute exists and its first value has at least one character.
// With a log, a missing attribute adds "Unable to find Object of Inspection(OOI) ID
// (0x0010,0x0020)" (Type: "... Type (0x4010,0x1042)"), a missing or empty value
// "Unable to get mandatory attribute Object of Inspection(OOI) ID. String cannot have
// 0 length. Strings Found=N" with the attribute's number of values.
bool ReadOOIID(AttributeManager& manager, DcsString& dsValue, ErrorLog* pErrorLog = nullptr);    // (0010,0020) LO
bool ReadOOIType(AttributeManager& manager, DcsString& dsValue, ErrorLog* pErrorLog = nullptr);  // (4010,1042) CS

// The first value of a DA attribute as "%d-%d-%d" (year, month, day, no leading
// zeros); false for a missing attribute or value, a date range or a year of 0.
bool ReadDate(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue);
// The first value of a TM attribute as "%d:%d:%d" (hour, minute, second; the
// fraction is dropped, missing parts are 0); false for a missing attribute or value
// or a text that is not a time.
bool ReadTime(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue);
bool ReadScanDate(AttributeManager& manager, DcsString& dsValue);    // (0008,0020)
bool ReadSeriesDate(AttributeManager& manager, DcsString& dsValue);  // (0008,0021)
bool ReadScanTime(AttributeManager& manager, DcsString& dsValue);    // (0008,0030)
bool ReadSeriesTime(AttributeManager& manager, DcsString& dsValue);  // (0008,0031)

// The second value of Image Type (0008,0008), or "" when it has fewer than two.
DcsString ReadImageType(AttributeManager& manager);

// True when DICOS Version (4010,103A) holds a first value "V02", "V02A" or "V03"
// (exact text); no message. The check the file reader applies, under the listing's name.
inline bool IsValidDicosVersion(AttributeManager& manager) { return HasAcceptedDicosVersion(manager); }

}  // namespace ZORVA

#endif  // ZORVA_LISTING_LISTINGREADERS_H
