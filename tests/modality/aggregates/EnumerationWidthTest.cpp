// The coded enumerations of the CT, DX and TDR types are unsigned 32-bit, as the
// Python module and callers that store them as 32-bit codes take them.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "modality/ct/CTImage.h"
#include "modality/ct/CTXRayDetails.h"
#include "modality/dx/DXSeries.h"
#include "modality/tdr/AdditionalSelectionCriteria.h"
#include "modality/tdr/AssessmentSequence.h"
#include "modality/tdr/ThreatDetectionReport.h"

namespace {

template <class E>
constexpr bool kUnsigned32 = std::is_same<std::underlying_type_t<E>, std::uint32_t>::value;

}  // namespace

TEST(EnumerationWidth, CodedEnumerationsAreUnsigned32Bit)
{
    using namespace ZORVA;
    using Report = TDRTypes::ThreatDetectionReport;
    using Assessment = TDRTypes::AssessmentSequence::AssessmentItem;
    EXPECT_TRUE(kUnsigned32<CTTypes::CTImage::IMAGE_FLAVOR>);
    EXPECT_TRUE(kUnsigned32<CTTypes::CTXRayDetails::FILTER_MATERIAL>);
    EXPECT_TRUE(kUnsigned32<DXTypes::DXSeries::PRESENTATION_INTENT_TYPE>);
    EXPECT_TRUE(kUnsigned32<Report::TDR_TYPE>);
    EXPECT_TRUE(kUnsigned32<Report::ALARM_DECISION>);
    EXPECT_TRUE(kUnsigned32<Report::ABORT_FLAG>);
    EXPECT_TRUE(kUnsigned32<Report::ABORT_REASON>);
    EXPECT_TRUE(kUnsigned32<TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA>);
    EXPECT_TRUE(kUnsigned32<Assessment::THREAT_CATEGORY>);
    EXPECT_TRUE(kUnsigned32<Assessment::ABILITY_ASSESSMENT>);
    EXPECT_TRUE(kUnsigned32<Assessment::ASSESSMENT_FLAG>);
}
