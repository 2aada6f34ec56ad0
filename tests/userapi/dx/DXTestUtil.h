// Helpers of the DX tests: a DX that every write road encodes.
#pragma once

#include <cstdint>

#include "../ait/AITTestShared.h"
#include "memory/Array2D.h"
#include "userapi/DX.h"

namespace DXTest {

using namespace ZORVA;

// w x h pixels of type T, value (r * w + c) * nStep + nFirst.
template <class T>
Array2D<T> PatternPixels(std::uint32_t nWidth, std::uint32_t nHeight, T nFirst = 0, T nStep = 1)
{
    Array2D<T> pixels(nWidth, nHeight);
    for (std::uint32_t i = 0; i < nWidth * nHeight; ++i)
        pixels.GetBuffer()[i] = static_cast<T>(nFirst + static_cast<T>(i) * nStep);
    return pixels;
}

// A baggage DX for processing, MONOCHROME2, of 6 x 5 pixels of type T (unsigned 16-bit
// unless asked), with the detector and generation values the DX aggregate requires.
template <class T = unsigned short>
void MakeValidDX(DX& dx, T nFirst = 0)
{
    dx.Initialize(ObjectOfInspectionModule::enumTypeBaggage, DXTypes::DXSeries::enumProcessing, ImageType::enumOriginal,
                  ImagePixelMacro::enumMonochrome2);
    AITTestShared::SetSharedValues(dx, "1.2.826.0.1.3680043.2.1125.46.1");
    dx.SetDetectorType(DXTypes::DXDetector::enumScintillator);
    dx.SetDetectorConfiguration(DXTypes::DXDetector::enumSideBySide);
    dx.SetKVP(160.0f);
    dx.SetXRayTubeCurrent(2.5f);
    Image2D image;
    image = PatternPixels<T>(6, 5, nFirst);
    dx.SetXRayData(image);
}

}  // namespace DXTest
