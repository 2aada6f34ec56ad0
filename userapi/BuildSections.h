// BuildSectionsBase: frames of one or several multiframe aggregates into sections.
// The frames are grouped by plane normal, ordered, cut into runs of even spacing, and
// each run becomes one section whose volume takes the frames' slices (moved without
// copying pixels, or copied when the caller keeps its aggregates).
//
// Geometry: a run's spacing is the distance between slice planes, |d . N| with N the
// group's unit normal; slice i of a section lies at its position + i x spacing x s x N
// (s the slicing direction). The builds log nothing; they report through their result.
//
// The class template serves every multiframe scan (CT, AIT3D): the derived record
// supplies the section list's allocation, the copy of one functional-group record into
// a section, and the aggregate's plane orientation and image pixel macro. The
// orientation macro reads as GetImageOrientation(Vector3D<float>& row,
// Vector3D<float>& column), true when all six values are there.
#ifndef ZORVA_USERAPI_BUILDSECTIONS_H
#define ZORVA_USERAPI_BUILDSECTIONS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "memory/ImagePixelMacroBridge.h"
#include "memory/Point3D.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacro.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"

namespace ZORVA {

namespace SectionBuilding {

const float kNormalTolerance = 0.00001f;
const float kSpacingTolerance = 0.01f;

inline Vector3D<float> Cross(const Vector3D<float>& r, const Vector3D<float>& c)
{
    return Vector3D<float>(r.y * c.z - r.z * c.y, r.z * c.x - r.x * c.z, r.x * c.y - r.y * c.x);
}

inline float Length(const Vector3D<float>& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Scaled to length 1 when longer than the tolerance, else unchanged.
inline Vector3D<float> Unit(const Vector3D<float>& v)
{
    const float f = Length(v);
    return f > kNormalTolerance ? Vector3D<float>(v.x / f, v.y / f, v.z / f) : v;
}

// Slice i of a section (CT or AIT3D): its position plus i x slice spacing along the unit
// normal (row x column), backwards for a negative slicing direction; the geometry the
// builds below read back.
template <class SectionT>
Point3D<float> SlicePosition(const SectionT& section, std::uint32_t i)
{
    const Vector3D<float> n = Unit(Cross(section.GetRowOrientation(), section.GetColumnOrientation()));
    const float fStep = float(i) * section.GetSliceSpacing() * (section.GetSlicingDirection() ? 1.0f : -1.0f);
    const Point3D<float>& p = section.GetPositionInMM();
    return Point3D<float>(p.x + fStep * n.x, p.y + fStep * n.y, p.z + fStep * n.z);
}

// Each component within the tolerance; a NaN never matches.
inline bool SameNormal(const Vector3D<float>& a, const Vector3D<float>& b)
{
    return std::fabs(a.x - b.x) <= kNormalTolerance && std::fabs(a.y - b.y) <= kNormalTolerance &&
           std::fabs(a.z - b.z) <= kNormalTolerance;
}

// The position of a plane position macro; (0, 0, 0) and false unless all three values are.
inline bool ReadPosition(const PlanePosition* pPosition, Point3D<float>& pt)
{
    pt = Point3D<float>(0, 0, 0);
    if (!pPosition)
        return false;
    float x = 0, y = 0, z = 0;
    const bool bRead = pPosition->GetImagePosition(x, y, z);
    if (bRead)
        pt = Point3D<float>(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y, std::isnan(z) ? 0 : z);
    return bRead;
}

// The distance between the planes of two positions d apart: |d . N| with N the unit
// normal; the largest coordinate difference when the normal has no length.
inline float PlaneDistance(const Vector3D<float>& d, const Vector3D<float>& unitNormal)
{
    if (Length(unitNormal) <= kNormalTolerance)
        return std::max(std::fabs(d.x), std::max(std::fabs(d.y), std::fabs(d.z)));
    return std::fabs(d.x * unitNormal.x + d.y * unitNormal.y + d.z * unitNormal.z);
}

// One frame on its way into a section.
struct FrameRecord {
    std::uint32_t m_nFrame = 0;
    std::uint32_t m_nModule = 0;
    // The slice size of the frame's pixel data (width in the upper half, height in the
    // lower): frames of different sizes never share a section.
    std::uint64_t m_nSize = 0;
    Point3D<float> m_position;
    Vector3D<float> m_normal{0, 0, 0};
};

inline float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }

inline Point3D<float> Along(const Point3D<float>& origin, const Vector3D<float>& n, float fDistance)
{
    return Point3D<float>(origin.x + fDistance * n.x, origin.y + fDistance * n.y, origin.z + fDistance * n.z);
}

// All six values read and finite (a frame of another kind gets a group of its own,
// and a normal that is not a number would match no group).
template <class PlaneOrientationT>
bool ReadOrientation(const PlaneOrientationT* pOrientation, Vector3D<float>& r, Vector3D<float>& c)
{
    return pOrientation && pOrientation->GetImageOrientation(r, c) && std::isfinite(r.x) && std::isfinite(r.y) &&
           std::isfinite(r.z) && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

// The shared orientation when it reads, else the frame's own, else the defaults.
template <class PlaneOrientationT>
void FrameOrientation(const PlaneOrientationT* pShared, const PlaneOrientationT* pOwn, Vector3D<float>& row,
                      Vector3D<float>& column)
{
    Vector3D<float> r(0, 0, 0), c(0, 0, 0);
    if (ReadOrientation(pShared, r, c) || ReadOrientation(pOwn, r, c)) {
        row = r;
        column = c;
        return;
    }
    row = Vector3D<float>(1, 0, 0);
    column = Vector3D<float>(0, 1, 0);
}

// Frames that share one plane normal, in the order the build gives them.
struct FrameGroup {
    Vector3D<float> m_normal{0, 0, 0};
    std::vector<FrameRecord> m_vFrames;

    // The several-aggregate build's membership test and position of frame nFrame of
    // aggregate nModule. Its unit normal comes from the shared orientation, else the
    // frame's own (ownOrientation(pFrame) gives that macro), else (0, 0, 1). An empty
    // group takes that normal; a group of another normal refuses the frame (false).
    // Position: the shared position stepped nFrame slice thicknesses along the normal
    // (the shared measurement's thickness, else the frame's, else 1), else the frame's
    // own position, else (0, 0, 0). The record is appended; true.
    template <class PlaneOrientationT, class FrameMacros, class OwnOrientation>
    bool AddFrame(const PlaneOrientationT* pSharedOrientation, const PlanePosition* pSharedPosition,
                  const PixelMeasurement* pSharedMeasurement, const FrameMacros* pFrame, std::uint32_t nFrame,
                  std::uint32_t nModule, OwnOrientation ownOrientation)
    {
        Vector3D<float> row(1, 0, 0), column(0, 1, 0);
        FrameOrientation<PlaneOrientationT>(pSharedOrientation, pFrame ? ownOrientation(pFrame) : nullptr, row,
                                            column);
        const Vector3D<float> n = Unit(Cross(Unit(row), Unit(column)));
        if (m_vFrames.empty())
            m_normal = n;
        else if (!SameNormal(m_normal, n))
            return false;
        FrameRecord frame;
        frame.m_nFrame = nFrame;
        frame.m_nModule = nModule;
        frame.m_normal = m_normal;
        Point3D<float> origin;
        if (ReadPosition(pSharedPosition, origin)) {
            const PixelMeasurement* pMeasurement =
                pSharedMeasurement ? pSharedMeasurement : pFrame ? pFrame->GetPixelMeasurement() : nullptr;
            const float fThickness = pMeasurement ? Finite(pMeasurement->GetSliceThickness()) : 1.0f;
            frame.m_position = Along(origin, m_normal, float(nFrame) * fThickness);
        } else if (pFrame) {
            ReadPosition(pFrame->GetPlanePosition(), frame.m_position);
        }
        m_vFrames.push_back(frame);
        return true;
    }
};

// Frames first .. last of a group's ordered list, evenly spaced.
struct FrameRun {
    std::uint32_t m_nFirst = 0;
    std::uint32_t m_nLast = 0;
    float m_fSpacing = 0;
    Vector3D<float> m_step{0, 0, 0};
};

// The axis along which CompareFramePosition orders: x or y when that component of the
// normal is strictly the largest, else z.
inline int OrderAxis(const Vector3D<float>& n)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax > ay && ax > az)
        return 0;
    if (ay > ax && ay > az)
        return 1;
    return 2;
}

inline float Coordinate(const Point3D<float>& p, int nAxis) { return nAxis == 0 ? p.x : nAxis == 1 ? p.y : p.z; }

// True when a comes before b along the order axis of a's normal.
inline bool CompareFramePosition(const FrameRecord& a, const FrameRecord& b)
{
    const int nAxis = OrderAxis(a.m_normal);
    return Coordinate(a.m_position, nAxis) < Coordinate(b.m_position, nAxis);
}

// Cuts a group's ordered frames into runs of even spacing: a frame joins the run while
// its plane distance to the frame before is within 0.01 of the step before it (so a
// slow drift never splits a run) and its slice size is the one before it; otherwise a
// run starts at it, and the step after a new start is always taken.
inline std::vector<FrameRun> CutRuns(const FrameGroup& group)
{
    std::vector<FrameRun> vRuns;
    const std::vector<FrameRecord>& v = group.m_vFrames;
    if (v.empty())
        return vRuns;
    const Vector3D<float> unitNormal = Unit(group.m_normal);
    FrameRun run;
    float fExpected = 0;
    bool bRestart = false;
    for (std::uint32_t i = 1; i < v.size(); ++i) {
        const Point3D<float>& a = v[i - 1].m_position;
        const Point3D<float>& b = v[i].m_position;
        const Vector3D<float> d(b.x - a.x, b.y - a.y, b.z - a.z);
        const float s = PlaneDistance(d, unitNormal);
        if (v[i].m_nSize != v[i - 1].m_nSize) {
            // Another slice size: the run ends, the next one starts afresh at frame i.
            run.m_nLast = i - 1;
            vRuns.push_back(run);
            run = FrameRun();
            run.m_nFirst = i;
            bRestart = true;
            continue;
        }
        if (i == 1 || bRestart)
            fExpected = s;
        if (std::fabs(s - fExpected) <= kSpacingTolerance) {
            run.m_fSpacing = s;
            run.m_step = d;
            bRestart = false;
        } else {
            run.m_nLast = i - 1;
            vRuns.push_back(run);
            run = FrameRun();
            run.m_nFirst = i;
            run.m_fSpacing = s;
            run.m_step = d;
            bRestart = true;
        }
        fExpected = s;
    }
    run.m_nLast = std::uint32_t(v.size() - 1);
    vRuns.push_back(run);
    return vRuns;
}

}  // namespace SectionBuilding

