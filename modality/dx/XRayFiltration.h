// The X-Ray Filtration module of a DX object: the filter type, the materials the
// filter is made of and its minimum and maximum thicknesses, all optional. Values are
// held as their DICOS texts; the enumerations are converted on each access.
//
// Results: both reads are true whenever the object has its record (the only message
// a read can give is "Filter Type must have 1 value"); the write is false when it
// logged an error (an attribute that cannot be had, or a value its attribute
// refuses); IsValid is false when a check failed (the manager is not used).
#ifndef ZORVA_MODALITY_DX_XRAYFILTRATION_H
#define ZORVA_MODALITY_DX_XRAYFILTRATION_H

#include "core/Array1D.h"
#include "core/DcsNumeric.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace DXTypes {

class XRayFiltration {
public:
    class XRayFiltrationImpl;

    enum FILTER_TYPE : int {
        enumUnknownFilterType = 0,
        enumStrip = 1,      // "STRIP"
        enumWedge = 2,      // "WEDGE"
        enumButterfly = 3,  // "BUTTERFLY"
        enumMultiple = 4,   // "MULTIPLE"
        enumNone = 5,       // "NONE"
    };
    enum FILTER_MATERIAL : int {
        enumUnknownFilterMaterial = 0,
        enumMolybdenum = 1,  // "MOLYBDENUM"
        enumAluminum = 2,    // "ALUMINUM"
        enumCopper = 3,      // "COPPER"
        enumRhodium = 4,     // "RHODIUM"
        enumNiobium = 5,     // "NIOBIUM"
        enumEuropium = 6,    // "EUROPIUM"
        enumLead = 7,        // "LEAD"
    };

    XRayFiltration();
    XRayFiltration(const XRayFiltration& module);
    virtual ~XRayFiltration();
    XRayFiltration& operator=(const XRayFiltration& module);

    // Filter type, then the three lists (lengths and texts), compared exactly.
    bool operator==(const XRayFiltration& module) const;
    bool operator!=(const XRayFiltration& module) const;

    // Empties the filter type and the three lists.
    void FreeMemory();

    // Strict read: empties every value first; every attribute is optional.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes every value that is not empty.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: a present attribute replaces its value, an absent one keeps it.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Filter type and materials against their tables, thicknesses as DS texts.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // A number outside 1 to 5 is refused (false, type unchanged).
    bool SetFilterType(FILTER_TYPE nType);
    FILTER_TYPE GetFilterType() const;
    DcsString GetFilterTypeAsString() const;
    void DeleteFilterType();

    // One text per material, in order; a number outside 1 to 7 gives an empty text,
    // which validation reports. An empty array empties the list. True.
    bool SetFilterMaterials(const Array1D<FILTER_MATERIAL>& vMaterials);
    bool SetFilterMaterial(FILTER_MATERIAL nMaterial);
    // The numbers of the texts (0 for one outside the table); true, also when empty.
    bool GetFilterMaterials(Array1D<FILTER_MATERIAL>& vMaterials) const;
    bool GetFilterMaterials(Array1D<DcsString>& vMaterials) const;
    // The first material; false when the list is empty.
    bool GetFilterMaterial(FILTER_MATERIAL& nMaterial) const;
    bool GetFilterMaterial(DcsString& strMaterial) const;
    void DeleteFilterMaterials();

    bool SetFilterThicknessMinimum(const Array1D<float>& vThickness);
    bool SetFilterThicknessMinimum(float fThickness);
    bool GetFilterThicknessMinimum(Array1D<float>& vThickness) const;
    bool GetFilterThicknessMinimum(Array1D<DcsString>& vThickness) const;
    // The first value; false when the list is empty.
    bool GetFilterThicknessMinimum(float& fThickness) const;
    bool GetFilterThicknessMinimum(DcsString& strThickness) const;
    void DeleteFilterThicknessMinimum();

    bool SetFilterThicknessMaximum(const Array1D<float>& vThickness);
    bool SetFilterThicknessMaximum(float fThickness);
    bool GetFilterThicknessMaximum(Array1D<float>& vThickness) const;
    bool GetFilterThicknessMaximum(Array1D<DcsString>& vThickness) const;
    bool GetFilterThicknessMaximum(float& fThickness) const;
    bool GetFilterThicknessMaximum(DcsString& strThickness) const;
    void DeleteFilterThicknessMaximum();

    XRayFiltrationImpl* GetImpl();
    const XRayFiltrationImpl* GetImpl() const;

private:
    ImplHolder<XRayFiltrationImpl> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_XRAYFILTRATION_H
