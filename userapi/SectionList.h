// Section lists of the multiframe scans (CT, AIT3D): the operations on an ordered list of
// owned sections that every such scan shares, whatever its section type. Private to
// userapi/.
#ifndef ZORVA_USERAPI_SECTIONLIST_H
#define ZORVA_USERAPI_SECTIONLIST_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"
#include "modules/ImageTypeValues.h"
#include "memory/Volume.h"
#include "userapi/SectionCommon.h"

namespace ZORVA {

namespace SectionList {

#define ZORVA_SECTION_VOLUME_ARRAY(T, Getter, Type)                                            \
    inline Array3DLarge<T>* VolumeArray(Volume& vol, T*) { return vol.Getter(); }             \
    inline ImageDataBase::IMAGE_DATA_TYPE TypeOf(T*) { return ImageDataBase::Type; }
ZORVA_SECTION_VOLUME_ARRAY(signed char, GetSigned8, enumSigned8Bit)
ZORVA_SECTION_VOLUME_ARRAY(unsigned char, GetUnsigned8, enumUnsigned8Bit)
ZORVA_SECTION_VOLUME_ARRAY(short, GetSigned16, enumSigned16Bit)
ZORVA_SECTION_VOLUME_ARRAY(unsigned short, GetUnsigned16, enumUnsigned16Bit)
ZORVA_SECTION_VOLUME_ARRAY(int, GetSigned32, enumSigned32Bit)
ZORVA_SECTION_VOLUME_ARRAY(unsigned int, GetUnsigned32, enumUnsigned32Bit)
ZORVA_SECTION_VOLUME_ARRAY(long, GetSigned64, enumSigned64Bit)
ZORVA_SECTION_VOLUME_ARRAY(unsigned long, GetUnsigned64, enumUnsigned64Bit)
ZORVA_SECTION_VOLUME_ARRAY(float, GetFloat, enumFloat)
#undef ZORVA_SECTION_VOLUME_ARRAY

// A new section of the scan (its AddSection) whose volume, of the memory policy and
// element type given, fill fills; when that fails the section is deleted and null
// returned, unless bKeepOnFailure.
template <class Scan, class Fill>
auto AddFilledSection(Scan& scan, ImageDataBase::IMAGE_DATA_TYPE nType, MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy,
                      bool bKeepOnFailure, Fill fill) -> decltype(scan.AddSection())
{
    auto pSection = scan.AddSection();
    if (!pSection)
        return nullptr;
    Volume& target = pSection->GetPixelData();
    target.SetMemoryPolicy(nPolicy);
    const bool bFilled = target.Allocate(nType) && fill(target);
    if (!bFilled && !bKeepOnFailure) {
        scan.DeleteSection(pSection);
        return nullptr;
    }
    return pSection;
}

// A section of freshly allocated slices; null when a size is not positive or memory fails.
template <class Scan>
auto AddAllocatedSection(Scan& scan, int nWidth, int nHeight, int nDepth, ImageDataBase::IMAGE_DATA_TYPE nDataType)
    -> decltype(scan.AddSection())
{
    if (nWidth <= 0 || nHeight <= 0 || nDepth <= 0)
        return nullptr;
    auto pSection = scan.AddSection();
    if (pSection && !pSection->GetPixelData().Allocate(nDataType, std::uint32_t(nWidth), std::uint32_t(nHeight),
                                                       std::uint32_t(nDepth))) {
        scan.DeleteSection(pSection);
        return nullptr;
    }
    return pSection;
}

template <class SectionT>
void DeleteAll(std::vector<SectionT*>& v)
{
    for (SectionT* pSection : v)
        delete pSection;
    v.clear();
}

template <class SectionT>
bool DeleteAt(std::vector<SectionT*>& v, std::uint32_t nIndex)
{
    if (nIndex >= v.size())
        return false;
    delete v[nIndex];
    v.erase(v.begin() + std::ptrdiff_t(nIndex));
    return true;
}

template <class SectionT>
bool DeleteOne(std::vector<SectionT*>& v, const SectionT* pSection)
{
    const auto it = std::find(v.begin(), v.end(), pSection);
    return it != v.end() && DeleteAt(v, std::uint32_t(it - v.begin()));
}

// A new default section before position nIndex (the count appends); null past the end.
template <class SectionT>
SectionT* InsertAt(std::vector<SectionT*>& v, std::uint32_t nIndex)
{
    if (nIndex > v.size())
        return nullptr;
    SectionT* pSection = new (std::nothrow) SectionT();
    if (pSection)
        v.insert(v.begin() + std::ptrdiff_t(nIndex), pSection);
    return pSection;
}

template <class SectionT>
bool Holds(const std::vector<SectionT*>& v, const SectionT* pSection)
{
    return pSection && std::find(v.begin(), v.end(), pSection) != v.end();
}

template <class SectionT>
SectionT* At(const std::vector<SectionT*>& v, int nIndex)
{
    return std::uint32_t(nIndex) < v.size() ? v[std::size_t(nIndex)] : nullptr;
}

// Equal in list order, or else as sets: each right-hand section matches one left-hand one.
template <class SectionT>
bool Equal(const std::vector<SectionT*>& a, const std::vector<SectionT*>& b)
{
    if (a.size() != b.size())
        return false;
    bool bInOrder = true;
    for (std::size_t i = 0; i < a.size() && bInOrder; ++i)
        bInOrder = *a[i] == *b[i];
    if (bInOrder)
        return true;
    std::vector<bool> vUsed(b.size(), false);
    for (const SectionT* pLeft : a) {
        bool bFound = false;
        for (std::size_t j = 0; j < b.size() && !bFound; ++j) {
            if (!vUsed[j] && *pLeft == *b[j]) {
                vUsed[j] = true;
                bFound = true;
            }
        }
        if (!bFound)
            return false;
    }
    return true;
}

// The number of distinct slice sizes: the files a write makes.
template <class SectionT>
std::uint32_t CountSizes(const std::vector<SectionT*>& v)
{
    std::set<std::pair<int, int> > keys;
    for (const SectionT* pSection : v)
        keys.insert(std::make_pair(pSection->GetWidth(), pSection->GetHeight()));
    return std::uint32_t(keys.size());
}

// The sections by slice size (width, then height, ascending), each group in
// descending Z; sections at one Z keep their list order.
template <class SectionT>
std::vector<std::vector<SectionT*> > GroupBySize(const std::vector<SectionT*>& v)
{
    std::map<std::uint64_t, std::vector<SectionT*> > keyed;
    for (SectionT* pSection : v) {
        const std::uint64_t nKey = (std::uint64_t(std::uint32_t(pSection->GetWidth())) << 32) |
                                   std::uint32_t(pSection->GetHeight());
        keyed[nKey].push_back(pSection);
    }
    std::vector<std::vector<SectionT*> > vGroups;
    for (auto& entry : keyed) {
        std::stable_sort(entry.second.begin(), entry.second.end(), [](const SectionT* a, const SectionT* b) {
            return SectionCommon::CompareByPositionZ(a, b);
        });
        vGroups.push_back(entry.second);
    }
    return vGroups;
}

// True when every section of the group equals the first in what test says.
template <class SectionT, class Test>
bool SharedByGroup(const std::vector<SectionT*>& group, Test test)
{
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (!test(*group[0], *group[i]))
            return false;
    }
    return true;
}

// Both stored when both are given and valid; else nothing changes.
inline bool SetGivenDateAndTime(DcsDate& date, DcsTime& time, const DcsDate& strDate, const DcsTime& strTime)
{
    if (strDate.IsEmpty() || !strDate.IsValid() || strTime.IsEmpty() || !strTime.IsValid())
        return false;
    date = strDate;
    time = strTime;
    return true;
}

// The group's slices joined by reference into one volume (no pixel copied): false when
// a section's slices do not join.
template <class SectionT>
bool JoinGroup(const std::vector<SectionT*>& group, Volume& joined)
{
    bool bJoined = true;
    for (SectionT* pSection : group) {
        if (pSection->GetDepth() > 0)
            bJoined = joined.AddSlices(pSection->GetPixelData(), Array3DLargeBase::EARLY_OUT) && bJoined;
    }
    return bJoined;
}

// One log per file of a listed instance, named after the file.
template <class SopInstance>
void NameListingLogs(const SopInstance& sopinstance, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs)
{
    const std::uint32_t n = sopinstance.GetNumberOfFilenames();
    if (vErrorlogs.GetSize() != n) {
        vErrorlogs.SetSize(0, false);
        vErrorlogs.SetSize(n, false);
    }
    Array1D<Filename> vNames;
    sopinstance.GetFilenames(vNames);
    for (std::uint32_t i = 0; i < n && i < vNames.GetSize(); ++i)
        vErrorlogs[i].first = vNames[i];
}

// The numbered name of file i of several: folder, name, four digits, extension.
inline Filename NumberedName(const Filename& base, std::uint32_t i)
{
    std::string strName;
    FormatString(strName, "%s%s%04i%s", base.GetFullFolder().c_str(), base.GetName().c_str(), int(i),
                 base.GetExtension().c_str());
    return Filename(strName);
}

typedef std::function<ErrorLog&(std::uint32_t)> LogOf;
typedef std::function<bool(const std::vector<Filename>&)> OnFiles;

// The files of a scan's groups: the names (the base for one group, numbered for more)
// go to onFiles first (false stops the write); then per group the transfer syntax is
// adapted to its pixel data, setGroup fills the aggregate (false: the group is not
// encoded and the write fails) and the aggregate is written into logOf(group).
template <class Module, class SectionT, class SetGroup>
bool WriteGroupFiles(Module& module, const std::vector<std::vector<SectionT*> >& vGroups, const Filename& base,
                     DicosFile::TRANSFER_SYNTAX nTransferSyntax, const LogOf& logOf, const OnFiles& onFiles,
                     SetGroup setGroup)
{
    const std::uint32_t n = std::uint32_t(vGroups.size());
    std::vector<Filename> vNames;
    for (std::uint32_t i = 0; i < n; ++i)
        vNames.push_back(n == 1 ? base : NumberedName(base, i));
    if (!onFiles(vNames))
        return false;
    bool bResult = true;
    for (std::uint32_t j = 0; j < n; ++j) {
        ErrorLog& log = logOf(j);
        const DicosFile::TRANSFER_SYNTAX nSyntax =
            MakeTransferSyntaxCompatibleWithPixelData(vGroups[j][0]->GetPixelDataType(), nTransferSyntax, log);
        if (!setGroup(module, vGroups[j], log)) {
            bResult = false;
            continue;
        }
        bResult = module.Write(vNames[j], nSyntax, log) && bResult;
    }
    return bResult;
}

// The files of a scan whose record fills its aggregate (WriteToModule) and groups its
// sections (GroupSections): the aggregate (null: false) is filled with what every group
// shares, then each group's file is written as WriteGroupFiles says. pNoGroup is logged
// when no group forms.
template <class Impl, class Module, class SetGroup>
bool WriteScanFiles(Impl& impl, Module* pNewModule, const char* pNoGroup, const Filename& base,
                    DicosFile::TRANSFER_SYNTAX nTransferSyntax, const LogOf& logOf, const OnFiles& onFiles,
                    SetGroup setGroup)
{
    std::unique_ptr<Module> pModule(pNewModule);
    if (!pModule || !impl.WriteToModule(*pModule, logOf(0)))
        return false;
    const auto vGroups = impl.GroupSections();
    if (vGroups.empty()) {
        logOf(0).AddError(DcsString(pNoGroup));
        return false;
    }
    return WriteGroupFiles(*pModule, vGroups, base, nTransferSyntax, logOf, onFiles, setGroup);
}

// The read of such a scan from one file or memory file: its aggregate (null: false) read
// from the source, then initialize(series) with the series of that one aggregate.
template <class Module, class Source, class Initialize>
bool ReadOne(Module* pNewModule, Source& source, ErrorLog& errorlog, IMemoryManager* pMemMgr, Initialize initialize)
{
    std::unique_ptr<Module> pModule(pNewModule);
    if (!pModule || !pModule->Read(source, errorlog, pMemMgr))
        return false;
    std::vector<Module*> vSeries(1, pModule.get());
    return initialize(vSeries);
}

// The files of a listing read, each into its own aggregate from allocate() (owned by
// vOwned, in order in vSeries) with its own log; every file is tried. False when an
// aggregate could not be had or a read was false.
template <class Module, class Allocate>
bool ReadListingFiles(Allocate allocate, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs, std::uint32_t nFiles,
                      IMemoryManager* pMemMgr, std::vector<std::unique_ptr<Module> >& vOwned,
                      std::vector<Module*>& vSeries)
{
    bool bRead = true;
    for (std::uint32_t i = 0; i < nFiles; ++i) {
        vOwned.emplace_back(allocate());
        vSeries.push_back(vOwned.back().get());
        bRead = vSeries.back() && vSeries.back()->Read(vErrorlogs[i].first, vErrorlogs[i].second, pMemMgr) && bRead;
    }
    return bRead;
}

// The memory write of such a scan, once the one file is known: the aggregate filled with
// what the sections share, the one group's transfer syntax adapted to its pixel data as on
// the file roads, setGroup fills it and it is written into memfile. pNotOneGroup is logged
// when the sections do not form exactly one group.
template <class Impl, class Module, class SetGroup>
bool WriteOneGroupToMemory(Impl& impl, Module& module, const char* pNotOneGroup, MemoryFile& memfile,
                           DicosFile::TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorlog, SetGroup setGroup)
{
    if (!impl.WriteToModule(module, errorlog))
        return false;
    const auto vGroups = impl.GroupSections();
    if (vGroups.size() != 1) {
        errorlog.AddError(DcsString(pNotOneGroup));
        return false;
    }
    const DicosFile::TRANSFER_SYNTAX nSyntax =
        MakeTransferSyntaxCompatibleWithPixelData(vGroups[0][0]->GetPixelDataType(), nTransferSyntax, errorlog);
    if (!setGroup(module, vGroups[0], errorlog))
        return false;
    return module.Write(memfile, nSyntax, errorlog);
}

// Validate of such a scan after its own checks: the aggregate (null: false) filled as a
// write fills it, then each group's aggregate checked by validate without encoding.
template <class Impl, class Module, class SetGroup, class ValidateModule>
bool ValidateScanGroups(Impl& impl, Module* pNewModule, bool bShared, ErrorLog& errorlog, SetGroup setGroup,
                        ValidateModule validate)
{
    std::unique_ptr<Module> pModule(pNewModule);
    if (!pModule)
        return false;
    bool bResult = impl.WriteToModule(*pModule, errorlog) && bShared;
    if (!bResult)
        return false;
    for (const auto& group : impl.GroupSections()) {
        const bool bFrames = setGroup(*pModule, group, errorlog);
        bResult = bFrames && validate(*pModule, errorlog) && bResult;
    }
    return bResult;
}

// The several-files write of a scan whose record writes through
// WriteFiles(base, syntax, logOf, onFiles): one entry per group formed, entry 0 keeping
// what the preparation logged.
template <class Impl>
bool WriteToEntries(Impl& impl, const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
                    DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (vErrorlogs.GetSize() != 1) {
        vErrorlogs.SetSize(0, false);
        vErrorlogs.SetSize(1, false);
    }
    vErrorlogs[0].first = filenameBase;
    return impl.WriteFiles(
        filenameBase, nTransferSyntax, [&](std::uint32_t j) -> ErrorLog& { return vErrorlogs[j].second; },
        [&](const std::vector<Filename>& vNames) {
            if (!vErrorlogs.SetSize(std::uint32_t(vNames.size()), false)) {
                vErrorlogs[0].second.AddError(DcsString("Failed allocating memory"));
                return false;
            }
            for (std::uint32_t i = 0; i < vNames.size(); ++i)
                vErrorlogs[i].first = vNames[i];
            return true;
        });
}

// The single-file write of such a scan: every file's messages go to the caller's log,
// with a warning when there are several files.
template <class Impl>
bool WriteToOneLog(Impl& impl, const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    std::size_t nFiles = 0;
    const bool bResult = impl.WriteFiles(
        filename, nTransferSyntax, [&](std::uint32_t) -> ErrorLog& { return errorlog; },
        [&](const std::vector<Filename>& vNames) {
            nFiles = vNames.size();
            return true;
        });
    if (nFiles > 1)
        errorlog.AddWarning(DcsString("More than 1 file to write. Use 'Write(Filename&, Array1D< std::pair<Filename, "
                                      "ErrorLog> >&)' version to get each file's error log."));
    return bResult;
}

// The three texts every aggregate of one instance shares; each difference is logged
// with the scan's name ("CT", "AIT3D") in front of the message.
template <class Module>
bool Agrees(const char* pScan, const Module& first, const Module& other, ErrorLog& errorlog)
{
    struct Check {
        const char* m_pFormat;
        DcsString m_first;
        DcsString m_other;
    };
    const Check checks[] = {
        {"%s initialize found mismatched Object of Inspection IDs (%s / %s)",
         first.GetObjectOfInspectionModule().GetIdInfo().GetID(),
         other.GetObjectOfInspectionModule().GetIdInfo().GetID()},
        {"%s initialize found mismatched Scan Instance UIDs (%s / %s)",
         first.GetGeneralScanModule().GetScanInstanceUID(), other.GetGeneralScanModule().GetScanInstanceUID()},
        {"%s initialize found mismatched Series Instance UIDs (%s / %s)", first.GetSeries().GetSeriesInstanceUID(),
         other.GetSeries().GetSeriesInstanceUID()}};
    bool bAgrees = true;
    for (const Check& check : checks) {
        if (check.m_first != check.m_other) {
            DcsString message;
            FormatString(message, check.m_pFormat, pScan, check.m_first.Get() ? check.m_first.Get() : "",
                         check.m_other.Get() ? check.m_other.Get() : "");
            errorlog.AddError(message);
            bAgrees = false;
        }
    }
    return bAgrees;
}

}  // namespace SectionList

