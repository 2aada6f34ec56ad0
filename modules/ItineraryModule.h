// Itinerary module: Itinerary ID (4010,1051), Itinerary ID Type (4010,1052),
// Itinerary ID Assigning Authority (4010,1053) and the Route Segment Sequence
// (4010,100A), one ItineraryRouteSegment per item. Every attribute is optional; the
// conditions tie a route ID to its IATA authority, a carrier ID to its ICAO
// authority, a location ID to its location ID type and a start location to the
// international flag. Module operations return true when they added no error.
#ifndef ZORVA_MODULES_ITINERARYMODULE_H
#define ZORVA_MODULES_ITINERARYMODULE_H

#include "core/Array1D.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ItineraryModule {
public:
    // Int-valued enumerations: 0 is "not set" and is never written.
    enum ITINERARY_ID_TYPE : int { enumUnknownItineraryIDType = 0, enumCarrier = 1, enumAgent = 2 };

    class ItineraryRouteSegment {
    public:
        enum INBOUND_ARRIVAL_TYPE : int {
            enumUnknownInboundArrivalType = 0,
            enumRoad = 1,
            enumAir = 2,
            enumRailMetro = 3
        };
        enum LOCATION_ID_TYPE : int { enumUnknownLocationIDType = 0, enumIATA = 1, enumICAO = 2 };
        enum INTERNATIONAL_ROUTE_SEGMENT : int {
            enumUnknownInternationalRouteSegment = 0,
            enumYes = 1,
            enumNo = 2
        };

        class ItineraryRouteSegmentImpl;

        // Empty values, codes 0.
        ItineraryRouteSegment();
        ItineraryRouteSegment(const ItineraryRouteSegment& segment);
        virtual ~ItineraryRouteSegment();
        ItineraryRouteSegment& operator=(const ItineraryRouteSegment& segment);
        // All twelve values equal (exact texts, codes, date-times with all their parts).
        bool operator==(const ItineraryRouteSegment& segment) const;
        bool operator!=(const ItineraryRouteSegment& segment) const;

        // Back to the default values.
        void FreeMemory();
        ItineraryRouteSegmentImpl* GetImpl();
        const ItineraryRouteSegmentImpl* GetImpl() const;
        bool HasImpl() const;

        // Strict read (the conditional authorities and codes required), write, lenient
        // read and check of one item; the reads keep values whose attribute is absent.
        virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

        // Text and date-time setters refuse a value that fails its own check; code
        // setters refuse codes outside their lists. Refusals change nothing.
        bool SetRouteID(const DcsShortString& strID);
        DcsShortString GetRouteID() const;
        void DeleteRouteID();
        // The route ID's authority is always "IATA", the carrier ID's always "ICAO".
        bool SetRouteIDAssigningAuthority();
        DcsString GetRouteIDAssigningAuthority() const;
        bool SetInboundArrivalType(INBOUND_ARRIVAL_TYPE nType);
        INBOUND_ARRIVAL_TYPE GetInboundArrivalType() const;
        DcsCodeString GetInboundArrivalTypeAsString() const;
        void DeleteInboundArrivalType();
        bool SetRouteSegmentID(const DcsShortString& strID);
        DcsShortString GetRouteSegmentID() const;
        void DeleteRouteSegmentID();
        bool SetCarrierID(const DcsShortString& strID);
        DcsShortString GetCarrierID() const;
        void DeleteCarrierID();
        bool SetCarrierIDAssigningAuthority();
        DcsString GetCarrierIDAssigningAuthority() const;
        bool SetBoardingPassID(const DcsShortString& strID);
        DcsShortString GetBoardingPassID() const;
        void DeleteBoardingPassID();
        bool SetRouteSegmentStartLocationID(const DcsShortString& strID);
        DcsShortString GetRouteSegmentStartLocationID() const;
        void DeleteRouteSegmentStartLocationID();
        bool SetRouteSegmentEndLocationID(const DcsShortString& strID);
        DcsShortString GetRouteSegmentEndLocationID() const;
        void DeleteRouteSegmentEndLocationID();
        bool SetRouteSegmentLocationIDType(LOCATION_ID_TYPE nType);
        LOCATION_ID_TYPE GetRouteSegmentLocationIDType() const;
        DcsString GetRouteSegmentLocationIDTypeAsString() const;
        bool SetRouteSegmentStartTime(const DcsDateTime& dtTime);
        DcsDateTime GetRouteSegmentStartTime() const;
        void DeleteRouteSegmentStartTime();
        bool SetRouteSegmentEndTime(const DcsDateTime& dtTime);
        DcsDateTime GetRouteSegmentEndTime() const;
        void DeleteRouteSegmentEndTime();
        bool SetAssignedLocation(const DcsShortString& strLocation);
        DcsShortString GetAssignedLocation() const;
        void DeleteAssignedLocation();
        bool SetInternationalRouteSegment(INTERNATIONAL_ROUTE_SEGMENT nFlag);
        INTERNATIONAL_ROUTE_SEGMENT GetInternationalRouteSegment() const;
        DcsCodeString GetInternationalRouteSegmentAsString() const;

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ItineraryRouteSegmentImpl> m_pImpl;
    };

    class ItineraryModuleImpl;

    ItineraryModule();
    ItineraryModule(const ItineraryModule& module);
    virtual ~ItineraryModule();
    ItineraryModule& operator=(const ItineraryModule& module);
    bool operator==(const ItineraryModule& module) const;
    bool operator!=(const ItineraryModule& module) const;

    void FreeMemory();
    ItineraryModuleImpl* GetImpl();
    const ItineraryModuleImpl* GetImpl() const;

    // SetAttributes starts from the defaults and reads strictly; UpdateAttributes reads
    // leniently into what is held (segments updated in place while the item count is
    // the same). GetAttributes writes without validating first.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetItineraryID(const DcsLongString& strID);
    DcsLongString GetItineraryID() const;
    void DeleteItineraryID();
    // Any code is stored (true); one without a defined term (0, or above 2) has an empty
    // text and is not written.
    bool SetItineraryIDType(ITINERARY_ID_TYPE nType);
    ITINERARY_ID_TYPE GetItineraryIDType() const;
    DcsString GetItineraryIDTypeAsString() const;
    static DcsString GetItineraryIDTypeAsString(ITINERARY_ID_TYPE nType);
    void DeleteItineraryIDType();
    bool SetItineraryIDAssigningAuthority(const DcsLongString& strAuthority);
    DcsLongString GetItineraryIDAssigningAuthority() const;
    void DeleteItineraryIDAssigningAuthority();

    // The module's own segments; the address forms are never null.
    Array1D<ItineraryRouteSegment>& GetRouteSegments();
    const Array1D<ItineraryRouteSegment>* GetRouteSegmentsPtr() const;
    bool GetRouteSegments(Array1D<ItineraryRouteSegment>& vSegments) const;
    bool SetRouteSegments(const Array1D<ItineraryRouteSegment>& vSegments);
    void DeleteRouteSegments();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ItineraryModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
