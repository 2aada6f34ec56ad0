// The listing's hierarchy: construction, copies, comparison, counts, indexed access,
// exports into arrays, the SOP class tests and emptying.
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "listing/ListingImpl.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

using ListingDetail::SizeArray;

namespace {

// The child at a position of a map, by key order.
template <class Map>
typename Map::mapped_type& ChildAt(Map& map, std::uint32_t nIndex, const char* pWhere)
{
    if (nIndex >= map.size())
        throw std::out_of_range(pWhere);
    return std::next(map.begin(), nIndex)->second;
}

template <class Map>
const typename Map::mapped_type& ChildAt(const Map& map, std::uint32_t nIndex, const char* pWhere)
{
    if (nIndex >= map.size())
        throw std::out_of_range(pWhere);
    return std::next(map.begin(), nIndex)->second;
}

// Sizes the array to the map's size and assigns the children in order.
template <class Map, class T>
bool ExportChildren(const Map& map, Array1D<T>& array)
{
    try {
        return ListingDetail::CopyChildren(map, array);
    } catch (const std::bad_alloc&) {
        array.FreeMemory();
        return false;
    }
}

// Equal maps: the same number of entries, pairwise equal keys and children.
template <class Map>
bool EqualMaps(const Map& a, const Map& b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->first != y->first || !(x->second == y->second))
            return false;
    return true;
}

// The instance at a position over the groups of a series, or null.
template <class Groups>
auto InstanceAt(Groups& groups, std::uint32_t nIndex) -> decltype(&groups.begin()->second.m_instances[0])
{
    std::size_t nLeft = nIndex;
    for (auto& entry : groups) {
        if (nLeft < entry.second.m_instances.size())
            return &entry.second.m_instances[nLeft];
        nLeft -= entry.second.m_instances.size();
    }
    return nullptr;
}

}  // namespace

// ---- SopInstance -------------------------------------------------------------------

DicosFileListing::SopInstance::SopInstance() {}
DicosFileListing::SopInstance::SopInstance(const SopInstance& instance) : m_pImpl(instance.m_pImpl) {}
DicosFileListing::SopInstance::~SopInstance() {}

DicosFileListing::SopInstance& DicosFileListing::SopInstance::operator=(const SopInstance& instance)
{
    if (this != &instance)
        m_pImpl = instance.m_pImpl;
    return *this;
}

bool DicosFileListing::SopInstance::operator==(const SopInstance& instance) const
{
    const ImplSopInstance& a = *m_pImpl;
    const ImplSopInstance& b = *instance.m_pImpl;
    if (!(a.m_dsUID == b.m_dsUID) || !(a.m_dsSopClassUID == b.m_dsSopClassUID) ||
        !(a.m_dsImageType == b.m_dsImageType))
        return false;
    return EqualMaps(a.m_mapFiles, b.m_mapFiles);
}

bool DicosFileListing::SopInstance::operator!=(const SopInstance& instance) const { return !(*this == instance); }

bool DicosFileListing::SopInstance::HasFile(const Filename& filename) const
{
    return m_pImpl->m_mapFiles.count(filename.GetFullPath()) != 0;
}

bool DicosFileListing::SopInstance::GetFilenames(Array1D<Filename>& arrayFilenames) const
{
    return ExportChildren(m_pImpl->m_mapFiles, arrayFilenames) && arrayFilenames.GetSize() > 0;
}

std::uint32_t DicosFileListing::SopInstance::GetNumberOfFilenames() const
{
    return static_cast<std::uint32_t>(m_pImpl->m_mapFiles.size());
}

const Filename& DicosFileListing::SopInstance::operator[](std::uint32_t nIndex) const
{
    return ChildAt(m_pImpl->m_mapFiles, nIndex, "DicosFileListing::SopInstance: file index out of range");
}

