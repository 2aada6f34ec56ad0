// The lookup tables against an independent reader and writer (pydicom), in one run:
// VOI LUT items, palette tables and frame windows of 256, 4096 and 65536 entries
// written through DicosFile::Write read in pydicom with their descriptors, data and
// explanations, read back by the toolkit's strict reads unchanged; and the tables
// pydicom writes (LUT Data as OW, US or SS, explicit and implicit VR) read by the
// modules.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "../PeerUtil.h"
#include "LutTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/FrameVoiLut.h"
#include "modules/PaletteColorLookupTable.h"
#include "modules/VoiLut.h"

using namespace ZORVA;
using namespace LutTest;

namespace {

typedef VoiLut::VoiLutItem Item;

// The values (i * 37 + k) mod 2^16 of a table of n entries (the formula of lut_peer.py).
Array1D<unsigned short> Table(uint32_t n, uint32_t k)
{
    Array1D<unsigned short> v;
    v.SetSize(n, false);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned short>((i * 37u + k) & 0xFFFF);
    return v;
}

// Each byte in both halves of its word: the 8-bit tables of lut_peer.py.
Array1D<unsigned short> ByteWords(uint32_t n)
{
    Array1D<unsigned short> v;
    v.SetSize(n, false);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned short>((i * 257u) & 0xFFFF);
    return v;
}

// The summary lut_peer.py prints for 16-bit values.
std::string Summary(const Array1D<unsigned short>& v)
{
    if (v.GetSize() == 0)
        return "n=0";
    uint64_t nSum = 0, nWeighted = 0;
    for (uint32_t i = 0; i < v.GetSize(); ++i) {
        nSum += v[i];
        nWeighted += uint64_t(i) * v[i];
    }
    return "n=" + std::to_string(v.GetSize()) + " first=" + std::to_string(v[0]) +
           " last=" + std::to_string(v[v.GetSize() - 1]) + " sum=" + std::to_string(nSum) +
           " wsum=" + std::to_string(nWeighted % (uint64_t(1) << 32));
}

Item MakePeerItem(uint16_t nEntries, int16_t nFirst, uint16_t nBits, const Array1D<unsigned short>& data,
                  const char* pExplanation)
{
    Item item;
    item.SetLUTData(data);
    item.SetLUTDescriptor(nEntries, nFirst, nBits);
    if (pExplanation)
        item.SetLUTExplanation(DcsLongString(pExplanation));
    return item;
}

std::map<std::string, std::vector<std::string>> Sections(const std::string& output, const std::string& key)
{
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream in(output);
    std::string line;
    std::vector<std::string>* pCurrent = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("file=", 0) == 0 || line.rfind("written=", 0) == 0) {
            pCurrent = line.rfind(key + "=", 0) == 0 ? &sections[line.substr(key.size() + 1)] : nullptr;
            continue;
        }
        if (pCurrent)
            pCurrent->push_back(line);
    }
    return sections;
}

// One file of the toolkit: the manager to write and what pydicom should list.
struct Written {
    std::string name;
    AttributeManager manager;
    std::vector<std::string> expected;
};

void Identify(AttributeManager& manager)
{
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.1"}},
                                {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.2.1125.78.2"}},
                                {0x4010, 0x103A, "CS", {"V03"}}});
}

}  // namespace

