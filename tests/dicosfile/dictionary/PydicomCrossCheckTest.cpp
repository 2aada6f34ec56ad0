// Cross-check of both dictionaries against pydicom's copy of the published DICOM
// data dictionary: for every tag both know, the answers agree except for the
// departures listed here.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dicosfile/DictionaryTables.h"

using namespace ZORVA::DictionaryTables;

namespace {

struct Repeater {
    std::string mask;  // 8 hex digits, 'x' where the digit repeats
    std::string vr;
};

struct PydicomDictionary {
    std::map<uint32_t, std::string> tags;
    std::vector<Repeater> repeaters;
    std::string error;
};

const PydicomDictionary& LoadPydicom()
{
    static const PydicomDictionary dictionary = [] {
        PydicomDictionary d;
        const std::string command = std::string("timeout 120 ") + ZORVA_PYTHON + " " + ZORVA_SOURCE_DIR +
                                    "/tests/dicosfile/dictionary/pydicom_vr_dump.py";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            d.error = "cannot start " + command;
            return d;
        }
        char line[256];
        while (fgets(line, sizeof(line), pipe)) {
            char kind = 0;
            char key[16] = {};
            char vr[32] = {};
            if (sscanf(line, "%c %15s %31s", &kind, key, vr) != 3)
                continue;
            if (kind == 'T')
                d.tags[static_cast<uint32_t>(std::stoul(key, nullptr, 16))] = vr;
            else if (kind == 'R')
                d.repeaters.push_back({key, vr});
        }
        const int status = pclose(pipe);
        if (status != 0 || d.tags.size() < 4000)
            d.error = "pydicom dump failed (status " + std::to_string(status) + ", " +
                      std::to_string(d.tags.size()) + " tags)";
        return d;
    }();
    return dictionary;
}

bool MaskMatches(const std::string& mask, uint32_t key)
{
    char hex[9];
    snprintf(hex, sizeof(hex), "%08X", key);
    for (int i = 0; i < 8; ++i)
        if (mask[i] != 'x' && mask[i] != hex[i])
            return false;
    return true;
}

uint32_t LiteralTag(const std::string& mask)
{
    std::string literal = mask;
    for (char& c : literal)
        if (c == 'x')
            c = '0';
    return static_cast<uint32_t>(std::stoul(literal, nullptr, 16));
}

// pydicom's VR for a tag as pydicom itself resolves it (direct entry, else a
// repeating entry); empty when pydicom does not know the tag.
std::string PydicomVR(const PydicomDictionary& d, uint32_t key)
{
    auto it = d.tags.find(key);
    if (it != d.tags.end())
        return it->second;
    for (const Repeater& r : d.repeaters)
        if (MaskMatches(r.mask, key))
            return r.vr;
    return "";
}

std::string Hex(uint32_t key)
{
    char text[16];
    snprintf(text, sizeof(text), "(%04X,%04X)", key >> 16, key & 0xFFFF);
    return text;
}

// ---- The plain DICOM dictionary -----------------------------------------------------

const std::set<uint16_t>& CoveredGroups()
{
    static const std::set<uint16_t> groups = {
        0x0000, 0x0002, 0x0004, 0x0008, 0x0010, 0x0012, 0x0018, 0x0019, 0x0020, 0x0022, 0x0028,
        0x0032, 0x0038, 0x003A, 0x0040, 0x0042, 0x0043, 0x0044, 0x0050, 0x0054, 0x0060, 0x0062,
        0x0064, 0x0070, 0x0072, 0x0074, 0x0088, 0x0100, 0x0400, 0x1000, 0x1010, 0x2000, 0x2010,
        0x2020, 0x2030, 0x2040, 0x2050, 0x2100, 0x2110, 0x2120, 0x2130, 0x2200, 0x3002, 0x3004,
        0x3006, 0x3008, 0x300A, 0x300C, 0x300E, 0x4000, 0x4008, 0x4FFE, 0x5000, 0x5200, 0x5400,
        0x5600, 0x6000, 0x7F00, 0x7FE0, 0xFFFA, 0xFFFC, 0xFFFE};
    return groups;
}