DcsString DicosFileListing::SopInstance::GetUID() const { return m_pImpl->m_dsUID; }
DcsString DicosFileListing::SopInstance::GetSopClassUID() const { return m_pImpl->m_dsSopClassUID; }
DcsString DicosFileListing::SopInstance::GetImageType() const { return m_pImpl->m_dsImageType; }

bool DicosFileListing::SopInstance::IsCT() const { return ZORVA::IsCT(m_pImpl->m_dsSopClassUID); }
bool DicosFileListing::SopInstance::IsDX() const { return ZORVA::IsDX(m_pImpl->m_dsSopClassUID); }
bool DicosFileListing::SopInstance::IsTDR() const { return ZORVA::IsTDR(m_pImpl->m_dsSopClassUID); }
bool DicosFileListing::SopInstance::IsAIT2D() const { return ZORVA::IsAIT2D(m_pImpl->m_dsSopClassUID); }
bool DicosFileListing::SopInstance::IsAIT3D() const { return ZORVA::IsAIT3D(m_pImpl->m_dsSopClassUID); }
bool DicosFileListing::SopInstance::IsQR() const { return ZORVA::IsQR(m_pImpl->m_dsSopClassUID); }

void DicosFileListing::SopInstance::FreeMemory()
{
    m_pImpl->m_dsUID.FreeMemory();
    m_pImpl->m_dsSopClassUID.FreeMemory();
    m_pImpl->m_dsImageType = "";
    m_pImpl->m_mapFiles.clear();
}

DicosFileListing::SopInstance::ImplSopInstance* DicosFileListing::SopInstance::GetImpl() { return m_pImpl.Get(); }
const DicosFileListing::SopInstance::ImplSopInstance* DicosFileListing::SopInstance::GetImpl() const
{
    return m_pImpl.Get();
}

// ---- Series ------------------------------------------------------------------------

DicosFileListing::Series::Series() {}
DicosFileListing::Series::Series(const Series& series) : m_pImpl(series.m_pImpl) {}
DicosFileListing::Series::~Series() {}

DicosFileListing::Series& DicosFileListing::Series::operator=(const Series& series)
{
    if (this != &series)
        m_pImpl = series.m_pImpl;
    return *this;
}

bool DicosFileListing::Series::operator==(const Series& series) const
{
    const ImplSeries& a = *m_pImpl;
    const ImplSeries& b = *series.m_pImpl;
    if (!(a.m_dsUID == b.m_dsUID) || !(a.m_dsDate == b.m_dsDate) || !(a.m_dsTime == b.m_dsTime) ||
        !(a.m_dsDescription == b.m_dsDescription) || a.m_mapInstances.size() != b.m_mapInstances.size())
        return false;
    for (auto x = a.m_mapInstances.begin(), y = b.m_mapInstances.begin(); x != a.m_mapInstances.end(); ++x, ++y) {
        if (x->first != y->first || x->second.m_instances != y->second.m_instances)
            return false;
    }
    return true;
}

bool DicosFileListing::Series::operator!=(const Series& series) const { return !(*this == series); }

bool DicosFileListing::Series::GetInstances(Array1D<SopInstance>& arrayInstances) const
{
    try {
        if (!SizeArray(arrayInstances, GetNumberOfInstances()))
            return false;
        std::uint32_t i = 0;
        for (const auto& entry : m_pImpl->m_mapInstances)
            for (const SopInstance& instance : entry.second.m_instances)
                arrayInstances[i++] = instance;
        return true;
    } catch (const std::bad_alloc&) {
        arrayInstances.FreeMemory();
        return false;
    }
}

std::uint32_t DicosFileListing::Series::GetNumberOfInstances() const
{
    std::uint32_t nCount = 0;
    for (const auto& entry : m_pImpl->m_mapInstances)
        nCount += static_cast<std::uint32_t>(entry.second.m_instances.size());
    return nCount;
}

