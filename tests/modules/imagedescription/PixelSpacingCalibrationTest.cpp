// BasicPixelSpacingCalibrationMacro: reads with the presence conditions, the write of
// present parts, validation of the presence rules and the enumeration, comparison
// within 1e-5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "modules/BasicPixelSpacingCalibrationMacro.h"

using namespace ZORVA;
using namespace ModulesTest;

namespace {

typedef BasicPixelSpacingCalibrationMacro Macro;

const Elem kGeometry = {0x0028, 0x0A02, "CS", {"GEOMETRY"}};
const Elem kSpacing = {0x0028, 0x0030, "DS", {"0.5", "2"}};
const Elem kDescription = {0x0028, 0x0A04, "LO", {"calibrated on a phantom"}};

const char* const kMissingSpacing = "Error: Missing required attribute Pixel Spacing [DS (0028, 0030)]";
const char* const kMissingDescription =
    "Error: Missing required attribute Pixel Spacing Calibration Description [LO (0028, 0A04)]";
const char* const kSpacingCount = "Error: Pixel Spacing must have 2 value [DS (0028, 0030)]";
const char* const kTypeCount = "Error: Pixel Spacing Calibration Type must have 1 value [CS (0028, 0A02)]";
const char* const kEnumeration =
    "Error: Pixel Spacing Calibration Type can only be set to the enumeration \"GEOMETRY\" [CS (0028, 0A02)]";
const char* const kDescriptionRequired =
    "Error: Pixel Spacing Calibration Description is required since Pixel Spacing is set [LO (0028, 0A04)]";
const char* const kSpacingRequired =
    "Error: Pixel Spacing is required since Pixel Spacing Calibration is set [DS (0028, 0030)]";

// "T=<type>" "S=<row>,<column>" "D=<description>" for the parts present.
std::string Parts(const Macro& m)
{
    std::string s;
    if (m.HasPixelSpacingCalibrationType())
        s += "T=" + Text(m.GetPixelSpacingCalibrationType()) + " ";
    if (m.HasPixelSpacing())
        s += "S=" + NumberText(m.GetPixelSpacingRow()) + "," + NumberText(m.GetPixelSpacingColumn()) + " ";
    const DcsLongString description = m.GetPixelSpacingCalibrationDescription();
    if (!description.IsEmpty())
        s += "D=" + Text(description) + " ";
    return s;
}

Macro HeldMacro()
{
    Macro m;
    m.SetPixelSpacingCalibrationTypeGeometry();
    m.SetPixelSpacing(3.0f, 4.0f);
    m.SetPixelSpacingCalibrationDescription(DcsLongString("held"));
    return m;
}

}  // namespace