// The command elements the toolkit knows; pydicom's other (retired) command
// elements are not in the table.
const std::set<uint16_t>& CommandElements()
{
    static const std::set<uint16_t> elements = {
        0x0000, 0x0002, 0x0003, 0x0100, 0x0110, 0x0120, 0x0600, 0x0700, 0x0800, 0x0900, 0x0901, 0x0902,
        0x0903, 0x1000, 0x1001, 0x1002, 0x1005, 0x1008, 0x1020, 0x1021, 0x1022, 0x1023, 0x1030, 0x1031};
    return elements;
}

// Entries pydicom does not hold.
const std::map<uint32_t, std::string>& ExtraEntries()
{
    static const std::map<uint32_t, std::string> extras = {
        {0x00190000, "UL"}, {0x001910BB, "DS"}, {0x001910BC, "DS"}, {0x001910BD, "DS"},
        {0x001910DF, "DS"}, {0x001910E0, "DS"}, {0x00431039, "IS"}, {0xFFFA0000, "UL"},
        {0xFFFC0000, "UL"}, {0xFFFE0000, "UL"}};
    return extras;
}

// The one VR the DICOM dictionary answers for a VR of the published dictionary.
std::string ExpectedDicomVR(uint32_t key, const std::string& published)
{
    if (published == "US|SS" || published == "US|SS|OW" || published == "US|OW")
        return "US";
    if (published == "OB|OW") {
        static const std::set<uint32_t> ob = {0x60003000, 0x54000110, 0x54000112, 0x5400100A, 0x54001010};
        return ob.count(key) ? "OB" : "OW";
    }
    if (published == "UR")
        return "UT";  // the VR of these elements before UR was introduced
    if (published == "UC" || published == "OD" || published == "OL" || published == "OV" ||
        published == "SV" || published == "UV" || published == "NONE")
        return "UN";  // VRs the attribute model does not have: the value stays bytes
    return published;
}

std::string Ours(uint32_t key)
{
    const char* vr = FindDicomVR(static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF));
    return vr ? vr : "";
}

TEST(PydicomCrossCheck, DicomDictionaryFollowsPydicomWithTheListedDepartures)
{
    const PydicomDictionary& py = LoadPydicom();
    ASSERT_TRUE(py.error.empty()) << py.error;

    std::map<uint32_t, std::string> expected;  // every tag the DICOM dictionary must answer
    for (const auto& [key, vr] : py.tags) {
        const uint16_t group = key >> 16;
        if (!CoveredGroups().count(group))
            continue;
        if (group == 0x0000 && !CommandElements().count(key & 0xFFFF))
            continue;
        expected[key] = ExpectedDicomVR(key, vr);
    }
    for (const Repeater& r : py.repeaters) {
        const uint32_t key = LiteralTag(r.mask);
        if (CoveredGroups().count(key >> 16))
            expected[key] = ExpectedDicomVR(key, r.vr);
    }
    for (uint16_t group : CoveredGroups()) {
        const uint32_t key = static_cast<uint32_t>(group) << 16;
        if (group != 0x0043 && !expected.count(key))
            expected[key] = "UL";  // group length
    }
    for (const auto& [key, vr] : ExtraEntries())
        expected[key] = vr;

    // Every expected tag answers as expected...
    int compared = 0;
    for (const auto& [key, vr] : expected) {
        EXPECT_EQ(Ours(key), vr) << Hex(key) << " pydicom " << PydicomVR(py, key);
        ++compared;
    }
    // ...and the table holds nothing else.
    const uint32_t* keys = DicomTableKeys();
    for (uint32_t i = 0; i < DicomTableSize(); ++i)
        EXPECT_TRUE(expected.count(keys[i])) << Hex(keys[i]) << " is not explained";
    EXPECT_EQ(DicomTableSize(), expected.size());

    // Repeating groups and elements answer only literally.
    for (const Repeater& r : py.repeaters) {
        std::string other = r.mask;
        for (char& c : other)
            if (c == 'x')
                c = '2';
        const uint32_t key = static_cast<uint32_t>(std::stoul(other, nullptr, 16));
        if (CoveredGroups().count(LiteralTag(r.mask) >> 16) && !py.tags.count(key)) {
            EXPECT_EQ(Ours(key), "") << Hex(key) << " from " << r.mask;
        }
    }
    EXPECT_GT(compared, 3900);
}

