// The listing's views: the hierarchy, or part of it, copied into plain records, and
// the reverse look-up of a file's SOP instance. Each view walks its levels once; an
// output array of the right size keeps its elements, which are overwritten.
#include <new>

#include "listing/ListingImpl.h"

namespace ZORVA {

using ListingDetail::SizeArray;

namespace {

using SeriesImpl = DicosFileListing::Series::ImplSeries;

// The instance's files, in path order, into the array.
bool CopyFiles(const DicosFileListing::SopInstance& instance, Array1D<Filename>& arrayFiles)
{
    return ListingDetail::CopyChildren(instance.GetImpl()->m_mapFiles, arrayFiles);
}

// Sizes the array to the children and fills one record per child, in order, with
// fill(child's record, record).
template <class Map, class Record, class Fill>
bool RecordsOf(const Map& children, Array1D<Record>& records, Fill fill)
{
    if (!SizeArray(records, static_cast<std::uint32_t>(children.size())))
        return false;
    std::uint32_t i = 0;
    for (const auto& entry : children)
        if (!fill(*entry.second.GetImpl(), records[i++]))
            return false;
    return true;
}

bool ModalityFilesOf(const SeriesImpl& series, Array1D<DicosFileListing::Series::ModalityFiles>& arrayFiles)
{
    if (!SizeArray(arrayFiles, static_cast<std::uint32_t>(series.m_mapInstances.size())))
        return false;
    std::uint32_t i = 0;
    for (const auto& entry : series.m_mapInstances) {
        DicosFileListing::Series::ModalityFiles& record = arrayFiles[i++];
        const DcsString dsSopClassUID(entry.first.c_str());
        record.m_dsSopClassUID = dsSopClassUID;
        record.m_dsModality = GetModalityName(dsSopClassUID);
        const auto& instances = entry.second.m_instances;
        if (!SizeArray(record.m_arraySopInstances, static_cast<std::uint32_t>(instances.size())))
            return false;
        std::uint32_t j = 0;
        for (const DicosFileListing::SopInstance& instance : instances) {
            DicosFileListing::Series::SopInstanceFiles& files = record.m_arraySopInstances[j++];
            files.m_dsSopInstanceUID = instance.GetImpl()->m_dsUID;
            files.m_dsSopClassUID = dsSopClassUID;
            if (!CopyFiles(instance, files.m_arrayFilenames))
                return false;
        }
    }
    return true;
}

bool SeriesFilesOf(const DicosFileListing::Scan::ImplScan& scan, Array1D<DicosFileListing::Scan::SeriesFiles>& arrayFiles)
{
    return RecordsOf(scan.m_mapSeries, arrayFiles, [](const SeriesImpl& series, DicosFileListing::Scan::SeriesFiles& r) {
        r.m_dsSeriesInstanceUID = series.m_dsUID;
        return ModalityFilesOf(series, r.m_arrayModalities);
    });
}

bool ScanFilesOf(const DicosFileListing::ObjectOfInspection::ImplObjectOfInspection& ooi,
                 Array1D<DicosFileListing::ObjectOfInspection::ScanFiles>& arrayFiles)
{
    return RecordsOf(ooi.m_mapScans, arrayFiles,
                     [](const DicosFileListing::Scan::ImplScan& scan, DicosFileListing::ObjectOfInspection::ScanFiles& r) {
                         r.m_dsScanInstanceUID = scan.m_dsUID;
                         return SeriesFilesOf(scan, r.m_arraySeries);
                     });
}

// Runs a view; an allocation failure empties the output and gives false.
template <class T, class View>
bool RunView(Array1D<T>& arrayFiles, View view)
{
    bool bDone = false;
    try {
        bDone = view();
    } catch (const std::bad_alloc&) {
        bDone = false;
    }
    if (!bDone)
        arrayFiles.FreeMemory();
    return bDone;
}

// Calls visit(ooi, scan, series, SOP class key, instance) for every SOP instance,
// in order.
template <class Visit>
void ForEachInstance(const DicosFileListing::ImplDicosFileListing& listing, Visit visit)
{
    for (const auto& ooi : listing.m_mapOOI)
        for (const auto& scan : ooi.second.GetImpl()->m_mapScans)
            for (const auto& series : scan.second.GetImpl()->m_mapSeries)
                for (const auto& group : series.second.GetImpl()->m_mapInstances)
                    for (const DicosFileListing::SopInstance& instance : group.second.m_instances)
                        if (!visit(*ooi.second.GetImpl(), *scan.second.GetImpl(), *series.second.GetImpl(),
                                   group.first, instance))
                            return;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

bool DicosFileListing::Series::GetModalityFiles(Array1D<ModalityFiles>& arrayFiles) const
{
    return RunView(arrayFiles, [&] { return ModalityFilesOf(*m_pImpl, arrayFiles); });
}

bool DicosFileListing::Scan::GetSeriesFiles(Array1D<SeriesFiles>& arrayFiles) const
{
    return RunView(arrayFiles, [&] { return SeriesFilesOf(*m_pImpl, arrayFiles); });
}

bool DicosFileListing::ObjectOfInspection::GetScanFiles(Array1D<ScanFiles>& arrayFiles) const
{
    return RunView(arrayFiles, [&] { return ScanFilesOf(*m_pImpl, arrayFiles); });
}

bool DicosFileListing::GetOOIFiles(Array1D<OOIFiles>& arrayFiles) const
{
    return RunView(arrayFiles, [&] {
        return RecordsOf(m_pImpl->m_mapOOI, arrayFiles,
                         [](const ObjectOfInspection::ImplObjectOfInspection& ooi, OOIFiles& r) {
                             r.m_dsOOIID = ooi.m_dsID;
                             return ScanFilesOf(ooi, r.m_arrayScans);
                         });
    });
}

bool DicosFileListing::GetSopInstanceFiles(Array1D<SopInstanceFiles>& vSopInstances) const
{
    return RunView(vSopInstances, [&] {
        std::uint32_t nCount = 0;
        for (const auto& ooi : m_pImpl->m_mapOOI)
            nCount += ooi.second.GetNumberOfFiles();  // SOP instances, by group sizes
        if (!SizeArray(vSopInstances, nCount))
            return false;
        std::uint32_t i = 0;
        bool bCopied = true;
        ForEachInstance(*m_pImpl, [&](const ObjectOfInspection::ImplObjectOfInspection& ooi,
                                      const Scan::ImplScan& scan, const Series::ImplSeries& series,
                                      const std::string& strSopClassUID, const SopInstance& instance) {
            SopInstanceFiles& record = vSopInstances[i++];
            record.m_dsSopInstanceUID = instance.GetImpl()->m_dsUID;
            record.m_dsSopClassUID = DcsString(strSopClassUID.c_str());
            record.m_dsModality = GetModalityName(record.m_dsSopClassUID);
            record.m_dsSeriesInstanceUID = series.m_dsUID;
            record.m_dsScanInstanceUID = scan.m_dsUID;
            record.m_dsOOIID = ooi.m_dsID;
            bCopied = CopyFiles(instance, record.m_arrayFilenames);
            return bCopied;
        });
        return bCopied;
    });
}

bool DicosFileListing::GetFileInfo(Array1D<FileInfo>& arrayFiles) const
{
    arrayFiles.FreeMemory();
    const bool bDone = RunView(arrayFiles, [&] {
        if (!SizeArray(arrayFiles, GetNumberOfFiles()))
            return false;
        std::uint32_t i = 0;
        ForEachInstance(*m_pImpl, [&](const ObjectOfInspection::ImplObjectOfInspection& ooi,
                                      const Scan::ImplScan& scan, const Series::ImplSeries& series,
                                      const std::string&, const SopInstance& instance) {
            for (const auto& file : instance.GetImpl()->m_mapFiles) {
                FileInfo& record = arrayFiles[i++];
                record.m_filename = file.second;
                record.m_dsSopInstanceUID = instance.GetImpl()->m_dsUID;
                record.m_dsSopClassUID = instance.GetImpl()->m_dsSopClassUID;
                record.m_dsSeriesInstanceUID = series.m_dsUID;
                record.m_dsScanInstanceUID = scan.m_dsUID;
                record.m_dsOOIID = ooi.m_dsID;
            }
            return true;
        });
        return true;
    });
    return bDone && arrayFiles.GetSize() > 0;
}

bool DicosFileListing::GetSopInstanceUID(const Filename& filename, DcsString& dsSopInstanceUID) const
{
    dsSopInstanceUID.FreeMemory();
    const std::string strPath = filename.GetFullPath();
    const SopInstance* pFound = nullptr;
    ForEachInstance(*m_pImpl, [&](const ObjectOfInspection::ImplObjectOfInspection&, const Scan::ImplScan&,
                                  const Series::ImplSeries&, const std::string&, const SopInstance& instance) {
        if (instance.GetImpl()->m_mapFiles.count(strPath) != 0)
            pFound = &instance;
        return pFound == nullptr;
    });
    if (pFound == nullptr) {
        ForEachInstance(*m_pImpl, [&](const ObjectOfInspection::ImplObjectOfInspection&, const Scan::ImplScan&,
                                      const Series::ImplSeries&, const std::string&, const SopInstance& instance) {
            for (const auto& file : instance.GetImpl()->m_mapFiles) {
                if (EqualIgnoringCase(file.first, strPath)) {
                    pFound = &instance;
                    return false;
                }
            }
            return true;
        });
    }
    if (pFound == nullptr)
        return false;
    dsSopInstanceUID = pFound->GetImpl()->m_dsUID;
    return true;
}

}  // namespace ZORVA
