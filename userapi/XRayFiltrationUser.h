// The X-ray filtration values of a user-level DX object: the filter type, the
// materials of the filter and its minimum and maximum thicknesses, from the X-Ray
// Filtration module.
//
// A new mix-in holds an empty module. Read, Write, copies, comparison and FreeMemory
// (every value released): see ModuleUser.
#ifndef ZORVA_USERAPI_XRAYFILTRATIONUSER_H
#define ZORVA_USERAPI_XRAYFILTRATIONUSER_H

#include "modality/dx/XRayFiltration.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// Filter types 1 to 5 and materials 1 to 7; a number outside the list is refused
// (false, nothing changed). The single-value forms store exactly one value or give
// the first one (false when none is stored); the array forms store and give them all.
#define ZORVA_XRAY_FILTRATION_USER_FORWARDS(X)                                                                       \
    X(bool, SetFilterType, (DXTypes::XRayFiltration::FILTER_TYPE nType), (nType), , SetFilterType)                   \
    X(DXTypes::XRayFiltration::FILTER_TYPE, GetFilterType, (), (), const, GetFilterType)                             \
    X(DcsString, GetFilterTypeAsString, (), (), const, GetFilterTypeAsString)                                        \
    X(void, DeleteFilterType, (), (), , DeleteFilterType)                                                            \
    X(bool, SetFilterMaterial, (const Array1D<DXTypes::XRayFiltration::FILTER_MATERIAL>& vMaterials), (vMaterials), \
      , SetFilterMaterials)                                                                                          \
    X(bool, SetFilterMaterial, (DXTypes::XRayFiltration::FILTER_MATERIAL nMaterial), (nMaterial), ,                  \
      SetFilterMaterial)                                                                                             \
    X(bool, GetFilterMaterial, (Array1D<DXTypes::XRayFiltration::FILTER_MATERIAL> & vMaterials), (vMaterials),      \
      const, GetFilterMaterials)                                                                                     \
    X(bool, GetFilterMaterial, (Array1D<DcsString> & vMaterials), (vMaterials), const, GetFilterMaterials)           \
    X(bool, GetFilterMaterial, (DXTypes::XRayFiltration::FILTER_MATERIAL & nMaterial), (nMaterial), const,           \
      GetFilterMaterial)                                                                                             \
    X(bool, GetFilterMaterial, (DcsString & strMaterial), (strMaterial), const, GetFilterMaterial)                   \
    X(void, DeleteFilterMaterial, (), (), , DeleteFilterMaterials)                                                   \
    X(bool, SetFilterThicknessMinimum, (const Array1D<float>& vThickness), (vThickness), ,                           \
      SetFilterThicknessMinimum)                                                                                     \
    X(bool, SetFilterThicknessMinimum, (float fThickness), (fThickness), , SetFilterThicknessMinimum)                \
    X(bool, GetFilterThicknessMinimum, (Array1D<float> & vThickness), (vThickness), const,                           \
      GetFilterThicknessMinimum)                                                                                     \
    X(bool, GetFilterThicknessMinimum, (float& fThickness), (fThickness), const, GetFilterThicknessMinimum)          \
    X(void, DeleteFilterThicknessMinimum, (), (), , DeleteFilterThicknessMinimum)                                    \
    X(bool, SetFilterThicknessMaximum, (const Array1D<float>& vThickness), (vThickness), ,                           \
      SetFilterThicknessMaximum)                                                                                     \
    X(bool, SetFilterThicknessMaximum, (float fThickness), (fThickness), , SetFilterThicknessMaximum)                \
    X(bool, GetFilterThicknessMaximum, (Array1D<float> & vThickness), (vThickness), const,                           \
      GetFilterThicknessMaximum)                                                                                     \
    X(bool, GetFilterThicknessMaximum, (float& fThickness), (fThickness), const, GetFilterThicknessMaximum)          \
    X(void, DeleteFilterThicknessMaximum, (), (), , DeleteFilterThicknessMaximum)

class XRayFiltrationUser : public VirtualModuleUser<DXTypes::XRayFiltration> {
public:
    typedef DXTypes::XRayFiltration ImplXRayFiltration;

    ZORVA_XRAY_FILTRATION_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // The module's check against a scratch data set and log, both discarded (the
    // caller's log is not touched): whether the optional module is worth writing.
    bool IsXRayFiltrationValid() const;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_XRAYFILTRATIONUSER_H
