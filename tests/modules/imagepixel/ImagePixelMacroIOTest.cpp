// Reading, writing and validating the image pixel macro through an AttributeManager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "modules/ImagePixelMacro.h"
#include "modules/ImagePixelMacroImpl.h"

namespace image_pixel_macro_io_test {

using namespace ZORVA;
using ModulesTest::Elem;

namespace {

// The message texts of log lines ("Error: text [VR (gggg, eeee)]").
std::vector<std::string> Texts(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (std::string line : lines) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos && colon < 8) line = line.substr(colon + 2);
        const std::size_t bracket = line.rfind(" [");
        if (bracket != std::string::npos && line.back() == ']') line = line.substr(0, bracket);
        out.push_back(line);
    }
    return out;
}
std::vector<std::string> Errors(const ErrorLog& log) { return Texts(ModulesTest::Errors(log)); }
std::vector<std::string> Warnings(const ErrorLog& log) { return Texts(ModulesTest::Warnings(log)); }

const std::string kCT16 = ModulesTest::DicosUID("501.1");     // 16-bit pixel data
const std::string kCT32 = ModulesTest::DicosUID("501.1.1");   // 32-bit
const std::string kCTFloat = ModulesTest::DicosUID("501.1.3"); // float

std::vector<Elem> Description(const std::string& sopClass, const char* allocated = "16",
                              const char* stored = "16", const char* high = "15", const char* rep = "0")
{
    return {{0x0008, 0x0016, "UI", {sopClass}},     {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}}, {0x0028, 0x0010, "US", {"2"}},
            {0x0028, 0x0011, "US", {"3"}},           {0x0028, 0x0100, "US", {allocated}},
            {0x0028, 0x0101, "US", {stored}},        {0x0028, 0x0102, "US", {high}},
            {0x0028, 0x0103, "US", {rep}}};
}

std::vector<Elem> Without(std::vector<Elem> elems, std::uint16_t nElement)
{
    std::vector<Elem> out;
    for (const Elem& e : elems)
        if (!(e.nGroup == 0x0028 && e.nElement == nElement)) out.push_back(e);
    return out;
}

std::vector<Elem> With(std::vector<Elem> elems, const Elem& e)
{
    elems = Without(elems, e.nGroup == 0x0028 ? e.nElement : 0xFFFF);
    elems.push_back(e);
    return elems;
}

Array2D<unsigned short> Image16()
{
    Array2D<unsigned short> img;
    img.SetSize(3, 2);
    for (unsigned short i = 0; i < 6; ++i) img.Set(i % 3, i / 3, static_cast<unsigned short>(1000 + i));
    return img;
}

void AddPixel16(AttributeManager& manager)
{
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.SetPixelData(Image16()));
    ASSERT_TRUE(manager.AddAttribute(pixel));
}

void AddPixel32(AttributeManager& manager)
{
    AttributePixelData32Bit pixel;
    ASSERT_TRUE(pixel.AllocateSigned(3, 2, 1, 1, 0));
    pixel.GetSigned32()->GetSlice(0)->Set(0, 0, -70000);
    ASSERT_TRUE(manager.AddAttribute(pixel));
}

struct ReadCase
{
    const char* name;
    std::vector<Elem> elems;
    int pixel; // 0 none, 16, 32, 48 both
    bool strict;
    std::vector<std::string> strictErrors;
    bool lenient;
    std::vector<std::string> lenientErrors;
};

} // namespace

