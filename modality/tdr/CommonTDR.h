// The part every PTO representation of a threat item shares, whatever the object of
// inspection: one item of the PTO Representation Sequence (4010,1037) holds the SOP
// instances it refers to (0008,114A), an optional Bounding Polygon (4010,101D), the
// voxel region of interest with its bit mask, Threat ROI Voxel Sequence (4010,1001),
// an optional PTO Location Description (4010,1078) and an optional Center of PTO
// (4010,101C).
//
// The baggage and person representation items derive from CommonSpecificTDR and call
// its operations before their own. Operations take the manager of the representation
// item; the machine-report and OOI Type conditions are looked up from there (the
// top-level data set through the parent chain).
//
// The region of interest (ThreatROI) holds its Threat ROI Base (4010,1004), Threat ROI
// Extents (4010,1005) and Threat ROI Bitmap (4010,1006). A mask is taken from a data
// set only when its bytes hold one bit per voxel of the truncated extents (one pad
// byte allowed); the extents must then be finite, not negative and below 2^32.
#ifndef ZORVA_MODALITY_TDR_COMMONTDR_H
#define ZORVA_MODALITY_TDR_COMMONTDR_H

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/ImplHolder.h"
#include "memory/Bitmap.h"
#include "memory/Point3D.h"
#include "modality/tdr/ThreatDetectionReport.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {
namespace TDRTypes {

class CommonSpecificTDR {
public:
    class ThreatROI {
    public:
        class ImplThreatROI;

        // Base and extents (0, 0, 0), not set; an empty mask.
        ThreatROI();
        ThreatROI(const ThreatROI& roi);
        virtual ~ThreatROI();
        ThreatROI& operator=(const ThreatROI& roi);

        // Set flags equal, set values within 1e-5, masks equal (Bitmap::Compare).
        bool operator==(const ThreatROI& roi) const;
        bool operator!=(const ThreatROI& roi) const;

        // Back to the defaults.
        virtual void FreeMemory();

        bool SetBase(float x, float y, float z);
        // False, outputs untouched, while the base is not set.
        bool GetBase(float& x, float& y, float& z) const;
        bool SetExtents(float x, float y, float z);
        bool GetExtents(float& x, float& y, float& z) const;
        // x * y * z; 0 while the extents are not set.
        float GetExtentsVolume() const;

        bool SetBitmap(const Bitmap& bitmap);
        bool GetBitmap(Bitmap& bitmap) const;
        Bitmap& GetBitmap();
        const Bitmap& GetBitmap() const;
        bool IsBitmapEmpty() const;
        bool HasBaseOrExtents() const;

        // Strict read (the sequence, base, extents and mask required) and lenient read
        // of the Threat ROI Voxel Sequence of a representation item; neither resets the
        // values first. True when no error was added.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the sequence with one item (always, the mask too when empty).
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Base and extents set and in range; the mask's dimensions those of the extents.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        friend class CommonSpecificTDR;
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);
        bool ReadMask(AttributeManager& item, ErrorLog& errorlog, bool bRequired);

        ImplHolder<ImplThreatROI> m_pImpl;
    };

    class ImplCommonSpecificTDR;

    // No references, no polygon, a default region, no description, no center.
    CommonSpecificTDR();
    CommonSpecificTDR(const CommonSpecificTDR& tdr);
    virtual ~CommonSpecificTDR();
    CommonSpecificTDR& operator=(const CommonSpecificTDR& tdr);

    // Floats within 1e-5; references, region, description and center as described above.
    bool operator==(const CommonSpecificTDR& tdr) const;
    bool operator!=(const CommonSpecificTDR& tdr) const;

    // Back to the defaults.
    virtual void FreeMemory();
    // Strict read after FreeMemory (the virtual one, so a subclass clears its part too):
    // the references always, the region when the report is a machine report about
    // baggage. True when no error was added.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes references, polygon, region (always), description and center.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read into the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The manager answers OOI Type and TDR Type.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    ImplCommonSpecificTDR* GetImpl();
    const ImplCommonSpecificTDR* GetImpl() const;

    bool SetSopInstanceReferences(const Array1D<SopInstanceReference>& references);
    bool GetSopInstanceReferences(Array1D<SopInstanceReference>& references) const;
    Array1D<SopInstanceReference>& GetSopInstanceReferences();
    const Array1D<SopInstanceReference>& GetSopInstanceReferences() const;

    // Any number of points (the check wants none or at least two).
    bool SetBoundingPolygon(const Array1D<Point3D<float>>& points);
    bool GetBoundingPolygon(Array1D<Point3D<float>>& points) const;
    Array1D<Point3D<float>>& GetBoundingPolygon();
    const Array1D<Point3D<float>>& GetBoundingPolygon() const;
    void DeleteBoundingPolygon();

    bool SetThreatROI(const ThreatROI& roi);
    bool GetThreatROI(ThreatROI& roi) const;
    ThreatROI& GetThreatROI();
    const ThreatROI& GetThreatROI() const;

    // Refuses a text that fails the ST check (false, unchanged).
    bool SetPTOLocationDescription(const DcsShortText& strDescription);
    DcsShortText GetPTOLocationDescription() const;
    bool HasPTOLocationDescription() const;
    void DeletePTOLocationDescription();

    bool SetCenterOfPTO(float x, float y, float z);
    // False, outputs untouched, unless three values are held.
    bool GetCenterOfPTO(float& x, float& y, float& z) const;
    bool HasCenterOfPTO() const;
    void DeleteCenterOfPTO();

protected:
    // The common read without the free; pushes and pops its own path entry.
    bool ReadCommon(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Whether any reference names a CT SOP class.
    bool ReferencesCTInstance() const;

private:
    ImplHolder<ImplCommonSpecificTDR> m_pImpl;
};

// The TDR Type (4010,1027) of this manager only, its first value compared ignoring
// letter case ("ATR" is MACHINE); 0 for an absent attribute or another text. Logs
// nothing.
ThreatDetectionReport::TDR_TYPE ReadTDRType(AttributeManager& manager);

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