DicosFileListing::SopInstance& DicosFileListing::Series::operator[](std::uint32_t nIndex)
{
    SopInstance* pInstance = InstanceAt(m_pImpl->m_mapInstances, nIndex);
    if (pInstance == nullptr)
        throw std::out_of_range("DicosFileListing::Series: instance index out of range");
    // The caller may change the instance: the SOP Instance UID indexes are checked
    // again before the next file is placed.
    m_pImpl->m_bIndexStale = true;
    return *pInstance;
}

const DicosFileListing::SopInstance& DicosFileListing::Series::operator[](std::uint32_t nIndex) const
{
    const SopInstance* pInstance = InstanceAt(m_pImpl->m_mapInstances, nIndex);
    if (pInstance == nullptr)
        throw std::out_of_range("DicosFileListing::Series: instance index out of range");
    return *pInstance;
}

DcsString DicosFileListing::Series::GetUID() const { return m_pImpl->m_dsUID; }
DcsString DicosFileListing::Series::GetDate() const { return m_pImpl->m_dsDate; }
DcsString DicosFileListing::Series::GetTime() const { return m_pImpl->m_dsTime; }
DcsString DicosFileListing::Series::GetDescription() const { return m_pImpl->m_dsDescription; }

namespace {

// The base classes of the CT, AIT2D and AIT3D families (1.2.840.10008.5.1.4.1.1.501.N
// and .N.1 to .N.3, with N 1, 4 and 5): the series tests and the modality names count
// these alone, not the branches .7.x, .8.x, .9.x and .10.x.
bool IsBaseOfBranch(const DcsString& dsSopClassUID, const char* pBranch)
{
    if (!dsSopClassUID.Get())
        return false;
    const std::string strRoot = std::string("1.2.840.10008.5.1.4.1.1.501.") + pBranch;
    const std::string strUID = dsSopClassUID.Get();
    return strUID == strRoot || strUID == strRoot + ".1" || strUID == strRoot + ".2" || strUID == strRoot + ".3";
}
bool IsBaseCT(const DcsString& dsSopClassUID) { return IsBaseOfBranch(dsSopClassUID, "1"); }
bool IsBaseAIT2D(const DcsString& dsSopClassUID) { return IsBaseOfBranch(dsSopClassUID, "4"); }
bool IsBaseAIT3D(const DcsString& dsSopClassUID) { return IsBaseOfBranch(dsSopClassUID, "5"); }

template <class Groups>
bool HasGroupOf(const Groups& groups, bool (*pfnIs)(const DcsString&))
{
    for (const auto& entry : groups)
        if (pfnIs(DcsString(entry.first.c_str())))
            return true;
    return false;
}

}  // namespace

bool DicosFileListing::Series::HasCT() const { return HasGroupOf(m_pImpl->m_mapInstances, &IsBaseCT); }
bool DicosFileListing::Series::HasDX() const { return HasGroupOf(m_pImpl->m_mapInstances, &ZORVA::IsDX); }
bool DicosFileListing::Series::HasTDR() const { return HasGroupOf(m_pImpl->m_mapInstances, &ZORVA::IsTDR); }
bool DicosFileListing::Series::HasAIT2D() const
{
    return HasGroupOf(m_pImpl->m_mapInstances, &IsBaseAIT2D);
}
bool DicosFileListing::Series::HasAIT3D() const
{
    return HasGroupOf(m_pImpl->m_mapInstances, &IsBaseAIT3D);
}
bool DicosFileListing::Series::HasQR() const { return HasGroupOf(m_pImpl->m_mapInstances, &ZORVA::IsQR); }

DcsString DicosFileListing::Series::GetModality() const
{
    if (m_pImpl->m_mapInstances.empty())
        return DcsString("");
    return GetModalityName(DcsString(m_pImpl->m_mapInstances.begin()->first.c_str()));
}

