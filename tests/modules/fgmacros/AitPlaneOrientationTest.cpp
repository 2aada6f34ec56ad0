// The AIT plane orientation macro and its mix-in: the PRCS to RCS vectors beside the
// Plane Orientation Sequence, read, written, checked and compared with it.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "FgMacrosTestUtil.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/AitPlaneOrientationUser.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

Node Orientation()
{
    return SQ(0x0020, 0x9116, {{E(0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"})}});
}
Node PRCS(std::vector<std::string> v)
{
    return E(0x4010, 0x107E, "DS", std::move(v));
}
const std::vector<std::string> kPRCS = {"0", "0", "-1", "1", "0", "0"};

std::vector<std::string> Texts(const AitPlaneOrientation& o)
{
    DcsDecimal d[6];
    if (!o.GetPRCSToRCSOrientation(d[0], d[1], d[2], d[3], d[4], d[5]))
        return {};
    std::vector<std::string> out;
    for (const DcsDecimal& v : d)
        out.push_back(Text(v));
    return out;
}

struct ReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bResult;  // both reads
    std::vector<std::string> errors;
    bool bTaken;  // kPRCS taken; else strict: none, lenient: the earlier 1..6 kept
};

}  // namespace

TEST(AitPlaneOrientation, Reads)
{
    const ReadCase cases[] = {
        {"orientation without vectors", {Orientation()}, true, {}, false},
        {"six vectors", {Orientation(), PRCS(kPRCS)}, true, {}, true},
        {"empty vectors attribute", {Orientation(), PRCS({})}, true, {}, false},
        {"five values", {Orientation(), PRCS({"0", "0", "-1", "1", "0"})}, true,
            {"PRCS to RCS Orientation must have 6 values"}, false},
        {"a value that is no decimal string", {Orientation(), PRCS({"0", "0", "-1", "1", "0", "z"})}, false,
            {"Invalid PRCS to RCS Orientation component found setting AIT Plane Orientation Sequence"}, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            AitPlaneOrientation o;
            o.SetPRCSToRCSOrientation(1, 2, 3, 4, 5, 6);
            ErrorLog log;
            EXPECT_EQ(bStrict ? o.SetAttributes(manager, log) : o.UpdateAttributes(manager, log), c.bResult);
            EXPECT_EQ(Messages(log), c.errors) << Joined(log);
            if (c.bTaken) {
                EXPECT_EQ(Texts(o), kPRCS);
            } else if (bStrict) {
                EXPECT_EQ(Texts(o), std::vector<std::string>{});
            } else {
                EXPECT_EQ(Texts(o), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
            }
            float f[6];
            EXPECT_EQ(o.GetImageOrientation(f[0], f[1], f[2], f[3], f[4], f[5]), true);
        }
    }

    // Without the Plane Orientation Sequence the vectors are still read.
    AttributeManager manager;
    Build(manager, {PRCS(kPRCS)});
    AitPlaneOrientation o;
    ErrorLog log;
    EXPECT_FALSE(o.SetAttributes(manager, log));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Missing required attribute Plane Orientation Sequence"});
    EXPECT_EQ(Texts(o), kPRCS);
}

TEST(AitPlaneOrientation, WritesChecksAndCompares)
{
    AitPlaneOrientation o;
    o.SetImageOrientation(1, 0, 0, 0, 1, 0);
    AttributeManager manager;
    ErrorLog log;
    // No vectors: none written, the check is the orientation's.
    EXPECT_TRUE(o.GetAttributes(manager, log));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x4010, 0x107E)));
    EXPECT_TRUE(o.IsValid(manager, log));

    EXPECT_TRUE(o.SetPRCSToRCSOrientation(0, 0, -1, 1, 0.5f, 0));
    EXPECT_TRUE(o.GetAttributes(manager, log));
    AttributeString* pPRCS = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x4010, 0x107E), pPRCS, false));
    EXPECT_EQ(Text(pPRCS->GetVR()), "DS");
    AitPlaneOrientation back;
    EXPECT_TRUE(back.SetAttributes(manager, log));
    EXPECT_TRUE(back == o);
    EXPECT_FALSE(back != o);
    Vector3D<float> first(0, 0, 0), second(0, 0, 0);
    EXPECT_TRUE(back.GetPRCSToRCSOrientation(first, second));
    EXPECT_TRUE(first == Vector3D<float>(0, 0, -1));
    EXPECT_TRUE(second == Vector3D<float>(1, 0.5f, 0));
    EXPECT_TRUE(back.IsValid(manager, log));
    EXPECT_EQ(log.NumErrors(), 0) << Joined(log);

    // Different vectors, equal orientations.
    AitPlaneOrientation other(o);
    EXPECT_TRUE(other == o);
    other.SetPRCSToRCSOrientation(0, 0, 1, 1, 0.5f, 0);
    EXPECT_FALSE(other == o);
    EXPECT_TRUE(other != o);
    other = o;
    EXPECT_TRUE(other == o);

    // A float that is no number: neither written nor valid.
    AitPlaneOrientation bad(o);
    bad.SetPRCSToRCSOrientation(0, 0, std::numeric_limits<float>::infinity(), 1, 0, 0);
    AttributeManager badManager;
    ErrorLog badLog;
    EXPECT_FALSE(bad.GetAttributes(badManager, badLog));
    EXPECT_FALSE(bad.IsValid(badManager, badLog));
    EXPECT_EQ(Messages(badLog),
        (std::vector<std::string>{"PRCS to RCS Orientation is invalid. Must be valid DcsDecimal strings.",
            "PRCS to RCS Orientation is invalid. Must be valid DcsDecimal strings."}));
    EXPECT_FALSE(badManager.HasAttribute(Tag(0x4010, 0x107E)));

    AitPlaneOrientation empty;
    float f[6];
    EXPECT_FALSE(empty.GetPRCSToRCSOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_FALSE(empty.GetPRCSToRCSOrientation(first, second));
    o.FreeMemory();
    EXPECT_TRUE(o == empty);
}

