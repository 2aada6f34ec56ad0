// SectionCommon: a volume of slices and its geometry.
#include "userapi/SectionCommon.h"

#include <cmath>

namespace ZORVA {

namespace {

const float kNormaliseLength = 0.00001f;

void Normalise(Vector3D<float>& v)
{
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (fLength > kNormaliseLength) {
        const float f = 1.0f / fLength;
        v.x *= f;
        v.y *= f;
        v.z *= f;
    }
}

Vector3D<float> Cross(const Vector3D<float>& a, const Vector3D<float>& b)
{
    return Vector3D<float>(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}

// False also when the difference is not a number.
bool Within(float a, float b, float fTolerance)
{
    return std::fabs(a - b) <= fTolerance;
}

}  // namespace

class SectionCommon::SectionCommonImpl {
public:
    // The geometry to its defaults; the volume and the id are left alone.
    void ResetGeometry()
    {
        m_spacing = Spacing();
        m_fSliceThickness = 1.0f;
        m_position = Point3D<float>(0, 0, 0);
        m_row = Vector3D<float>(1, 0, 0);
        m_column = Vector3D<float>(0, 1, 0);
        m_normal = Vector3D<float>(0, 0, 1);
        m_bPositive = true;
    }
    void CopyGeometry(const SectionCommonImpl& o)
    {
        m_spacing = o.m_spacing;
        m_fSliceThickness = o.m_fSliceThickness;
        m_position = o.m_position;
        m_row = o.m_row;
        m_column = o.m_column;
        m_normal = o.m_normal;
        m_bPositive = o.m_bPositive;
    }

