// Itinerary module: the conditional authorities and codes of the route segments, the
// in-place lenient update and the writes of every value.
#include <gtest/gtest.h>

#include "ItineraryTestUtil.h"
#include "modules/ItineraryModule.h"

using namespace ZORVA;
using namespace ItineraryTest;

namespace {

typedef ItineraryModule::ItineraryRouteSegment Segment;

// A line of the segment's values.
std::string Describe(const Segment& s)
{
    return "route=" + Text(s.GetRouteID()) + " arrival=" + std::to_string(s.GetInboundArrivalType()) +
           " segment=" + Text(s.GetRouteSegmentID()) + " carrier=" + Text(s.GetCarrierID()) +
           " pass=" + Text(s.GetBoardingPassID()) + " start=" + Text(s.GetRouteSegmentStartLocationID()) +
           " end=" + Text(s.GetRouteSegmentEndLocationID()) +
           " loctype=" + std::to_string(s.GetRouteSegmentLocationIDType()) +
           " t0=" + Text(s.GetRouteSegmentStartTime().Get()) + " t1=" + Text(s.GetRouteSegmentEndTime().Get()) +
           " assigned=" + Text(s.GetAssignedLocation()) +
           " intl=" + std::to_string(s.GetInternationalRouteSegment());
}

// A segment holding a value in every field (the lenient reads start from it).
Segment HeldSegment()
{
    Segment s;
    s.SetRouteID(DcsShortString("OLD-R"));
    s.SetInboundArrivalType(Segment::enumRoad);
    s.SetRouteSegmentID(DcsShortString("OLD-S"));
    s.SetCarrierID(DcsShortString("OLD-C"));
    s.SetBoardingPassID(DcsShortString("OLD-B"));
    s.SetRouteSegmentStartLocationID(DcsShortString("OLD-A"));
    s.SetRouteSegmentEndLocationID(DcsShortString("OLD-E"));
    s.SetRouteSegmentLocationIDType(Segment::enumIATA);
    DcsDateTime t;
    t.Set(DcsString("20200101000000"));
    s.SetRouteSegmentStartTime(t);
    s.SetAssignedLocation(DcsShortString("OLD-L"));
    s.SetInternationalRouteSegment(Segment::enumNo);
    return s;
}

const std::string kHeld =
    "route=OLD-R arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=OLD-E loctype=1 "
    "t0=20200101000000 t1= assigned=OLD-L intl=2";

}  // namespace

