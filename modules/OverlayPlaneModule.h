// The overlay plane module of an image: up to sixteen one-bit overlay planes, each
// carried in a repeating group of its own, the even groups 6000 to 601E. Slot i of
// the module always holds the plane of group 0x6000 + 2 x i.
//
// A plane is a bitmap of one bit per overlay pixel, row by row from the top, left
// to right, packed without gaps between rows and least significant bit first:
// pixel (r, c) is bit n = r x columns + c, in byte n / 8 under mask 1 << (n % 8).
#ifndef ZORVA_MODULES_OVERLAYPLANEMODULE_H
#define ZORVA_MODULES_OVERLAYPLANEMODULE_H

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class ErrorLog;

class OverlayPlaneModule {
public:
    class OverlayPlaneModuleImpl;

    class Plane {
    public:
        class PlaneImpl;

        enum OVERLAY_TYPE : int { enumUnknownOverlayType = 0, enumGraphics = 1, enumROI = 2 };
        enum OVERLAY_SUBTYPE : int { enumUnknownOverlaySubtype = 0, enumUser = 1, enumAutomated = 2 };

        // Group 0: not assigned.
        Plane();
        // nGroup when it is an overlay group (even, 6000 to 601E), else 0.
        explicit Plane(std::uint16_t nGroup);
        // Group 0, the other's values.
        Plane(const Plane& plane);
        ~Plane();

        // Copies every value; the group stays.
        Plane& operator=(const Plane& plane);
        // Every value compared exactly; the group is not compared.
        bool operator==(const Plane& plane) const;
        bool operator!=(const Plane& plane) const;

        // Empties every value; the group stays.
        void FreeMemory();

        // Strict read (after FreeMemory) and lenient read of the record of one overlay
        // group, as AttributeManager::GetOverlays builds it.
        bool SetAttributes(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog);
        bool UpdateAttributes(const AttributeManager::OverlayAttributes& group, ErrorLog& errorlog);
        // Writes the plane into its own group; a plane without group writes nothing.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(ErrorLog& errorlog);

        // A zeroed buffer of rows x columns / 8 bytes rounded up (released when either is 0).
        bool SetSize(std::uint16_t nRows, std::uint16_t nColumns);
        std::uint16_t GetRows() const;
        std::uint16_t GetColumns() const;

        // Pixel access; false for a pixel outside the rows, columns or buffer.
        bool SetPixel(std::uint16_t nRow, std::uint16_t nColumn, bool bValue);
        bool IsPixelSet(std::uint16_t nRow, std::uint16_t nColumn) const;
        bool IsPixelClear(std::uint16_t nRow, std::uint16_t nColumn) const;

        bool SetOverlayType(OVERLAY_TYPE nType);
        OVERLAY_TYPE GetOverlayType() const;
        DcsString GetOverlayTypeAsString() const;
        bool SetOverlaySubtype(OVERLAY_SUBTYPE nSubtype);
        OVERLAY_SUBTYPE GetOverlaySubtype() const;
        DcsString GetOverlaySubtypeAsString() const;

        bool SetOverlayOrigin(short nRow, short nColumn);
        // False, arguments untouched, unless the origin holds exactly two values.
        bool GetOverlayOrigin(short& nRow, short& nColumn) const;

        // Fixed: one bit per pixel at bit 0.
        std::uint16_t GetOverlayBitsAllocated() const;
        std::uint16_t GetOverlayBitPosition() const;

        bool SetOverlayDescription(const DcsLongString& strDescription);
        DcsString GetOverlayDescription() const;
        bool SetOverlayLabel(const DcsLongString& strLabel);
        DcsString GetOverlayLabel() const;

        bool SetRoiArea(std::int32_t nArea);
        std::int32_t GetRoiArea() const;
        DcsString GetRoiAreaAsString() const;
        bool SetRoiMean(float fMean);
        float GetRoiMean() const;
        DcsString GetRoiMeanAsString() const;
        bool SetRoiStandardDeviation(float fDeviation);
        float GetRoiStandardDeviation() const;
        DcsString GetRoiStandardDeviationAsString() const;

        // The overlay bytes as held (read or sized); for bulk copies.
        const Array1D<unsigned char>& GetOverlayData() const;

        PlaneImpl* GetImpl();
        const PlaneImpl* GetImpl() const;

    private:
        ImplHolder<PlaneImpl> m_pImpl;
    };

    // Sixteen free slots.
    OverlayPlaneModule();
    OverlayPlaneModule(const OverlayPlaneModule& module);
    virtual ~OverlayPlaneModule();

    // Replaces every plane by a copy of the other's, slot by slot.
    OverlayPlaneModule& operator=(const OverlayPlaneModule& module);
    // Slot by slot: both free, or both holding equal planes.
    bool operator==(const OverlayPlaneModule& module) const;
    bool operator!=(const OverlayPlaneModule& module) const;

    // Strict read (every plane deleted first) of every overlay group 6000 to 601E.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every plane in slot order.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: the plane of each group present is replaced by the one read.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every plane validated; a module without planes is valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Deletes every plane.
    void FreeMemory();

    // A new plane in the lowest free slot (null when all 16 are taken); the module owns it.
    Plane* AddPlane();
    // Deletes the plane of the slot, then moves the plane of the highest occupied slot
    // above it into the freed slot (earlier pointers to the moved plane are invalid).
    void DeletePlane(std::uint16_t nIndex);
    Plane* GetPlane(std::uint16_t nIndex);
    const Plane* GetPlane(std::uint16_t nIndex) const;
    std::uint16_t GetNumberOfPlanes() const;

private:
    ImplHolder<OverlayPlaneModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
