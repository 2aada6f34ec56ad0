// A valid AIT3D aggregate built through the modules' own setters.
#pragma once

#include <cstdint>

#include "AggregateTestUtil.h"
#include "memory/Array3DLarge.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/CommonImageDescription.h"

namespace AggregateTest {

template <>
struct TakesMemoryManager<AIT3DModule> {
    static const bool value = true;
};

const char* const kAIT3D = "1.2.840.10008.5.1.4.1.1.501.5";
const uint32_t kAIT3DFrames = 3;

inline void DescribeVolume(CommonImageDescription& description)
{
    description.SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    description.SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
}

// The image of an AIT3D object: kAIT3DFrames frames of 3 x 2 pixels of type T, or,
// when nBits is not T's width, only described with that Bits Allocated.
template <class T>
AIT3DTypes::AIT3DImage AIT3DImageOf(uint16_t nBits = sizeof(T) * 8)
{
    using AIT3DTypes::AIT3DImage;
    AIT3DImage image;
    image.SetImageType(AIT3DImage::enumOriginal, enumCNT_AMP, AIT3DImage::enumVolume, AIT3DImage::enumNone);
    image.SetAITDeviceType(AIT3DImage::enumPassiveMMW);
    image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    image.SetImageOrigin(ImageCommon::enumMachine);
    image.SetCoordinateSystem(ImageCommon::enumLHS);
    DescribeVolume(*image.GetCommonImageDescription());
    DcsDateTime acquired;
    acquired.Set(DcsString("20261214071500"));
    image.SetAcquisitionDateTime(acquired);
    image.SetAcquisitionDuration(2.5);
    if (nBits != sizeof(T) * 8) {
        image.SetImageInfo(2, 3, nBits, nBits, nBits - 1, ImagePixelMacro::enumUnsignedInteger);
        return image;
    }
    Array3DLarge<T> pixels;
    pixels.Allocate(3, 2, kAIT3DFrames);
    for (uint32_t z = 0; z < kAIT3DFrames; ++z)
        for (uint32_t i = 0; i < 6; ++i)
            pixels[z]->GetBuffer()[i] = static_cast<T>(10 * z + i);
    image.SetPixelData(pixels);
    return image;
}

// Shared pixel measures and orientation; per frame a position and a frame type.
inline AIT3DTypes::AIT3DMultiframeFunctionalGroups AIT3DGroups()
{
    AIT3DTypes::AIT3DMultiframeFunctionalGroups groups;
    groups.SetInstanceNumber(3);
    groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("072000"));
    groups.SetNumberOfFrames(kAIT3DFrames);
    groups.AllocateSharedFunctionalGroups();
    AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& shared = *groups.GetSharedFunctionalGroups();
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(2.0f, 2.0f);
    shared.GetPixelMeasurement()->SetSliceThickness(4.0f);
    shared.AllocateAitPlaneOrientation();
    shared.GetAitPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    shared.GetAitPlaneOrientation()->SetPRCSToRCSOrientation(0, 1, 0, 0, 0, 1);
    Array1D<AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros> frames(kAIT3DFrames);
    for (uint32_t i = 0; i < kAIT3DFrames; ++i) {
        frames[i].AllocatePlanePosition();
        frames[i].GetPlanePosition()->SetImagePosition(1.0f, 2.0f, 4.0f * i);
        frames[i].AllocateAIT3DImageFrameType();
        frames[i].GetAIT3DImageFrameType()->SetFrameType(AIT3DTypes::AIT3DImage::enumOriginal, enumCNT_AMP,
                                                         AIT3DTypes::AIT3DImage::enumVolume,
                                                         AIT3DTypes::AIT3DImage::enumNone);
        DescribeVolume(*frames[i].GetAIT3DImageFrameType()->GetCommonImageDescription());
    }
    groups.SetPerFrameFunctionalGroups(frames);
    return groups;
}

// An AIT3D object of 16-bit pixels (or of T pixels).
template <class T = unsigned short>
AIT3DModule ValidAIT3D()
{
    AIT3DModule ait;
    FillCommon(ait, "1.2.826.0.1.3680043.2.1125.32.50");
    FillSeries(ait.GetSeries());
    ait.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(InspectionSelectionCriteria::enumAll);
    ait.GetFrameOfReference().SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.51"));
    ait.GetFrameOfReference().SetPositionReferenceIndicator(DcsLongString("PORTAL"));
    ait.SetMultiframeFunctionalGroups(AIT3DGroups());
    ait.SetImage(AIT3DImageOf<T>());
    return ait;
}

}  // namespace AggregateTest

namespace AggregateTest {

// The valid AIT3D object with both optional modules: a dimension organization with
// one index and an FTI TIP image.
inline AIT3DModule ValidAIT3DWithOptional()
{
    AIT3DModule ait = ValidAIT3D();
    MultiframeDimensionModule dimension;
    Array1D<DcsUniqueIdentifier> organizations;
    organizations.Add(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.52"));
    dimension.SetDimensionOrganizationUIDs(organizations);
    Array1D<MultiframeDimensionModule::DimensionIndexItem> indices(1);
    indices[0].SetDimensionIndexPointer(Tag(0x0020, 0x0032));
    indices[0].SetFunctionalGroupPointer(Tag(0x0020, 0x9113));
    indices[0].SetDimensionOrganizationUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.52"));
    indices[0].SetDimensionDescriptionLabel(DcsLongString("Position"));
    dimension.SetDimensionIndexSequence(indices);
    ait.SetMultiframeDimension(dimension);
    TipImage tip;
    tip.SetImageType(TipImage::enumFTI);
    tip.SetLibraryName(DcsShortText("Zorva threats"));
    ait.SetTipImage(tip);
    return ait;
}

}  // namespace AggregateTest