void DicosFileListing::Series::FreeMemory()
{
    m_pImpl->m_dsUID.FreeMemory();
    m_pImpl->m_dsDate.FreeMemory();
    m_pImpl->m_dsTime.FreeMemory();
    m_pImpl->m_dsDescription.FreeMemory();
    m_pImpl->m_mapInstances.clear();
    m_pImpl->m_bIndexStale = false;
}

DicosFileListing::Series::ImplSeries* DicosFileListing::Series::GetImpl() { return m_pImpl.Get(); }
const DicosFileListing::Series::ImplSeries* DicosFileListing::Series::GetImpl() const { return m_pImpl.Get(); }

// ---- Scan --------------------------------------------------------------------------

DicosFileListing::Scan::Scan() {}
DicosFileListing::Scan::Scan(const Scan& scan) : m_pImpl(scan.m_pImpl) {}
DicosFileListing::Scan::~Scan() {}

DicosFileListing::Scan& DicosFileListing::Scan::operator=(const Scan& scan)
{
    if (this != &scan)
        m_pImpl = scan.m_pImpl;
    return *this;
}

bool DicosFileListing::Scan::operator==(const Scan& scan) const
{
    const ImplScan& a = *m_pImpl;
    const ImplScan& b = *scan.m_pImpl;
    if (!(a.m_dsUID == b.m_dsUID) || !(a.m_dsDescription == b.m_dsDescription) || !(a.m_dsID == b.m_dsID) ||
        !(a.m_dsDate == b.m_dsDate) || !(a.m_dsTime == b.m_dsTime))
        return false;
    return EqualMaps(a.m_mapSeries, b.m_mapSeries);
}

bool DicosFileListing::Scan::operator!=(const Scan& scan) const { return !(*this == scan); }

bool DicosFileListing::Scan::GetSeries(Array1D<Series>& arraySeries) const
{
    return ExportChildren(m_pImpl->m_mapSeries, arraySeries);
}

std::uint32_t DicosFileListing::Scan::GetNumberOfSeries() const
{
    return static_cast<std::uint32_t>(m_pImpl->m_mapSeries.size());
}

std::uint32_t DicosFileListing::Scan::GetNumberOfFiles() const
{
    std::uint32_t nCount = 0;
    for (const auto& entry : m_pImpl->m_mapSeries)
        nCount += entry.second.GetNumberOfInstances();
    return nCount;
}

DicosFileListing::Series& DicosFileListing::Scan::operator[](std::uint32_t nIndex)
{
    return ChildAt(m_pImpl->m_mapSeries, nIndex, "DicosFileListing::Scan: series index out of range");
}

const DicosFileListing::Series& DicosFileListing::Scan::operator[](std::uint32_t nIndex) const
{
    return ChildAt(m_pImpl->m_mapSeries, nIndex, "DicosFileListing::Scan: series index out of range");
}

DcsString DicosFileListing::Scan::GetUID() const { return m_pImpl->m_dsUID; }
DcsString DicosFileListing::Scan::GetDescription() const { return m_pImpl->m_dsDescription; }
DcsString DicosFileListing::Scan::GetID() const { return m_pImpl->m_dsID; }
DcsString DicosFileListing::Scan::GetDate() const { return m_pImpl->m_dsDate; }
DcsString DicosFileListing::Scan::GetTime() const { return m_pImpl->m_dsTime; }

void DicosFileListing::Scan::FreeMemory()
{
    m_pImpl->m_dsUID.FreeMemory();
    m_pImpl->m_dsDescription.FreeMemory();
    m_pImpl->m_dsID.FreeMemory();
    m_pImpl->m_dsDate.FreeMemory();
    m_pImpl->m_dsTime.FreeMemory();
    m_pImpl->m_mapSeries.clear();
}

DicosFileListing::Scan::ImplScan* DicosFileListing::Scan::GetImpl() { return m_pImpl.Get(); }
const DicosFileListing::Scan::ImplScan* DicosFileListing::Scan::GetImpl() const { return m_pImpl.Get(); }

