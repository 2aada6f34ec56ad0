// Frame VOI LUT functional-group macro: the Frame VOI LUT Sequence (0028,9132) with
// exactly one item holding the display window of a frame: Window Center (0028,1050),
// Window Width (0028,1051), their explanation (0028,1055) and the VOI LUT Function
// (0028,1056). The module operations take the functional-group item that holds the
// sequence.
#ifndef ZORVA_MODULES_FRAMEVOILUT_H
#define ZORVA_MODULES_FRAMEVOILUT_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class FrameVoiLut
{
public:
    enum VOI_LUT_FUNCTION : int
    {
        enumUnknownVoiLutFunction = 0,
        enumLinear = 1,
        enumSigmoid = 2
    };

    class FrameVoiLutImpl;

    /// Empty windows, VOI LUT Function "LINEAR".
    FrameVoiLut();
    FrameVoiLut(const FrameVoiLut& voiLut);
    virtual ~FrameVoiLut();
    FrameVoiLut& operator=(const FrameVoiLut& voiLut);
    bool operator==(const FrameVoiLut& voiLut) const;
    bool operator!=(const FrameVoiLut& voiLut) const;

    /// Frees, then the strict read: the sequence with one item and the window are required.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Writes the sequence with one item.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Reads what the item holds, keeping the other values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Checks the held values; the manager is not used.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    /// Empty windows and explanation, VOI LUT Function "LINEAR".
    void FreeMemory();

    bool SetWindowCenterAndWidth(float fCenter, float fWidth);
    /// Copies both lists as they are (validation compares their counts).
    bool SetWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth);
    bool GetWindowCenterAndWidth(Array1D<float>& vCenter, Array1D<float>& vWidth) const;
    Array1D<float>& GetWindowCenter();
    const Array1D<float>& GetWindowCenter() const;
    Array1D<float>& GetWindowWidth();
    const Array1D<float>& GetWindowWidth() const;

    bool SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& vExplanation);
    /// False, the argument untouched, when there is no explanation.
    bool GetWindowCenterAndWidthExplanation(Array1D<DcsString>& vExplanation) const;
    Array1D<DcsLongString>& GetWindowCenterAndWidthExplanation();
    const Array1D<DcsLongString>& GetWindowCenterAndWidthExplanation() const;
    void DeleteWindowCenterAndWidthExplanation();

    /// False, nothing changed, for a value other than enumLinear and enumSigmoid.
    bool SetVoiLutFunction(VOI_LUT_FUNCTION nFunction);
    VOI_LUT_FUNCTION GetVoiLutFunction() const;
    DcsString GetVoiLutFunctionAsString() const;
    /// Empties the text: nothing is written for it.
    void DeleteVoiLutFunction();

private:
    ImplHolder<FrameVoiLutImpl> m_pImpl;
};

} // namespace ZORVA

#endif