// ---- The DICOS tables -----------------------------------------------------------

// Where a DICOS entry answers a VR the published dictionary does not give the tag.
struct DicosDeparture {
    uint32_t key;
    std::string ours;
    std::string published;
};

bool operator<(const DicosDeparture& a, const DicosDeparture& b)
{
    return std::tie(a.key, a.ours, a.published) < std::tie(b.key, b.ours, b.published);
}

std::set<DicosDeparture> ListedDicosDepartures()
{
    return {
        {0x00080118, "CS", "UI"},  // Image Origin (DICOS) on the tag of Mapping Resource UID
        {0x00280032, "IS", "DS"},  // DICOS entry on the retired Zoom Center
        {0x04000564, "CS", "LO"},  // Source of Previous Values, written as CS
        {0x40101075, "FD", "DS"},  // Image Scale Representation, written as FD
        {0x7FE00011, "OL", "US"},  // 32-bit pixel data of DICOS; pydicom's 7Fxx,0011 repeater
        {0x00200011, "SL", "IS"},  // Series Number of V02A data sets
        {0x00280008, "US", "IS"},  // Number Of Frames of V02A and V03 data sets
        {0x00287FE0, "UT", "UR"},  // Pixel Data Provider URL, UT before UR was introduced
    };
}

bool Allows(const std::string& published, const std::string& vr)
{
    std::stringstream choices(published);
    std::string choice;
    while (std::getline(choices, choice, '|'))
        if (choice == vr)
            return true;
    return false;
}

TEST(PydicomCrossCheck, DicosTablesDifferOnlyWhereListed)
{
    const PydicomDictionary& py = LoadPydicom();
    ASSERT_TRUE(py.error.empty()) << py.error;

    std::set<DicosDeparture> found;
    int compared = 0;
    for (uint32_t i = 0; i < DicosTableSize(); ++i) {
        const DicosEntry& entry = DicosTableEntries()[i];
        const std::string published = PydicomVR(py, entry.key);
        if (published.empty())
            continue;  // a DICOS tag pydicom does not know
        ++compared;
        for (uint8_t vr : {entry.vr, entry.alt}) {
            if (vr == VR_NONE)
                continue;
            if (!Allows(published, VRText(vr)))
                found.insert({entry.key, VRText(vr), published});
        }
    }
    // The command table of the DICOS path.
    for (uint32_t element = 0; element <= 0xFFFF; ++element) {
        const char* vr = FindCommandVR(static_cast<uint16_t>(element));
        if (!vr)
            continue;
        const std::string published = PydicomVR(py, element);
        ++compared;
        if (!Allows(published, vr))
            found.insert({element, vr, published});
    }
    EXPECT_GT(compared, 270);

    const std::set<DicosDeparture> listed = ListedDicosDepartures();
    for (const DicosDeparture& d : found)
        EXPECT_TRUE(listed.count(d)) << "unlisted difference " << Hex(d.key) << " " << d.ours << " vs " << d.published;
    for (const DicosDeparture& d : listed)
        EXPECT_TRUE(found.count(d)) << "listed difference not found " << Hex(d.key) << " " << d.ours;
}

TEST(PydicomCrossCheck, ConflictsResolvedTowardsTheWrittenVR)
{
    const PydicomDictionary& py = LoadPydicom();
    ASSERT_TRUE(py.error.empty()) << py.error;
    // DICOS tables once gave these tags a VR that neither DICOM nor the code that
    // writes them uses; they now answer the written (and published) VR.
    const std::pair<uint32_t, const char*> resolved[] = {
        {0x00080012, "DA"}, {0x00081160, "IS"}, {0x00080104, "LO"}, {0x4010101A, "SH"}, {0x00181050, "DS"}};
    for (const auto& [key, vr] : resolved) {
        const char* ours = FindDicosPathVR(static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key & 0xFFFF), nullptr);
        ASSERT_NE(ours, nullptr) << Hex(key);
        EXPECT_STREQ(ours, vr) << Hex(key);
        EXPECT_EQ(PydicomVR(py, key), vr) << Hex(key);
    }
}

}  // namespace
