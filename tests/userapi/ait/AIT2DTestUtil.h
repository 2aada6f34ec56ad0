// Helpers of the AIT2D tests: an AIT2D that writes.
#pragma once

#include "memory/Array2D.h"
#include "userapi/AIT2D.h"

namespace AIT2DTest {

using namespace ZORVA;

// A baggage AIT2D of 6 x 5 unsigned 16-bit pixels (value r * 6 + c + nFirst) that
// every write road encodes.
inline void MakeValidAIT2D(AIT2D& ait, unsigned short nFirst = 0)
{
    ait.Initialize(ObjectOfInspectionModule::enumTypeBaggage, 1, 2, ImagePixelMacro::enumMonochrome2);
    ait.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.11"));
    ait.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.12"));
    ait.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.13"));
    ait.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.14"));
    ait.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    ait.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    ait.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    ait.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    ait.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
    ait.SetPixelSpacing(0.5f, 0.25f);
    Array2D<unsigned short> pixels(6, 5);
    for (uint32_t i = 0; i < 30; ++i)
        pixels.GetBuffer()[i] = static_cast<unsigned short>(i + nFirst);
    Image2D image;
    image = pixels;
    ait.SetPixelData(image);
}

}  // namespace AIT2DTest
