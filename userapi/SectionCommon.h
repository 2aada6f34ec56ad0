// SectionCommon: what a CT section and an AIT3D section share, one Volume of slices
// and the geometry that places it in space (spacings, slice thickness, position of
// the first slice, row and column directions and the slicing direction). Depends on
// memory/ only; it holds no attributes and writes nothing itself.
#ifndef ZORVA_USERAPI_SECTIONCOMMON_H
#define ZORVA_USERAPI_SECTIONCOMMON_H

#include <cstdint>

#include "core/ImplHolder.h"
#include "memory/MemoryPolicy.h"
#include "memory/Point3D.h"
#include "memory/Volume.h"

namespace ZORVA {

class SectionCommon {
public:
    class SectionCommonImpl;

    // Column, row and slice spacing in millimetres.
    struct Spacing {
        float m_fColumn = 1.0f;
        float m_fRow = 1.0f;
        float m_fSlice = 1.0f;
    };

    SectionCommon();
    explicit SectionCommon(int sectionId);
    // Copies the volume and the geometry; the copy's section id is 0.
    SectionCommon(const SectionCommon& section);
    virtual ~SectionCommon();

    // Frees this section first (its virtual FreeMemory), then copies the volume and
    // the geometry; the section id stays.
    SectionCommon& operator=(const SectionCommon& section);
    // The geometry within its tolerances and the volumes; the section id takes no part.
    bool operator==(const SectionCommon& section) const;
    bool operator!=(const SectionCommon& section) const;

    // Frees the volume's storage and resets the geometry; the section id stays.
    virtual void FreeMemory();

    void SetSectionId(int sectionId);
    int GetSectionId() const;

    Volume& GetPixelData();
    const Volume& GetPixelData() const;
    ImageDataBase::IMAGE_DATA_TYPE GetPixelDataType() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetDepth() const;
    int GetSliceSize() const;
    int GetSliceSizeInBytes() const;
    void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);

    void SetSpacingInMM(float fColumn, float fRow, float fSlice);
    float GetColumnSpacing() const;
    float GetRowSpacing() const;
    float GetSliceSpacing() const;
    const Spacing& GetSpacingInMM() const;

    void SetSliceThickness(float fSliceThickness);
    float GetSliceThickness() const;

    void SetPositionInMM(const Point3D<float>& pt);
    void SetPositionInMM(float fX, float fY, float fZ);
    const Point3D<float>& GetPositionInMM() const;
    float GetPositionX() const;
    float GetPositionY() const;
    float GetPositionZ() const;

    // Stores both vectors normalised (a length up to 0.00001 is left as it is), the
    // slice normal row x column, and a positive slicing direction.
    void SetPlaneOrientation(const Vector3D<float>& ptRowOrientation, const Vector3D<float>& ptColumnOrientation);
    const Vector3D<float>& GetRowOrientation() const;
    const Vector3D<float>& GetColumnOrientation() const;
    const Vector3D<float>& GetSliceNormal() const;

    // Positive: normal = row x column; negative: column x row.
    void SetSlicingDirection(bool bPositive);
    bool GetSlicingDirection() const;
    bool IsSlicingDirectionNegative() const;

    // Sorts the section with the largest Z position first.
    static bool CompareByPositionZ(const SectionCommon* pA, const SectionCommon* pB);

private:
    ImplHolder<SectionCommonImpl> m_pImpl;
};

// Free form of SectionCommon::CompareByPositionZ.
bool CompareByPositionZ(const SectionCommon* pA, const SectionCommon* pB);

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SECTIONCOMMON_H