TEST(PixelSpacingCalibration, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::string strStrict;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // read into HeldMacro()
    };
    // Both reads leave absent a part that is missing or has the wrong value count, so the
    // lenient read keeps nothing of HeldMacro() that the data set does not hold.
    const Case cases[] = {
        {"all three", {kGeometry, kSpacing, kDescription}, true, {}, "T=GEOMETRY S=0.5,2 D=calibrated on a phantom ",
         true, {}, "T=GEOMETRY S=0.5,2 D=calibrated on a phantom "},
        {"type without spacing", {kGeometry}, false, {kMissingSpacing}, "T=GEOMETRY ", true, {}, "T=GEOMETRY "},
        {"type and spacing without description", {kGeometry, kSpacing}, false, {kMissingDescription},
         "T=GEOMETRY S=0.5,2 ", true, {}, "T=GEOMETRY S=0.5,2 "},
        {"description alone", {kDescription}, true, {}, "D=calibrated on a phantom ", true, {},
         "D=calibrated on a phantom "},
        {"three spacing values", {{0x0028, 0x0030, "DS", {"1", "2", "3"}}}, false, {kSpacingCount}, "", true,
         {kSpacingCount}, ""},
        {"empty spacing after a type", {kGeometry, {0x0028, 0x0030, "DS", {}}}, false, {kSpacingCount}, "T=GEOMETRY ",
         true, {}, "T=GEOMETRY "},
        {"two types", {{0x0028, 0x0A02, "CS", {"GEOMETRY", "FIDUCIAL"}}, kSpacing, kDescription}, false, {kTypeCount},
         "S=0.5,2 D=calibrated on a phantom ", true, {kTypeCount}, "S=0.5,2 D=calibrated on a phantom "},
        {"two descriptions", {kSpacing, {0x0028, 0x0A04, "LO", {"a", "b"}}}, false,
         {"Error: Pixel Spacing Calibration Description must have 1 value [LO (0028, 0A04)]"}, "S=0.5,2 ", true,
         {"Error: Pixel Spacing Calibration Description must have 1 value [LO (0028, 0A04)]"}, "S=0.5,2 "},
        {"another type text is read", {{0x0028, 0x0A02, "CS", {"FIDUCIAL"}}, kSpacing, kDescription}, true, {},
         "T=FIDUCIAL S=0.5,2 D=calibrated on a phantom ", true, {}, "T=FIDUCIAL S=0.5,2 D=calibrated on a phantom "},
        // An empty value is no number: the read fails, the spacing stays present and the
        // number that did not parse (and the column after a row that did not) keeps what it held.
        {"an empty row spacing does not parse", {{0x0028, 0x0030, "DS", {"", "2"}}, kDescription}, false, {},
         "S=3,4 D=calibrated on a phantom ", false, {}, "S=3,4 D=calibrated on a phantom "},
        {"an empty column spacing does not parse", {{0x0028, 0x0030, "DS", {"0.5", ""}}, kDescription}, false, {},
         "S=0.5,4 D=calibrated on a phantom ", false, {}, "S=0.5,4 D=calibrated on a phantom "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.dataSet);
        Macro strict = HeldMacro();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Parts(strict), c.strStrict);

        Macro lenient = HeldMacro();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Parts(lenient), c.strLenient);
    }
}

TEST(PixelSpacingCalibration, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;  // read leniently into a new macro
        std::string strWritten;
        std::vector<std::string> validErrors;
    };
    const Case cases[] = {
        {"all three", {kGeometry, kSpacing, kDescription},
         "(0028,0030) DS 5.000000e-01\\2|(0028,0A02) CS GEOMETRY|(0028,0A04) LO calibrated on a phantom", {}},
        {"nothing present", {}, "", {}},
        {"description alone", {kDescription}, "(0028,0A04) LO calibrated on a phantom", {}},
        {"spacing without description", {kSpacing}, "(0028,0030) DS 5.000000e-01\\2", {kDescriptionRequired}},
        {"type without spacing", {kGeometry}, "(0028,0A02) CS GEOMETRY", {kSpacingRequired}},
        {"type and description without spacing", {kGeometry, kDescription},
         "(0028,0A02) CS GEOMETRY|(0028,0A04) LO calibrated on a phantom", {kSpacingRequired}},
        {"another type", {{0x0028, 0x0A02, "CS", {"FIDUCIAL"}}, kSpacing, kDescription},
         "(0028,0030) DS 5.000000e-01\\2|(0028,0A02) CS FIDUCIAL|(0028,0A04) LO calibrated on a phantom",
         {kEnumeration}},
        {"an empty description read from a data set", {{0x0028, 0x0A04, "LO", {""}}}, "(0028,0A04) LO ",
         {"Error: Pixel Spacing Calibration Description must not be empty [LO (0028, 0A04)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Fill(source, c.dataSet);
        Macro m;
        ErrorLog readLog;
        m.UpdateAttributes(source, readLog);
        AttributeManager target;
        ErrorLog writeLog;
        EXPECT_TRUE(m.GetAttributes(target, writeLog));
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>());
        EXPECT_EQ(Dump(target), c.strWritten);
        ErrorLog validLog;
        EXPECT_EQ(m.IsValid(target, validLog), c.validErrors.empty());
        EXPECT_EQ(Errors(validLog), c.validErrors);
    }
}

