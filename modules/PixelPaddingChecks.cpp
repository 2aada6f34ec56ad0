// Pixel Padding Value checks and the text checks of the general equipment module.
#include "modules/PixelPaddingChecks.h"

#include <string>
#include <type_traits>
#include <utility>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsDate.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

namespace {

void LogAt(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pText)
{
    errorlog.AddError(vr, tag, DcsString(pText));
}

// The attribute classes of a holder's two forms.
template <class H>
struct Forms {
    typedef typename std::remove_const<
        typename std::remove_pointer<decltype(std::declval<const H&>().GetUnsigned())>::type>::type Unsigned;
    typedef typename std::remove_const<
        typename std::remove_pointer<decltype(std::declval<const H&>().GetSigned())>::type>::type Signed;
};

}  // namespace

template <class H, class T>
bool CompareWithRangeLimit(const TagInfo& valueTag, const TagInfo& rangeLimitTag, bool bMonochrome1,
                           bool bMonochrome2, const H& value, const DcsString& strFormVR, const DcsString& strRangeVR,
                           AttributeManager& manager, ErrorLog& errorlog)
{
    typedef typename Forms<H>::Unsigned U;
    typedef typename Forms<H>::Signed S;
    constexpr bool bUnsignedForm = std::is_same<T, typename U::ValueType>::value;
    typedef typename std::conditional<bUnsignedForm, U, S>::type A;

    A* pLimit = nullptr;
    if (!manager.FindAttribute(rangeLimitTag.GetTag(), pLimit, false) || !pLimit) {
        LogAt(errorlog, strRangeVR, rangeLimitTag.GetTag(), "Pixel Padding Range Limit not found");
        return false;
    }
    if (pLimit->GetNumberOfValues() != 1) {
        LogAt(errorlog, strRangeVR, rangeLimitTag.GetTag(), "Pixel Padding Range Limit must have 1 value");
        return false;
    }
    T limit = T();
    pLimit->GetValue(limit);

    const A* pValue = nullptr;
    if constexpr (bUnsignedForm)
        pValue = value.GetUnsigned();
    else
        pValue = value.GetSigned();
    T padding = T();
    if (!pValue || !pValue->GetValue(padding)) {
        LogAt(errorlog, strFormVR, valueTag.GetTag(), "Failed to get Pixel Padding Value");
        return false;
    }
    if (bMonochrome1) {
        if (padding >= limit)
            return true;
        LogAt(errorlog, strFormVR, valueTag.GetTag(),
              "Pixel Padding Value must be greater than or equal to Pixel Padding Range Limit when Photometric "
              "Interpretation is MONOCHROME1");
        return false;
    }
    if (bMonochrome2) {
        if (padding <= limit)
            return true;
        LogAt(errorlog, strFormVR, valueTag.GetTag(),
              "Pixel Padding Value must be less than or equal to Pixel Padding Range Limit when Photometric "
              "Interpretation is MONOCHROME2");
        return false;
    }
    return false;
}