TEST(ImagePixelMacroIO, ReadTable)
{
    const std::vector<ReadCase> cases = {
        {"valid", Description(kCT16), 16, true, {}, true, {}},
        {"rows missing", Without(Description(kCT16), 0x0010), 16, false, {"Missing required attribute: rows"}, true, {}},
        {"rows empty", With(Description(kCT16), {0x0028, 0x0010, "US", {}}), 16, false, {"Rows must have a value"},
         false, {"Rows must have a value"}},
        {"photometric lower case", With(Description(kCT16), {0x0028, 0x0004, "CS", {"rgb"}}), 16, false,
         {"Unknown value for photometric interpretation: rgb"}, false,
         {"Unknown value for photometric interpretation: rgb"}},
        {"three samples without planar configuration", With(Description(kCT16), {0x0028, 0x0002, "US", {"3"}}), 16,
         false, {"Missing required attribute: planar configuration"}, true, {}},
        {"planar configuration 2", With(With(Description(kCT16), {0x0028, 0x0002, "US", {"3"}}), {0x0028, 0x0006, "US", {"2"}}),
         16, false, {"Unknown value for planar configuration: 2"}, false, {"Unknown value for planar configuration: 2"}},
        {"one sample ignores planar configuration", With(Description(kCT16), {0x0028, 0x0006, "US", {"1"}}), 16, true,
         {}, true, {}},
        {"pixel representation 2", Description(kCT16, "16", "16", "15", "2"), 16, false,
         {"Unknown value for pixel representation: 2"}, false, {"Unknown value for pixel representation: 2"}},
        {"aspect ratio one value", With(Description(kCT16), {0x0028, 0x0034, "IS", {"4"}}), 16, false,
         {"Pixel aspect ratio must have two values"}, false, {"Pixel aspect ratio must have two values"}},
        {"aspect ratio 4 and 3", With(Description(kCT16), {0x0028, 0x0034, "IS", {"4", "3"}}), 16, true, {}, true, {}},
        {"smallest value of the wrong sign", With(Description(kCT16), {0x0028, 0x0106, "SS", {"-5"}}), 16, false,
         {"Smallest image pixel value VR must be US since pixel representation (0028, 0103) specifies unsigned data"},
         true,
         {"Smallest image pixel value VR must be US since pixel representation (0028, 0103) specifies unsigned data"}},
        {"smallest value without value", With(Description(kCT16), {0x0028, 0x0106, "US", {}}), 16, true, {}, true, {}},
        {"no pixel data", Description(kCT16), 0, false, {"Missing required attribute: pixel data (8-16bit)"}, true, {}},
        {"no 32-bit pixel data", Description(kCT32, "32", "32", "31", "1"), 0, false,
         {"Missing required attribute: pixel data (32bit)"}, true, {}},
        {"no pixel data but a provider URL", With(Description(kCT16), {0x0028, 0x7FE0, "UT", {"http://x"}}), 0, true,
         {}, true, {}},
        {"no SOP class", Without(Description(kCT16), 0x0016), 16, false, {"Missing required attribute SOP Class UID"},
         true, {}},
        {"two pixel data widths", Description(kCT32, "32", "32", "31", "1"), 48, false,
         {"Pixel data (8-16bit) not taken: the data set carries pixel data (32bit) as well"}, true,
         {"Pixel data (8-16bit) not taken: the data set carries pixel data (32bit) as well"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Elem> elems = c.elems;
        if (std::string(c.name) == "no SOP class") {
            elems.clear();
            for (const Elem& e : c.elems)
                if (e.nGroup != 0x0008) elems.push_back(e);
        }
        AttributeManager manager;
        ModulesTest::Fill(manager, elems);
        if (c.pixel == 16 || c.pixel == 48) AddPixel16(manager);
        if (c.pixel == 32 || c.pixel == 48) AddPixel32(manager);

        ImagePixelMacro strict;
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.strict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);

        ImagePixelMacro lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
    }
}

TEST(ImagePixelMacroIO, ReadValues)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, With(Description(kCT16), {0x0028, 0x0034, "IS", {"4", "3"}}));
    AddPixel16(manager);
    ImagePixelMacro m;
    ErrorLog log;
    ASSERT_TRUE(m.SetAttributes(manager, log));
    std::int32_t v = 0, h = 0;
    m.GetPixelAspectRatio(v, h);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetColumns(), 3);
    EXPECT_TRUE(m.HasUnsigned16BitPixelData());
    Array2D<unsigned short> img;
    EXPECT_TRUE(m.GetPixelData(img));
    EXPECT_TRUE(img == Image16());

    // The lenient read keeps what the data set does not have.
    AttributeManager partial;
    ModulesTest::Fill(partial, {{0x0028, 0x0010, "US", {"7"}}, {0x0028, 0x0006, "US", {"1"}}});
    EXPECT_TRUE(m.UpdateAttributes(partial, log));
    EXPECT_EQ(m.GetRows(), 7);
    EXPECT_EQ(m.GetColumns(), 3);
    m.GetPixelAspectRatio(v, h);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(m.GetPlanarConfigurationValue(), 0);
    EXPECT_TRUE(m.HasUnsigned16BitPixelData());

    // The smallest value of the wrong sign is kept as read.
    AttributeManager wrongSign;
    ModulesTest::Fill(wrongSign, With(Description(kCT16), {0x0028, 0x0106, "SS", {"-5"}}));
    AddPixel16(wrongSign);
    ImagePixelMacro w;
    ErrorLog wlog;
    EXPECT_FALSE(w.SetAttributes(wrongSign, wlog));
    short s = 0;
    EXPECT_TRUE(w.GetSmallestImagePixelValue(s));
    EXPECT_EQ(s, -5);

    // Of two widths the SOP class chooses; the other stays in the manager.
    AttributeManager both;
    ModulesTest::Fill(both, Description(kCT32, "32", "32", "31", "1"));
    AddPixel16(both);
    AddPixel32(both);
    ImagePixelMacro b;
    ErrorLog blog;
    b.SetAttributes(both, blog);
    EXPECT_TRUE(b.HasSigned32BitPixelData());
    Array2D<unsigned short> none;
    EXPECT_FALSE(b.GetPixelData(none));
    Array2D<int> first;
    ASSERT_TRUE(b.GetPixelData(first));
    EXPECT_EQ(first.Get(0, 0), -70000);
}

