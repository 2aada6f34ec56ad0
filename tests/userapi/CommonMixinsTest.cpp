// The frame of reference, image common and itinerary mix-ins: their tables, the
// generated frame of reference UIDs, the image common messages, and route segments
// handed in and out through arrays of any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MixinTestUtil.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ItineraryUser.h"

using namespace ZORVA;
using namespace MixinTest;

namespace common_mixins_test {

typedef ItineraryUser::ItineraryRouteSegment SegmentUser;
typedef ItineraryModule::ItineraryRouteSegment Segment;

// Every component of a generated UID: digits without a leading zero.
bool IsPlainUID(const std::string& uid)
{
    if (uid.empty() || uid.size() > 64)
        return false;
    std::string component;
    for (size_t i = 0; i <= uid.size(); ++i) {
        if (i == uid.size() || uid[i] == '.') {
            if (component.empty() || (component.size() > 1 && component[0] == '0'))
                return false;
            component.clear();
        } else if (uid[i] < '0' || uid[i] > '9') {
            return false;
        } else {
            component += uid[i];
        }
    }
    return true;
}

DcsDateTime DateTime(const char* pDate, const char* pTime)
{
    return DcsDateTime(DcsDate(pDate), DcsTime(pTime));
}

SegmentUser MakeSegment(const char* pRoute, Segment::INBOUND_ARRIVAL_TYPE nArrival)
{
    SegmentUser segment;
    EXPECT_TRUE(segment.SetRouteID(DcsShortString(pRoute)));
    EXPECT_TRUE(segment.SetInboundArrivalType(nArrival));
    EXPECT_TRUE(segment.SetRouteSegmentStartTime(DateTime("20240301", "101500")));
    return segment;
}

}  // namespace common_mixins_test

using namespace common_mixins_test;

TEST(FrameOfReferenceUser, PositionReferenceIndicatorTable)
{
    typedef FrameOfReferenceUser U;
    auto show = [](const U& u) { return Show(u.GetPositionReferenceIndicator()); };
    CheckRows<U, FrameOfReferenceModule>({
        {"an indicator", [](U& u) { return u.SetPositionReferenceIndicator(DcsLongString("BELT")); }, true, show, "",
         "BELT"},
        {"65 characters refused",
         [](U& u) { return u.SetPositionReferenceIndicator(DcsLongString(std::string(65, 'A').c_str())); }, false,
         show, "", ""},
    });
}