// A type text that is no code string is refused by the write with its message; the
// other parts are still written.
TEST(PixelSpacingCalibration, WriteRefusesAnInvalidType)
{
    AttributeManager source;
    Fill(source, {{0x0028, 0x0A02, "LO", {"geometry"}}, kSpacing, kDescription});
    Macro m;
    ErrorLog log;
    m.UpdateAttributes(source, log);
    AttributeManager target;
    EXPECT_FALSE(m.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Pixel Spacing Calibration Type is invalid [CS (0028, 0A02)]"});
    EXPECT_TRUE(target.HasAttribute(Tag(0x0028, 0x0030)));
    EXPECT_TRUE(target.HasAttribute(Tag(0x0028, 0x0A04)));
}

// A part whose attribute cannot be had (the tag held by another class) fails the
// write without a message; the other parts are still written.
TEST(PixelSpacingCalibration, WriteFailsSilentlyWithoutAnAttribute)
{
    Macro m;
    m.SetPixelSpacingCalibrationTypeGeometry();
    m.SetPixelSpacing(1.0f, 1.0f);
    m.SetPixelSpacingCalibrationDescription(DcsLongString("ruler"));
    for (const Elem& taken : {Elem{0x0028, 0x0A02, "US", {"1"}}, Elem{0x0028, 0x0030, "US", {"1"}},
                              Elem{0x0028, 0x0A04, "US", {"1"}}}) {
        SCOPED_TRACE(taken.nElement);
        AttributeManager target;
        Fill(target, {taken});
        ErrorLog log;
        EXPECT_FALSE(m.GetAttributes(target, log));
        EXPECT_EQ(log.NumErrors(), 0);
        EXPECT_EQ(log.NumWarnings(), 0);
        int nStrings = 0;
        for (uint16_t nElement : {0x0A02, 0x0030, 0x0A04}) {
            AttributeString* pString = nullptr;
            nStrings += target.FindAttribute(Tag(0x0028, nElement), pString, false) ? 1 : 0;
        }
        EXPECT_EQ(nStrings, 2);
    }
}

TEST(PixelSpacingCalibration, AccessorsAndComparison)
{
    Macro m;
    float fRow = -1, fColumn = -1;
    EXPECT_FALSE(m.GetPixelSpacing(fRow, fColumn));
    EXPECT_EQ(fRow, -1);
    EXPECT_FALSE(m.SetPixelSpacingCalibrationDescription(DcsLongString("")));
    EXPECT_FALSE(m.SetPixelSpacingCalibrationDescription(DcsLongString(std::string(65, 'x').c_str())));
    EXPECT_EQ(Parts(m), "");
    m.SetPixelSpacingCalibrationTypeGeometry();
    m.SetPixelSpacing(2.0f, 0.5f);
    ASSERT_TRUE(m.SetPixelSpacingCalibrationDescription(DcsLongString("ruler")));
    EXPECT_TRUE(m.GetPixelSpacing(fRow, fColumn));
    EXPECT_EQ(fRow, 2.0f);
    EXPECT_EQ(fColumn, 0.5f);

    struct Case {
        const char* pName;
        void (*change)(Macro&);
        bool bEqual;
    };
    const Case cases[] = {
        {"copy", [](Macro&) {}, true},
        {"row within 1e-5", [](Macro& x) { x.SetPixelSpacing(2.000005f, 0.5f); }, true},
        {"row off by 1e-4", [](Macro& x) { x.SetPixelSpacing(2.0001f, 0.5f); }, false},
        {"column off by 1e-4", [](Macro& x) { x.SetPixelSpacing(2.0f, 0.5001f); }, false},
        {"no type", [](Macro& x) { x.DeletePixelSpacingCalibrationType(); }, false},
        {"no spacing", [](Macro& x) { x.DeletePixelSpacing(); }, false},
        {"other description", [](Macro& x) { x.SetPixelSpacingCalibrationDescription(DcsLongString("Ruler")); }, false},
        {"no description", [](Macro& x) { x.DeletePixelSpacingCalibrationDescription(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Macro other(m);
        c.change(other);
        EXPECT_EQ(other == m, c.bEqual);
        EXPECT_EQ(other != m, !c.bEqual);
    }
    // Absent parts compare whatever their old numbers.
    Macro a, b;
    a.SetPixelSpacing(1, 1);
    a.DeletePixelSpacing();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetPixelSpacingRow(), 0.0f);

    Macro assigned;
    assigned = m;
    EXPECT_TRUE(assigned == m);
    assigned.FreeMemory();
    EXPECT_EQ(Parts(assigned), "");
    EXPECT_TRUE(assigned == Macro());
}
