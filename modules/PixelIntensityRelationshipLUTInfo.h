// One pixel intensity relationship lookup table as a user-level object holds it: a
// PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT with its value
// operations (no reading or writing of attributes).
#ifndef ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTINFO_H
#define ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTINFO_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"

namespace ZORVA {

class PixelIntensityRelationshipLUTInfo {
public:
    class PixelIntensityRelationshipLUTInfoImpl;
    typedef PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT PixelIntensityRelationshipLUT;
    typedef PixelIntensityRelationshipLUT::LUT_FUNCTION LUT_FUNCTION;

    // An empty table.
    PixelIntensityRelationshipLUTInfo();
    PixelIntensityRelationshipLUTInfo(const PixelIntensityRelationshipLUTInfo& info);
    ~PixelIntensityRelationshipLUTInfo();
    PixelIntensityRelationshipLUTInfo& operator=(const PixelIntensityRelationshipLUTInfo& info);

    // The held tables compared.
    bool operator==(const PixelIntensityRelationshipLUTInfo& info) const;
    bool operator!=(const PixelIntensityRelationshipLUTInfo& info) const;

    // Empties the table.
    void FreeMemory();

    // The whole table copied in / out; true.
    bool SetPixelIntensityRelationshipLUT(const PixelIntensityRelationshipLUT& lut);
    bool GetPixelIntensityRelationshipLUT(PixelIntensityRelationshipLUT& lut) const;

    // As the table's operations of the same names.
    bool SetFirstValueMapped(unsigned short nFirstValueMapped);
    bool SetFirstValueMapped(short nFirstValueMapped);
    bool GetFirstValueMapped(unsigned short& nFirstValueMapped) const;
    bool GetFirstValueMapped(short& nFirstValueMapped) const;
    bool SetLUTData(const Array1D<unsigned short>& vData);
    bool SetLUTData(const Array1D<short>& vData);
    Array1D<unsigned short>& GetUnsignedLUTData();
    const Array1D<unsigned short>& GetUnsignedLUTData() const;
    Array1D<short>& GetSignedLUTData();
    const Array1D<short>& GetSignedLUTData() const;
    bool HasUnsignedLUTData() const;
    bool HasSignedLUTData() const;
    bool HasUnsignedFirstValueMapped() const;
    bool HasSignedFirstValueMapped() const;
    bool SetLUTFunction(LUT_FUNCTION nFunction);
    LUT_FUNCTION GetLUTFunction() const;
    DcsString GetLUTFunctionAsString() const;

    static bool IsValidLUTFunction(LUT_FUNCTION nFunction);
    static bool IsValidLUTFunction(const DcsString& strFunction);
    static LUT_FUNCTION LUTFunctionFromString(const DcsString& strFunction);

private:
    ImplHolder<PixelIntensityRelationshipLUTInfoImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTINFO_H