template <class Module, class MultiframeFunctionalGroupMacros, class SectionT, class PlaneOrientationT>
class BuildSectionsBase {
public:
    typedef SectionBuilding::FrameRecord FrameRecord;
    typedef SectionBuilding::FrameGroup FrameGroup;
    typedef SectionBuilding::FrameRun FrameRun;

    // One functional-group record (shared or per-frame) into a section.
    virtual void SetSectionFromMacros(const MultiframeFunctionalGroupMacros& macros, SectionT& section) = 0;
    // A new section appended to the object's list; null when it cannot be made.
    virtual SectionT* AllocateSection() = 0;
    virtual const PlaneOrientationT* GetPlaneOrientationMacro(const MultiframeFunctionalGroupMacros* pMacros) const = 0;
    virtual const ImagePixelMacro& GetImagePixelMacro(const Module& module) const = 0;
    virtual ImagePixelMacro& GetImagePixelMacro(Module& module) = 0;

    // The frames of one aggregate. False, nothing made and the pixel data untouched,
    // without a shared record, or without a shared plane orientation unless every
    // frame has a plane position of its own; false also when a slice did not reach
    // its section (the sections made stay).
    bool BuildSections(Module* pModule, std::vector<SectionT*>& vSections, bool bMoveData)
    {
        using namespace SectionBuilding;
        if (!pModule)
            return false;
        auto& groups = pModule->GetMultiframeFunctionalGroups();
        const MultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
        const PlaneOrientationT* pOrientation = GetPlaneOrientationMacro(pShared);
        if (!pShared)
            return false;
        const auto& vPerFrame = groups.GetPerFrameFunctionalGroups();
        const std::uint32_t k = vPerFrame.GetSize();
        bool bAllPositioned = k > 0;
        for (std::uint32_t j = 0; j < k && bAllPositioned; ++j)
            bAllPositioned = vPerFrame[j].GetPlanePosition() != nullptr;
        // Frames that each carry their plane may leave the shared orientation out;
        // otherwise the shared orientation places them. Refusing every file without a
        // shared orientation would leave a valid file, whose frames carry their own
        // orientation and position, unreadable.
        if (!pOrientation && !bAllPositioned)
            return false;

        std::vector<Volume> vWorking(1);
        Volume& w = vWorking[0];
        Source source;
        TakeOrView(GetImagePixelMacro(*pModule), w, bMoveData, source);
        const std::uint32_t nDepth = std::uint32_t(std::max(0, w.GetDepth()));

        const PixelMeasurement* pMeasurement = pShared->GetPixelMeasurement();
        const float fThickness = pMeasurement ? Finite(pMeasurement->GetSliceThickness()) : 1.0f;

        std::vector<FrameGroup> vGroups;
        if (bAllPositioned) {
            for (std::uint32_t j = 0; j < k; ++j) {
                Vector3D<float> row(1, 0, 0), column(0, 1, 0);
                FrameOrientation(pOrientation, &vPerFrame[j], row, column);
                const Vector3D<float> n = Cross(row, column);
                FrameRecord frame;
                frame.m_nFrame = j;
                ReadPosition(vPerFrame[j].GetPlanePosition(), frame.m_position);
                GroupOf(vGroups, n, std::min(k, nDepth)).m_vFrames.push_back(frame);
            }
        } else {
            Point3D<float> origin;
            ReadPosition(pShared->GetPlanePosition(), origin);
            Vector3D<float> row(0, 0, 0), column(0, 0, 0);
            if (!ReadOrientation(pOrientation, row, column))
                row = column = Vector3D<float>(0, 0, 0);
            const Vector3D<float> n = Unit(Cross(row, column));
            const std::uint32_t nFrames = k > 0 ? k : nDepth;
            if (nFrames > 0) {
                FrameGroup group;
                group.m_normal = n;
                group.m_vFrames.reserve(std::min(nFrames, nDepth));
                for (std::uint32_t j = 0; j < nFrames; ++j) {
                    FrameRecord frame;
                    frame.m_nFrame = j;
                    if (k > 0)
                        ReadPosition(vPerFrame[j].GetPlanePosition(), frame.m_position);
                    else
                        frame.m_position = Along(origin, n, float(j) * fThickness);
                    group.m_vFrames.push_back(frame);
                }
                vGroups.push_back(group);
            }
        }

        std::vector<Module*> vModules(1, pModule);
        bool bResult = true;
        for (FrameGroup& group : vGroups)
            bResult = MakeSections(group, vModules, vWorking, source, vSections, bMoveData) && bResult;
        return bResult;
    }

