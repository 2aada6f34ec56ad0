// Palette colour lookup tables: setting tables from arrays, the typed getters, the
// strict and lenient reads with their descriptor corrections, the write, validation
// and the required condition.
#include <gtest/gtest.h>

#include "LutTestUtil.h"
#include "modules/PaletteColorLookupTable.h"

using namespace ZORVA;
using namespace LutTest;

namespace {

const Tag kRedDescriptor(0x0028, 0x1101);
const Tag kRedData(0x0028, 0x1201);

Array1D<unsigned char> Bytes(uint32_t n)
{
    Array1D<unsigned char> v;
    v.SetSize(n, false);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

// The descriptor's values as held (no change of form), "" when it has not three.
std::string Descriptor(const PaletteColorLookupTable& table)
{
    uint16_t n1 = 0, n3 = 0;
    int32_t n2 = 0;
    if (!table.GetDescriptor(n1, n2, n3))
        return "";
    return std::string(table.IsSigned() ? "SS " : "US ") +
           std::to_string(table.IsSigned() ? int(int16_t(n1)) : int(n1)) + "," + std::to_string(n2) + "," +
           std::to_string(n3);
}

}  // namespace

TEST(PaletteColorLookupTable, TablesFromArrays)
{
    // 256 bytes with first value mapped 0: each byte in both halves of its word.
    PaletteColorLookupTableRed red;
    Array1D<unsigned char> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.Add(static_cast<unsigned char>(i));
    ASSERT_TRUE(red.SetLUTData(ramp, 0));
    Array1D<unsigned short> entries;
    ASSERT_TRUE(red.GetData(entries));
    ASSERT_EQ(entries.GetSize(), 256u);
    EXPECT_EQ(entries[1], 257);
    EXPECT_EQ(entries[255], 65535);
    EXPECT_EQ(Descriptor(red), "US 256,0,8");
    EXPECT_TRUE(red.Is8Bit());
    EXPECT_FALSE(red.Is16Bit());
    Array1D<unsigned char> bytes;
    EXPECT_TRUE(red.GetLUTData(bytes));
    EXPECT_EQ(bytes, ramp);
    Array1D<unsigned short> words = Words({9});
    EXPECT_FALSE(red.GetLUTData(words));
    EXPECT_EQ(words, Words({9}));

    // 65536 entries are described by 0.
    PaletteColorLookupTableGreen green;
    ASSERT_TRUE(green.SetLUTData(Bytes(65536), 0));
    unsigned short n1 = 9, n2 = 9, n3 = 9;
    EXPECT_TRUE(green.GetLUTDescriptor(n1, n2, n3));
    EXPECT_EQ(n1, 0);
    EXPECT_TRUE(green.GetLUTData(bytes));
    EXPECT_EQ(bytes, Bytes(65536));
    PaletteColorLookupTableBlue blue;
    ASSERT_TRUE(blue.SetLUTData(Ramp(65536), 0));
    EXPECT_EQ(Descriptor(blue), "US 0,0,16");
    EXPECT_TRUE(blue.GetLUTData(words));
    EXPECT_EQ(words, Ramp(65536));

    // Counts out of range change nothing.
    PaletteColorLookupTableRed before(red);
    EXPECT_FALSE(red.SetLUTData(Array1D<unsigned char>(), 0));
    EXPECT_FALSE(red.SetLUTData(Ramp(65537), 0));
    Array1D<short> signedTable;
    signedTable.SetSize(32768, false);
    EXPECT_FALSE(red.SetLUTData(signedTable, 0));
    EXPECT_TRUE(red == before);

    // Signed values on an unsigned table: the descriptor turns signed and keeps its tag.
    Array1D<short> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.Add(static_cast<short>(i - 50));
    ASSERT_TRUE(red.SetLUTData(hundred, -50));
    EXPECT_EQ(Descriptor(red), "SS 100,-50,16");
    EXPECT_EQ(red.GetDescriptorTag(), kRedDescriptor);

    // The getter of the other form discards the descriptor.
    PaletteColorLookupTableRed plain;
    ASSERT_TRUE(plain.SetLUTData(ramp, 0));
    short s1 = 0, s2 = 0, s3 = 0;
    EXPECT_FALSE(plain.GetLUTDescriptor(s1, s2, s3));
    EXPECT_TRUE(plain.IsSigned());
    EXPECT_FALSE(plain.GetLUTDescriptor(n1, n2, n3));
    EXPECT_EQ(plain.GetDescriptorTag(), kRedDescriptor);
}

TEST(PaletteColorLookupTable, EightBitGetterStaysInsideTheStoredEntries)
{
    struct Case {
        const char* pName;
        std::vector<Elem> descriptor;  // read leniently, so that nothing is corrected
        uint32_t nEntries;
    };
    const Case cases[] = {
        {"negative count", {{0x0028, 0x1101, "SS", {"-5", "0", "8"}}}, 100},
        {"count above the stored entries", {{0x0028, 0x1101, "US", {"300", "0", "8"}}}, 100},
        {"0 (65536) with fewer entries", {{0x0028, 0x1101, "US", {"0", "0", "8"}}}, 100},
        {"16 bits per entry", {{0x0028, 0x1101, "US", {"100", "0", "16"}}}, 100},
        {"two values", {{0x0028, 0x1101, "US", {"100", "0"}}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.descriptor);
        PutData(manager, kRedData, Ramp(c.nEntries), enumDataOW);
        PaletteColorLookupTableRed red;
        ErrorLog log;
        ASSERT_TRUE(red.UpdateAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        Array1D<unsigned char> out;
        out.Add(42);
        EXPECT_FALSE(red.GetLUTData(out));
        ASSERT_EQ(out.GetSize(), 1u);
        EXPECT_EQ(out[0], 42);
    }
}

TEST(PaletteColorLookupTable, StrictReadOverDataSets)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elems;
        DATA_FORM nForm;
        uint32_t nEntries;  // 0: no data attribute
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::string descriptor;
        uint32_t nStored;
    };
    const Elem pr0{0x0028, 0x0103, "US", {"0"}};
    const Elem pr1{0x0028, 0x0103, "US", {"1"}};
    const Elem palette{0x0028, 0x0004, "CS", {"PALETTE COLOR"}};
    const std::vector<Case> cases = {
        {"count corrected", {pr0, {0x0028, 0x1101, "US", {"256", "0", "8"}}}, enumDataOW, 200, true, {},
         {"Warning: Number of entries does not match the actual number of entries found [US (0028, 1101)]"},
         "US 200,0,8", 200},
        {"65536 entries", {pr0, {0x0028, 0x1101, "US", {"256", "0", "8"}}}, enumDataOW, 65536, true, {},
         {"Warning: Number of entries should be zero, which indicates 65536 entries.  Value has been changed to "
          "zero. [US (0028, 1101)]"},
         "US 0,0,8", 65536},
        {"0 ends the checks", {pr0, {0x0028, 0x1101, "US", {"0", "0", "12"}}}, enumDataOW, 100, true, {}, {},
         "US 0,0,12", 100},
        {"12 bits", {pr0, {0x0028, 0x1101, "US", {"256", "0", "12"}}}, enumDataOW, 256, false,
         {"Error: Invalid value for bits per entry.  Can only be 8 or 16. [US (0028, 1101)]"}, {}, "US 256,0,12", 256},
        {"negative count", {pr1, {0x0028, 0x1101, "SS", {"-5", "0", "8"}}}, enumDataOW, 100, true, {},
         {"Warning: Number of entries is negative [SS (0028, 1101)]"}, "SS 100,0,8", 100},
        {"signed with unsigned pixels", {pr0, {0x0028, 0x1101, "SS", {"100", "0", "16"}}}, enumDataOW, 100, false,
         {"Error: Descriptor set to signed when Pixel Representation is unsigned [US (0028, 1101)]"}, {},
         "SS 100,0,16", 100},
        {"unsigned with signed pixels", {pr1, {0x0028, 0x1101, "US", {"100", "0", "16"}}}, enumDataOW, 100, false,
         {"Error: Descriptor set to usigned when Pixel Representation is signed [SS (0028, 1101)]"}, {},
         "US 100,0,16", 100},
        {"nothing present, not required", {pr0}, enumDataOW, 0, true, {}, {}, "", 0},
        {"required, data absent", {pr0, palette, {0x0028, 0x1101, "US", {"256", "0", "8"}}}, enumDataOW, 0, false,
         {"Error: Palette Color Lookup Table Data not found [OW (0028, 1201)]"},
         {"Warning: Number of entries does not match the actual number of entries found [US (0028, 1101)]"},
         "US 0,0,8", 0},
        {"descriptor VR OB, not required", {pr0}, enumDataOW, 0, true,
         {"Error: Invalid VR. Expected SS or US. [US (0028, 1101)]"}, {}, "", 0},
        {"Pixel Representation absent", {{0x0028, 0x1101, "US", {"4", "0", "16"}}}, enumDataOW, 4, false,
         {"Error: Pixel Representation not found [US (0028, 0103)]"}, {}, "", 0},
        {"Pixel Representation 2", {{0x0028, 0x0103, "US", {"2"}}}, enumDataOW, 4, false,
         {"Error: Must be a value of 0 or 1 [US (0028, 0103)]"}, {}, "", 0},
        {"data as US", {pr0, {0x0028, 0x1101, "US", {"4", "0", "16"}}}, enumDataUS, 4, true, {}, {}, "US 4,0,16", 4},
        {"data as SS", {pr1, {0x0028, 0x1101, "SS", {"4", "-2", "16"}}}, enumDataSS, 4, true, {}, {}, "SS 4,-2,16", 4},
        {"odd-length OW", {pr0, {0x0028, 0x1101, "US", {"4", "0", "16"}}}, enumDataOddOW, 4, false,
         {"Error: Palette Color Lookup Table Data has an odd number of bytes [OW (0028, 1201)]"},
         {"Warning: Number of entries does not match the actual number of entries found [US (0028, 1101)]"},
         "US 0,0,16", 0},
        {"more than 65536 entries", {pr0, {0x0028, 0x1101, "US", {"0", "0", "16"}}}, enumDataOW, 65537, false,
         {"Error: Palette Color Lookup Table Data has more than 65536 entries [OW (0028, 1201)]"}, {}, "US 0,0,16",
         0},
        {"OB data, not required", {pr0, {0x0028, 0x1101, "US", {"4", "0", "16"}}}, enumDataOB, 4, true, {},
         {"Warning: Number of entries does not match the actual number of entries found [US (0028, 1101)]"},
         "US 0,0,16", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.elems);
        if (std::string(c.pName) == "descriptor VR OB, not required") {
            AttributeOther ob;
            ob.SetTag(kRedDescriptor);
            Array1D<unsigned char> b;
            b.Add(1);
            b.Add(0);
            ob.SetValue(b);
            manager.AddAttribute(ob);
        }
        if (c.nEntries > 0)
            PutData(manager, kRedData, Ramp(c.nEntries), c.nForm);
        PaletteColorLookupTableRed red;
        ErrorLog log;
        EXPECT_EQ(red.SetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Descriptor(red), c.descriptor);
        Array1D<unsigned short> entries;
        red.GetData(entries);
        EXPECT_EQ(entries.GetSize(), c.nStored);
        if (c.nStored > 0 && c.nForm != enumDataOddOW) {
            EXPECT_EQ(entries, Ramp(c.nStored));
        }
    }
}

TEST(PaletteColorLookupTable, AfterAnInvalidDescriptorVRTheTagsAreLost)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0028, 0x0103, "US", {"0"}}});
    AttributeOther ob;
    ob.SetTag(kRedDescriptor);
    Array1D<unsigned char> b;
    b.Add(1);
    b.Add(0);
    ob.SetValue(b);
    manager.AddAttribute(ob);
    PaletteColorLookupTableRed red;
    ErrorLog log;
    EXPECT_TRUE(red.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 1);
    AttributeManager out;
    ErrorLog wlog;
    EXPECT_FALSE(red.GetAttributes(out, wlog));
    EXPECT_EQ(Errors(wlog), std::vector<std::string>{"Error: Descriptor and data tags for palette color not set or invalid"});
}

