// The Pixel Measures functional-group macro: the Pixel Measures Sequence (0028,9110)
// with one item carrying Pixel Spacing (0028,0030), row then column spacing, and
// Slice Thickness (0018,0050), each a decimal string.
//
// Which of the two are required follows Volumetric Properties (0008,9206) in the
// Image Frame Type Sequence (0018,9329) of the same item: VOLUME both, SAMPLED the
// thickness, DISTORTED neither, any other text the spacing, none found neither. The
// reads copy the texts as they are; the check and the write apply the
// decimal-string rule. A spacing with only one of its values set, or a set value
// that is no decimal string, fails the write with a message.
#ifndef ZORVA_MODULES_PIXELMEASUREMENT_H
#define ZORVA_MODULES_PIXELMEASUREMENT_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class AttributeString;
class ErrorLog;

class PixelMeasurement {
public:
    class PixelMeasurementImpl;

    // Three unset values.
    PixelMeasurement();
    PixelMeasurement(const PixelMeasurement& measurement);
    virtual ~PixelMeasurement();
    PixelMeasurement& operator=(const PixelMeasurement& measurement);
    // All three texts equal.
    bool operator==(const PixelMeasurement& measurement) const;
    bool operator!=(const PixelMeasurement& measurement) const;

    // Releases the values, then the strict read.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with its one item, holding the values that are set.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read over the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every check runs; false when one logged.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // All three unset.
    void FreeMemory();

    // Values from floats ("%g" for whole numbers, else "%.6e").
    bool SetPixelSpacing(float fRowSpacing, float fColumnSpacing);
    bool SetSliceThickness(float fSliceThickness);
    // The value as a float; 0 when unset.
    float GetRowSpacing() const;
    float GetColumnSpacing() const;
    float GetSliceThickness() const;
    // The texts as they are.
    DcsString GetRowSpacingAsString() const;
    DcsString GetColumnSpacingAsString() const;
    DcsString GetSliceThicknessAsString() const;

protected:
    // The read both SetAttributes (bStrict) and UpdateAttributes run.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Volumetric Properties from the item's Image Frame Type Sequence: true with the
    // attribute when it holds exactly one value.
    bool FindVolumetricProperties(AttributeManager& manager, ErrorLog& errorlog, AttributeString*& pAttribute);

private:
    ImplHolder<PixelMeasurementImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PIXELMEASUREMENT_H
