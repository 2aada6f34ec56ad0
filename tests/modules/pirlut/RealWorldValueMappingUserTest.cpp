// The real world value mapping mix-in: copies to and from modules, and the scratch
// validation against the object's DICOS version.
#include <gtest/gtest.h>

#include <vector>

#include "LutTestUtil.h"
#include "modules/RealWorldValueMappingSequenceUser.h"

namespace real_world_value_mapping_user_test {

using namespace ZORVA;
using namespace LutTest;

namespace {

typedef RealWorldValueMappingSequence Sequence;
typedef Sequence::RealWorldValueItem Item;

}  // namespace

TEST(RealWorldValueMappingUser, ScratchValidationCarriesTheVersion)
{
    RealWorldValueMappingSequenceUser user;
    EXPECT_TRUE(user.IsValid());  // no items

    Array1D<Item> items;
    items.Add(ValidUnsignedItem());
    ASSERT_TRUE(user.SetRealWorldValueItems(items));
    // A complete mapping passes, so that an object writing it keeps it.
    EXPECT_TRUE(user.IsValid());

    // Against an object's data set: its version and, in V02, its Pixel Representation.
    AttributeManager v02;
    ModulesTest::Fill(v02, {{0x4010, 0x103A, "CS", {"V02"}}, {0x0028, 0x0103, "US", {"0"}}});
    EXPECT_TRUE(user.IsValid(v02));
    AttributeManager v02Signed;
    ModulesTest::Fill(v02Signed, {{0x4010, 0x103A, "CS", {"V02"}}, {0x0028, 0x0103, "US", {"1"}}});
    EXPECT_FALSE(user.IsValid(v02Signed));
    AttributeManager noVersion;
    EXPECT_TRUE(user.IsValid(noVersion));  // the toolkit's own version

    // An incomplete item is still refused.
    user.GetRealWorldValueItems()[0].SetLUTLabel(DcsString(""));
    EXPECT_FALSE(user.IsValid());
}

TEST(RealWorldValueMappingUser, CopiesToAndFromModules)
{
    Sequence module = MakeSequence({ValidUnsignedItem(), ValidUnsignedItem()});
    module.GetRealWorldValueItems()[1].SetFirstAndLastValueMapped(static_cast<short>(-5), static_cast<short>(5));
    RealWorldValueMappingSequenceUser user;
    ErrorLog log;
    EXPECT_TRUE(user.Read(module, log));
    Sequence other;
    EXPECT_TRUE(user.Write(other, log));
    EXPECT_TRUE(other == module);
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);

    RealWorldValueMappingSequenceUser copy(user);
    EXPECT_TRUE(copy == user);
    Array1D<Item> items;
    EXPECT_TRUE(copy.GetRealWorldValueItems(items));
    EXPECT_EQ(items.GetSize(), 2u);
    copy.FreeMemory();
    EXPECT_EQ(copy.GetRealWorldValueItems().GetSize(), 0u);
    EXPECT_TRUE(copy != user);
    copy = user;
    EXPECT_TRUE(copy == user);
}

}  // namespace real_world_value_mapping_user_test