    // The frames of several aggregates of one instance, in list order. With bMoveData
    // every aggregate gives up its pixel data; their memory policies and managers must
    // agree, else false before any section is made. True for an empty list.
    bool BuildSections(std::vector<Module*>& vSeries, std::vector<SectionT*>& vSections, bool bMoveData)
    {
        using namespace SectionBuilding;
        std::vector<Volume> vWorking(vSeries.size());
        Source source;
        bool bAgreed = true;
        for (std::size_t m = 0; m < vSeries.size(); ++m) {
            if (!vSeries[m])
                return false;
            Source one;
            bAgreed = TakeOrView(GetImagePixelMacro(*vSeries[m]), vWorking[m], bMoveData, one) && bAgreed;
            if (one.m_nPolicy != MemoryPolicy::MEMORY_POLICY_UNKNOWN) {
                if (source.m_nPolicy == MemoryPolicy::MEMORY_POLICY_UNKNOWN)
                    source.m_nPolicy = one.m_nPolicy;
                else if (source.m_nPolicy != one.m_nPolicy)
                    bAgreed = false;
            }
            if (source.m_pManager && one.m_pManager != source.m_pManager)
                bAgreed = false;
            if (!source.m_pManager && one.m_pManager)
                source.m_pManager = one.m_pManager;
        }
        if (!bAgreed)
            return false;
        if (source.m_nPolicy == MemoryPolicy::MEMORY_POLICY_UNKNOWN)
            source.m_nPolicy = MemoryPolicy::OWNS_SLICES;

        std::vector<FrameGroup> vGroups;
        for (std::size_t m = 0; m < vSeries.size(); ++m) {
            auto& groups = vSeries[m]->GetMultiframeFunctionalGroups();
            const MultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
            const PlaneOrientationT* pOrientation = GetPlaneOrientationMacro(pShared);
            const PlanePosition* pSharedPosition = pShared ? pShared->GetPlanePosition() : nullptr;
            const PixelMeasurement* pSharedMeasurement = pShared ? pShared->GetPixelMeasurement() : nullptr;
            const auto& vPerFrame = groups.GetPerFrameFunctionalGroups();
            const std::uint32_t nDepth = std::uint32_t(std::max(0, vWorking[m].GetDepth()));
            const std::uint32_t nFrames =
                vPerFrame.GetSize() > 0 ? vPerFrame.GetSize() : std::uint32_t(groups.GetNumberOfFrames());
            const auto ownOrientation = [this](const MultiframeFunctionalGroupMacros* p) {
                return GetPlaneOrientationMacro(p);
            };
            for (std::uint32_t j = 0; j < nFrames; ++j) {
                const MultiframeFunctionalGroupMacros* pFrame = j < vPerFrame.GetSize() ? &vPerFrame[j] : nullptr;
                FrameGroup* pGroup = nullptr;
                for (FrameGroup& group : vGroups) {
                    if (group.AddFrame(pOrientation, pSharedPosition, pSharedMeasurement, pFrame, j, std::uint32_t(m),
                                       ownOrientation)) {
                        pGroup = &group;
                        break;
                    }
                }
                if (!pGroup) {
                    vGroups.push_back(FrameGroup());
                    pGroup = &vGroups.back();
                    pGroup->m_vFrames.reserve(std::min(nFrames, nDepth));
                    pGroup->AddFrame(pOrientation, pSharedPosition, pSharedMeasurement, pFrame, j, std::uint32_t(m),
                                     ownOrientation);
                }
                pGroup->m_vFrames.back().m_nSize = SizeOf(vWorking[m]);
            }
        }

        bool bResult = true;
        for (FrameGroup& group : vGroups) {
            std::stable_sort(group.m_vFrames.begin(), group.m_vFrames.end(), CompareFramePosition);
            bResult = MakeSections(group, vSeries, vWorking, source, vSections, bMoveData) && bResult;
        }
        return bResult;
    }

protected:
    ~BuildSectionsBase() = default;

private:
    // The memory policy and manager the sections' volumes take over.
    struct Source {
        MemoryPolicy::VOLUME_MEMORY_POLICY m_nPolicy = MemoryPolicy::MEMORY_POLICY_UNKNOWN;
        IMemoryManager* m_pManager = nullptr;
    };