TEST(ItineraryRouteSegment, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> item;
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::string strStrict;  // read into a default segment
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // read into HeldSegment()
    };
    const std::vector<Attr> complete = {
        {0x4010, 0x1054, "SH", {"BA117"}},     {0x4010, 0x1055, "SH", {"IATA"}},
        {0x4010, 0x1056, "CS", {"AIR"}},       {0x4010, 0x1007, "SH", {"SEG1"}},
        {0x4010, 0x1058, "SH", {"BAW"}},       {0x4010, 0x1059, "CS", {"ICAO"}},
        {0x4010, 0x101A, "SH", {"BP42"}},      {0x4010, 0x101E, "SH", {"LHR"}},
        {0x4010, 0x101F, "SH", {"JFK"}},       {0x4010, 0x1020, "CS", {"IATA"}},
        {0x4010, 0x1025, "DT", {"20240703101500"}}, {0x4010, 0x1026, "DT", {"20240703180000"}},
        {0x4010, 0x102A, "SH", {"Gate 4"}},    {0x4010, 0x1028, "CS", {"YES"}}};
    const std::string full =
        "route=BA117 arrival=2 segment=SEG1 carrier=BAW pass=BP42 start=LHR end=JFK loctype=1 t0=20240703101500 "
        "t1=20240703180000 assigned=Gate 4 intl=1";
    const std::string empty = "route= arrival=0 segment= carrier= pass= start= end= loctype=0 t0= t1= assigned= intl=0";
    const std::string routeOnlyHeld =
        "route=R1 arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=OLD-E loctype=1 "
        "t0=20200101000000 t1= assigned=OLD-L intl=2";
    const Case cases[] = {
        {"complete", complete, true, {}, full, {}, full},
        {"route ID without its authority", {{0x4010, 0x1054, "SH", {"R1"}}}, false,
         {"Error: Route Segment Sequence Route ID Assigning Authority attribute was not found [SH (4010, 1055)]",
          Err("Itinerary Module Route Segment Sequence needs Route ID Assigning Authority if Route ID exists.", "SH",
              0x4010, 0x1055)},
         "route=R1 arrival=0 segment= carrier= pass= start= end= loctype=0 t0= t1= assigned= intl=0", {},
         routeOnlyHeld},
        {"carrier authority IATA", {{0x4010, 0x1059, "CS", {"IATA"}}}, false,
         {Err("Itinerary Module Route Segment Sequence 'Carrier ID Assigning Authority' must be 'ICAO' Value=IATA", "CS",
              0x4010, 0x1059)},
         empty,
         {Err("Itinerary Module Route Segment Sequence 'Carrier ID Assigning Authority' must be 'ICAO' Value=IATA", "CS",
              0x4010, 0x1059)},
         kHeld},
        {"carrier ID without its authority", {{0x4010, 0x1058, "SH", {"XYZ"}}}, false,
         {"Error: Carrier ID Assigning Authority attribute was not found [CS (4010, 1059)]",
          Err("Itinerary Module Route Segment Sequence 'Carrier ID Assigning Authority' required if Carrier ID exists. "
              "Carrier ID Value=XYZ",
              "CS", 0x4010, 0x1059)},
         "route= arrival=0 segment= carrier=XYZ pass= start= end= loctype=0 t0= t1= assigned= intl=0", {},
         "route=OLD-R arrival=1 segment=OLD-S carrier=XYZ pass=OLD-B start=OLD-A end=OLD-E loctype=1 "
         "t0=20200101000000 t1= assigned=OLD-L intl=2"},
        {"sea arrival", {{0x4010, 0x1056, "CS", {"SEA"}}}, false,
         {Err("Itinerary Module Route Segment Sequence invalid 'Inbound Arrival Type' Value=SEA. Type set to invalid "
              "value.",
              "CS", 0x4010, 0x1056)},
         empty,
         {Err("Itinerary Module Route Segment Sequence invalid 'Inbound Arrival Type' Value=SEA. Type set to invalid "
              "value.",
              "CS", 0x4010, 0x1056)},
         "route=OLD-R arrival=0 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=OLD-E loctype=1 "
         "t0=20200101000000 t1= assigned=OLD-L intl=2"},
        {"two arrival types leave the code; location type takes the first",
         {{0x4010, 0x1056, "CS", {"AIR", "ROAD"}}, {0x4010, 0x1020, "CS", {"ICAO", "IATA"}}}, true, {},
         "route= arrival=0 segment= carrier= pass= start= end= loctype=2 t0= t1= assigned= intl=0", {},
         "route=OLD-R arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=OLD-E loctype=2 "
         "t0=20200101000000 t1= assigned=OLD-L intl=2"},
        {"unknown location type keeps the code", {{0x4010, 0x1020, "CS", {"FAA"}}}, false,
         {Err("Itinerary Module Route Segment Sequence fetched invalid 'Route Segment Location ID Type' Value=FAA", "CS",
              0x4010, 0x1020)},
         empty,
         {Err("Itinerary Module Route Segment Sequence fetched invalid 'Route Segment Location ID Type' Value=FAA", "CS",
              0x4010, 0x1020)},
         kHeld},
        {"start location alone", {{0x4010, 0x101E, "SH", {"LHR"}}}, false,
         {"Error: Route Segment Location ID Type attribute was not found [CS (4010, 1020)]",
          Err("Itinerary Module Route Segment Sequence 'Route Segment Location ID Type' required if Start Location or "
              "End Location exists",
              "CS", 0x4010, 0x1020),
          "Error: International Route Segment attribute was not found [CS (4010, 1028)]",
          Err("Itinerary Module Route Segment Sequence 'International Route Segment' required if Start Location ID "
              "exists.",
              "CS", 0x4010, 0x1028)},
         "route= arrival=0 segment= carrier= pass= start=LHR end= loctype=0 t0= t1= assigned= intl=0", {},
         "route=OLD-R arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=LHR end=OLD-E loctype=1 "
         "t0=20200101000000 t1= assigned=OLD-L intl=2"},
        {"end location alone needs no international flag",
         {{0x4010, 0x101F, "SH", {"JFK"}}, {0x4010, 0x1020, "CS", {"ICAO"}}}, true, {},
         "route= arrival=0 segment= carrier= pass= start= end=JFK loctype=2 t0= t1= assigned= intl=0", {},
         "route=OLD-R arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=JFK loctype=2 "
         "t0=20200101000000 t1= assigned=OLD-L intl=2"},
        {"unknown international flag", {{0x4010, 0x1028, "CS", {"MAYBE"}}}, false,
         {Err("Itinerary Module Route Segment Sequence invalid 'International Route Segment' Value=MAYBE. Type set to "
              "invalid value.",
              "CS", 0x4010, 0x1028)},
         empty,
         {Err("Itinerary Module Route Segment Sequence invalid 'International Route Segment' Value=MAYBE. Type set to "
              "invalid value.",
              "CS", 0x4010, 0x1028)},
         "route=OLD-R arrival=1 segment=OLD-S carrier=OLD-C pass=OLD-B start=OLD-A end=OLD-E loctype=1 "
         "t0=20200101000000 t1= assigned=OLD-L intl=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        Fill(item, c.item);
        Segment strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(item, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Describe(strict), c.strStrict);

        Segment lenient = HeldSegment();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(item, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), c.strLenient);
    }
}

