// Headers of the listing tests as element lists (the identifying attributes of one
// file), the managers and small DICOS files made from them, and scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"
#include "listing/DicosFileListing.h"
#include "modules/ModuleDataSet.h"
#include "modules/PeerTree.h"

namespace ListingTest {

using ModulesTest::Elem;
using ModulesTest::Text;

// The DICOS SOP class UID with the suffix after "1.2.840.10008.5.1.4.1.1.501".
inline std::string Uid501(const std::string& strSuffix) { return "1.2.840.10008.5.1.4.1.1.501" + strSuffix; }

// The identifying values of one file; SOP class CT (501.1) unless given.
struct Ids {
    std::string ooi = "OOI-1";
    std::string scan = "1.2.3.1";
    std::string series = "1.2.3.1.1";
    std::string instance = "1.2.3.1.1.1";
    std::string sopClass = Uid501(".1");
};

// Every attribute the listing reads, plus DICOS Version "V03".
inline std::vector<Elem> Header(const Ids& ids)
{
    return {
        {0x0008, 0x0008, "CS", {"ORIGINAL", "PRIMARY", "VOLUME", "NONE"}},
        {0x0008, 0x0016, "UI", {ids.sopClass}},
        {0x0008, 0x0018, "UI", {ids.instance}},
        {0x0008, 0x0020, "DA", {"20240305"}},
        {0x0008, 0x0021, "DA", {"20240306"}},
        {0x0008, 0x0030, "TM", {"093005.25"}},
        {0x0008, 0x0031, "TM", {"101112"}},
        {0x0008, 0x1030, "LO", {"scan of " + ids.scan}},
        {0x0008, 0x103E, "LO", {"series of " + ids.series}},
        {0x0010, 0x0020, "LO", {ids.ooi}},
        {0x0020, 0x000D, "UI", {ids.scan}},
        {0x0020, 0x000E, "UI", {ids.series}},
        {0x0020, 0x0010, "SH", {"SCAN-7"}},
        {0x4010, 0x1042, "CS", {"BAGGAGE"}},
        {0x4010, 0x103A, "CS", {"V03"}},
    };
}

// The list without the element of that tag.
inline std::vector<Elem> Without(std::vector<Elem> elems, std::uint16_t nGroup, std::uint16_t nElement)
{
    std::vector<Elem> out;
    for (Elem& e : elems)
        if (e.nGroup != nGroup || e.nElement != nElement)
            out.push_back(std::move(e));
    return out;
}

// The list with the values of that tag replaced (the element added when missing).
inline std::vector<Elem> With(std::vector<Elem> elems, const Elem& changed)
{
    elems = Without(std::move(elems), changed.nGroup, changed.nElement);
    elems.push_back(changed);
    return elems;
}

inline void FillManager(ZORVA::AttributeManager& manager, const std::vector<Elem>& elems)
{
    manager.FreeMemory();
    ModulesTest::Fill(manager, elems);
}

// The whole DICOS stream of the elements (explicit VR little endian), with a small
// Pixel Data element after the header when bPixels.
inline std::vector<unsigned char> Stream(const std::vector<Elem>& elems, bool bPixels = false)
{
    using namespace ZORVA;
    AttributeManager manager;
    FillManager(manager, elems);
    if (bPixels) {
        std::vector<ModulesTest::Node> pixels = {ModulesTest::Value(0x7FE0, 0x0010, "OW", {"1", "2", "3", "4"})};
        ModulesTest::FillTree(manager, pixels);
    }
    ErrorLog log;
    MemoryBuffer buffer;
    EXPECT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

inline void WriteBytes(const std::string& strPath, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << strPath;
}

inline void WriteFile(const std::string& strPath, const std::vector<Elem>& elems, bool bPixels = false)
{
    WriteBytes(strPath, Stream(elems, bPixels));
}

// Places the header under the path as a search does; the answer, the reasons in log.
inline bool Place(ZORVA::DicosFileListing& listing, const std::string& strPath, const std::vector<Elem>& elems,
                  ZORVA::ErrorLog& log)
{
    ZORVA::AttributeManager manager;
    FillManager(manager, elems);
    return listing.AddFile(ZORVA::Filename(strPath), manager, log);
}

// The same, which must succeed.
inline void Add(ZORVA::DicosFileListing& listing, const std::string& strPath, const std::vector<Elem>& elems)
{
    ZORVA::ErrorLog log;
    EXPECT_TRUE(Place(listing, strPath, elems, log)) << strPath << ": " << Text(log.GetErrorLog());
}

// The header offered to one level of the hierarchy (SopInstance, Series, ...).
template <class Level>
bool AddTo(Level& level, const std::string& strPath, const std::vector<Elem>& elems)
{
    ZORVA::AttributeManager manager;
    FillManager(manager, elems);
    return level.AddFile(ZORVA::Filename(strPath), manager);
}

// The full paths of a listing's files, in order.
inline std::vector<std::string> Paths(const ZORVA::DicosFileListing& listing)
{
    ZORVA::Array1D<ZORVA::DicosFileListing::FileInfo> info;
    listing.GetFileInfo(info);
    std::vector<std::string> paths;
    for (std::uint32_t i = 0; i < info.GetSize(); ++i)
        paths.push_back(info[i].m_filename.GetFullPath());
    return paths;
}

// The failed files of a search: "path: first error line" each.
inline std::vector<std::string> Failures(const ZORVA::Array1D<std::pair<ZORVA::Filename, ZORVA::ErrorLog> >& errors)
{
    std::vector<std::string> lines;
    for (std::uint32_t i = 0; i < errors.GetSize(); ++i)
        lines.push_back(errors[i].first.GetFullPath() + ": " + Text(errors[i].second.GetError(0)));
    return lines;
}

// The error lines of a log joined by newlines, for failure messages.
inline std::string ErrorText(const ZORVA::ErrorLog& log) { return Text(log.GetErrorLog()); }

}  // namespace ListingTest