    int m_nSectionId = 0;
    Volume m_volume{ImageDataBase::enumUndefinedDataType, MemoryPolicy::OWNS_SLICES};
    Spacing m_spacing;
    float m_fSliceThickness = 1.0f;
    Point3D<float> m_position{0, 0, 0};
    Vector3D<float> m_row{1, 0, 0};
    Vector3D<float> m_column{0, 1, 0};
    Vector3D<float> m_normal{0, 0, 1};
    bool m_bPositive = true;
};

SectionCommon::SectionCommon() {}

SectionCommon::SectionCommon(int sectionId) { m_pImpl->m_nSectionId = sectionId; }

SectionCommon::SectionCommon(const SectionCommon& section)
{
    m_pImpl->m_volume = section.m_pImpl->m_volume;
    m_pImpl->CopyGeometry(*section.m_pImpl);
}

SectionCommon::~SectionCommon()
{
    m_pImpl->m_volume.FreeMemory();
}

SectionCommon& SectionCommon::operator=(const SectionCommon& section)
{
    if (this != &section) {
        FreeMemory();
        m_pImpl->m_volume = section.m_pImpl->m_volume;
        m_pImpl->CopyGeometry(*section.m_pImpl);
    }
    return *this;
}

bool SectionCommon::operator==(const SectionCommon& section) const
{
    const SectionCommonImpl& a = *m_pImpl;
    const SectionCommonImpl& b = *section.m_pImpl;
    const float fGeometry = 0.0001f;
    const float values[][2] = {{a.m_spacing.m_fColumn, b.m_spacing.m_fColumn},
                               {a.m_spacing.m_fRow, b.m_spacing.m_fRow},
                               {a.m_spacing.m_fSlice, b.m_spacing.m_fSlice},
                               {a.m_position.x, b.m_position.x},
                               {a.m_position.y, b.m_position.y},
                               {a.m_position.z, b.m_position.z},
                               {a.m_row.x, b.m_row.x},
                               {a.m_row.y, b.m_row.y},
                               {a.m_row.z, b.m_row.z},
                               {a.m_column.x, b.m_column.x},
                               {a.m_column.y, b.m_column.y},
                               {a.m_column.z, b.m_column.z}};
    for (const auto& pair : values) {
        if (!Within(pair[0], pair[1], fGeometry))
            return false;
    }
    if (a.m_volume != b.m_volume)
        return false;
    if (!Within(a.m_fSliceThickness, b.m_fSliceThickness, 0.00001f))
        return false;
    if (a.m_bPositive != b.m_bPositive)
        return false;
    return Within(a.m_normal.x, b.m_normal.x, fGeometry) && Within(a.m_normal.y, b.m_normal.y, fGeometry) &&
           Within(a.m_normal.z, b.m_normal.z, fGeometry);
}

bool SectionCommon::operator!=(const SectionCommon& section) const { return !(*this == section); }

void SectionCommon::FreeMemory()
{
    m_pImpl->m_volume.FreeMemory();
    m_pImpl->ResetGeometry();
}

void SectionCommon::SetSectionId(int sectionId) { m_pImpl->m_nSectionId = sectionId; }
int SectionCommon::GetSectionId() const { return m_pImpl->m_nSectionId; }

Volume& SectionCommon::GetPixelData() { return m_pImpl->m_volume; }
const Volume& SectionCommon::GetPixelData() const { return m_pImpl->m_volume; }
ImageDataBase::IMAGE_DATA_TYPE SectionCommon::GetPixelDataType() const { return m_pImpl->m_volume.GetImageDataType(); }
int SectionCommon::GetWidth() const { return m_pImpl->m_volume.GetWidth(); }
int SectionCommon::GetHeight() const { return m_pImpl->m_volume.GetHeight(); }
int SectionCommon::GetDepth() const { return m_pImpl->m_volume.GetDepth(); }
int SectionCommon::GetSliceSize() const { return m_pImpl->m_volume.GetSliceSize(); }
int SectionCommon::GetSliceSizeInBytes() const { return m_pImpl->m_volume.GetSliceSizeInBytes(); }
void SectionCommon::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
{
    m_pImpl->m_volume.SetMemoryPolicy(nMemoryPolicy);
}

void SectionCommon::SetSpacingInMM(float fColumn, float fRow, float fSlice)
{
    m_pImpl->m_spacing.m_fColumn = fColumn;
    m_pImpl->m_spacing.m_fRow = fRow;
    m_pImpl->m_spacing.m_fSlice = fSlice;
}
float SectionCommon::GetColumnSpacing() const { return m_pImpl->m_spacing.m_fColumn; }
float SectionCommon::GetRowSpacing() const { return m_pImpl->m_spacing.m_fRow; }
float SectionCommon::GetSliceSpacing() const { return m_pImpl->m_spacing.m_fSlice; }
const SectionCommon::Spacing& SectionCommon::GetSpacingInMM() const { return m_pImpl->m_spacing; }

void SectionCommon::SetSliceThickness(float fSliceThickness) { m_pImpl->m_fSliceThickness = fSliceThickness; }
float SectionCommon::GetSliceThickness() const { return m_pImpl->m_fSliceThickness; }

void SectionCommon::SetPositionInMM(const Point3D<float>& pt) { m_pImpl->m_position = pt; }
void SectionCommon::SetPositionInMM(float fX, float fY, float fZ) { m_pImpl->m_position = Point3D<float>(fX, fY, fZ); }
const Point3D<float>& SectionCommon::GetPositionInMM() const { return m_pImpl->m_position; }
float SectionCommon::GetPositionX() const { return m_pImpl->m_position.x; }
float SectionCommon::GetPositionY() const { return m_pImpl->m_position.y; }
float SectionCommon::GetPositionZ() const { return m_pImpl->m_position.z; }

void SectionCommon::SetPlaneOrientation(const Vector3D<float>& ptRowOrientation,
                                        const Vector3D<float>& ptColumnOrientation)
{
    SectionCommonImpl& impl = *m_pImpl;
    impl.m_row = ptRowOrientation;
    impl.m_column = ptColumnOrientation;
    Normalise(impl.m_row);
    Normalise(impl.m_column);
    impl.m_normal = Cross(ptRowOrientation, ptColumnOrientation);
    Normalise(impl.m_normal);
    impl.m_bPositive = true;
}
const Vector3D<float>& SectionCommon::GetRowOrientation() const { return m_pImpl->m_row; }
const Vector3D<float>& SectionCommon::GetColumnOrientation() const { return m_pImpl->m_column; }
const Vector3D<float>& SectionCommon::GetSliceNormal() const { return m_pImpl->m_normal; }

void SectionCommon::SetSlicingDirection(bool bPositive)
{
    SectionCommonImpl& impl = *m_pImpl;
    impl.m_bPositive = bPositive;
    impl.m_normal = bPositive ? Cross(impl.m_row, impl.m_column) : Cross(impl.m_column, impl.m_row);
    Normalise(impl.m_normal);
}
bool SectionCommon::GetSlicingDirection() const { return m_pImpl->m_bPositive; }
bool SectionCommon::IsSlicingDirectionNegative() const { return !m_pImpl->m_bPositive; }

bool SectionCommon::CompareByPositionZ(const SectionCommon* pA, const SectionCommon* pB)
{
    return pA->GetPositionZ() > pB->GetPositionZ();
}

bool CompareByPositionZ(const SectionCommon* pA, const SectionCommon* pB)
{
    return SectionCommon::CompareByPositionZ(pA, pB);
}

}  // namespace ZORVA
