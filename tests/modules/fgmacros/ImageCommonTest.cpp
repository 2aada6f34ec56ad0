// The image common module: the version rule of the strict read, the lenient read,
// the text mappings, the write of unset values and the check.
#include <gtest/gtest.h>

#include "FgMacrosTestUtil.h"
#include "modules/ImageCommon.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

struct ImageCommonReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bStrict;
    bool bResult;
    ImageCommon::COORDINATE_SYSTEM nSystem;  // after the read, starting from RHS / SYNTHETIC
    ImageCommon::IMAGE_ORIGIN nOrigin;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

Node Version(const char* p)
{
    return E(0x4010, 0x103A, "CS", {p});
}
Node System(std::vector<std::string> v)
{
    return E(0x0008, 0x2108, "CS", std::move(v));
}
Node Origin(std::vector<std::string> v)
{
    return E(0x0008, 0x0118, "CS", std::move(v));
}

}  // namespace

TEST(ImageCommon, ReadsUnderTheVersionRule)
{
    using IC = ImageCommon;
    const ImageCommonReadCase cases[] = {
        {"V03 with both", {Version("V03"), System({"LHS"}), Origin({"AUGMENTED"})}, true, true, IC::enumLHS,
            IC::enumAugmented, {}, {}},
        {"V03 without either", {Version("V03")}, true, false, IC::enumRHS, IC::enumSynthetic,
            {"Missing Required attribute Coordinate System", "Missing Required attribute Image Origin"}, {}},
        {"V02A without either", {Version("V02A")}, true, true, IC::enumLHS, IC::enumMachine, {},
            {"Image Origin set to MACHINE for DICOS version V02A"}},
        {"V02 with two coordinate systems", {Version("V02"), System({"LHS", "RHS"}), Origin({"MACHINE"})}, true, false,
            IC::enumLHS, IC::enumMachine, {"Coordinate System must have 1 value"}, {}},
        {"no version", {System({"LHS"}), Origin({"MACHINE"})}, true, false, IC::enumRHS, IC::enumSynthetic,
            {"Missing required attribute DICOS Version"}, {}},
        {"lower case", {Version("V03"), System({"rhs"}), Origin({"machine"})}, true, false, IC::enumRHS,
            IC::enumSynthetic, {"Coordinate System is not valid Value=rhs", "Image Origin is not valid Value=machine"},
            {}},
        {"V03 empty values", {Version("V03"), System({}), Origin({})}, true, false, IC::enumRHS, IC::enumSynthetic,
            {"Coordinate System must have 1 value", "Image Origin must have 1 value"}, {}},
        {"lenient, empty tree", {}, false, true, IC::enumRHS, IC::enumSynthetic, {}, {}},
        {"lenient, no version needed", {System({"LHS"})}, false, true, IC::enumLHS, IC::enumSynthetic, {}, {}},
        {"lenient, empty values skipped", {System({}), Origin({})}, false, true, IC::enumRHS, IC::enumSynthetic, {},
            {}},
        {"lenient, two values", {Origin({"MACHINE", "MACHINE"})}, false, false, IC::enumRHS, IC::enumSynthetic,
            {"Image Origin must have 1 value"}, {}},
    };
    for (const ImageCommonReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        ImageCommon common;
        ASSERT_TRUE(common.SetCoordinateSystem(IC::enumRHS));
        ASSERT_TRUE(common.SetImageOrigin(IC::enumSynthetic));
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? common.SetAttributes(manager, log) : common.UpdateAttributes(manager, log), c.bResult);
        EXPECT_EQ(common.GetCoordinateSystem(), c.nSystem);
        EXPECT_EQ(common.GetImageOrigin(), c.nOrigin);
        EXPECT_EQ(Messages(log), c.errors) << Joined(log);
        std::vector<std::string> warnings;
        for (const std::string& w : Warnings(log))
            warnings.push_back(w.substr(9, w.rfind(" [") - 9));
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(ImageCommon, WritesChecksAndCompares)
{
    ImageCommon fresh;
    AttributeManager manager;
    ErrorLog log;
    // Unset values are written empty without a message; the check catches them.
    EXPECT_TRUE(fresh.GetAttributes(manager, log));
    EXPECT_EQ(Dump(manager), "(0008,0118) CS |(0008,2108) CS ");
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_FALSE(fresh.IsValid(manager, log));
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Image Origin is invalid", "Coordinate System is invalid"}));
    EXPECT_TRUE(Contains(Errors(log)[0], "CS (0008, 0118)"));

    ImageCommon set;
    EXPECT_FALSE(set.SetImageOrigin(ImageCommon::enumUnknownImageOrigin));
    EXPECT_FALSE(set.SetImageOrigin(static_cast<ImageCommon::IMAGE_ORIGIN>(4)));
    EXPECT_FALSE(set.SetCoordinateSystem(static_cast<ImageCommon::COORDINATE_SYSTEM>(3)));
    EXPECT_TRUE(set == fresh);
    EXPECT_TRUE(set.SetImageOrigin(ImageCommon::enumSynthetic));
    EXPECT_TRUE(set.SetCoordinateSystem(ImageCommon::enumRHS));
    EXPECT_FALSE(set.SetImageOrigin(ImageCommon::enumUnknownImageOrigin));
    EXPECT_EQ(set.GetImageOrigin(), ImageCommon::enumSynthetic);
    EXPECT_TRUE(set != fresh);
    EXPECT_EQ(Text(set.GetImageOriginAsString()), "SYNTHETIC");
    EXPECT_EQ(Text(set.GetCoordinateSystemAsString()), "RHS");

    AttributeManager written;
    ErrorLog log2;
    EXPECT_TRUE(set.GetAttributes(written, log2));
    EXPECT_EQ(Dump(written), "(0008,0118) CS SYNTHETIC|(0008,2108) CS RHS");
    EXPECT_TRUE(set.IsValid(written, log2));
    ImageCommon back;
    EXPECT_TRUE(back.UpdateAttributes(written, log2));
    EXPECT_TRUE(back == set);

    ImageCommon copy(set);
    EXPECT_TRUE(copy == set);
    copy.FreeMemory();
    EXPECT_TRUE(copy == fresh);
    copy = set;
    EXPECT_TRUE(copy == set);
    EXPECT_EQ(log2.NumErrors(), 0);
}

TEST(ImageCommon, TextMappings)
{
    using IC = ImageCommon;
    EXPECT_EQ(IC::ImageOriginFromString(DcsString("MACHINE")), IC::enumMachine);
    EXPECT_EQ(IC::ImageOriginFromString(DcsString("AUGMENTED")), IC::enumAugmented);
    EXPECT_EQ(IC::ImageOriginFromString(DcsString("MACHINE ")), IC::enumUnknownImageOrigin);
    EXPECT_EQ(IC::CoordinateSystemFromString(DcsString("LHS")), IC::enumLHS);
    EXPECT_EQ(IC::CoordinateSystemFromString(DcsString("Rhs")), IC::enumUnknownCoordinateSystem);
    EXPECT_TRUE(IC::IsValidImageOrigin(DcsString("SYNTHETIC")));
    EXPECT_FALSE(IC::IsValidImageOrigin(DcsString("")));
    EXPECT_TRUE(IC::IsValidCoordinateSystem(IC::enumRHS));
    EXPECT_FALSE(IC::IsValidCoordinateSystem(IC::enumUnknownCoordinateSystem));
    EXPECT_EQ(Text(IC::ImageOriginToString(static_cast<IC::IMAGE_ORIGIN>(9))), "");
    EXPECT_EQ(Text(IC::CoordinateSystemToString(IC::enumLHS)), "LHS");
}
