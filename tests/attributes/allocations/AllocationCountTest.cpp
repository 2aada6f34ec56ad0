// How many heap blocks the attribute tree takes for the values and items a data set is
// made of. A multi-frame object writes hundreds of thousands of small attributes and
// items; every block more per value shows up at that scale, so the counts are held to
// what the storage needs. The program replaces the global operator new to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"

#include "bench/CountingNew.h"

using namespace ZORVA;

namespace {

// The blocks allocated while f runs.
unsigned long CountAllocations(const std::function<void()>& f)
{
    const unsigned long nBefore = CountingNew::Allocations();
    f();
    return CountingNew::Allocations() - nBefore;
}

const char* const kShort = "-125.000000000000000001";  // 23 characters
const char* const kLong = "1.2.840.10008.5.1.4.1.1.501.2";

struct Case {
    const char* pName;
    std::function<void()> run;
    unsigned long nAllocations;
};

// A value of up to 23 8-bit characters is held without a block of its own; a longer
// or wide one takes one block for its text.
TEST(AllocationCount, TextValues)
{
    const DcsString shortText(kShort);
    const DcsString longText(kLong);
    ASSERT_EQ(23u, shortText.GetLength());
    const Case cases[] = {
        {"empty value", [] { DcsString s; }, 0},
        {"short text", [] { DcsString s(kShort); }, 0},
        {"short copy", [&] { DcsString s(shortText); }, 0},
        {"short move", [&] { DcsString a(shortText); DcsString b(std::move(a)); a = std::move(b); }, 0},
        {"short assignment", [&] { DcsString s("x"); s = shortText; s = "0.48828125"; }, 0},
        {"decimal", [] { DcsDecimal d(0.48828125f); DcsDecimal e(d); }, 0},
        {"append within the buffer", [] { DcsString s("0.5"); s.Append("12345678901234567890"); }, 0},
        {"long text", [] { DcsString s(kLong); }, 1},
        {"long copy", [&] { DcsString s(longText); }, 1},
        {"long move", [&] { DcsString a(longText); DcsString b(std::move(a)); }, 1},
        {"append past the buffer", [] { DcsString s("0.5"); s.Append("123456789012345678901"); }, 1},
        {"wide text", [] { DcsString s(L"HU"); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nAllocations, CountAllocations(c.run)) << c.pName;
}

// The blocks of the attributes a functional-group macro writes in its item: a string
// attribute with one or two short values.
TEST(AllocationCount, AttributesAndItems)
{
    AttributeManager parent;
    AttributeSequence sequence;
    sequence.SetTag(0x0028, 0x9110);
    ASSERT_TRUE(sequence.Allocate(1, &parent));
    const Case cases[] = {
        // The attribute, its entry in the map and its array of values.
        {"new attribute with two values",
         [&] {
             AttributeString* p = nullptr;
             sequence[0]->FindOrCreateAttribute(Tag(0x0028, 0x0030), p, true, false);
             p->Allocate(2, AttributeString::enumDS);
             *(*p)[0] = DcsDecimal(0.48828125f);
             *(*p)[1] = DcsDecimal(0.48828125f);
         },
         3},
        {"value of an attribute held",
         [&] {
             AttributeString* p = nullptr;
             sequence[0]->FindOrCreateAttribute(Tag(0x0028, 0x0030), p, true, false);
             p->SetValue(DcsDecimal(0.625f));
         },
         1},
        {"copy of a short string attribute",
         [&] {
             AttributeString a(DcsString("HU"), AttributeString::enumLO);
             AttributeString b(a);
         },
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nAllocations, CountAllocations(c.run)) << c.pName;
}

// Handles stay usable for deletion once the list has been searched for one: items added
// afterwards are found, items of an earlier allocation are not.
TEST(AllocationCount, ItemHandlesAfterTheFirstDeletion)
{
    AttributeSequence sequence;
    ASSERT_TRUE(sequence.Allocate(3));
    AttributeSequence::ItemHandle first = sequence.Begin();
    EXPECT_TRUE(sequence.DeleteItem(first.Next()));
    ASSERT_NE(nullptr, sequence.AppendItem());
    AttributeSequence::ItemHandle last = sequence.Begin();
    ++last;
    ++last;
    ASSERT_NE(sequence.End(), last);
    EXPECT_TRUE(sequence.DeleteItem(last));
    EXPECT_EQ(2u, sequence.GetNumberOfItems());
    ASSERT_TRUE(sequence.Allocate(1));
    AttributeSequence other;
    ASSERT_TRUE(other.Allocate(1));
    EXPECT_FALSE(sequence.DeleteItem(other.Begin()));
    EXPECT_TRUE(sequence.DeleteItem(sequence.Begin()));
    EXPECT_EQ(0u, sequence.GetNumberOfItems());
}

}  // namespace