// The bodies of a scan's AddSection overloads over a typed volume and over a slice range
// of one: the slice range keeps its section whatever the appending did.
#define ZORVA_SECTION_LIST_DEFINE_ADD_SECTION(Scan, SectionT, T)                                                  \
    SectionT* Scan::AddSection(Array3DLarge<T>& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,             \
                               Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)                       \
    {                                                                                                           \
        return SectionList::AddFilledSection(*this, SectionList::TypeOf(static_cast<T*>(nullptr)), nMemPolicy,  \
                                             false, [&](Volume& target) {                                       \
                                                 return target.AddSlices(vol, nFailurePolicy);                  \
                                             });                                                                \
    }                                                                                                           \
    SectionT* Scan::AddSection(Array3DLarge<T>::Iterator itStart, Array3DLarge<T>::Iterator itEnd,              \
                               MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,                                   \
                               Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)                       \
    {                                                                                                           \
        return SectionList::AddFilledSection(                                                                   \
            *this, SectionList::TypeOf(static_cast<T*>(nullptr)), nMemPolicy, true, [&](Volume& target) {       \
                Array3DLarge<T>* pArray = SectionList::VolumeArray(target, static_cast<T*>(nullptr));           \
                return pArray && pArray->AddSlices(itStart, itEnd, nFailurePolicy, nullptr);                    \
            });                                                                                                 \
    }

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SECTIONLIST_H