TEST(LutPeer, PydicomAgreesOnTheTables)
{
    if (!ModulesTest::PydicomAvailable("pydicom, numpy"))
        GTEST_SKIP() << "pydicom is not installed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // ---- The toolkit's files.
    std::vector<Written> files(5);
    std::vector<VoiLut> vois(2);
    for (int s = 0; s < 2; ++s) {
        const bool bSigned = s == 1;
        Written& w = files[s];
        w.name = bSigned ? "voi_signed" : "voi_unsigned";
        Identify(w.manager);
        if (bSigned)
            ModulesTest::Fill(w.manager, {{0x0028, 0x1052, "DS", {"-1024"}},
                                          {0x0028, 0x1053, "DS", {"1"}},
                                          {0x0028, 0x0101, "US", {"12"}}});
        const int16_t nFirst = bSigned ? -2048 : 0;
        Array1D<Item> items;
        items.Add(MakePeerItem(256, nFirst, 8, ByteWords(256), "Ramp 256"));
        items.Add(MakePeerItem(4096, nFirst, 16, Table(4096, 11), nullptr));
        items.Add(MakePeerItem(0, nFirst, 16, Table(65536, 13), "Full"));
        VoiLut& lut = vois[s];
        ASSERT_TRUE(lut.SetVoiLutItems(items));
        ASSERT_TRUE(lut.SetWindowCenterAndWidth(40.0f, 400.0f));
        Array1D<DcsLongString> explanation;
        explanation.Add(DcsLongString("SOFT"));
        ASSERT_TRUE(lut.SetWindowCenterAndWidthExplanation(explanation));
        lut.SetLUTFunction(VoiLut::enumLinear);
        ErrorLog log;
        ASSERT_TRUE(lut.IsValid(w.manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(lut.GetAttributes(w.manager, log)) << ::testing::PrintToString(Errors(log));
        const std::string vr = bSigned ? "SS " : "US ";
        const std::string first = std::to_string(nFirst);
        w.expected = {"voi[0] desc=" + vr + "256," + first + ",8 expl=Ramp 256 data=OW " + Summary(ByteWords(256)),
                      "voi[1] desc=" + vr + "4096," + first + ",16 expl=- data=OW " + Summary(Table(4096, 11)),
                      "voi[2] desc=" + vr + "0," + first + ",16 expl=Full data=OW " + Summary(Table(65536, 13)),
                      "window center=40 width=400 expl=SOFT function=LINEAR"};
    }

    PaletteColorLookupTableRed red;
    PaletteColorLookupTableGreen green;
    PaletteColorLookupTableBlue blue;
    {
        Written& w = files[2];
        w.name = "palette";
        Identify(w.manager);
        ModulesTest::Fill(w.manager, {{0x0028, 0x0004, "CS", {"PALETTE COLOR"}}, {0x0028, 0x0103, "US", {"0"}}});
        Array1D<unsigned char> bytes;
        for (uint32_t i = 0; i < 256; ++i)
            bytes.Add(static_cast<unsigned char>(i));
        ASSERT_TRUE(red.SetLUTData(bytes, 0));
        ASSERT_TRUE(green.SetLUTData(Table(4096, 15), 0));
        ASSERT_TRUE(blue.SetLUTData(Table(65536, 17), 0));
        ErrorLog log;
        for (PaletteColorLookupTable* p : {static_cast<PaletteColorLookupTable*>(&red),
                                           static_cast<PaletteColorLookupTable*>(&green),
                                           static_cast<PaletteColorLookupTable*>(&blue)}) {
            ASSERT_TRUE(p->IsValid(w.manager, log)) << ::testing::PrintToString(Errors(log));
            ASSERT_TRUE(p->GetAttributes(w.manager, log)) << ::testing::PrintToString(Errors(log));
        }
        w.expected = {"palette red desc=US 256,0,8 data=OW " + Summary(ByteWords(256)),
                      "palette green desc=US 4096,0,16 data=OW " + Summary(Table(4096, 15)),
                      "palette blue desc=US 0,0,16 data=OW " + Summary(Table(65536, 17))};
    }

    PaletteColorLookupTableRed signedRed;
    {
        Written& w = files[3];
        w.name = "palette_signed";
        Identify(w.manager);
        ModulesTest::Fill(w.manager, {{0x0028, 0x0004, "CS", {"PALETTE COLOR"}}, {0x0028, 0x0103, "US", {"1"}}});
        Array1D<short> values;
        const Array1D<unsigned short> words = Table(4096, 19);
        for (uint32_t i = 0; i < words.GetSize(); ++i)
            values.Add(static_cast<short>(words[i]));
        ASSERT_TRUE(signedRed.SetLUTData(values, -100));
        ErrorLog log;
        ASSERT_TRUE(signedRed.IsValid(w.manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(signedRed.GetAttributes(w.manager, log)) << ::testing::PrintToString(Errors(log));
        w.expected = {"palette red desc=SS 4096,-100,16 data=OW " + Summary(words)};
    }

    FrameVoiLut frame;
    {
        Written& w = files[4];
        w.name = "frame";
        Identify(w.manager);
        Array1D<float> centers, widths;
        centers.Add(40.0f);
        centers.Add(-600.0f);
        widths.Add(400.0f);
        widths.Add(1500.0f);
        frame.SetWindowCenterAndWidth(centers, widths);
        Array1D<DcsLongString> explanation;
        explanation.Add(DcsLongString("SOFT"));
        explanation.Add(DcsLongString("LUNG"));
        frame.SetWindowCenterAndWidthExplanation(explanation);
        frame.SetVoiLutFunction(FrameVoiLut::enumSigmoid);
        ErrorLog log;
        ASSERT_TRUE(frame.IsValid(w.manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(frame.GetAttributes(w.manager, log)) << ::testing::PrintToString(Errors(log));
        w.expected = {"frame center=40\\-600 width=400\\1500 expl=SOFT\\LUNG function=SIGMOID"};
    }

    std::string arguments = folder.Path();
    for (Written& w : files) {
        SCOPED_TRACE(w.name);
        ErrorLog log;
        const std::string path = folder.Path() + w.name + ".dcs";
        ASSERT_TRUE(DicosFile::Write(Filename(path.c_str()), log, w.manager, DicosFile::enumLittleEndianExplicit))
            << ::testing::PrintToString(Errors(log));
        arguments += " " + path;
    }

    int nStatus = 0;
    const std::string output = ModulesTest::RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                                           "/tests/modules/lut/lut_peer.py " + arguments,
                                                       nStatus);
    ASSERT_EQ(nStatus, 0) << output;

    // pydicom lists what the toolkit wrote; the toolkit reads its own files back unchanged.
    const auto read = Sections(output, "file");
    for (const Written& w : files) {
        SCOPED_TRACE(w.name);
        const std::string path = folder.Path() + w.name + ".dcs";
        ASSERT_EQ(read.count(path), 1u) << output;
        EXPECT_EQ(read.at(path), w.expected);

        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), log, manager)) << ::testing::PrintToString(Errors(log));
        if (w.name.rfind("voi", 0) == 0) {
            VoiLut back;
            EXPECT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(back == vois[w.name == "voi_signed" ? 1 : 0]);
        } else if (w.name == "palette") {
            PaletteColorLookupTableRed r;
            PaletteColorLookupTableGreen g;
            PaletteColorLookupTableBlue b;
            EXPECT_TRUE(r.SetAttributes(manager, log) && g.SetAttributes(manager, log) && b.SetAttributes(manager, log))
                << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(r == red && g == green && b == blue);
        } else if (w.name == "palette_signed") {
            PaletteColorLookupTableRed r;
            EXPECT_TRUE(r.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(r == signedRed);
        } else {
            FrameVoiLut back;
            EXPECT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(back == frame);
        }
        EXPECT_EQ(log.NumWarnings(), 0) << ::testing::PrintToString(Warnings(log));
    }

    // ---- pydicom's files read by the modules.
    const auto written = Sections(output, "written");
    ASSERT_EQ(written.size(), 6u) << output;
    for (const auto& entry : written) {
        const std::string& path = entry.first;
        SCOPED_TRACE(path);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), log, manager)) << ::testing::PrintToString(Errors(log));
        if (path.find("pydicom_voi_") != std::string::npos) {
            VoiLut lut;
            ASSERT_TRUE(lut.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(lut.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
            const Array1D<Item>& items = lut.GetLUTSequence();
            ASSERT_EQ(items.GetSize(), 4u);
            struct Expected {
                uint16_t n1, n2, n3;
                const char* pExplanation;
                Array1D<unsigned short> data;
            };
            const Expected expected[] = {{4096, 0, 16, "Bone", Table(4096, 1)},
                                         {256, 0, 8, "", ByteWords(256)},
                                         {0, 0x8000, 16, "Full", Table(65536, 3)},
                                         {4096, 0xF800, 12, "", Table(4096, 5)}};
            for (uint32_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                uint16_t n1 = 1, n2 = 1, n3 = 1;
                EXPECT_TRUE(items[i].GetLUTDescriptor(n1, n2, n3));
                EXPECT_EQ(n1, expected[i].n1);
                EXPECT_EQ(n2, expected[i].n2);
                EXPECT_EQ(n3, expected[i].n3);
                EXPECT_EQ(Text(items[i].GetLUTExplanation()), expected[i].pExplanation);
                Array1D<unsigned short> data;
                EXPECT_TRUE(items[i].GetLUTData(data));
                EXPECT_EQ(Summary(data), Summary(expected[i].data));
                EXPECT_TRUE(data == expected[i].data);
            }
            EXPECT_EQ(items[2].GetNumberOfEntries(), 65536u);
            Array1D<float> centers, widths;
            ASSERT_TRUE(lut.GetWindowCenterAndWidth(centers, widths));
            ASSERT_EQ(centers.GetSize(), 2u);
            EXPECT_EQ(centers[1], -600.0f);
            EXPECT_EQ(widths[1], 1500.0f);
            EXPECT_EQ(lut.GetLUTFunction(), VoiLut::enumSigmoid);
        } else if (path.find("pydicom_palette_") != std::string::npos) {
            PaletteColorLookupTableRed r;
            PaletteColorLookupTableGreen g;
            PaletteColorLookupTableBlue b;
            ASSERT_TRUE(r.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            ASSERT_TRUE(g.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            ASSERT_TRUE(b.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_EQ(log.NumWarnings(), 0) << ::testing::PrintToString(Warnings(log));
            for (PaletteColorLookupTable* p : {static_cast<PaletteColorLookupTable*>(&r),
                                               static_cast<PaletteColorLookupTable*>(&g),
                                               static_cast<PaletteColorLookupTable*>(&b)})
                EXPECT_TRUE(p->IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
            Array1D<unsigned char> bytes;
            ASSERT_TRUE(r.GetLUTData(bytes));
            ASSERT_EQ(bytes.GetSize(), 256u);
            for (uint32_t i = 0; i < 256; ++i)
                ASSERT_EQ(bytes[i], i);
            Array1D<unsigned short> words;
            ASSERT_TRUE(g.GetLUTData(words));
            EXPECT_TRUE(words == Table(4096, 7));
            ASSERT_TRUE(b.GetLUTData(words));
            EXPECT_TRUE(words == Table(65536, 9));
        } else {
            FrameVoiLut lut;
            ASSERT_TRUE(lut.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
            EXPECT_TRUE(lut.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
            ASSERT_EQ(lut.GetWindowCenter().GetSize(), 2u);
            EXPECT_EQ(lut.GetWindowCenter()[1], -600.0f);
            EXPECT_EQ(lut.GetWindowWidth()[1], 1500.0f);
            EXPECT_EQ(lut.GetVoiLutFunction(), FrameVoiLut::enumSigmoid);
            Array1D<DcsString> explanation;
            ASSERT_TRUE(lut.GetWindowCenterAndWidthExplanation(explanation));
            EXPECT_EQ(Text(explanation[1]), "LUNG");
        }
    }
}
