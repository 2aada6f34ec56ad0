// The itinerary mix-in and its route segments.
#include "userapi/ItineraryUser.h"

namespace ZORVA {

typedef ItineraryUser::ItineraryRouteSegment SegmentUser;
typedef ItineraryModule::ItineraryRouteSegment Segment;

// ---- Route segment ------------------------------------------------------------------

bool SegmentUser::Read(const Segment& segment)
{
    Assign(segment);
    return true;
}

bool SegmentUser::Write(Segment& segment) const
{
    segment = AsModule();
    return true;
}

#define ZORVA_ROUTE_SEGMENT_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(SegmentUser, __VA_ARGS__)
ZORVA_ROUTE_SEGMENT_USER_FORWARDS(ZORVA_ROUTE_SEGMENT_USER_BODY)
#undef ZORVA_ROUTE_SEGMENT_USER_BODY

bool SegmentUser::HasCarrierIDAssigningAuthority() const
{
    return true;
}

// ---- Itinerary ----------------------------------------------------------------------

#define ZORVA_ITINERARY_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(ItineraryUser, __VA_ARGS__)
ZORVA_ITINERARY_USER_FORWARDS(ZORVA_ITINERARY_USER_BODY)
#undef ZORVA_ITINERARY_USER_BODY

bool ItineraryUser::SetRouteSegments(const Array1D<ItineraryRouteSegment>& vSegments)
{
    Array1D<Segment> segments;
    if (vSegments.GetSize() > 0 && !segments.SetSize(vSegments.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < vSegments.GetSize(); ++i)
        segments[i] = *vSegments[i].GetImpl();
    return m_pImpl->SetRouteSegments(segments);
}

bool ItineraryUser::GetRouteSegments(Array1D<ItineraryRouteSegment>& vSegments) const
{
    const Array1D<Segment>& segments = *m_pImpl->GetRouteSegmentsPtr();
    if (vSegments.GetSize() != segments.GetSize()) {
        vSegments.FreeMemory();
        if (segments.GetSize() > 0 && !vSegments.SetSize(segments.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < segments.GetSize(); ++i)
        vSegments[i].Read(segments[i]);
    return true;
}

uint32_t ItineraryUser::GetNumberOfRouteSegments() const
{
    return m_pImpl->GetRouteSegmentsPtr()->GetSize();
}

}  // namespace ZORVA