// ---- ObjectOfInspection ------------------------------------------------------------

DicosFileListing::ObjectOfInspection::ObjectOfInspection() {}
DicosFileListing::ObjectOfInspection::ObjectOfInspection(const ObjectOfInspection& ooi) : m_pImpl(ooi.m_pImpl) {}
DicosFileListing::ObjectOfInspection::~ObjectOfInspection() {}

DicosFileListing::ObjectOfInspection& DicosFileListing::ObjectOfInspection::operator=(const ObjectOfInspection& ooi)
{
    if (this != &ooi)
        m_pImpl = ooi.m_pImpl;
    return *this;
}

bool DicosFileListing::ObjectOfInspection::operator==(const ObjectOfInspection& ooi) const
{
    const ImplObjectOfInspection& a = *m_pImpl;
    const ImplObjectOfInspection& b = *ooi.m_pImpl;
    if (!(a.m_dsID == b.m_dsID) || !(a.m_dsType == b.m_dsType))
        return false;
    return EqualMaps(a.m_mapScans, b.m_mapScans);
}

bool DicosFileListing::ObjectOfInspection::operator!=(const ObjectOfInspection& ooi) const
{
    return !(*this == ooi);
}

bool DicosFileListing::ObjectOfInspection::GetScans(Array1D<Scan>& arrayScans) const
{
    return ExportChildren(m_pImpl->m_mapScans, arrayScans);
}

std::uint32_t DicosFileListing::ObjectOfInspection::GetNumberOfScans() const
{
    return static_cast<std::uint32_t>(m_pImpl->m_mapScans.size());
}

std::uint32_t DicosFileListing::ObjectOfInspection::GetNumberOfFiles() const
{
    std::uint32_t nCount = 0;
    for (const auto& entry : m_pImpl->m_mapScans)
        nCount += entry.second.GetNumberOfFiles();
    return nCount;
}

DicosFileListing::Scan& DicosFileListing::ObjectOfInspection::operator[](std::uint32_t nIndex)
{
    return ChildAt(m_pImpl->m_mapScans, nIndex, "DicosFileListing::ObjectOfInspection: scan index out of range");
}

const DicosFileListing::Scan& DicosFileListing::ObjectOfInspection::operator[](std::uint32_t nIndex) const
{
    return ChildAt(m_pImpl->m_mapScans, nIndex, "DicosFileListing::ObjectOfInspection: scan index out of range");
}

DcsString DicosFileListing::ObjectOfInspection::GetID() const { return m_pImpl->m_dsID; }
DcsString DicosFileListing::ObjectOfInspection::GetType() const { return m_pImpl->m_dsType; }

void DicosFileListing::ObjectOfInspection::FreeMemory()
{
    m_pImpl->m_dsID.FreeMemory();
    m_pImpl->m_dsType.FreeMemory();
    for (auto& entry : m_pImpl->m_mapScans)
        entry.second.FreeMemory();
}

DicosFileListing::ObjectOfInspection::ImplObjectOfInspection* DicosFileListing::ObjectOfInspection::GetImpl()
{
    return m_pImpl.Get();
}
const DicosFileListing::ObjectOfInspection::ImplObjectOfInspection*
DicosFileListing::ObjectOfInspection::GetImpl() const
{
    return m_pImpl.Get();
}

// ---- DicosFileListing --------------------------------------------------------------

DicosFileListing::DicosFileListing() {}
DicosFileListing::DicosFileListing(const DicosFileListing& listing) : m_pImpl(listing.m_pImpl) {}
DicosFileListing::~DicosFileListing() {}

DicosFileListing& DicosFileListing::operator=(const DicosFileListing& listing)
{
    if (this != &listing)
        m_pImpl = listing.m_pImpl;
    return *this;
}

