// The implementation-record holder: never null, deep copies, moves leave a usable record.
#include <gtest/gtest.h>

#include <string>

#include "core/ImplHolder.h"

namespace ZORVA {
namespace {

struct Record {
    Record() = default;
    Record(std::string text, int n) : strText(std::move(text)), nValue(n) {}
    std::string strText;
    int nValue = 0;
};

TEST(ImplHolder, CopiesAreDeepAndMovesLeaveAFreshRecord)
{
    ImplHolder<Record> a(std::in_place, "first", 1);
    ImplHolder<Record> b(a);
    b->strText = "second";
    EXPECT_EQ("first", a->strText);
    EXPECT_NE(a.Get(), b.Get());

    ImplHolder<Record> c;
    c = a;
    c->nValue = 7;
    EXPECT_EQ(1, a->nValue);
    const auto& self = c;  // clang warns on a plain "c = c"
    c = self; // self-assignment keeps the record
    EXPECT_EQ(7, c->nValue);

    ImplHolder<Record> d(std::move(a));
    EXPECT_EQ("first", d->strText);
    ASSERT_NE(nullptr, a.Get());
    EXPECT_TRUE(a->strText.empty());

    d = std::move(b);
    EXPECT_EQ("second", d->strText);
    ASSERT_NE(nullptr, b.Get());
    EXPECT_EQ("first", b->strText);  // move assignment exchanges
}

struct DerivedRecord : Record {
    DerivedRecord() { strText = "derived"; }
};

// An owner whose subclass brings its own record hands it over; a null record still
// leaves the holder with one.
TEST(ImplHolder, AdoptsTheRecordItIsGivenAndNeverStaysEmpty)
{
    ImplHolder<Record> adopted(new DerivedRecord());
    EXPECT_EQ("derived", adopted->strText);

    ImplHolder<Record> none(static_cast<Record*>(nullptr));
    ASSERT_NE(nullptr, none.Get());
    EXPECT_TRUE(none->strText.empty());
}

}  // namespace
}  // namespace ZORVA
