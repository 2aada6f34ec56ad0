// CommonImageDescription: strict and lenient reads, the write, validation against
// the defined terms, the enumeration setters and value semantics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "modules/CommonImageDescription.h"

using namespace ZORVA;
using namespace ModulesTest;

namespace {

typedef CommonImageDescription CID;

const char* const kMissingPresentation = "Error: Missing required attribute Pixel Presentation [CS (0008, 9205)]";
const char* const kMissingProperties = "Error: Missing required attribute Volumetric Properties [CS (0008, 9206)]";
const char* const kMissingTechnique =
    "Error: Missing required attribute Volume Based Calculation Technique [CS (0008, 9207)]";
const char* const kCountPresentation = "Error: Pixel Presentation must have 1 value [CS (0008, 9205)]";
const char* const kCountTechnique = "Error: Volume Based Calculation Technique must have 1 value [CS (0008, 9207)]";
const char* const kBadPresentation = "Error: Pixel Presentation must have a valid value [CS (0008, 9205)]";
const char* const kBadProperties = "Error: Volumetric Properties must have a valid value [CS (0008, 9206)]";
const char* const kBadTechnique =
    "Error: Volume Based Calculation Technique must have a valid value [CS (0008, 9207)]";

Elem Presentation(std::vector<std::string> v) { return {0x0008, 0x9205, "CS", v}; }
Elem Properties(std::vector<std::string> v) { return {0x0008, 0x9206, "CS", v}; }
Elem Technique(std::vector<std::string> v) { return {0x0008, 0x9207, "CS", v}; }

std::string Texts(const CID& d)
{
    return Text(d.GetPixelPresentationAsString()) + "/" + Text(d.GetVolumetricPropertiesAsString()) + "/" +
           Text(d.GetVolumeBasedCalculationTechniqueAsString());
}

CID Held()
{
    CID d;
    d.SetPixelPresentation(CID::enumPresentationMonochrome);
    d.SetVolumetricProperties(CID::enumPropertiesVolume);
    d.SetVolumeBasedCalculationTechnique(CID::enumTechniqueMPR);
    return d;
}

}  // namespace

// The strict read starts empty and stops at the first failure; the lenient read
// starts from held values, changes only what the data set carries and goes on.
TEST(CommonImageDescription, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;
        std::vector<std::string> strictErrors;
        std::string strStrict;
        std::vector<std::string> lenientErrors;
        std::string strLenient;
    };
    const Case cases[] = {
        {"all three", {Presentation({"COLOR"}), Properties({"SAMPLED"}), Technique({"MAX_IP"})}, {},
         "COLOR/SAMPLED/MAX_IP", {}, "COLOR/SAMPLED/MAX_IP"},
        {"no volumetric properties: the technique is not read", {Presentation({"MIXED"}), Technique({"NONE"})},
         {kMissingProperties}, "MIXED//", {}, "MIXED/VOLUME/NONE"},
        {"empty data set", {}, {kMissingPresentation}, "//", {}, "MONOCHROME/VOLUME/MPR"},
        {"empty presentation", {Presentation({}), Properties({"VOLUME"}), Technique({"MPR"})}, {kCountPresentation},
         "//", {}, "MONOCHROME/VOLUME/MPR"},
        {"two techniques", {Presentation({"COLOR"}), Properties({"MIXED"}), Technique({"MPR", "NONE"})},
         {kCountTechnique}, "COLOR/MIXED/", {kCountTechnique}, "COLOR/MIXED/MPR"},
        // No defined-term check while reading, and no VR check either.
        {"lower case and unknown terms", {Presentation({"color"}), Properties({"FLAT"}), Technique({"X Y"})}, {},
         "color/FLAT/X Y", {}, "color/FLAT/X Y"},
        {"technique of 17 characters", {Presentation({"COLOR"}), Properties({"VOLUME"}), Technique({"ABCDEFGHIJKLMNOPQ"})},
         {}, "COLOR/VOLUME/ABCDEFGHIJKLMNOPQ", {}, "COLOR/VOLUME/ABCDEFGHIJKLMNOPQ"},
        {"a text held as another VR", {Presentation({"MIXED"}), Properties({"VOLUME"}), {0x0008, 0x9207, "LO", {"MPR"}}},
         {}, "MIXED/VOLUME/MPR", {}, "MIXED/VOLUME/MPR"},
        {"presentation of another class", {{0x0008, 0x9205, "US", {"1"}}, Properties({"VOLUME"}), Technique({"MPR"})},
         {kMissingPresentation}, "//", {}, "MONOCHROME/VOLUME/MPR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.dataSet);

        CID strict = Held();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.strictErrors.empty());
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Texts(strict), c.strStrict);

        CID lenient = Held();
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Texts(lenient), c.strLenient);
    }
}