bool DicosFileListing::operator==(const DicosFileListing& listing) const
{
    return EqualMaps(m_pImpl->m_mapOOI, listing.m_pImpl->m_mapOOI);
}

bool DicosFileListing::operator!=(const DicosFileListing& listing) const { return !(*this == listing); }

void DicosFileListing::Cancel() { m_pImpl->m_bCancel = true; }
bool DicosFileListing::IsCanceled() const { return m_pImpl->m_bCancel; }

void DicosFileListing::FreeMemory()
{
    m_pImpl->m_bCancel = false;
    m_pImpl->m_mapOOI.clear();
}

bool DicosFileListing::GetObjectsOfInspection(Array1D<ObjectOfInspection>& arrayOOIs) const
{
    return ExportChildren(m_pImpl->m_mapOOI, arrayOOIs);
}

std::uint32_t DicosFileListing::GetNumberOfObjectsOfInspection() const
{
    return static_cast<std::uint32_t>(m_pImpl->m_mapOOI.size());
}

std::uint32_t DicosFileListing::GetNumberOfFiles() const { return ListingDetail::CountFiles(*m_pImpl); }

std::uint32_t ListingDetail::CountFiles(const DicosFileListing::ImplDicosFileListing& listing)
{
    std::uint32_t nCount = 0;
    for (const auto& ooi : listing.m_mapOOI)
        for (const auto& scan : ooi.second.GetImpl()->m_mapScans)
            for (const auto& series : scan.second.GetImpl()->m_mapSeries)
                for (const auto& group : series.second.GetImpl()->m_mapInstances)
                    for (const DicosFileListing::SopInstance& instance : group.second.m_instances)
                        nCount += instance.GetNumberOfFilenames();
    return nCount;
}

const DicosFileListing::ObjectOfInspection& DicosFileListing::operator[](std::uint32_t nIndex) const
{
    return ChildAt(m_pImpl->m_mapOOI, nIndex, "DicosFileListing: object of inspection index out of range");
}

DicosFileListing::ImplDicosFileListing* DicosFileListing::GetImpl() { return m_pImpl.Get(); }
const DicosFileListing::ImplDicosFileListing* DicosFileListing::GetImpl() const { return m_pImpl.Get(); }

// ---- SOP class families ------------------------------------------------------------

bool IsCT(const DcsString& dsSopClassUID) { return IsCTSopClassUID(dsSopClassUID); }

bool IsDX(const DcsString& dsSopClassUID)
{
    return IsDXPresentationSopClassUID(dsSopClassUID) || IsDXProcessingSopClassUID(dsSopClassUID);
}

bool IsQR(const DcsString& dsSopClassUID) { return IsQRSopClassUID(dsSopClassUID); }
bool IsTDR(const DcsString& dsSopClassUID) { return IsTDRSopClassUID(dsSopClassUID); }
bool IsAIT2D(const DcsString& dsSopClassUID) { return IsAIT2DSopClassUID(dsSopClassUID); }
bool IsAIT3D(const DcsString& dsSopClassUID) { return IsAIT3DSopClassUID(dsSopClassUID); }

DcsString GetModalityName(const DcsString& dsSopClassUID)
{
    if (IsBaseCT(dsSopClassUID))
        return DcsString("CT");
    if (IsBaseAIT2D(dsSopClassUID))
        return DcsString("AIT2D");
    if (IsBaseAIT3D(dsSopClassUID))
        return DcsString("AIT3D");
    if (IsDXPresentationSopClassUID(dsSopClassUID))
        return DcsString("DX (Presentation)");
    if (IsDXProcessingSopClassUID(dsSopClassUID))
        return DcsString("DX (Processing)");
    if (IsQRSopClassUID(dsSopClassUID))
        return DcsString("QR");
    if (IsTDRSopClassUID(dsSopClassUID))
        return DcsString("TDR");
    return DcsString("");
}

const char* GetDicosFileExtension() { return ".dcs"; }

}  // namespace ZORVA
