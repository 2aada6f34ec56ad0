// The itinerary of a user-level object (a base of IODCommon, so of every user-level
// class): Itinerary ID, ID Type and Assigning Authority of the Itinerary module and its
// route segments, exchanged as ItineraryUser::ItineraryRouteSegment objects.
//
// Read, Write, copies, comparison and FreeMemory (every value released, no route
// segment): see ModuleUser. Route segments handed out are copies: changing them
// changes the itinerary only once they are handed back with SetRouteSegments.
#ifndef ZORVA_USERAPI_ITINERARYUSER_H
#define ZORVA_USERAPI_ITINERARYUSER_H

#include <cstdint>

#include "core/Array1D.h"
#include "modules/ItineraryModule.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// The setters of texts and date-times store a value that passes its own check, those
// of codes a code of their list (0, not set, included); anything else returns false
// and keeps the value. The getters return copies; Delete releases the value.
#define ZORVA_ITINERARY_USER_FORWARDS(X)                                                                           \
    X(bool, SetItineraryID, (const DcsLongString& strID), (strID), , SetItineraryID)                               \
    X(DcsLongString, GetItineraryID, (), (), const, GetItineraryID)                                                \
    X(void, DeleteItineraryID, (), (), , DeleteItineraryID)                                                        \
    X(bool, SetItineraryIDType, (ItineraryModule::ITINERARY_ID_TYPE nType), (nType), , SetItineraryIDType)         \
    X(ItineraryModule::ITINERARY_ID_TYPE, GetItineraryIDType, (), (), const, GetItineraryIDType)                   \
    X(DcsString, GetItineraryIDTypeAsString, (), (), const, GetItineraryIDTypeAsString)                            \
    X(void, DeleteItineraryIDType, (), (), , DeleteItineraryIDType)                                                \
    X(bool, SetItineraryIDAssigningAuthority, (const DcsLongString& strAuthority), (strAuthority), ,               \
      SetItineraryIDAssigningAuthority)                                                                            \
    X(DcsLongString, GetItineraryIDAssigningAuthority, (), (), const, GetItineraryIDAssigningAuthority)            \
    X(void, DeleteItineraryIDAssigningAuthority, (), (), , DeleteItineraryIDAssigningAuthority)                    \
    X(void, DeleteRouteSegments, (), (), , DeleteRouteSegments)