template <class H>
bool CheckPixelPadding(const TagInfo& valueTag, const TagInfo& rangeLimitTag, bool bMonochrome1, bool bMonochrome2,
                       bool bUnsignedRepresentation, const H& value, bool bPresent, AttributeManager& manager,
                       ErrorLog& errorlog, bool bFloatSopClass)
{
    typedef typename Forms<H>::Unsigned U;
    typedef typename Forms<H>::Signed S;
    const Tag tag = valueTag.GetTag();
    const Tag limitTag = rangeLimitTag.GetTag();
    const bool bHasLimit = manager.HasAttribute(limitTag);
    const DcsString strRepresentationVR = bUnsignedRepresentation ? value.GetUnsignedVR() : value.GetSignedVR();
    const DcsString strHeldVR = value.GetUnsigned() ? value.GetUnsignedVR() : value.GetSignedVR();

    if (!bPresent) {
        if (!bHasLimit)
            return true;
        LogAt(errorlog, strRepresentationVR, tag, "Missing required attribute Pixel Padding Value");
        return false;
    }
    if (!bMonochrome1 && !bMonochrome2) {
        LogAt(errorlog, strHeldVR, tag,
              "Pixel Padding Value should only be present when Photometric Interpretation is MONOCHROME1 or "
              "MONOCHROME2");
        return false;
    }
    if (bFloatSopClass && !std::is_same<H, AttributeUtils::AttributeFloatBit>::value) {
        LogAt(errorlog, strHeldVR, tag, "Pixel Padding Value must be of type float as specified by the SOP Class UID");
        return false;
    }
    if (bUnsignedRepresentation && !value.GetUnsigned()) {
        LogAt(errorlog, strHeldVR, tag, "Pixel Padding Value must be unsigned as defined by Pixel Representation");
        return false;
    }
    if (!bUnsignedRepresentation && !value.GetSigned()) {
        LogAt(errorlog, strHeldVR, tag, "Pixel Padding Value must be signed as defined by Pixel Representation");
        return false;
    }
    if (!bHasLimit)
        return true;

    DcsString strLimitVR;
    manager.GetAttributeVR(limitTag, strLimitVR);
    if (bFloatSopClass) {
        if (strLimitVR != "FL") {
            LogAt(errorlog, strLimitVR, limitTag,
                  "Pixel Padding Range Limit must be of type float as specified by the SOP Class UID");
            return false;
        }
        return CompareWithRangeLimit<H, typename U::ValueType>(valueTag, rangeLimitTag, bMonochrome1, bMonochrome2,
                                                               value, value.GetUnsignedVR(), strLimitVR, manager,
                                                               errorlog);
    }
    if (strLimitVR != strRepresentationVR) {
        LogAt(errorlog, strLimitVR, limitTag,
              bUnsignedRepresentation ? "Pixel Padding Range Limit must be unsigned as defined by Pixel Representation"
                                      : "Pixel Padding Range Limit must be signed as defined by Pixel Representation");
        return false;
    }
    if (bUnsignedRepresentation)
        return CompareWithRangeLimit<H, typename U::ValueType>(valueTag, rangeLimitTag, bMonochrome1, bMonochrome2,
                                                               value, value.GetUnsignedVR(), strLimitVR, manager,
                                                               errorlog);
    return CompareWithRangeLimit<H, typename S::ValueType>(valueTag, rangeLimitTag, bMonochrome1, bMonochrome2, value,
                                                           value.GetSignedVR(), strLimitVR, manager, errorlog);
}

template <class V>
bool CheckStringAttribute(const AttributeString& attribute, ErrorLog& errorlog, const char* pPrefix)
{
    auto log = [&](const char* pText) {
        std::string message = pPrefix ? std::string(pPrefix) + " " + pText : std::string(pText);
        errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString(message.c_str()));
    };
    Array1D<DcsString> vValues;
    if (!attribute.GetValue(vValues) || vValues.GetSize() == 0) {
        log("String Attribute size is 0");
        return false;
    }
    bool bValid = true;
    for (uint32_t i = 0; i < vValues.GetSize(); ++i) {
        if (V(vValues[i].Get()).IsValid())
            continue;
        log("String Attribute is not valid. Check DICOS Spec.");
        bValid = false;
    }
    return bValid;
}

#define ZORVA_PIXEL_PADDING_INSTANCES(H)                                                                          \
    template bool CheckPixelPadding<H>(const TagInfo&, const TagInfo&, bool, bool, bool, const H&, bool,         \
                                       AttributeManager&, ErrorLog&, bool);                                      \
    template bool CompareWithRangeLimit<H, Forms<H>::Unsigned::ValueType>(                                       \
        const TagInfo&, const TagInfo&, bool, bool, const H&, const DcsString&, const DcsString&,                \
        AttributeManager&, ErrorLog&);                                                                           \
    template bool CompareWithRangeLimit<H, Forms<H>::Signed::ValueType>(                                         \
        const TagInfo&, const TagInfo&, bool, bool, const H&, const DcsString&, const DcsString&,                \
        AttributeManager&, ErrorLog&);

ZORVA_PIXEL_PADDING_INSTANCES(AttributeUtils::Attribute16Bit)
ZORVA_PIXEL_PADDING_INSTANCES(AttributeUtils::Attribute32Bit)
ZORVA_PIXEL_PADDING_INSTANCES(AttributeUtils::Attribute64Bit)
ZORVA_PIXEL_PADDING_INSTANCES(AttributeUtils::AttributeFloatBit)
#undef ZORVA_PIXEL_PADDING_INSTANCES

template bool CheckStringAttribute<DcsShortText>(const AttributeString&, ErrorLog&, const char*);
template bool CheckStringAttribute<DcsShortString>(const AttributeString&, ErrorLog&, const char*);
template bool CheckStringAttribute<DcsLongString>(const AttributeString&, ErrorLog&, const char*);
template bool CheckStringAttribute<DcsDate>(const AttributeString&, ErrorLog&, const char*);
template bool CheckStringAttribute<DcsTime>(const AttributeString&, ErrorLog&, const char*);

}  // namespace ZORVA
