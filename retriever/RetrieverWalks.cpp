// The walks of DicosDataRetriever over listings and view arrays, and the
// search-then-retrieve operations.

#include <sys/stat.h>

#include <set>
#include <utility>

#include "listing/ListingImpl.h"
#include "retriever/DicosDataRetriever.h"
#include "retriever/RetrieverImpl.h"

namespace ZORVA {

namespace {

// A filter matches when it is empty or equal to the key.
bool Matches(const DcsString& dsFilter, const DcsString& dsKey) { return dsFilter.IsEmpty() || dsFilter == dsKey; }

}  // namespace

// ---- Listing objects -----------------------------------------------------------------
// Each walk goes through its level once, in key order; the callback is checked again
// before each SOP instance (a callback that clears it makes the later ones fail).

bool DicosDataRetriever::Retrieve(const DicosFileListing& listing, bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (const auto& entry : listing.GetImpl()->m_mapOOI)
        bResult = Retrieve(entry.second, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const DicosFileListing::ObjectOfInspection& ooi, bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (const auto& entry : ooi.GetImpl()->m_mapScans)
        bResult = Retrieve(entry.second, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const DicosFileListing::Scan& scan, bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (const auto& entry : scan.GetImpl()->m_mapSeries)
        bResult = Retrieve(entry.second, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const DicosFileListing::Series& series, bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    // The SOP class groups in class order, each in creation order, visited once.
    for (const auto& group : series.GetImpl()->m_mapInstances) {
        const auto& instances = group.second.m_instances;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            if (m_pImpl->m_pCallback == nullptr) {
                bResult = false;
                continue;
            }
            bResult = Retrieve(instances[i], bFromOpticalDrive) && bResult;
        }
    }
    return bResult;
}

// ---- View arrays ---------------------------------------------------------------------

bool DicosDataRetriever::Retrieve(const Array1D<DicosFileListing::ObjectOfInspection::ScanFiles>& arrayScans,
                                  bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (std::uint32_t i = 0; i < arrayScans.GetSize(); ++i)
        bResult = Retrieve(arrayScans[i].m_arraySeries, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const Array1D<DicosFileListing::Scan::SeriesFiles>& arraySeries,
                                  bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (std::uint32_t i = 0; i < arraySeries.GetSize(); ++i)
        bResult = Retrieve(arraySeries[i].m_arrayModalities, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const Array1D<DicosFileListing::Series::ModalityFiles>& arrayModalities,
                                  bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (std::uint32_t i = 0; i < arrayModalities.GetSize(); ++i)
        bResult = Retrieve(arrayModalities[i].m_arraySopInstances, bFromOpticalDrive) && bResult;
    return bResult;
}

bool DicosDataRetriever::Retrieve(const Array1D<DicosFileListing::Series::SopInstanceFiles>& arrayInstances,
                                  bool bFromOpticalDrive)
{
    if (m_pImpl->m_pCallback == nullptr)
        return false;
    bool bResult = true;
    for (std::uint32_t i = 0; i < arrayInstances.GetSize(); ++i) {
        if (m_pImpl->m_pCallback == nullptr) {
            bResult = false;
            continue;
        }
        bResult = Retrieve(arrayInstances[i], bFromOpticalDrive) && bResult;
    }
    return bResult;
}

// ---- Filtered walk -------------------------------------------------------------------

bool DicosDataRetriever::Retrieve(const Array1D<DicosFileListing::OOIFiles>& arrayOOIs, const DcsString& dsOOIID,
                                  const DcsString& dsScanInstanceUID, const DcsString& dsSeriesInstanceUID,
                                  const DcsString& dsSopClassUID, const DcsString& dsSopInstanceUID,
                                  bool bFromOpticalDrive)
{
    bool bAllGood = true;
    std::uint32_t nRetrieved = 0;
    for (std::uint32_t o = 0; o < arrayOOIs.GetSize(); ++o) {
        const DicosFileListing::OOIFiles& ooi = arrayOOIs[o];
        if (!Matches(dsOOIID, ooi.m_dsOOIID))
            continue;
        for (std::uint32_t s = 0; s < ooi.m_arrayScans.GetSize(); ++s) {
            const DicosFileListing::ObjectOfInspection::ScanFiles& scan = ooi.m_arrayScans[s];
            if (!Matches(dsScanInstanceUID, scan.m_dsScanInstanceUID))
                continue;
            for (std::uint32_t r = 0; r < scan.m_arraySeries.GetSize(); ++r) {
                const DicosFileListing::Scan::SeriesFiles& series = scan.m_arraySeries[r];
                if (!Matches(dsSeriesInstanceUID, series.m_dsSeriesInstanceUID))
                    continue;
                for (std::uint32_t m = 0; m < series.m_arrayModalities.GetSize(); ++m) {
                    const DicosFileListing::Series::ModalityFiles& group = series.m_arrayModalities[m];
                    if (!Matches(dsSopClassUID, group.m_dsSopClassUID))
                        continue;
                    for (std::uint32_t i = 0; i < group.m_arraySopInstances.GetSize(); ++i) {
                        const DicosFileListing::Series::SopInstanceFiles& instance = group.m_arraySopInstances[i];
                        if (!Matches(dsSopInstanceUID, instance.m_dsSopInstanceUID))
                            continue;
                        if (m_pImpl->m_pCallback != nullptr && Retrieve(instance, bFromOpticalDrive))
                            ++nRetrieved;
                        else
                            bAllGood = false;
                    }
                }
            }
        }
    }
    return nRetrieved > 0 && bAllGood;
}

bool DicosDataRetriever::Retrieve(const DicosFileListing& listing, const DcsString& dsOOIID,
                                  const DcsString& dsScanInstanceUID, const DcsString& dsSeriesInstanceUID,
                                  const DcsString& dsSopClassUID, const DcsString& dsSopInstanceUID,
                                  bool bFromOpticalDrive)
{
    Array1D<DicosFileListing::OOIFiles> arrayOOIs;
    listing.GetOOIFiles(arrayOOIs);
    return Retrieve(arrayOOIs, dsOOIID, dsScanInstanceUID, dsSeriesInstanceUID, dsSopClassUID, dsSopInstanceUID,
                    bFromOpticalDrive);
}

// ---- Search, then retrieve -----------------------------------------------------------

namespace {

// Runs the search with the callback's extensions and version choice (the defaults
// without a callback), hands every refused file to the callback, then retrieves what
// was found.
template <class Search>
bool SearchThenRetrieve(DicosDataRetriever& retriever, IRetrieveCallback* pCallback, bool bFromOpticalDrive,
                        Search search)
{
    DicosFileListing listing;
    Array1D<std::pair<Filename, ErrorLog> > arrayErrors;
    if (pCallback == nullptr) {
        search(listing, arrayErrors, std::set<std::string>(), false);
        return false;
    }
    const bool bFound = search(listing, arrayErrors, pCallback->m_setFileExtensions, !pCallback->VerifyDicosFiles());
    for (std::uint32_t i = 0; i < arrayErrors.GetSize(); ++i)
        pCallback->RetrieveFileError(arrayErrors[i].first, arrayErrors[i].second);
    return bFound && retriever.Retrieve(listing, bFromOpticalDrive);
}

}  // namespace

bool DicosDataRetriever::RetrieveFiles(const Array1D<Filename>& arrayFilenames, bool bFromOpticalDrive)
{
    return SearchThenRetrieve(*this, m_pImpl->m_pCallback, bFromOpticalDrive,
                              [&](DicosFileListing& listing, Array1D<std::pair<Filename, ErrorLog> >& arrayErrors,
                                  const std::set<std::string>& setExtensions, bool bExcludeVerification) {
                                  return listing.FindDicosFiles(arrayFilenames, arrayErrors, setExtensions,
                                                                bExcludeVerification, false, nullptr, nullptr);
                              });
}

bool DicosDataRetriever::RetrieveFile(const Filename& filename, bool bFromOpticalDrive)
{
    Array1D<Filename> arrayFilenames;
    if (!arrayFilenames.Add(filename)) {
        IRetrieveCallback* pCallback = m_pImpl->m_pCallback;
        if (pCallback != nullptr) {
            ErrorLog errorlog;
            errorlog.AddError(DcsString(RetrieverDetail::kFailedAllocating));
            pCallback->RetrieveFileError(filename, errorlog);
        }
        return false;
    }
    return RetrieveFiles(arrayFilenames, bFromOpticalDrive);
}

bool DicosDataRetriever::RetrieveFolder(const Folder& folder, bool bSearchSubfolders, bool bFromOpticalDrive)
{
    return SearchThenRetrieve(*this, m_pImpl->m_pCallback, bFromOpticalDrive,
                              [&](DicosFileListing& listing, Array1D<std::pair<Filename, ErrorLog> >& arrayErrors,
                                  const std::set<std::string>& setExtensions, bool bExcludeVerification) {
                                  return listing.FindDicosFiles(folder, bSearchSubfolders, arrayErrors, setExtensions,
                                                                bExcludeVerification, false, nullptr, nullptr);
                              });
}

bool DicosDataRetriever::Retrieve(const std::string& strPath, bool bSearchSubfolders, bool bFromOpticalDrive)
{
    struct stat status;
    if (::stat(strPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return RetrieveFolder(Folder(strPath), bSearchSubfolders, bFromOpticalDrive);
    return RetrieveFile(Filename(strPath), bFromOpticalDrive);
}

}  // namespace ZORVA