TEST(ImagePixelMacroIO, MovingReadAndWritingByReference)
{
    AttributeManager manager;
    manager.SetMoveDataOnRead(true);
    ModulesTest::Fill(manager, Description(kCT16));
    AddPixel16(manager);
    ImagePixelMacro m;
    ErrorLog log;
    ASSERT_TRUE(m.SetAttributes(manager, log));
    AttributePixelData* pLeft = nullptr;
    ASSERT_TRUE(manager.FindAttribute(pLeft));
    EXPECT_EQ(pLeft->GetSizeInBytes(), 0u);
    EXPECT_TRUE(m.OwnsPixelData());
    Array2D<unsigned short> img;
    ASSERT_TRUE(m.GetPixelData(img));
    EXPECT_TRUE(img == Image16());

    // A copying manager keeps its own pixel data.
    AttributeManager copying;
    ModulesTest::Fill(copying, Description(kCT16));
    AddPixel16(copying);
    ImagePixelMacro c;
    ASSERT_TRUE(c.SetAttributes(copying, log));
    AttributePixelData* pKept = nullptr;
    ASSERT_TRUE(copying.FindAttribute(pKept));
    EXPECT_TRUE(*pKept == *c.GetImpl()->m_pPixel8);

    // By reference: the manager refers to the macro's own attribute.
    {
        AttributeManager byRef;
        byRef.SetAddByReference(true);
        ASSERT_TRUE(m.GetAttributes(byRef, log));
        AttributePixelData* pRef = nullptr;
        ASSERT_TRUE(byRef.FindAttribute(pRef));
        EXPECT_EQ(pRef, m.GetImpl()->m_pPixel8.get());
    }
    // The manager is gone first; the macro still owns its pixel data.
    ASSERT_TRUE(m.GetPixelData(img));
    EXPECT_TRUE(img == Image16());
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(ImagePixelMacroIO, WriteAndReadBack)
{
    ImagePixelMacro m;
    m.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    ASSERT_TRUE(m.SetPixelData(Image16()));
    m.SetPixelAspectRatio(1, 2);
    m.SetSmallestImagePixelValue((unsigned short)3);
    m.SetLargestImagePixelValue((unsigned short)900);
    m.SetSmallestImagePixelValue(-1.5f);
    m.SetLargestImagePixelValue(2.5f);
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {kCT16}}});
    ErrorLog log;
    ASSERT_TRUE(m.GetAttributes(manager, log));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0028, 0x0006))); // one sample: no planar configuration
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0028, 0x0034)));
    ASSERT_TRUE(m.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    ImagePixelMacro back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == m);

    // A description attribute the manager refuses (its tag held as text) is reported.
    AttributeManager occupied;
    ModulesTest::Fill(occupied, {{0x0028, 0x0010, "IS", {"2"}}});
    ErrorLog wlog;
    EXPECT_FALSE(m.GetAttributes(occupied, wlog));
    EXPECT_EQ(Errors(wlog), std::vector<std::string>{"Unable to save Number of Rows in attribute manager"});

    // Equal aspect ratio values are not written.
    ImagePixelMacro square;
    square.SetPixelAspectRatio(3, 3);
    AttributeManager squareManager;
    square.GetAttributes(squareManager, log);
    EXPECT_FALSE(squareManager.HasAttribute(Tag(0x0028, 0x0034)));
}