TEST(AitPlaneOrientation, MixIn)
{
    AitPlaneOrientation module;
    module.SetImageOrientation(1, 0, 0, 0, 1, 0);
    module.SetPRCSToRCSOrientation(0, 0, -1, 1, 0, 0);
    ErrorLog log;
    // Held through the base class, as the user-level class derives from it.
    std::unique_ptr<AitPlaneOrientationUser> pUser(new AitPlaneOrientationUser);
    EXPECT_TRUE(pUser->Read(module, log));
    float f[6];
    EXPECT_TRUE(pUser->GetPRCSToRCSOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_EQ(f[2], -1);
    Vector3D<float> row(0, 0, 0), column(0, 0, 0);
    EXPECT_TRUE(pUser->GetImageOrientation(row, column));
    EXPECT_TRUE(column == Vector3D<float>(0, 1, 0));
    AitPlaneOrientationUser copy(*pUser);
    EXPECT_TRUE(copy == *pUser);
    EXPECT_FALSE(copy != *pUser);
    copy.SetPRCSToRCSOrientation(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(copy != *pUser);
    copy.SetImageOrientation(0, 1, 0, 1, 0, 0);
    DcsDecimal d[6];
    EXPECT_TRUE(copy.GetImageOrientation(d[0], d[1], d[2], d[3], d[4], d[5]));
    EXPECT_EQ(Text(d[1]), "1");
    EXPECT_TRUE(copy.GetImageOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_TRUE(copy.GetPRCSToRCSOrientation(d[0], d[1], d[2], d[3], d[4], d[5]));
    EXPECT_TRUE(copy.GetPRCSToRCSOrientation(row, column));
    AitPlaneOrientation out;
    EXPECT_TRUE(copy.Write(out, log));
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"1", "1", "1", "1", "1", "1"}));
    copy = *pUser;
    EXPECT_TRUE(copy == *pUser);
    copy.FreeMemory();
    EXPECT_FALSE(copy.GetPRCSToRCSOrientation(row, column));
    EXPECT_EQ(log.NumErrors(), 0);
}
