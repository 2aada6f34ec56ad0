// The CT X-Ray Details Sequence (0018,9325) of a CT functional group: its one item
// holds the peak tube voltage (KVP), the nominal focal spot size (one value, or a
// small and a large one), the filter type and the filter materials. Values are held
// as their texts; the getters convert.
//
// Whether the values are required depends on the Frame Type of the same functional
// group item, read from its Image Frame Type Sequence (0018,9329): only when it is
// ORIGINAL are KVP, focal spot size and filter type required, and the materials
// unless the filter type is "NONE".
//
// Results: the strict read fails when the sequence is missing, when it has not
// exactly one item, or when a value it requires is missing or miscounted; the lenient
// read fails only on an item count other than one. The write is false when it added
// an error. IsValid runs every check.
#ifndef ZORVA_MODALITY_CT_CTXRAYDETAILS_H
#define ZORVA_MODALITY_CT_CTXRAYDETAILS_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace CTTypes {

class CTXRayDetails {
public:
    class ImplCTXRayDetails;

    enum FILTER_TYPE : int {
        enumUnknownFilterType = 0,
        enumWedge = 1,      // "WEDGE"
        enumButterfly = 2,  // "BUTTERFLY"
        enumMultiple = 3,   // "MULTIPLE"
        enumFlat = 4,       // "FLAT"
        enumShaped = 5,     // "SHAPED"
        enumNone = 6        // "NONE"
    };
    enum FILTER_MATERIAL : std::uint32_t {
        enumUnknownFilterMaterial = 0,
        enumMolybdenum = 1,  // "MOLYBDENUM"
        enumAluminum = 2,    // "ALUMINUM"
        enumCopper = 3,      // "COPPER"
        enumRhodium = 4,     // "RHODIUM"
        enumNiobium = 5,     // "NIOBIUM"
        enumEuropium = 6,    // "EUROPIUM"
        enumLead = 7,        // "LEAD"
        enumMixed = 8        // "MIXED"
    };

    CTXRayDetails();
    CTXRayDetails(const CTXRayDetails& details);
    virtual ~CTXRayDetails();
    CTXRayDetails& operator=(const CTXRayDetails& details);

    // KVP, both focal spot sizes, filter type and the material list equal texts.
    bool operator==(const CTXRayDetails& details) const;
    bool operator!=(const CTXRayDetails& details) const;

    // Empties every value, then the read with the requirements of the Frame Type.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with one item holding every value that is not empty.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements; an absent sequence changes nothing.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The values the Frame Type (looked up in the manager) requires are present; the
    // filter type and every material are texts of their tables (a material outside
    // the table fails without a message of its own).
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Setters; a number outside its table is refused (false, nothing changed).
    bool SetKVP(float fKVP);
    // One size: the second one is emptied.
    bool SetFocalSpotSize(float fSize);
    bool SetFocalSpotSizes(float fSmall, float fLarge);
    bool SetFilterType(FILTER_TYPE nType);
    bool SetFilterMaterial(FILTER_MATERIAL nMaterial);
    // Every element must lie in the table, else false and the list unchanged; an empty
    // argument empties the list.
    bool SetFilterMaterials(const Array1D<FILTER_MATERIAL>& vMaterials);

    // Getters: 0 and "" for empty values.
    float GetKVP() const;
    DcsString GetKVPAsString() const;
    float GetFocalSpotSize() const;
    DcsString GetFocalSpotSizeAsString() const;
    bool HasOneFocalSpotSize() const;
    bool HasTwoFocalSpotSizes() const;
    // Both outputs 0 first; false unless both sizes are present.
    bool GetFocalSpotSizes(float& fSmall, float& fLarge) const;
    // Copies of both texts; true when both are present.
    bool GetFocalSpotSizes(DcsString& strSmall, DcsString& strLarge) const;
    FILTER_TYPE GetFilterType() const;
    DcsString GetFilterTypeAsString() const;
    // One number per stored text (0 for a text outside the table); true.
    bool GetFilterMaterials(Array1D<FILTER_MATERIAL>& vMaterials) const;
    const Array1D<DcsString>& GetFilterMaterialsAsString() const;

    void DeleteKVP();
    void DeleteFocalSpotSize();
    void DeleteFilterType();
    void DeleteFilterMaterials();

    // Conversions: a number outside the table gives "", a text outside it (compared
    // exactly) gives 0.
    static DcsString FilterTypeToText(FILTER_TYPE nType);
    static FILTER_TYPE FilterTypeFromText(const DcsString& strType);
    static DcsString FilterMaterialToText(FILTER_MATERIAL nMaterial);
    static FILTER_MATERIAL FilterMaterialFromText(const DcsString& strMaterial);
    static bool IsValidFilterType(FILTER_TYPE nType);
    static bool IsValidFilterType(const DcsString& strType);
    static bool IsValidFilterMaterial(FILTER_MATERIAL nMaterial);
    static bool IsValidFilterMaterial(const DcsString& strMaterial);

    ImplCTXRayDetails* GetImpl();
    const ImplCTXRayDetails* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Whether the Frame Type of the functional group item is ORIGINAL.
    static bool IsFrameTypeOriginal(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<ImplCTXRayDetails> m_pImpl;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTXRAYDETAILS_H
