// The records of the file listing's classes and the placement of one file, shared by
// the listing's sources (not part of the public interface).
#ifndef ZORVA_LISTING_LISTINGIMPL_H
#define ZORVA_LISTING_LISTINGIMPL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "listing/DicosFileListing.h"

namespace ZORVA {

class DicosFileListing::SopInstance::ImplSopInstance {
public:
    DcsString m_dsUID;
    DcsString m_dsSopClassUID;
    DcsString m_dsImageType = DcsString("");
    std::map<std::string, Filename> m_mapFiles;  // by full path
};

class DicosFileListing::Series::ImplSeries {
public:
    // The instances of one SOP class, in creation order, with the index of those
    // holding files by SOP Instance UID text (the first in order wins).
    struct ClassGroup {
        std::deque<SopInstance> m_instances;
        std::unordered_map<std::string, std::size_t> m_mapIndex;
    };

    DcsString m_dsUID;
    DcsString m_dsDate;
    DcsString m_dsTime;
    DcsString m_dsDescription;
    std::map<std::string, ClassGroup> m_mapInstances;  // by SOP Class UID
    // Set when a caller got a changeable reference to an instance: the indexes are
    // rebuilt before the next file is placed.
    bool m_bIndexStale = false;

    void RebuildIndexes();
};

class DicosFileListing::Scan::ImplScan {
public:
    DcsString m_dsUID;
    DcsString m_dsDescription;
    DcsString m_dsID;
    DcsString m_dsDate;
    DcsString m_dsTime;
    std::map<std::string, Series> m_mapSeries;  // by Series Instance UID
};

class DicosFileListing::ObjectOfInspection::ImplObjectOfInspection {
public:
    DcsString m_dsID;
    DcsString m_dsType;
    std::map<std::string, Scan> m_mapScans;  // by Scan Instance UID
};

class DicosFileListing::ImplDicosFileListing {
public:
    ImplDicosFileListing() : m_bCancel(false) {}
    // The content; the copy's cancel flag is clear.
    ImplDicosFileListing(const ImplDicosFileListing& impl) : m_bCancel(false), m_mapOOI(impl.m_mapOOI) {}
    ImplDicosFileListing& operator=(const ImplDicosFileListing& impl)
    {
        m_mapOOI = impl.m_mapOOI;
        m_bCancel = false;
        return *this;
    }

    std::atomic<bool> m_bCancel;
    std::map<std::string, ObjectOfInspection> m_mapOOI;  // by OOI ID
};

namespace ListingDetail {

// One header value with whether its reader succeeded.
struct ReadValue {
    DcsString m_dsValue;
    bool m_bRead = false;
};

// The identifying values of one file, each read once from its header attributes.
struct FileAttributes {
    ReadValue m_ooiID;
    ReadValue m_ooiType;
    DcsString m_dsOOIIDError;    // ReadOOIID's message when it failed
    DcsString m_dsOOITypeError;  // ReadOOIType's message when it failed
    ReadValue m_scanUID;
    ReadValue m_scanID;
    ReadValue m_scanDescription;
    ReadValue m_scanDate;
    ReadValue m_scanTime;
    ReadValue m_seriesUID;
    ReadValue m_seriesDescription;
    ReadValue m_seriesDate;
    ReadValue m_seriesTime;
    ReadValue m_sopClassUID;
    ReadValue m_sopInstanceUID;
    DcsString m_dsImageType;
};

void ReadFileAttributes(AttributeManager& manager, FileAttributes& attributes);

// The number of files of all SOP instances of the listing.
std::uint32_t CountFiles(const DicosFileListing::ImplDicosFileListing& listing);

// Reads OOI ID or OOI Type; on failure pMessage (when given) receives the message
// ReadOOIID / ReadOOIType would log.
bool ReadMandatoryText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue,
                       DcsString* pMessage);

// The file being placed: its name, full path, values, and the log that receives the
// reason of a refusal (null below the listing level). The path and the values belong
// to this placement: the entry that accepts the file, and each level above it once
// its child accepted the file, takes them over instead of copying them.
struct Placement {
    const Filename& m_filename;
    mutable std::string m_strPath;
    FileAttributes& m_attributes;
    ErrorLog* m_pErrorLog;
};

// Each level accepts the file (it or an entry below it now holds the file) or
// refuses it, changing nothing.
bool PlaceInSopInstance(DicosFileListing::SopInstance::ImplSopInstance& instance, const Placement& file);
bool PlaceInSeries(DicosFileListing::Series::ImplSeries& series, const Placement& file);
bool PlaceInScan(DicosFileListing::Scan::ImplScan& scan, const Placement& file);
bool PlaceInObject(DicosFileListing::ObjectOfInspection::ImplObjectOfInspection& ooi, const Placement& file);
bool PlaceInListing(DicosFileListing::ImplDicosFileListing& listing, const Placement& file);

// Gives the array exactly nCount elements: kept when it has that many, else freed and
// given nCount default elements. False, array empty, when that fails.
template <class T>
bool SizeArray(Array1D<T>& array, std::uint32_t nCount)
{
    if (array.GetSize() == nCount && (nCount == 0 || array.GetBuffer() != nullptr))
        return true;
    array.FreeMemory();
    if (nCount == 0)
        return true;
    return array.SetSize(nCount, false);
}

// Sizes the array to the map's size and assigns the map's values in key order.
template <class Map, class T>
bool CopyChildren(const Map& children, Array1D<T>& array)
{
    if (!SizeArray(array, static_cast<std::uint32_t>(children.size())))
        return false;
    std::uint32_t i = 0;
    for (const auto& entry : children)
        array[i++] = entry.second;
    return true;
}

}  // namespace ListingDetail

}  // namespace ZORVA

#endif  // ZORVA_LISTING_LISTINGIMPL_H