    static std::uint64_t SizeOf(const Volume& w)
    {
        return (std::uint64_t(std::uint32_t(w.GetWidth())) << 32) | std::uint32_t(w.GetHeight());
    }

    // The shared orientation when it reads, else the frame's own, else the defaults.
    void FrameOrientation(const PlaneOrientationT* pShared, const MultiframeFunctionalGroupMacros* pFrame,
                          Vector3D<float>& row, Vector3D<float>& column) const
    {
        SectionBuilding::FrameOrientation<PlaneOrientationT>(pShared, pFrame ? GetPlaneOrientationMacro(pFrame) : nullptr,
                                                             row, column);
    }

    // The first group whose normal matches n, else a new one (its list reserved for at
    // most nReserve frames).
    static FrameGroup& GroupOf(std::vector<FrameGroup>& vGroups, const Vector3D<float>& n, std::uint32_t nReserve)
    {
        for (FrameGroup& group : vGroups) {
            if (SectionBuilding::SameNormal(group.m_normal, n))
                return group;
        }
        vGroups.push_back(FrameGroup());
        vGroups.back().m_normal = n;
        vGroups.back().m_vFrames.reserve(nReserve);
        return vGroups.back();
    }

    // With bMoveData the macro's pixel data moves into w (its manager remembered and
    // cleared); otherwise w views the macro's frames, which stay the macro's. False
    // when the macro holds no pixel data (a move of none would succeed, moving nothing).
    static bool TakeOrView(ImagePixelMacro& macro, Volume& w, bool bMoveData, Source& source)
    {
        bool bTaken = false;
        if (bMoveData) {
            bTaken = HeldPixelDataType(macro) != ImageDataBase::enumUndefinedDataType && w.Move(macro, false);
            source.m_nPolicy = w.GetMemoryPolicy();
            source.m_pManager = w.GetMemoryManager();
            w.SetMemoryManager(nullptr);
        } else {
            bTaken = macro.GetPixelData(w);
            source.m_nPolicy = MemoryPolicy::OWNS_SLICES;
        }
        return bTaken;
    }

