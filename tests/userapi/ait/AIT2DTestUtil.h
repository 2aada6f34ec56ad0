// Helpers of the AIT2D tests: an AIT2D that writes.
#pragma once

#include "AITTestShared.h"
#include "memory/Array2D.h"
#include "userapi/AIT2D.h"

namespace AIT2DTest {

using namespace ZORVA;

// A baggage AIT2D of 6 x 5 unsigned 16-bit pixels (value r * 6 + c + nFirst) that
// every write road encodes.
inline void MakeValidAIT2D(AIT2D& ait, unsigned short nFirst = 0)
{
    ait.Initialize(ObjectOfInspectionModule::enumTypeBaggage, 1, 2, ImagePixelMacro::enumMonochrome2);
    AITTestShared::SetSharedValues(ait, "1.2.826.0.1.3680043.2.1125.45.1");
    ait.SetPixelSpacing(0.5f, 0.25f);
    Array2D<unsigned short> pixels(6, 5);
    for (uint32_t i = 0; i < 30; ++i)
        pixels.GetBuffer()[i] = static_cast<unsigned short>(i + nFirst);
    Image2D image;
    image = pixels;
    ait.SetPixelData(image);
}

}  // namespace AIT2DTest