TEST(ItineraryRouteSegment, WriteAndCheckTable)
{
    struct Case {
        const char* pName;
        Segment segment;
        std::vector<std::string> writeErrors;
        std::vector<std::string> checkErrors;
        std::vector<std::string> written;  // the contents of the tags below
    };
    const uint16_t kTags[] = {0x1054, 0x1055, 0x1056, 0x1058, 0x1059, 0x101E, 0x101F, 0x1020, 0x1025, 0x1028};
    Segment bare;
    bare.SetRouteSegmentStartLocationID(DcsShortString("LHR"));
    Segment endOnly;
    endOnly.SetRouteSegmentEndLocationID(DcsShortString("JFK"));
    Segment typeOnly;
    typeOnly.SetRouteSegmentLocationIDType(Segment::enumICAO);
    typeOnly.SetInternationalRouteSegment(Segment::enumYes);
    const std::string locationType = "Itinerary Module Route Segment Sequence requires 'Route Segment Location ID Type'";
    const Case cases[] = {
        {"every value", HeldSegment(), {}, {},
         {"SH OLD-R", "CS IATA", "CS ROAD", "SH OLD-C", "CS ICAO", "SH OLD-A", "SH OLD-E", "CS IATA",
          "DT 20200101000000", "CS NO"}},
        {"start location without its codes", bare,
         {Err(locationType, "CS", 0x4010, 0x1020),
          Err("Itinerary Module Route Segment Sequence 'International Route Segment' required if 'Route Segment Start "
              "Location ID' exists",
              "CS", 0x4010, 0x1028)},
         {Err("Itinerary Module Route Segment Sequence cannot have unset 'Route Segment Location ID Type' if Route "
              "Segment Start/End are given",
              "CS", 0x4010, 0x1020),
          Err("Itinerary Module Route Segment Sequence needs 'International Route Segment' if 'Route Segment Start "
              "Location' is given",
              "CS", 0x4010, 0x1028)},
         {"-", "-", "-", "-", "-", "SH LHR", "-", "-", "-", "-"}},
        {"end location needs only the location type", endOnly, {Err(locationType, "CS", 0x4010, 0x1020)},
         {Err("Itinerary Module Route Segment Sequence cannot have unset 'Route Segment Location ID Type' if Route "
              "Segment Start/End are given",
              "CS", 0x4010, 0x1020)},
         {"-", "-", "-", "-", "-", "-", "SH JFK", "-", "-", "-"}},
        {"codes without locations are not written", typeOnly, {}, {},
         {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Segment segment = c.segment;
        AttributeManager item;
        ErrorLog log;
        EXPECT_EQ(segment.GetAttributes(item, log), c.writeErrors.empty());
        EXPECT_EQ(Errors(log), c.writeErrors);
        std::vector<std::string> written;
        for (uint16_t nElement : kTags)
            written.push_back(Content(item, 0x4010, nElement));
        EXPECT_EQ(written, c.written);

        ErrorLog checkLog;
        EXPECT_EQ(segment.IsValid(item, checkLog), c.checkErrors.empty());
        EXPECT_EQ(Errors(checkLog), c.checkErrors);
    }
}

TEST(ItineraryRouteSegment, SettersRefuseWhatIsOutsideTheirLists)
{
    Segment s;
    EXPECT_TRUE(s.SetInboundArrivalType(Segment::enumRailMetro));
    EXPECT_FALSE(s.SetInboundArrivalType(static_cast<Segment::INBOUND_ARRIVAL_TYPE>(4)));
    EXPECT_FALSE(s.SetInboundArrivalType(static_cast<Segment::INBOUND_ARRIVAL_TYPE>(-1)));
    EXPECT_EQ(Text(s.GetInboundArrivalTypeAsString()), "RAIL_METRO");
    EXPECT_FALSE(s.SetRouteSegmentLocationIDType(static_cast<Segment::LOCATION_ID_TYPE>(3)));
    EXPECT_FALSE(s.SetInternationalRouteSegment(static_cast<Segment::INTERNATIONAL_ROUTE_SEGMENT>(3)));
    EXPECT_EQ(s.GetRouteSegmentLocationIDType(), Segment::enumUnknownLocationIDType);
    EXPECT_FALSE(s.SetRouteID(DcsShortString("a route id longer than sixteen")));
    EXPECT_EQ(Text(s.GetRouteID()), "");
    EXPECT_EQ(Text(s.GetRouteIDAssigningAuthority()), "IATA");
    EXPECT_EQ(Text(s.GetCarrierIDAssigningAuthority()), "ICAO");

    ItineraryModule module;
    EXPECT_TRUE(module.SetItineraryIDType(ItineraryModule::enumAgent));
    // Any code is stored; one without a defined term has no text and is not written.
    EXPECT_TRUE(module.SetItineraryIDType(static_cast<ItineraryModule::ITINERARY_ID_TYPE>(7)));
    EXPECT_EQ(int(module.GetItineraryIDType()), 7);
    EXPECT_EQ(Text(module.GetItineraryIDTypeAsString()), "");
    {
        AttributeManager written;
        ErrorLog log;
        module.GetAttributes(written, log);
        EXPECT_FALSE(written.HasAttribute(0x4010, 0x1052));
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
    EXPECT_EQ(Text(ItineraryModule::GetItineraryIDTypeAsString(ItineraryModule::enumCarrier)), "CARRIER");
}

TEST(ItineraryModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        int nItems;  // -1: no Route Segment Sequence
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::string strID;
        int nType;
        int nLenientType;  // read into a module holding AGENT
        uint32_t nStrictSegments;
        uint32_t nLenientSegments;  // read into a module holding two segments
    };
    const std::vector<Attr> ids = {{0x4010, 0x1051, "LO", {"IT-1"}},
                                   {0x4010, 0x1052, "CS", {"CARRIER"}},
                                   {0x4010, 0x1053, "LO", {"Airline"}}};
    const char* const kNoValue = "Warning: Itinerary ID Type optional attribute has VM=0 [SH (4010, 1052)]";
    const Case cases[] = {
        {"identification and two segments", ids, 2, true, {}, {}, "IT-1", 1, 1, 2, 2},
        {"no segment sequence", ids, -1, true, {}, {}, "IT-1", 1, 1, 0, 2},
        {"three segments replace two", ids, 3, true, {}, {}, "IT-1", 1, 1, 3, 3},
        // A valid text of no code: code 0 and the module's own message.
        {"unknown ID type", {{0x4010, 0x1052, "SH", {"SHIPPER"}}}, -1, false,
         {Err("Itinerary Module invalid Itinerary ID Type must be one of 'CARRIER/AGENT' Value=SHIPPER", "SH", 0x4010,
              0x1052)},
         {}, "", 0, 0, 0, 2},
        // A text that fails its attribute's check is not read: the held code stays.
        {"ID type failing its check", {{0x4010, 0x1052, "CS", {"carrier"}}}, -1, false,
         {Err("Itinerary ID Type IsValid Failed", "CS", 0x4010, 0x1052)}, {}, "", 0, 2, 0, 2},
        {"ID type without value", {{0x4010, 0x1052, "SH", {}}}, -1, true, {}, {kNoValue}, "", 0, 2, 0, 2},
        {"nothing at all", {}, -1, true, {}, {}, "", 0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);
        if (c.nItems >= 0)
            AddSequence(manager, 0x4010, 0x100A,
                        std::vector<std::vector<Attr>>(c.nItems, {{0x4010, 0x1007, "SH", {"NEW"}}}));
        ItineraryModule strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Text(strict.GetItineraryID()), c.strID);
        EXPECT_EQ(strict.GetItineraryIDType(), c.nType);
        EXPECT_EQ(strict.GetRouteSegments().GetSize(), c.nStrictSegments);

        ItineraryModule lenient;
        lenient.SetItineraryIDType(ItineraryModule::enumAgent);
        Array1D<Segment> two(2);
        two[0] = HeldSegment();
        two[1] = HeldSegment();
        lenient.SetRouteSegments(two);
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bResult);
        EXPECT_EQ(Errors(lenientLog), c.errors);
        EXPECT_EQ(Warnings(lenientLog), c.warnings);
        EXPECT_EQ(lenient.GetItineraryIDType(), c.nLenientType);
        EXPECT_EQ(lenient.GetRouteSegments().GetSize(), c.nLenientSegments);
        if (c.nItems == 2) {
            // Updated in place: what the items lack survives.
            EXPECT_EQ(Text(lenient.GetRouteSegments()[1].GetRouteSegmentID()), "NEW");
            EXPECT_EQ(Text(lenient.GetRouteSegments()[1].GetBoardingPassID()), "OLD-B");
        }
        if (c.nItems == 3) {
            EXPECT_EQ(Text(lenient.GetRouteSegments()[0].GetBoardingPassID()), "");
        }
    }
}