    // One section per run of the group.
    bool MakeSections(FrameGroup& group, std::vector<Module*>& vModules, std::vector<Volume>& vWorking,
                      const Source& source, std::vector<SectionT*>& vSections, bool bMoveData)
    {
        using namespace SectionBuilding;
        bool bResult = true;
        const Vector3D<float> unitNormal = Unit(group.m_normal);
        for (const FrameRun& run : CutRuns(group)) {
            const FrameRecord& first = group.m_vFrames[run.m_nFirst];
            SectionT* pSection = AllocateSection();
            if (!pSection || vSections.empty() || vSections.back() != pSection) {
                bResult = false;
                continue;
            }
            Module& module = *vModules[first.m_nModule];
            const auto& groups = module.GetMultiframeFunctionalGroups();
            const MultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
            if (pShared)
                SetSectionFromMacros(*pShared, *pSection);
            const auto& vPerFrame = groups.GetPerFrameFunctionalGroups();
            if (first.m_nFrame < vPerFrame.GetSize())
                SetSectionFromMacros(vPerFrame[first.m_nFrame], *pSection);
            pSection->SetPositionInMM(first.m_position);
            pSection->SetSpacingInMM(pSection->GetColumnSpacing(), pSection->GetRowSpacing(), run.m_fSpacing);
            const float fDot = unitNormal.x * run.m_step.x + unitNormal.y * run.m_step.y + unitNormal.z * run.m_step.z;
            pSection->SetSlicingDirection(fDot > 0 || run.m_nFirst == run.m_nLast);

            Volume& w = vWorking[first.m_nModule];
            Volume& target = pSection->GetPixelData();
            const std::uint32_t nLength = run.m_nLast - run.m_nFirst + 1;
            if (bMoveData) {
                target.Allocate(w.GetImageDataType());
                target.SetMemoryPolicy(source.m_nPolicy);
                target.SetMemoryManager(source.m_pManager);
                for (std::uint32_t i = run.m_nFirst; i <= run.m_nLast; ++i) {
                    const FrameRecord& frame = group.m_vFrames[i];
                    bResult = target.AddSlice(vWorking[frame.m_nModule], frame.m_nFrame,
                                              Array3DLargeBase::EARLY_OUT) &&
                              bResult;
                }
            } else {
                if (!target.Allocate(w.GetImageDataType(), std::uint32_t(std::max(0, w.GetWidth())),
                                     std::uint32_t(std::max(0, w.GetHeight())), nLength)) {
                    bResult = false;
                    continue;
                }
                for (std::uint32_t i = 0; i < nLength; ++i) {
                    const FrameRecord& frame = group.m_vFrames[run.m_nFirst + i];
                    bResult = target.CopySlice(vWorking[frame.m_nModule], frame.m_nFrame, i) && bResult;
                }
            }
        }
        return bResult;
    }
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_BUILDSECTIONS_H