TEST(ImagePixelMacroIO, ValidationTable)
{
    struct Case
    {
        const char* name;
        std::string sopClass;
        std::uint16_t allocated, stored, high, samples;
        std::vector<std::string> errors;
    } cases[] = {
        {"16-bit, 12 stored", kCT16, 16, 12, 11, 1, {}},
        {"16-bit, high bit 15", kCT16, 16, 12, 15, 1, {}},
        {"16-bit, high bit 10", kCT16, 16, 12, 10, 1, {"High bit must have a valid value"}},
        {"12 allocated", kCT16, 12, 12, 11, 1, {}},
        {"24 allocated", kCT16, 24, 16, 15, 1, {"Bits allocated must be in the range [8, 16]"}},
        {"float, 32", kCTFloat, 32, 32, 31, 1, {}},
        {"float, 64 allocated", kCTFloat, 64, 32, 31, 1, {"Bits allocated must be 32 for float data"}},
        {"float, 16 bits", kCTFloat, 16, 16, 15, 1,
         {"Bits allocated must be 32 for float data", "Bits stored must be 32 for float data"}},
        {"two samples", kCT16, 16, 16, 15, 2, {}},
        {"four samples", kCT16, 16, 16, 15, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeManager manager;
        ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {c.sopClass}}, {0x0028, 0x7FE0, "UT", {"http://x"}}});
        ImagePixelMacro m;
        m.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
        ASSERT_TRUE(m.SetImageInfo(2, 2, 8, 8, 7, ImagePixelMacro::enumUnsignedInteger));
        // Through the record, to reach values the setter refuses.
        m.GetImpl()->m_nBitsAllocated = c.allocated;
        m.GetImpl()->m_nBitsStored = c.stored;
        m.GetImpl()->m_nHighBit = c.high;
        m.SetSamplesPerPixel(c.samples);
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }

    // What the setter accepts, the validation passes: 12 bits allocated over a 16-bit class.
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {kCT16}}, {0x0028, 0x7FE0, "UT", {"http://x"}}});
    ImagePixelMacro twelve;
    twelve.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    ASSERT_TRUE(twelve.SetImageInfo(2, 2, 12, 12, 11, ImagePixelMacro::enumUnsignedInteger));
    ErrorLog twelveLog;
    EXPECT_TRUE(twelve.IsValid(manager, twelveLog));
    EXPECT_EQ(Errors(twelveLog), std::vector<std::string>{});
}

TEST(ImagePixelMacroIO, ValidationOfRequirements)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {kCT16}}});
    ImagePixelMacro m;
    m.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor);
    ErrorLog log;
    EXPECT_FALSE(m.IsValid(manager, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Pixel data (8-16bit) is required if Pixel Data Provider URL (0028, 7FE0) is not present",
                               "Palette Color Lookup Table Red is required (0028, 1101) and (0028, 1201)",
                               "Palette Color Lookup Table Green is required (0028, 1102) and (0028, 1202)",
                               "Palette Color Lookup Table Blue is required (0028, 1103) and (0028, 1203)"}));

    // Rows of 0 read from a data set that carries pixel data: rows and columns are not
    // checked.
    AttributeManager zeroRows;
    ModulesTest::Fill(zeroRows, With(Description(kCT16), {0x0028, 0x0010, "US", {"0"}}));
    AddPixel16(zeroRows);
    ImagePixelMacro z;
    ErrorLog zlog;
    z.SetAttributes(zeroRows, zlog);
    EXPECT_EQ(z.GetRows(), 0);
    ErrorLog vlog;
    EXPECT_TRUE(z.IsValid(zeroRows, vlog));
    EXPECT_EQ(Errors(vlog), std::vector<std::string>{});

    ErrorLog missing;
    AttributeManager empty;
    ImagePixelMacro n;
    n.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    EXPECT_FALSE(n.IsValid(empty, missing));
    EXPECT_EQ(Errors(missing), std::vector<std::string>{"Missing required attribute SOP Class UID"});
}