// Writing stops at the first refused text; validation checks all three terms.
TEST(CommonImageDescription, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;  // read leniently into a new object
        bool bWritten;
        std::vector<std::string> writeErrors;
        std::string strWritten;  // a refused text leaves its attribute without values and VR
        std::vector<std::string> validErrors;
    };
    const Case cases[] = {
        {"defined terms", {Presentation({"MONOCHROME"}), Properties({"DISTORTED"}), Technique({"CURVED_MPR"})}, true,
         {}, "(0008,9205) CS MONOCHROME|(0008,9206) CS DISTORTED|(0008,9207) CS CURVED_MPR", {}},
        {"a new object: three empty values", {}, true, {}, "(0008,9205) CS |(0008,9206) CS |(0008,9207) CS ",
         {kBadPresentation, kBadProperties, kBadTechnique}},
        {"terms unknown but valid code strings", {Presentation({"color"}), Properties({"FLAT"}), Technique({"MIXED"})},
         false, {"Error: Pixel Presentation is invalid [CS (0008, 9205)]"}, "(0008,9205)  ",
         {kBadPresentation, kBadProperties}},
        {"technique too long for a code string",
         {Presentation({"COLOR"}), Properties({"VOLUME"}), Technique({"ABCDEFGHIJKLMNOPQ"})}, false,
         {"Error: Volume Based Calculation Technique is invalid [CS (0008, 9207)]"},
         "(0008,9205) CS COLOR|(0008,9206) CS VOLUME|(0008,9207)  ", {kBadTechnique}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Fill(source, c.dataSet);
        CID d;
        ErrorLog readLog;
        d.UpdateAttributes(source, readLog);

        AttributeManager target;
        ErrorLog writeLog;
        EXPECT_EQ(d.GetAttributes(target, writeLog), c.bWritten);
        EXPECT_EQ(Errors(writeLog), c.writeErrors);
        EXPECT_EQ(Dump(target), c.strWritten);

        ErrorLog validLog;
        EXPECT_EQ(d.IsValid(target, validLog), c.validErrors.empty());
        EXPECT_EQ(Errors(validLog), c.validErrors);
    }
}

TEST(CommonImageDescription, EnumerationsAndValues)
{
    CID d;
    // Out of range: refused, the text stays.
    EXPECT_TRUE(d.SetVolumeBasedCalculationTechnique(CID::enumTechniqueCurvedMPR));
    EXPECT_FALSE(d.SetVolumeBasedCalculationTechnique(static_cast<CID::VOLUME_BASED_CALCULATION_TECHNIQUE>(9)));
    EXPECT_FALSE(d.SetVolumeBasedCalculationTechnique(CID::enumUnknownVolumeBasedCalculationTechnique));
    EXPECT_EQ(Text(d.GetVolumeBasedCalculationTechniqueAsString()), "CURVED_MPR");
    EXPECT_EQ(d.GetVolumeBasedCalculationTechnique(), CID::enumTechniqueCurvedMPR);
    EXPECT_FALSE(d.SetPixelPresentation(static_cast<CID::PIXEL_PRESENTATION>(4)));
    EXPECT_FALSE(d.SetVolumetricProperties(static_cast<CID::VOLUMETRIC_PROPERTIES>(5)));
    EXPECT_TRUE(d.SetVolumetricProperties(CID::enumPropertiesMixed));
    EXPECT_EQ(d.GetVolumetricProperties(), CID::enumPropertiesMixed);
    EXPECT_EQ(d.GetPixelPresentation(), CID::enumUnknownPixelPresentation);

    // Every term maps back to its value.
    for (int v = 1; v <= 8; ++v) {
        CID e;
        ASSERT_TRUE(e.SetVolumeBasedCalculationTechnique(static_cast<CID::VOLUME_BASED_CALCULATION_TECHNIQUE>(v)));
        EXPECT_EQ(e.GetVolumeBasedCalculationTechnique(), v);
    }

    // A lower-case term reads as 0.
    AttributeManager manager;
    Fill(manager, {Presentation({"color"})});
    ErrorLog log;
    d.UpdateAttributes(manager, log);
    EXPECT_EQ(d.GetPixelPresentation(), CID::enumUnknownPixelPresentation);

    // Copies are deep and compare by exact text.
    CID copy(d);
    EXPECT_TRUE(copy == d);
    copy.SetPixelPresentation(CID::enumPresentationColor);
    EXPECT_TRUE(copy != d);
    EXPECT_EQ(Text(d.GetPixelPresentationAsString()), "color");
    d = copy;
    EXPECT_TRUE(copy == d);
    d.FreeMemory();
    EXPECT_EQ(Texts(d), "//");
    EXPECT_TRUE(d != copy);
}