TEST(PaletteColorLookupTable, RequiredCondition)
{
    auto frameTypes = [](AttributeManager& manager, std::vector<const char*> presentations) {
        AttributeSequence* pSequence = nullptr;
        manager.FindOrCreateAttribute(Tag(0x0018, 0x9329), pSequence, true);
        for (const char* p : presentations)
            ModulesTest::Fill(*pSequence->AppendItem(&manager), {{0x0008, 0x9205, "CS", {p}}});
    };
    struct Case {
        const char* pName;
        const char* pPhotometric;
        std::vector<const char*> presentations;
        bool bNoSequence;
        bool bRequired;
    };
    const Case cases[] = {
        {"palette colour", "PALETTE COLOR", {}, true, true},
        {"monochrome", "MONOCHROME2", {}, true, false},
        {"mixed, one item", "MONOCHROME2", {"MIXED"}, false, true},
        {"colour, one item", nullptr, {"COLOR"}, false, true},
        {"monochrome, one item", nullptr, {"MONOCHROME"}, false, false},
        {"mixed, two items", "MONOCHROME2", {"MIXED", "MIXED"}, false, false},
        {"sequence without items", nullptr, {}, false, false},
        {"letter case counts", "palette color", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.pPhotometric)
            ModulesTest::Fill(manager, {{0x0028, 0x0004, "CS", {c.pPhotometric}}});
        if (!c.bNoSequence)
            frameTypes(manager, c.presentations);
        EXPECT_EQ(PaletteColorLookupTable::IsPaletteColorRequired(manager), c.bRequired);
        EXPECT_EQ(IsPaletteColorLookupTableRequired(manager), c.bRequired);
    }
}