TEST(FrameOfReferenceUser, EachNewOrFreedMixInHasAGeneratedUIDOfItsOwn)
{
    FrameOfReferenceUser first;
    FrameOfReferenceUser second;
    const std::string strFirst = Text(first.GetFrameOfReferenceUID());
    EXPECT_TRUE(IsPlainUID(strFirst)) << strFirst;
    EXPECT_TRUE(first.GetFrameOfReferenceUID().IsValid());
    EXPECT_NE(strFirst, Text(second.GetFrameOfReferenceUID()));
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);

    // Copies, assignment and reads carry the source's UID.
    FrameOfReferenceUser copy(first);
    EXPECT_EQ(Text(copy.GetFrameOfReferenceUID()), strFirst);
    EXPECT_TRUE(copy == first);
    second = first;
    EXPECT_EQ(Text(second.GetFrameOfReferenceUID()), strFirst);
    FrameOfReferenceModule module;
    ASSERT_TRUE(module.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.7")));
    ASSERT_TRUE(module.SetPositionReferenceIndicator(DcsLongString("HEAD")));
    ErrorLog log;
    EXPECT_TRUE(copy.Read(module, log));
    EXPECT_EQ(Text(copy.GetFrameOfReferenceUID()), "1.2.826.0.1.3680043.2.1125.7");
    FrameOfReferenceModule out;
    EXPECT_TRUE(copy.Write(out, log));
    EXPECT_TRUE(out == module);

    // A refused UID keeps the old one; a generated one is new and valid.
    EXPECT_FALSE(copy.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.abc")));
    EXPECT_EQ(Text(copy.GetFrameOfReferenceUID()), "1.2.826.0.1.3680043.2.1125.7");
    EXPECT_TRUE(copy.GenerateFrameOfReferenceUID());
    EXPECT_TRUE(IsPlainUID(Text(copy.GetFrameOfReferenceUID())));
    EXPECT_NE(Text(copy.GetFrameOfReferenceUID()), "1.2.826.0.1.3680043.2.1125.7");

    // FreeMemory: the indicator emptied, a new UID.
    const std::string strBefore = Text(copy.GetFrameOfReferenceUID());
    copy.FreeMemory();
    EXPECT_EQ(Text(copy.GetPositionReferenceIndicator()), "");
    EXPECT_TRUE(IsPlainUID(Text(copy.GetFrameOfReferenceUID())));
    EXPECT_NE(Text(copy.GetFrameOfReferenceUID()), strBefore);
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

TEST(ImageCommonUser, Table)
{
    typedef ImageCommonUser U;
    auto show = [](const U& u) {
        return Show(u.GetCoordinateSystem(), u.GetCoordinateSystemAsString(), u.GetImageOrigin(),
                    u.GetImageOriginAsString());
    };
    const std::string strDefault = "1|LHS|1|MACHINE";
    CheckRows<U, ImageCommon>({
        {"RHS", [](U& u) { return u.SetCoordinateSystem(2); }, true, show, strDefault, "2|RHS|1|MACHINE"},
        {"LHS again", [](U& u) { return u.SetCoordinateSystem(1); }, true, show, strDefault, strDefault},
        {"coordinate system 3", [](U& u) { return u.SetCoordinateSystem(3); }, false, show, strDefault, ""},
        {"coordinate system 0", [](U& u) { return u.SetCoordinateSystem(0); }, false, show, strDefault, ""},
        {"synthetic", [](U& u) { return u.SetImageOrigin(2); }, true, show, strDefault, "1|LHS|2|SYNTHETIC"},
        {"augmented", [](U& u) { return u.SetImageOrigin(3); }, true, show, strDefault, "1|LHS|3|AUGMENTED"},
        {"image origin 0", [](U& u) { return u.SetImageOrigin(0); }, false, show, strDefault, ""},
        {"image origin 4", [](U& u) { return u.SetImageOrigin(4); }, false, show, strDefault, ""},
    });
}

// Read and Write go through the validating setters: a module whose values are not set
// (0) is refused value by value, and the mix-in keeps its own.
TEST(ImageCommonUser, ReadAndWriteRefuseUnsetValuesValueByValue)
{
    struct Case {
        const char* pName;
        int nCoordinateSystem;  // set on the source module when not 0
        int nImageOrigin;
        bool bResult;
        std::vector<std::string> errors;
        std::string strShown;
    };
    const Case cases[] = {
        {"both set", 2, 3, true, {}, "2|3"},
        {"neither set", 0, 0, false,
         {"Error: UserImageCommon unable to read coordinate system", "Error: UserImageCommon unable to read image origin"},
         "2|2"},
        {"origin not set", 1, 0, false, {"Error: UserImageCommon unable to read image origin"}, "1|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ImageCommon source;
        if (c.nCoordinateSystem) {
            ASSERT_TRUE(source.SetCoordinateSystem(static_cast<ImageCommon::COORDINATE_SYSTEM>(c.nCoordinateSystem)));
        }
        if (c.nImageOrigin) {
            ASSERT_TRUE(source.SetImageOrigin(static_cast<ImageCommon::IMAGE_ORIGIN>(c.nImageOrigin)));
        }
        ImageCommonUser user;
        ASSERT_TRUE(user.SetCoordinateSystem(2));
        ASSERT_TRUE(user.SetImageOrigin(2));
        ErrorLog log;
        log.AddError(DcsString("earlier"));  // errors from before the call do not count
        EXPECT_EQ(user.Read(source, log), c.bResult);
        std::vector<std::string> expected = {"Error: earlier"};
        expected.insert(expected.end(), c.errors.begin(), c.errors.end());
        EXPECT_EQ(Errors(log), expected);
        EXPECT_EQ(Show(user.GetCoordinateSystem(), user.GetImageOrigin()), c.strShown);

        // Written into a module that held other values: both replaced.
        ImageCommon target;
        ASSERT_TRUE(target.SetCoordinateSystem(ImageCommon::enumRHS));
        ASSERT_TRUE(target.SetImageOrigin(ImageCommon::enumMachine));
        ErrorLog writeLog;
        EXPECT_TRUE(user.Write(target, writeLog));
        EXPECT_EQ(Show(target.GetCoordinateSystem(), target.GetImageOrigin()), c.strShown);
        EXPECT_EQ(writeLog.NumErrors(), 0);
    }
}

TEST(ItineraryUser, Table)
{
    typedef ItineraryUser U;
    auto show = [](const U& u) {
        return Show(u.GetItineraryID(), u.GetItineraryIDType(), u.GetItineraryIDTypeAsString(),
                    u.GetItineraryIDAssigningAuthority(), u.GetNumberOfRouteSegments());
    };
    const std::string strDefault = "|0|||0";
    CheckRows<U, ItineraryModule>({
        {"ID", [](U& u) { return u.SetItineraryID(DcsLongString("BOOKING 42")); }, true, show, strDefault,
         "BOOKING 42|0|||0"},
        {"ID of 65 characters", [](U& u) { return u.SetItineraryID(DcsLongString(std::string(65, 'x').c_str())); },
         false, show, strDefault, ""},
        {"ID deleted",
         [](U& u) {
             u.SetItineraryID(DcsLongString("X"));
             u.DeleteItineraryID();
             return true;
         },
         true, show, strDefault, strDefault},
        {"carrier", [](U& u) { return u.SetItineraryIDType(ItineraryModule::enumCarrier); }, true, show, strDefault,
         "|1|CARRIER||0"},
        {"agent", [](U& u) { return u.SetItineraryIDType(ItineraryModule::enumAgent); }, true, show, strDefault,
         "|2|AGENT||0"},
        {"ID type 7 stored without a text",
         [](U& u) { return u.SetItineraryIDType(static_cast<ItineraryModule::ITINERARY_ID_TYPE>(7)); }, true,
         show, strDefault, "|7|||0"},
        {"ID type deleted",
         [](U& u) {
             u.SetItineraryIDType(ItineraryModule::enumAgent);
             u.DeleteItineraryIDType();
             return true;
         },
         true, show, strDefault, strDefault},
        {"authority", [](U& u) { return u.SetItineraryIDAssigningAuthority(DcsLongString("Port Authority")); },
         true, show, strDefault, "|0||Port Authority|0"},
        {"authority of 65 characters",
         [](U& u) { return u.SetItineraryIDAssigningAuthority(DcsLongString(std::string(65, 'x').c_str())); },
         false, show, strDefault, ""},
        {"authority deleted",
         [](U& u) {
             u.SetItineraryIDAssigningAuthority(DcsLongString("Port"));
             u.DeleteItineraryIDAssigningAuthority();
             return true;
         },
         true, show, strDefault, strDefault},
        {"two route segments",
         [](U& u) {
             Array1D<SegmentUser> segments;
             segments.Add(MakeSegment("R1", Segment::enumAir));
             segments.Add(MakeSegment("R2", Segment::enumRoad));
             return u.SetRouteSegments(segments);
         },
         true, show, strDefault, "|0|||2"},
        {"route segments deleted",
         [](U& u) {
             Array1D<SegmentUser> segments;
             segments.Add(MakeSegment("R1", Segment::enumAir));
             u.SetRouteSegments(segments);
             u.DeleteRouteSegments();
             return true;
         },
         true, show, strDefault, strDefault},
    });
}

TEST(ItineraryRouteSegmentUser, Table)
{
    typedef SegmentUser U;
    // The two authorities are constant.
    auto fixed = [](const U& u) {
        return Show(u.GetRouteIDAssigningAuthority(), u.HasCarrierIDAssigningAuthority(),
                    u.GetCarrierIDAssigningAuthority());
    };
    EXPECT_EQ(fixed(U()), "IATA|yes|ICAO");
    auto texts = [](const U& u) {
        return Show(u.GetRouteID(), u.GetRouteSegmentID(), u.GetCarrierID(), u.GetBoardingPassID(),
                    u.GetRouteSegmentStartLocationID(), u.GetRouteSegmentEndLocationID(), u.GetAssignedLocation());
    };
    auto codes = [](const U& u) {
        return Show(u.GetInboundArrivalType(), u.GetInboundArrivalTypeAsString(), u.GetRouteSegmentLocationIDType(),
                    u.GetRouteSegmentLocationIDTypeAsString(), u.GetInternationalRouteSegment(),
                    u.GetInternationalRouteSegmentAsString());
    };
    auto times = [](const U& u) { return Show(u.GetRouteSegmentStartTime(), u.GetRouteSegmentEndTime()); };
    const std::string strNoTexts = "||||||";
    const std::string strNoCodes = "0||0||0|";
    const DcsShortString tooLong("ABCDEFGHIJKLMNOPQ");  // 17 characters
    CheckRows<U, Segment>({
        {"route ID", [](U& u) { return u.SetRouteID(DcsShortString("RT-7")); }, true, texts, strNoTexts,
         "RT-7||||||"},
        {"route ID too long", [=](U& u) { return u.SetRouteID(tooLong); }, false, texts, strNoTexts, ""},
        {"route ID deleted",
         [](U& u) {
             u.SetRouteID(DcsShortString("RT-7"));
             u.DeleteRouteID();
             return true;
         },
         true, texts, strNoTexts, strNoTexts},
        {"segment ID", [](U& u) { return u.SetRouteSegmentID(DcsShortString("SEG-1")); }, true, texts, strNoTexts,
         "|SEG-1|||||"},
        {"carrier ID", [](U& u) { return u.SetCarrierID(DcsShortString("BAW")); }, true, texts, strNoTexts,
         "||BAW||||"},
        {"carrier ID too long", [=](U& u) { return u.SetCarrierID(tooLong); }, false, texts, strNoTexts, ""},
        {"boarding pass", [](U& u) { return u.SetBoardingPassID(DcsShortString("BP 12")); }, true, texts,
         strNoTexts, "|||BP 12|||"},
        {"start location", [](U& u) { return u.SetRouteSegmentStartLocationID(DcsShortString("LHR")); }, true,
         texts, strNoTexts, "||||LHR||"},
        {"end location", [](U& u) { return u.SetRouteSegmentEndLocationID(DcsShortString("JFK")); }, true, texts,
         strNoTexts, "|||||JFK|"},
        {"end location deleted",
         [](U& u) {
             u.SetRouteSegmentEndLocationID(DcsShortString("JFK"));
             u.DeleteRouteSegmentEndLocationID();
             return true;
         },
         true, texts, strNoTexts, strNoTexts},
        {"assigned location", [](U& u) { return u.SetAssignedLocation(DcsShortString("Gate 5")); }, true, texts,
         strNoTexts, "||||||Gate 5"},
        {"assigned location too long", [=](U& u) { return u.SetAssignedLocation(tooLong); }, false, texts,
         strNoTexts, ""},
        {"air", [](U& u) { return u.SetInboundArrivalType(Segment::enumAir); }, true, codes, strNoCodes,
         "2|AIR|0||0|"},
        {"arrival type 0", [](U& u) { return u.SetInboundArrivalType(Segment::enumUnknownInboundArrivalType); },
         true, codes, strNoCodes, strNoCodes},
        {"arrival type 4",
         [](U& u) { return u.SetInboundArrivalType(static_cast<Segment::INBOUND_ARRIVAL_TYPE>(4)); }, false, codes,
         strNoCodes, ""},
        {"rail deleted",
         [](U& u) {
             u.SetInboundArrivalType(Segment::enumRailMetro);
             u.DeleteInboundArrivalType();
             return true;
         },
         true, codes, strNoCodes, strNoCodes},
        {"ICAO locations", [](U& u) { return u.SetRouteSegmentLocationIDType(Segment::enumICAO); }, true, codes,
         strNoCodes, "0||2|ICAO|0|"},
        {"location type 3",
         [](U& u) { return u.SetRouteSegmentLocationIDType(static_cast<Segment::LOCATION_ID_TYPE>(3)); }, false,
         codes, strNoCodes, ""},
        {"not international", [](U& u) { return u.SetInternationalRouteSegment(Segment::enumNo); }, true, codes,
         strNoCodes, "0||0||2|NO"},
        {"international 3",
         [](U& u) {
             return u.SetInternationalRouteSegment(static_cast<Segment::INTERNATIONAL_ROUTE_SEGMENT>(3));
         },
         false, codes, strNoCodes, ""},
        {"start time", [](U& u) { return u.SetRouteSegmentStartTime(DateTime("20240301", "101500")); }, true,
         times, "|", "20240301101500|"},
        {"end time", [](U& u) { return u.SetRouteSegmentEndTime(DateTime("20240302", "0930")); }, true, times, "|",
         "|202403020930"},
        {"end time deleted",
         [](U& u) {
             u.SetRouteSegmentEndTime(DateTime("20240302", "0930"));
             u.DeleteRouteSegmentEndTime();
             return true;
         },
         true, times, "|", "|"},
        {"start time of month 13", [](U& u) { return u.SetRouteSegmentStartTime(DateTime("20241301", "1015")); },
         false, times, "|", ""},
    });
}

TEST(ItineraryUser, RouteSegmentsAreCopiedIntoArraysOfAnySize)
{
    ItineraryUser itinerary;
    Array1D<SegmentUser> given;
    given.Add(MakeSegment("R1", Segment::enumAir));
    given.Add(MakeSegment("R2", Segment::enumRailMetro));
    ASSERT_TRUE(given[1].SetCarrierID(DcsShortString("DB")));

    // A fresh itinerary hands out no segment, into an empty array.
    Array1D<SegmentUser> none;
    EXPECT_TRUE(itinerary.GetRouteSegments(none));
    EXPECT_EQ(none.GetSize(), 0u);

    ASSERT_TRUE(itinerary.SetRouteSegments(given));
    EXPECT_EQ(itinerary.GetNumberOfRouteSegments(), 2u);
    for (uint32_t nSize : {0u, 1u, 2u, 5u}) {
        SCOPED_TRACE(nSize);
        Array1D<SegmentUser> out;
        if (nSize > 0) {
            ASSERT_TRUE(out.SetSize(nSize, false));
        }
        for (uint32_t i = 0; i < nSize; ++i)
            out[i] = MakeSegment("OLD", Segment::enumRoad);  // overwritten when the size stays
        EXPECT_TRUE(itinerary.GetRouteSegments(out));
        ASSERT_EQ(out.GetSize(), 2u);
        EXPECT_TRUE(out[0] == given[0]);
        EXPECT_TRUE(out[1] == given[1]);
        EXPECT_FALSE(out[0] != given[0]);
        EXPECT_EQ(Text(out[1].GetCarrierID()), "DB");
    }

    // Handed-out segments are copies: the itinerary changes only when they come back.
    Array1D<SegmentUser> out;
    ASSERT_TRUE(itinerary.GetRouteSegments(out));
    ASSERT_TRUE(out[0].SetRouteID(DcsShortString("CHANGED")));
    Array1D<SegmentUser> again;
    ASSERT_TRUE(itinerary.GetRouteSegments(again));
    EXPECT_EQ(Text(again[0].GetRouteID()), "R1");
    ASSERT_TRUE(itinerary.SetRouteSegments(out));
    ASSERT_TRUE(itinerary.GetRouteSegments(again));
    EXPECT_EQ(Text(again[0].GetRouteID()), "CHANGED");

    // The segments travel with the module, each one whole.
    ErrorLog log;
    ItineraryModule module;
    ASSERT_TRUE(itinerary.Write(module, log));
    ASSERT_EQ(module.GetRouteSegments().GetSize(), 2u);
    EXPECT_EQ(Text(module.GetRouteSegments()[1].GetCarrierID()), "DB");
    SegmentUser fromModule;
    EXPECT_TRUE(fromModule.Read(module.GetRouteSegments()[1]));
    EXPECT_TRUE(fromModule == given[1]);
    Segment written;
    EXPECT_TRUE(fromModule.Write(written));
    EXPECT_TRUE(written == module.GetRouteSegments()[1]);

    // An empty array empties the itinerary.
    EXPECT_TRUE(itinerary.SetRouteSegments(Array1D<SegmentUser>()));
    EXPECT_EQ(itinerary.GetNumberOfRouteSegments(), 0u);
    EXPECT_TRUE(itinerary == ItineraryUser());
}
