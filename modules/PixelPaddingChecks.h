// The checks the general equipment module's validation applies to its Pixel Padding
// Value and its mandatory texts.
//
// CheckPixelPadding<H>: one width's Pixel Padding Value (held in a signed-or-unsigned
// holder H, with its presence flag) against the data set it belongs to: a range limit
// needs a value; a value needs MONOCHROME1 or MONOCHROME2, the float form when the
// SOP class stores float pixels, the signedness Pixel Representation gives; a range
// limit must have the value's form and lie on the right side of the value (at or
// below it for MONOCHROME1, at or above it for MONOCHROME2). The first failure is
// logged and ends the check.
// CompareWithRangeLimit<H,T>: the comparison itself, in form T.
// CheckStringAttribute<V>: every value of a text attribute through the value class V;
// every failing value is logged.
// Each returns true when it found nothing wrong; nothing is changed.
#ifndef ZORVA_MODULES_PIXELPADDINGCHECKS_H
#define ZORVA_MODULES_PIXELPADDINGCHECKS_H

#include "core/DcsString.h"

namespace ZORVA {

class AttributeManager;
class AttributeString;
class ErrorLog;
class TagInfo;

template <class H>
bool CheckPixelPadding(const TagInfo& valueTag, const TagInfo& rangeLimitTag, bool bMonochrome1, bool bMonochrome2,
                       bool bUnsignedRepresentation, const H& value, bool bPresent, AttributeManager& manager,
                       ErrorLog& errorlog, bool bFloatSopClass);

template <class H, class T>
bool CompareWithRangeLimit(const TagInfo& valueTag, const TagInfo& rangeLimitTag, bool bMonochrome1,
                           bool bMonochrome2, const H& value, const DcsString& strFormVR, const DcsString& strRangeVR,
                           AttributeManager& manager, ErrorLog& errorlog);

// Instances for DcsShortText, DcsShortString, DcsLongString, DcsDate and DcsTime; a
// non-null prefix is put before each message with a blank.
template <class V>
bool CheckStringAttribute(const AttributeString& attribute, ErrorLog& errorlog, const char* pPrefix);

}  // namespace ZORVA

#endif