TEST(PaletteColorLookupTable, WriteValidateAndRelease)
{
    // A fresh table writes an empty descriptor and empty data.
    PaletteColorLookupTableRed red;
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(red.GetAttributes(manager, log));
    EXPECT_EQ(ModulesTest::Dump(manager), "(0028,1101) US |(0028,1201) OW ");
    PaletteColorLookupTable none;
    EXPECT_FALSE(none.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Descriptor and data tags for palette color not set or invalid"});

    // The written table reads back the same.
    PaletteColorLookupTableGreen green;
    Array1D<short> signedTable;
    for (int i = 0; i < 4096; ++i)
        signedTable.Add(static_cast<short>(i * 3 - 6000));
    ASSERT_TRUE(green.SetLUTData(signedTable, -2048));
    AttributeManager written;
    ModulesTest::Fill(written, {{0x0028, 0x0103, "US", {"1"}}});
    ErrorLog wlog;
    ASSERT_TRUE(green.GetAttributes(written, wlog));
    ASSERT_TRUE(green.IsValid(written, wlog)) << ::testing::PrintToString(Errors(wlog));
    PaletteColorLookupTableGreen back;
    ASSERT_TRUE(back.SetAttributes(written, wlog)) << ::testing::PrintToString(Errors(wlog));
    EXPECT_TRUE(back == green);
    EXPECT_EQ(wlog.NumWarnings(), 0);

    // Validation against Pixel Representation.
    struct Case {
        const char* pName;
        std::vector<Elem> elems;
        std::vector<std::string> errors;
        bool bResult;
    };
    const Case cases[] = {
        {"absent", {}, {"Error: Descriptor requires pixel representation (0028, 0103) to be present [SS (0028, 1102)]",
                        "Error: Descriptor requires pixel representation (0028, 0103) to have a value of 0 or 1 [SS "
                        "(0028, 1102)]"},
         false},
        {"unsigned pixels", {{0x0028, 0x0103, "US", {"0"}}}, {}, false},
        {"signed pixels", {{0x0028, 0x0103, "US", {"1"}}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        ModulesTest::Fill(m, c.elems);
        ErrorLog vlog;
        EXPECT_EQ(green.IsValid(m, vlog), c.bResult);
        EXPECT_EQ(Errors(vlog), c.errors);
    }

    // Descriptor values against the entries.
    struct Values {
        const char* pName;
        uint16_t n1;
        uint16_t n3;
        uint32_t nEntries;
        const char* pError;
    };
    const Values values[] = {
        {"65536 entries need 0", 256, 16, 65536,
         "Error: Descriptor's number of entries must equal 0 when the number of entries is 2^16. [US (0028, 1101)]"},
        {"0 ends the checks", 0, 12, 10, nullptr},
        {"12 bits", 10, 12, 10, "Error: Descriptor's bits per entry must be 8 or 16. [US (0028, 1101)]"},
        {"count differs", 11, 16, 10,
         "Error: Descriptor's number of entries does match the number of entries found. [US (0028, 1101)]"},
        {"count matches", 10, 8, 10, nullptr},
    };
    for (const Values& v : values) {
        SCOPED_TRACE(v.pName);
        PaletteColorLookupTableRed t;
        ASSERT_TRUE(t.SetDescriptor(v.n1, 0, v.n3));
        ASSERT_TRUE(t.SetData(Ramp(v.nEntries)));
        AttributeManager m;
        ModulesTest::Fill(m, {{0x0028, 0x0103, "US", {"0"}}});
        ErrorLog vlog;
        EXPECT_EQ(t.IsValid(m, vlog), v.pError == nullptr);
        EXPECT_EQ(Errors(vlog), v.pError ? std::vector<std::string>{v.pError} : std::vector<std::string>{});
    }

    // Release keeps the tags and leaves an empty unsigned descriptor.
    green.FreeMemory();
    EXPECT_TRUE(green.IsUnsigned());
    EXPECT_EQ(Descriptor(green), "");
    EXPECT_TRUE(green.IsEmpty());
    EXPECT_EQ(green.GetDescriptorTag(), Tag(0x0028, 0x1102));
    EXPECT_EQ(green.GetDataTag(), Tag(0x0028, 0x1202));
    EXPECT_TRUE(green == PaletteColorLookupTableGreen());
}