TEST(ItineraryModule, SegmentMessagesCarryTheSequencePath)
{
    AttributeManager manager;
    AddSequence(manager, 0x4010, 0x100A, {{{0x4010, 0x1056, "CS", {"air"}}}});
    ItineraryModule module;
    ErrorLog log;
    EXPECT_FALSE(module.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{ItemErr("(4010,1056) attribute fails IsValid", 0x4010, 0x100A, "CS", 0x4010,
                                                0x1056),
                                        ItemErr("Itinerary Module Route Segment Sequence invalid 'Inbound Arrival Type' "
                                               "Value=air. Type set to invalid value.",
                                               0x4010, 0x100A, "CS", 0x4010, 0x1056)}));
    EXPECT_EQ(log.GetPathDepth(), 0u);
}

TEST(ItineraryModule, WriteReadBackCopyAndCompare)
{
    ItineraryModule module;
    module.SetItineraryID(DcsLongString("IT-9"));
    module.SetItineraryIDType(ItineraryModule::enumAgent);
    module.SetItineraryIDAssigningAuthority(DcsLongString("Agency"));
    Array1D<Segment> segments(2);
    segments[0] = HeldSegment();
    segments[1].SetCarrierID(DcsShortString("KLM"));
    ASSERT_TRUE(module.SetRouteSegments(segments));

    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_EQ(Content(manager, 0x4010, 0x1051), "LO IT-9");
    EXPECT_EQ(Content(manager, 0x4010, 0x1052), "CS AGENT");
    EXPECT_EQ(Content(manager, 0x4010, 0x1053), "LO Agency");
    EXPECT_EQ(Content(manager, 0x4010, 0x100A), "SQ <2 items>");
    EXPECT_EQ(Content(*Item(manager, 0x4010, 0x100A, 1), 0x4010, 0x1059), "CS ICAO");

    ItineraryModule back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == module);
    ItineraryModule copy(back);
    copy.GetRouteSegments()[1].SetBoardingPassID(DcsShortString("X"));
    EXPECT_TRUE(copy != module);
    EXPECT_TRUE(back == module);  // the copy is deep

    // No segments: no sequence.
    ItineraryModule bare;
    AttributeManager bareManager;
    EXPECT_TRUE(bare.GetAttributes(bareManager, log));
    EXPECT_EQ(Content(bareManager, 0x4010, 0x100A), "-");
    EXPECT_EQ(bareManager.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
    bare.DeleteRouteSegments();
    EXPECT_EQ(bare.GetRouteSegments().GetSize(), 0u);
    EXPECT_TRUE(ItineraryModule() == bare);
}
