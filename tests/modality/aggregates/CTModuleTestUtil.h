// A valid CT object built through the modules' own setters, for the CTModule tests.
#pragma once

#include <cstdint>

#include "AggregateTestUtil.h"
#include "core/DcsDateTime.h"
#include "memory/Array3DLarge.h"
#include "modality/aggregates/CTModule.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

namespace AggregateTest {

template <>
struct TakesMemoryManager<CTModule> {
    static const bool value = true;
};

const char* const kCTRaw = "1.2.840.10008.5.1.4.1.1.501.7.1";
const char* const kCTCorrected = "1.2.840.10008.5.1.4.1.1.501.8.1";

// The frames of a CT image: nFrames slices of nRows x nColumns values of T, from
// nFirst on.
template <class T>
Array3DLarge<T> CTFrames(uint32_t nRows, uint32_t nColumns, uint32_t nFrames, uint32_t nFirst = 0)
{
    Array3DLarge<T> frames;
    frames.Allocate(nColumns, nRows, nFrames);
    for (uint32_t f = 0; f < nFrames; ++f)
        for (uint32_t i = 0; i < nRows * nColumns; ++i)
            frames.GetSlice(f)->GetBuffer()[i] = static_cast<T>(nFirst + f * 100 + i);
    return frames;
}

// The description of an original volume.
inline CommonImageDescription VolumeDescription()
{
    CommonImageDescription description;
    description.SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    description.SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    return description;
}

// A CT image of three 3 x 4 frames of T (Bits Allocated nBits), no pixels when the
// width is of no pixel format.
template <class T = unsigned short>
CTTypes::CTImage CTImageOf(uint16_t nBits = sizeof(T) * 8)
{
    typedef CTTypes::CTImage Image;
    Image image;
    image.SetImageInfo(3, 4, nBits, nBits, nBits - 1, ImagePixelMacro::enumUnsignedInteger);
    image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    image.SetImageType(Image::enumOriginal, ImageCharacteristics::enumHighEnergy, Image::enumVolume, Image::enumNone);
    image.SetCommonImageDescription(VolumeDescription());
    image.SetBurnedInAnnotation(false);
    image.SetImageOrigin(ImageCommon::enumMachine);
    image.SetCoordinateSystem(ImageCommon::enumLHS);
    image.SetAcquisitionDateTime(DcsDateTime(DcsDate("20261214"), DcsTime("071500")));
    image.SetAcquisitionDuration(2.5);
    if (nBits == sizeof(T) * 8)
        image.SetPixelData(CTFrames<T>(3, 4, 3));
    return image;
}

// The functional groups of three frames: the shared macros, one plane position per
// frame.
inline void FillCTGroups(CTTypes::CTMultiframeFunctionalGroups& groups)
{
    groups.SetNumberOfFrames(3);
    groups.SetInstanceNumber(1);
    groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071600"));
    CTTypes::CTMultiframeFunctionalGroupMacros shared;
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(0.5f, 0.5f);
    shared.GetPixelMeasurement()->SetSliceThickness(1.0f);
    shared.AllocatePlaneOrientation();
    shared.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    shared.AllocateCTImageFrameType();
    shared.GetCTImageFrameType()->SetFrameType(CTTypes::CTImage::enumOriginal, ImageCharacteristics::enumHighEnergy,
                                               CTTypes::CTImage::enumVolume, CTTypes::CTImage::enumNone);
    shared.GetCTImageFrameType()->SetCommonImageDescription(VolumeDescription());
    shared.AllocateCTPixelValueTransformation();
    shared.GetCTPixelValueTransformation()->SetRescaleSlope(1.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleIntercept(-1024.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleType(DcsLongString("HU"));
    shared.AllocateCTXRayDetails();
    shared.GetCTXRayDetails()->SetKVP(140.0f);
    shared.GetCTXRayDetails()->SetFocalSpotSize(0.5f);
    shared.GetCTXRayDetails()->SetFilterType(CTTypes::CTXRayDetails::enumFlat);
    shared.GetCTXRayDetails()->SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    groups.SetSharedFunctionalGroups(shared);
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros> frames(3);
    for (uint32_t f = 0; f < 3; ++f) {
        frames[f].AllocatePlanePosition();
        frames[f].GetPlanePosition()->SetImagePosition(-1.0f, -1.0f, static_cast<float>(f));
    }
    groups.SetPerFrameFunctionalGroups(frames);
}

// A valid multiframe dimension module: one organization, one index into the frame
// content.
inline MultiframeDimensionModule Dimension()
{
    MultiframeDimensionModule dimension;
    Array1D<DcsUniqueIdentifier> organizations;
    organizations.Add(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.52"));
    dimension.SetDimensionOrganizationUIDs(organizations);
    Array1D<MultiframeDimensionModule::DimensionIndexItem> indices(1);
    indices[0].SetDimensionIndexPointer(Tag(0x0020, 0x9057));
    indices[0].SetFunctionalGroupPointer(Tag(0x0020, 0x9111));
    indices[0].SetDimensionOrganizationUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.52"));
    dimension.SetDimensionIndexSequence(indices);
    return dimension;
}

inline TipImage Tip(const char* pLibrary)
{
    TipImage tip;
    tip.SetImageType(TipImage::enumFTI);
    tip.SetLibraryName(DcsShortText(pLibrary));
    return tip;
}

// A CT object of three 16-bit frames, series data type nDataType (none for 0), its
// SOP Class UID selected as a write selects it.
inline CTModule ValidCT(CTTypes::CTSeries::SDI_CDI_DATA_TYPE nDataType = CTTypes::CTSeries::enumUnknownSdiCdiDataType)
{
    CTModule ct;
    FillCommon(ct, "1.2.826.0.1.3680043.2.1125.32.50");
    FillSeries(ct.GetSeries());
    if (nDataType != CTTypes::CTSeries::enumUnknownSdiCdiDataType)
        ct.GetSeries().SetDataType(nDataType);
    ct.GetFrameOfReference().SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.32.51"));
    ct.GetFrameOfReference().SetPositionReferenceIndicator(DcsLongString("BELT"));
    ct.SetImage(CTImageOf<unsigned short>());
    FillCTGroups(ct.GetMultiframeFunctionalGroups());
    ct.SelectSopClassUIDForWrite();
    return ct;
}

}  // namespace AggregateTest
