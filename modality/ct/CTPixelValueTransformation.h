// The Pixel Value Transformation Sequence (0028,9145) of a CT functional group: its
// one item holds the rescale slope, the rescale intercept and the rescale type of
// the stored pixel values. Values are held as their texts; the getters convert.
//
// Results: the strict read fails when the sequence is missing or has not exactly one
// item, or when one of the three attributes is missing or miscounted; the lenient
// read fails only on an item count other than one (a wrong value count is reported
// and the value kept). The write is false when it added an error. IsValid runs every
// check (the manager is not used); a slope of (nearly) zero only draws a warning.
#ifndef ZORVA_MODALITY_CT_CTPIXELVALUETRANSFORMATION_H
#define ZORVA_MODALITY_CT_CTPIXELVALUETRANSFORMATION_H

#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace CTTypes {

class CTPixelValueTransformation {
public:
    class ImplCTPixelValueTransformation;

    CTPixelValueTransformation();
    CTPixelValueTransformation(const CTPixelValueTransformation& transformation);
    virtual ~CTPixelValueTransformation();
    CTPixelValueTransformation& operator=(const CTPixelValueTransformation& transformation);

    // Slope, intercept and type equal texts.
    bool operator==(const CTPixelValueTransformation& transformation) const;
    bool operator!=(const CTPixelValueTransformation& transformation) const;

    // Empties the three values.
    void FreeMemory();

    // FreeMemory, then the read with the three attributes required.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with one item holding every value that is not empty, as held.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements; an absent sequence changes nothing and gives
    // false (silently).
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Slope and intercept non-empty valid DS texts, type a non-empty valid LO text.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // The decimal text of the number.
    bool SetRescaleSlope(float fSlope);
    // 0 when empty.
    float GetRescaleSlope() const;
    DcsString GetRescaleSlopeAsString() const;
    bool SetRescaleIntercept(float fIntercept);
    float GetRescaleIntercept() const;
    DcsString GetRescaleInterceptAsString() const;
    bool SetRescaleType(const DcsLongString& strType);
    DcsString GetRescaleType() const;

    ImplCTPixelValueTransformation* GetImpl();
    const ImplCTPixelValueTransformation* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplCTPixelValueTransformation> m_pImpl;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTPIXELVALUETRANSFORMATION_H
