// Placing one file in the listing's hierarchy (the AddFile operations).
//
// The file's identifying values are read once into a FileAttributes record; each
// level then finds its child by key (a map look-up, or the SOP Instance UID index of
// a series), creates it when missing, and hands the file down. A level checks what
// it needs before it changes anything, and an entry created for a file that a lower
// level refuses is removed again, so a refused file leaves the hierarchy as it was.
// Only the listing level is given a log: it receives the reason of a refusal.
#include <new>
#include <utility>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "listing/ListingImpl.h"
#include "listing/ListingReaders.h"

namespace ZORVA {

void DicosFileListing::Series::ImplSeries::RebuildIndexes()
{
    for (auto& entry : m_mapInstances) {
        ClassGroup& group = entry.second;
        group.m_mapIndex.clear();
        for (std::size_t i = 0; i < group.m_instances.size(); ++i) {
            const SopInstance::ImplSopInstance& instance = *group.m_instances[i].GetImpl();
            if (instance.m_mapFiles.empty() || !instance.m_dsUID.IsNarrowString())
                continue;
            group.m_mapIndex.emplace(std::string(instance.m_dsUID.Get(), instance.m_dsUID.GetLength()), i);
        }
    }
    m_bIndexStale = false;
}

namespace ListingDetail {

namespace {

// Removes a map entry created for the file unless Keep is called.
template <class Map>
class CreatedEntry {
public:
    CreatedEntry(Map& map, typename Map::iterator at, bool bCreated) : m_map(map), m_at(at), m_bCreated(bCreated) {}
    ~CreatedEntry()
    {
        if (m_bCreated && !m_bKeep)
            m_map.erase(m_at);
    }
    CreatedEntry(const CreatedEntry&) = delete;
    CreatedEntry& operator=(const CreatedEntry&) = delete;
    void Keep() { m_bKeep = true; }

private:
    Map& m_map;
    typename Map::iterator m_at;
    bool m_bCreated;
    bool m_bKeep = false;
};

// The attributes the levels may need, as the texts of their refusals name them.
struct Needed {
    const char* pName;
    const char* pVR;
    std::uint16_t nGroup;
    std::uint16_t nElement;
};

const Needed kScanUID = {"Scan Instance UID", "UI", 0x0020, 0x000D};
const Needed kScanID = {"Scan ID", "SH", 0x0020, 0x0010};
const Needed kScanDate = {"Scan Date", "DA", 0x0008, 0x0020};
const Needed kScanTime = {"Scan Time", "TM", 0x0008, 0x0030};
const Needed kSeriesUID = {"Series Instance UID", "UI", 0x0020, 0x000E};
const Needed kSeriesDate = {"Series Date", "DA", 0x0008, 0x0021};
const Needed kSeriesTime = {"Series Time", "TM", 0x0008, 0x0031};
const Needed kSopClassUID = {"SOP Class UID", "UI", 0x0008, 0x0016};
const Needed kSopInstanceUID = {"SOP Instance UID", "UI", 0x0008, 0x0018};

// Adds the reason of a refusal to the file's log, when it has one.
void Say(const Placement& file, const DcsString& message)
{
    if (file.m_pErrorLog != nullptr)
        file.m_pErrorLog->AddError(message);
}

void Refuse(const Placement& file, const Needed& needed, const char* pReason)
{
    if (file.m_pErrorLog == nullptr)
        return;
    DcsString message;
    FormatString(message, "%s %s: the file cannot be placed in the listing", needed.pName, pReason);
    file.m_pErrorLog->AddError(DcsString(needed.pVR), Tag(needed.nGroup, needed.nElement), message);
}

// True when the value was read; else the refusal is logged.
bool Has(const Placement& file, const ReadValue& value, const Needed& needed)
{
    if (value.m_bRead)
        return true;
    const std::string strVR = needed.pVR;
    Refuse(file, needed,
           strVR == "DA"   ? "is missing or is not a single date"
           : strVR == "TM" ? "is missing or is not a time"
                           : "is missing or has no value");
    return false;
}

// True when the value was read and can be a key (8-bit text).
bool HasKey(const Placement& file, const ReadValue& value, const Needed& needed)
{
    if (!Has(file, value, needed))
        return false;
    if (value.m_dsValue.IsWideString()) {
        Refuse(file, needed, "is held as wide text, which cannot be a key");
        return false;
    }
    return true;
}

// True when the value equals the entry's; else the refusal is logged.
bool Matches(const Placement& file, const ReadValue& value, const DcsString& dsEntry, const Needed& needed)
{
    if (!Has(file, value, needed))
        return false;
    if (value.m_dsValue == dsEntry)
        return true;
    Refuse(file, needed, "differs from the value of the listing entry");
    return false;
}

std::string KeyOf(const ReadValue& value)
{
    const char* pText = value.m_dsValue.Get();
    return pText ? std::string(pText, value.m_dsValue.GetLength()) : std::string();
}

// The instance of the group holding files under that SOP Instance UID, or null.
DicosFileListing::SopInstance* FindInstance(DicosFileListing::Series::ImplSeries::ClassGroup& group,
                                            const std::string& strKey)
{
    const auto at = group.m_mapIndex.find(strKey);
    if (at == group.m_mapIndex.end() || at->second >= group.m_instances.size())
        return nullptr;
    return &group.m_instances[at->second];
}

// Hands the file to the child under the key, created when missing and removed again
// when it refuses the file.
template <class Map, class Impl>
bool PlaceInChild(Map& children, const std::string& strKey, const Placement& file,
                  bool (*pfnPlace)(Impl&, const Placement&))
{
    auto child = children.try_emplace(strKey);
    CreatedEntry<Map> entry(children, child.first, child.second);
    if (!pfnPlace(*child.first->second.GetImpl(), file))
        return false;
    entry.Keep();
    return true;
}

}  // namespace

bool PlaceInSopInstance(DicosFileListing::SopInstance::ImplSopInstance& instance, const Placement& file)
{
    FileAttributes& a = file.m_attributes;
    if (!instance.m_mapFiles.empty()) {
        if (!Matches(file, a.m_sopInstanceUID, instance.m_dsUID, kSopInstanceUID) ||
            !Matches(file, a.m_sopClassUID, instance.m_dsSopClassUID, kSopClassUID))
            return false;
        instance.m_mapFiles.try_emplace(std::move(file.m_strPath), file.m_filename);
        return true;
    }
    if (!Has(file, a.m_sopInstanceUID, kSopInstanceUID) || !Has(file, a.m_sopClassUID, kSopClassUID))
        return false;
    instance.m_mapFiles.try_emplace(std::move(file.m_strPath), file.m_filename);
    instance.m_dsUID = std::move(a.m_sopInstanceUID.m_dsValue);
    instance.m_dsSopClassUID = std::move(a.m_sopClassUID.m_dsValue);
    instance.m_dsImageType = std::move(a.m_dsImageType);
    return true;
}

bool PlaceInSeries(DicosFileListing::Series::ImplSeries& series, const Placement& file)
{
    FileAttributes& a = file.m_attributes;
    if (!HasKey(file, a.m_sopClassUID, kSopClassUID))
        return false;
    const bool bEmpty = series.m_mapInstances.empty();
    if (bEmpty) {
        if (!Has(file, a.m_seriesUID, kSeriesUID) || !Has(file, a.m_seriesDate, kSeriesDate) ||
            !Has(file, a.m_seriesTime, kSeriesTime))
            return false;
    } else if (!Matches(file, a.m_seriesUID, series.m_dsUID, kSeriesUID)) {
        return false;
    }
    if (!HasKey(file, a.m_sopInstanceUID, kSopInstanceUID))
        return false;
    if (series.m_bIndexStale)
        series.RebuildIndexes();

    auto group = series.m_mapInstances.try_emplace(KeyOf(a.m_sopClassUID));
    CreatedEntry<std::map<std::string, DicosFileListing::Series::ImplSeries::ClassGroup>> groupEntry(
        series.m_mapInstances, group.first, group.second);
    DicosFileListing::Series::ImplSeries::ClassGroup& classGroup = group.first->second;
    std::string strInstanceKey = KeyOf(a.m_sopInstanceUID);
    DicosFileListing::SopInstance* pInstance = FindInstance(classGroup, strInstanceKey);
    if (pInstance != nullptr) {
        if (!PlaceInSopInstance(*pInstance->GetImpl(), file))
            return false;
    } else {
        classGroup.m_instances.emplace_back();
        bool bPlaced = false;
        try {
            bPlaced = PlaceInSopInstance(*classGroup.m_instances.back().GetImpl(), file);
            if (bPlaced)
                classGroup.m_mapIndex.emplace(std::move(strInstanceKey), classGroup.m_instances.size() - 1);
        } catch (...) {
            classGroup.m_instances.pop_back();
            throw;
        }
        if (!bPlaced) {
            classGroup.m_instances.pop_back();
            return false;
        }
    }
    if (bEmpty) {
        series.m_dsUID = std::move(a.m_seriesUID.m_dsValue);
        series.m_dsDate = std::move(a.m_seriesDate.m_dsValue);
        series.m_dsTime = std::move(a.m_seriesTime.m_dsValue);
        series.m_dsDescription = a.m_seriesDescription.m_bRead ? std::move(a.m_seriesDescription.m_dsValue) : DcsString();
    }
    groupEntry.Keep();
    return true;
}

bool PlaceInScan(DicosFileListing::Scan::ImplScan& scan, const Placement& file)
{
    FileAttributes& a = file.m_attributes;
    const bool bEmpty = scan.m_mapSeries.empty();
    if (bEmpty) {
        if (!Has(file, a.m_scanUID, kScanUID) || !Has(file, a.m_scanID, kScanID) ||
            !Has(file, a.m_scanDate, kScanDate) || !Has(file, a.m_scanTime, kScanTime))
            return false;
    } else if (!Matches(file, a.m_scanUID, scan.m_dsUID, kScanUID)) {
        return false;
    }
    if (!HasKey(file, a.m_seriesUID, kSeriesUID))
        return false;
    if (!PlaceInChild(scan.m_mapSeries, KeyOf(a.m_seriesUID), file, &PlaceInSeries))
        return false;
    if (bEmpty) {
        scan.m_dsUID = std::move(a.m_scanUID.m_dsValue);
        scan.m_dsID = std::move(a.m_scanID.m_dsValue);
        scan.m_dsDate = std::move(a.m_scanDate.m_dsValue);
        scan.m_dsTime = std::move(a.m_scanTime.m_dsValue);
        scan.m_dsDescription = a.m_scanDescription.m_bRead ? std::move(a.m_scanDescription.m_dsValue) : DcsString();
    }
    return true;
}

bool PlaceInObject(DicosFileListing::ObjectOfInspection::ImplObjectOfInspection& ooi, const Placement& file)
{
    FileAttributes& a = file.m_attributes;
    // An object without an OOI ID holds no file (a file always brings a non-empty
    // one): it is new or was emptied, and takes its values from this file.
    const bool bEmpty = ooi.m_mapScans.empty() || ooi.m_dsID.IsEmpty();
    if (!a.m_ooiID.m_bRead) {
        Say(file, a.m_dsOOIIDError);
        return false;
    }
    if (bEmpty) {
        if (!a.m_ooiType.m_bRead) {
            Say(file, a.m_dsOOITypeError);
            return false;
        }
    } else if (!(a.m_ooiID.m_dsValue == ooi.m_dsID)) {
        Say(file, DcsString("Object of Inspection(OOI) ID differs from the value of the listing entry: the file "
                            "cannot be placed in the listing"));
        return false;
    }
    if (!HasKey(file, a.m_scanUID, kScanUID))
        return false;
    if (!PlaceInChild(ooi.m_mapScans, KeyOf(a.m_scanUID), file, &PlaceInScan))
        return false;
    if (bEmpty) {
        ooi.m_dsID = std::move(a.m_ooiID.m_dsValue);
        ooi.m_dsType = std::move(a.m_ooiType.m_dsValue);
    }
    return true;
}

bool PlaceInListing(DicosFileListing::ImplDicosFileListing& listing, const Placement& file)
{
    const FileAttributes& a = file.m_attributes;
    if (!a.m_ooiID.m_bRead) {
        Say(file, a.m_dsOOIIDError);
        return false;
    }
    if (a.m_ooiID.m_dsValue.IsWideString()) {
        Say(file, DcsString("Object of Inspection(OOI) ID is held as wide text, which cannot be a key: the file "
                            "cannot be placed in the listing"));
        return false;
    }
    const int nErrors = file.m_pErrorLog ? file.m_pErrorLog->NumErrors() : 0;
    if (PlaceInChild(listing.m_mapOOI, KeyOf(a.m_ooiID), file, &PlaceInObject))
        return true;
    // Every refusal names its reason; this line only guards against a silent one.
    if (file.m_pErrorLog && file.m_pErrorLog->NumErrors() == nErrors)
        Say(file, DcsString("The file cannot be placed in the listing"));
    return false;
}

}  // namespace ListingDetail

namespace {

// Reads the file's values once and places it with the level's placement; an
// allocation failure refuses the file (logged when there is a log).
template <class Impl>
bool Place(Impl& impl, bool (*pfnPlace)(Impl&, const ListingDetail::Placement&), const Filename& filename,
           AttributeManager& manager, ErrorLog* pErrorLog)
{
    try {
        ListingDetail::FileAttributes attributes;
        ListingDetail::ReadFileAttributes(manager, attributes);
        const ListingDetail::Placement file{filename, filename.GetFullPath(), attributes, pErrorLog};
        return pfnPlace(impl, file);
    } catch (const std::bad_alloc&) {
        if (pErrorLog)
            pErrorLog->AddError(DcsString("Failed allocating memory"));
        return false;
    }
}

}  // namespace

bool DicosFileListing::SopInstance::AddFile(const Filename& filename, AttributeManager& attribManager)
{
    return Place(*m_pImpl, &ListingDetail::PlaceInSopInstance, filename, attribManager, nullptr);
}

bool DicosFileListing::Series::AddFile(const Filename& filename, AttributeManager& attribManager)
{
    return Place(*m_pImpl, &ListingDetail::PlaceInSeries, filename, attribManager, nullptr);
}

bool DicosFileListing::Scan::AddFile(const Filename& filename, AttributeManager& attribManager)
{
    return Place(*m_pImpl, &ListingDetail::PlaceInScan, filename, attribManager, nullptr);
}

bool DicosFileListing::ObjectOfInspection::AddFile(const Filename& filename, AttributeManager& attribManager)
{
    return Place(*m_pImpl, &ListingDetail::PlaceInObject, filename, attribManager, nullptr);
}

bool DicosFileListing::AddFile(const Filename& filename, AttributeManager& attribManager, ErrorLog& errorlog)
{
    return Place(*m_pImpl, &ListingDetail::PlaceInListing, filename, attribManager, &errorlog);
}

}  // namespace ZORVA
