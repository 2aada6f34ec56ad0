// ScannerCommon: the trigger table of its two optional modules, what a second read
// keeps, the write of the five always-present modules, copy, assignment and
// comparison with and without the optional modules, copy-out of an absent module.
#include <gtest/gtest.h>

#include <functional>

#include "AggregateTestUtil.h"

using namespace AggregateTest;

TEST(ScannerCommon, TriggerTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> fill;
        bool bOwner;
        bool bItinerary;
    };
    const Case cases[] = {
        {"none", [](AttributeManager&) {}, false, false},
        {"OOI Owner Sequence", [](AttributeManager& m) { AddEmptySequence(m, 0x4010, 0x1047, 1); }, true, false},
        {"Itinerary ID", [](AttributeManager& m) { AddText(m, 0x4010, 0x1051, "LO", "IT-1"); }, false, true},
        {"Itinerary ID Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1052, "CS", "RFID"); }, false, true},
        {"Itinerary ID Assigning Authority",
         [](AttributeManager& m) { AddText(m, 0x4010, 0x1053, "LO", "ZORVA"); }, false, true},
        {"Route Segment Sequence only", [](AttributeManager& m) { AddEmptySequence(m, 0x4010, 0x100A, 1); }, false,
         true},
        {"both", [](AttributeManager& m) {
             AddEmptySequence(m, 0x4010, 0x1047, 1);
             AddText(m, 0x4010, 0x1051, "LO", "IT-1");
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (bool bStrict : {true, false}) {
            AttributeManager manager;
            c.fill(manager);
            ScannerCommon common;
            ErrorLog log;
            if (bStrict)
                common.SetAttributes(manager, log);
            else
                common.UpdateAttributes(manager, log);
            EXPECT_EQ(common.GetOOIOwnerModule() != nullptr, c.bOwner);
            EXPECT_EQ(common.GetItineraryModule() != nullptr, c.bItinerary);
            // A missing optional module is no error of its own.
            if (!c.bOwner) {
                EXPECT_FALSE(Contains(Errors(log), "Owner")) << Text(log.GetErrorLog());
            }
        }
    }
}

TEST(ScannerCommon, SecondReadKeepsOptionalModulesItDoesNotFind)
{
    QRModule valid = ValidQR();
    valid.GetSopCommonModule();
    ScannerCommon source;
    static_cast<ScannerCommon&>(source) = static_cast<const ScannerCommon&>(valid);
    AttributeManager withItinerary;
    ErrorLog log;
    source.GetAttributes(withItinerary, log);
    AddText(withItinerary, 0x4010, 0x1051, "LO", "IT-1");

    ScannerCommon common;
    common.SetAttributes(withItinerary, log);
    ASSERT_NE(common.GetItineraryModule(), nullptr);
    const ItineraryModule first = *common.GetItineraryModule();

    AttributeManager without;
    source.GetAttributes(without, log);
    EXPECT_TRUE(common.SetAttributes(without, log)) << Text(log.GetErrorLog());
    ASSERT_NE(common.GetItineraryModule(), nullptr);
    EXPECT_EQ(*common.GetItineraryModule(), first);
    EXPECT_TRUE(common.UpdateAttributes(without, log));
    EXPECT_NE(common.GetItineraryModule(), nullptr);
}

TEST(ScannerCommon, WriteValidateAndOptionalModules)
{
    ScannerCommon common;
    static_cast<ScannerCommon&>(common) = static_cast<const ScannerCommon&>(ValidQR());
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(common.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(common.IsValid(manager, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0008, 0x0018)));
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0020, 0x000D)));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x4010, 0x1047)));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x4010, 0x1051)));

    // Copy-out of an absent module: false, the argument untouched.
    ItineraryModule itinerary;
    itinerary.SetItineraryID(DcsLongString("KEEP"));
    const ItineraryModule before = itinerary;
    EXPECT_FALSE(common.GetItinerary(itinerary));
    EXPECT_EQ(itinerary, before);
    OOIOwnerModule owner;
    EXPECT_FALSE(common.GetOOIOwnerIdentification(owner));
    EXPECT_EQ(common.GetOOIOwnerModule(), nullptr);

    // Copy in creates; allocate leaves a present one alone; delete removes.
    EXPECT_TRUE(common.SetItinerary(itinerary));
    ASSERT_NE(common.GetItineraryModule(), nullptr);
    common.AllocateItineraryModule();
    EXPECT_EQ(*common.GetItineraryModule(), itinerary);
    ItineraryModule out;
    EXPECT_TRUE(common.GetItinerary(out));
    EXPECT_EQ(out, itinerary);
    common.DeleteItineraryModule();
    EXPECT_EQ(common.GetItineraryModule(), nullptr);
    common.DeleteItineraryModule();

    // FreeMemory returns the base part to a new one's state.
    common.AllocateOOIOwnerModule();
    common.FreeMemory();
    EXPECT_EQ(common, ScannerCommon());
    EXPECT_EQ(Text(common.GetSopCommonModule().GetSopClassUID()), "");
}

TEST(ScannerCommon, CopyAssignmentAndComparison)
{
    ScannerCommon plain;
    ScannerCommon withItinerary;
    withItinerary.AllocateItineraryModule();
    ScannerCommon withOwner;
    withOwner.AllocateOOIOwnerModule();

    struct Case {
        const char* pName;
        const ScannerCommon& a;
        const ScannerCommon& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"both without", plain, ScannerCommon(), true},
        {"default itinerary against none", withItinerary, plain, false},
        {"none against default itinerary", plain, withItinerary, false},
        {"owner against itinerary", withOwner, withItinerary, false},
        {"owner against owner", withOwner, withOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }

    ScannerCommon copy(withItinerary);
    EXPECT_NE(copy.GetItineraryModule(), nullptr);
    EXPECT_NE(copy.GetItineraryModule(), withItinerary.GetItineraryModule());
    EXPECT_EQ(copy, withItinerary);

    ScannerCommon target(withOwner);
    target = plain;  // the source lacks the owner: the target loses it
    EXPECT_EQ(target.GetOOIOwnerModule(), nullptr);
    EXPECT_EQ(target, plain);

    ScannerCommon& self = target;
    target.AllocateOOIOwnerModule();
    target = self;
    EXPECT_NE(target.GetOOIOwnerModule(), nullptr);
}