// The route segment's accessors; the Route ID's assigning authority is always "IATA",
// the Carrier ID's always "ICAO".
#define ZORVA_ROUTE_SEGMENT_USER_FORWARDS(X)                                                                       \
    X(bool, SetRouteID, (const DcsShortString& strID), (strID), , SetRouteID)                                      \
    X(DcsShortString, GetRouteID, (), (), const, GetRouteID)                                                       \
    X(void, DeleteRouteID, (), (), , DeleteRouteID)                                                                \
    X(DcsString, GetRouteIDAssigningAuthority, (), (), const, GetRouteIDAssigningAuthority)                        \
    X(bool, SetInboundArrivalType, (ItineraryModule::ItineraryRouteSegment::INBOUND_ARRIVAL_TYPE nType), (nType),  \
      , SetInboundArrivalType)                                                                                     \
    X(ItineraryModule::ItineraryRouteSegment::INBOUND_ARRIVAL_TYPE, GetInboundArrivalType, (), (), const,          \
      GetInboundArrivalType)                                                                                       \
    X(DcsString, GetInboundArrivalTypeAsString, (), (), const, GetInboundArrivalTypeAsString)                      \
    X(void, DeleteInboundArrivalType, (), (), , DeleteInboundArrivalType)                                          \
    X(bool, SetRouteSegmentID, (const DcsShortString& strID), (strID), , SetRouteSegmentID)                        \
    X(DcsShortString, GetRouteSegmentID, (), (), const, GetRouteSegmentID)                                         \
    X(void, DeleteRouteSegmentID, (), (), , DeleteRouteSegmentID)                                                  \
    X(bool, SetCarrierID, (const DcsShortString& strID), (strID), , SetCarrierID)                                  \
    X(DcsShortString, GetCarrierID, (), (), const, GetCarrierID)                                                   \
    X(void, DeleteCarrierID, (), (), , DeleteCarrierID)                                                            \
    X(DcsString, GetCarrierIDAssigningAuthority, (), (), const, GetCarrierIDAssigningAuthority)                    \
    X(bool, SetBoardingPassID, (const DcsShortString& strID), (strID), , SetBoardingPassID)                        \
    X(DcsShortString, GetBoardingPassID, (), (), const, GetBoardingPassID)                                         \
    X(void, DeleteBoardingPassID, (), (), , DeleteBoardingPassID)                                                  \
    X(bool, SetRouteSegmentStartLocationID, (const DcsShortString& strID), (strID), ,                              \
      SetRouteSegmentStartLocationID)                                                                              \
    X(DcsShortString, GetRouteSegmentStartLocationID, (), (), const, GetRouteSegmentStartLocationID)               \
    X(void, DeleteRouteSegmentStartLocationID, (), (), , DeleteRouteSegmentStartLocationID)                        \
    X(bool, SetRouteSegmentEndLocationID, (const DcsShortString& strID), (strID), , SetRouteSegmentEndLocationID)  \
    X(DcsShortString, GetRouteSegmentEndLocationID, (), (), const, GetRouteSegmentEndLocationID)                   \
    X(void, DeleteRouteSegmentEndLocationID, (), (), , DeleteRouteSegmentEndLocationID)                            \
    X(bool, SetRouteSegmentLocationIDType, (ItineraryModule::ItineraryRouteSegment::LOCATION_ID_TYPE nType),       \
      (nType), , SetRouteSegmentLocationIDType)                                                                    \
    X(ItineraryModule::ItineraryRouteSegment::LOCATION_ID_TYPE, GetRouteSegmentLocationIDType, (), (), const,      \
      GetRouteSegmentLocationIDType)                                                                               \
    X(DcsString, GetRouteSegmentLocationIDTypeAsString, (), (), const, GetRouteSegmentLocationIDTypeAsString)      \
    X(bool, SetRouteSegmentStartTime, (const DcsDateTime& dtTime), (dtTime), , SetRouteSegmentStartTime)           \
    X(DcsDateTime, GetRouteSegmentStartTime, (), (), const, GetRouteSegmentStartTime)                              \
    X(void, DeleteRouteSegmentStartTime, (), (), , DeleteRouteSegmentStartTime)                                    \
    X(bool, SetRouteSegmentEndTime, (const DcsDateTime& dtTime), (dtTime), , SetRouteSegmentEndTime)               \
    X(DcsDateTime, GetRouteSegmentEndTime, (), (), const, GetRouteSegmentEndTime)                                  \
    X(void, DeleteRouteSegmentEndTime, (), (), , DeleteRouteSegmentEndTime)                                        \
    X(bool, SetAssignedLocation, (const DcsShortString& strLocation), (strLocation), , SetAssignedLocation)        \
    X(DcsShortString, GetAssignedLocation, (), (), const, GetAssignedLocation)                                     \
    X(void, DeleteAssignedLocation, (), (), , DeleteAssignedLocation)                                              \
    X(bool, SetInternationalRouteSegment,                                                                          \
      (ItineraryModule::ItineraryRouteSegment::INTERNATIONAL_ROUTE_SEGMENT nFlag), (nFlag), ,                      \
      SetInternationalRouteSegment)                                                                                \
    X(ItineraryModule::ItineraryRouteSegment::INTERNATIONAL_ROUTE_SEGMENT, GetInternationalRouteSegment, (), (),   \
      const, GetInternationalRouteSegment)                                                                         \
    X(DcsCodeString, GetInternationalRouteSegmentAsString, (), (), const, GetInternationalRouteSegmentAsString)

class ItineraryUser : public ModuleUser<ItineraryModule> {
public:
    typedef ItineraryModule ItineraryUserImpl;

    // One route segment of the itinerary, outside it.
    class ItineraryRouteSegment : public ModuleUser<ItineraryModule::ItineraryRouteSegment> {
    public:
        typedef ItineraryModule::ItineraryRouteSegment ImplItineraryRouteSegment;

        virtual ~ItineraryRouteSegment() = default;

        // The whole module segment copied in and out; true.
        using ModuleUser::Read;
        using ModuleUser::Write;
        bool Read(const ImplItineraryRouteSegment& segment);
        bool Write(ImplItineraryRouteSegment& segment) const;

        ZORVA_ROUTE_SEGMENT_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

        // True: a segment always has its carrier ID's authority, "ICAO".
        bool HasCarrierIDAssigningAuthority() const;
    };

    virtual ~ItineraryUser() = default;

    ZORVA_ITINERARY_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // The itinerary's segments replaced by copies of the given ones; true.
    bool SetRouteSegments(const Array1D<ItineraryRouteSegment>& vSegments);
    // Copies of the itinerary's segments: an array of another size is emptied and
    // re-sized first, one of the same size is overwritten; false (the array emptied)
    // only when it cannot be re-sized.
    bool GetRouteSegments(Array1D<ItineraryRouteSegment>& vSegments) const;
    uint32_t GetNumberOfRouteSegments() const;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_ITINERARYUSER_H