TEST(ImagePixelMacroIO, ValuePairChecks)
{
    struct Case
    {
        const char* name;
        std::uint16_t allocated;
        int smallest, largest;
        bool smallestSigned, largestSigned;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    } cases[] = {
        {"equal", 16, 10, 10, false, false, {}, {"Smallest pixel value is equal to the largest pixel value (16 bits)"}},
        {"equal, 8 bits", 8, 10, 10, false, false, {}, {"Smallest pixel value is equal to the largest pixel value (8 bits)"}},
        {"reversed", 16, 20, 10, false, false, {"Smallest pixel value must be less than largest pixel value (16 bits)"}, {}},
        {"mixed signs", 16, -1, 10, true, false, {"Largest and smallest pixel value must have the same sign (16 bits)"}, {}},
        {"signed against unsigned representation", 16, -1, 10, true, true,
         {"Smallest pixel value must have the same sign identified by pixel representation (0028, 0103) (16 bits)",
          "Largest pixel value must have the same sign identified by pixel representation (0028, 0103)"},
         {}},
        {"ordered", 16, 1, 10, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeManager manager;
        ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {kCT16}}, {0x0028, 0x7FE0, "UT", {"u"}}});
        ImagePixelMacro m;
        m.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
        ASSERT_TRUE(m.SetImageInfo(2, 2, c.allocated, c.allocated, c.allocated - 1, ImagePixelMacro::enumUnsignedInteger));
        if (c.smallestSigned) m.SetSmallestImagePixelValue(short(c.smallest));
        else m.SetSmallestImagePixelValue((unsigned short)c.smallest);
        if (c.largestSigned) m.SetLargestImagePixelValue(short(c.largest));
        else m.SetLargestImagePixelValue((unsigned short)c.largest);
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
    }
    // A lone smallest value is not checked.
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {kCT16}}, {0x0028, 0x7FE0, "UT", {"u"}}});
    ImagePixelMacro lone;
    lone.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    lone.SetSmallestImagePixelValue(short(-3));
    ErrorLog log;
    EXPECT_TRUE(lone.IsValid(manager, log));
}

// The managers' ways of sharing pixel data with a macro, each side freed first in turn
// (run under AddressSanitizer to see a dangling owner).
TEST(ImagePixelMacroIO, ManagersSharingPixelDataFreedInBothOrders)
{
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        // By reference: the manager refers to the macro's own attribute.
        {
            auto* pMacro = new ImagePixelMacro();
            ASSERT_TRUE(pMacro->SetPixelData(Image16()));
            auto* pManager = new AttributeManager();
            pManager->SetAddByReference(true);
            ErrorLog log;
            ASSERT_TRUE(pMacro->GetAttributes(*pManager, log));
            if (order == 0) { delete pManager; delete pMacro; }
            else { delete pMacro; delete pManager; }
        }
        // Moved on read: the manager's attribute is left empty, the macro owns the frames.
        {
            auto* pManager = new AttributeManager();
            pManager->SetMoveDataOnRead(true);
            ModulesTest::Fill(*pManager, Description(kCT16));
            AddPixel16(*pManager);
            auto* pMacro = new ImagePixelMacro();
            ErrorLog log;
            ASSERT_TRUE(pMacro->SetAttributes(*pManager, log));
            if (order == 0) { delete pManager; }
            Array2D<unsigned short> img;
            EXPECT_TRUE(pMacro->GetPixelData(img));
            EXPECT_TRUE(img == Image16());
            if (order == 0) { delete pMacro; }
            else { delete pMacro; delete pManager; }
        }
        // Copied into a manager: both own their pixel data.
        {
            auto* pMacro = new ImagePixelMacro();
            ASSERT_TRUE(pMacro->SetPixelData(Image16()));
            auto* pManager = new AttributeManager();
            ErrorLog log;
            ASSERT_TRUE(pMacro->GetAttributes(*pManager, log));
            if (order == 0) { delete pMacro; }
            AttributePixelData* pPixel = nullptr;
            ASSERT_TRUE(pManager->FindAttribute(pPixel));
            Array2D<unsigned short> img;
            EXPECT_TRUE(pPixel->GetPixelData(img));
            EXPECT_TRUE(img == Image16());
            if (order == 0) { delete pManager; }
            else { delete pManager; delete pMacro; }
        }
    }
}

}  // namespace image_pixel_macro_io_test
