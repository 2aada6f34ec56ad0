// The purpose of a reference to an image derivation: a coded entry of DICOM context group 7203
// of the scheme "DCM", mapping resource "DCMR", group version "0000" (set on
// construction and after every FreeMemory). SetPurpose stores a row of the group's
// table; the other setters and the reads do not restrict the code.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCEIMAGEDERIVATION_H
#define ZORVA_MODULES_PURPOSEOFREFERENCEIMAGEDERIVATION_H

#include "core/Array1D.h"
#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

class PurposeOfReferenceImageDerivation : public PurposeOfReferenceCode {
public:
    // Int-valued: 0 and numbers past the last row match no row.
    enum PURPOSE_OF_REFERENCE : int {
        enumUnknownPurpose = 0,
        enumLossyCompression = 1,  // "113040" "Lossy Compression"
        enumApparentDiffusionCoefficient = 2,  // "113041" "Apparent Diffusion Coefficient"
        enumPixelByPixelAddition = 3,  // "113042" "Pixel by pixel addition"
        enumDiffusionWeighted = 4,  // "113043" "Diffusion weighted"
        enumDiffusionAnisotropy = 5,  // "113044" "Diffusion Anisotropy"
        enumDiffusionAttenuated = 6,  // "113045" "Diffusion Attenuated"
        enumPixelByPixelDivision = 7,  // "113046" "Pixel by pixel division"
        enumPixelByPixelMask = 8,  // "113047" "Pixel by pixel mask"
        enumPixelByPixelMaximum = 9,  // "113048" "Pixel by pixel Maximum"
        enumPixelByPixelMean = 10,  // "113049" "Pixel by pixel mean"
        enumMetaboliteMapsFromSpectroscopyData = 11,  // "113050" "Metabolite Maps from spectroscopy data"
        enumPixelByPixelMinimum = 12,  // "113051" "Pixel by pixel Minimum"
        enumMeanTransitTime = 13,  // "113052" "Mean Transit Time"
        enumPixelByPixelMultiplication = 14,  // "113053" "Pixel by pixel multiplication"
        enumNegativeEnhancementIntegral = 15,  // "113054" "Negative Enhancement Integral"
        enumRegionalCerebralBloodFlow = 16,  // "113055" "Regional Cerebral Blood Flow"
        enumRegionalCerebralBloodVolume = 17,  // "113056" "Regional Cerebral Blood Volume"
        enumRCoefficientMap = 18,  // "113057" "R-Coefficient Map"
        enumProtonDensityMap = 19,  // "113058" "Proton Density map"
        enumSignalChangeMap = 20,  // "113059" "Signal Change Map"
        enumSignalToNoiseMap = 21,  // "113060" "Signal to Noise Map"
        enumStandardDeviation = 22,  // "113061" "Standard Deviation"
        enumPixelByPixelSubtraction = 23,  // "113062" "Pixel by pixel subtraction"
        enumT1Map = 24,  // "113063" "T1 Map"
        enumT2StarMap = 25,  // "113064" "T2* Map"
        enumT2Map = 26,  // "113065" "T2 Map"
        enumTimeCourseOfSignal = 27,  // "113066" "Time Course of Signal"
        enumTemperatureEncoded = 28,  // "113067" "Temperature encoded"
        enumStudentsTest = 29,  // "113068" "Student's-Test"
        enumTimeToPeakMap = 30,  // "113069" "Time To Peak map"
        enumVelocityEncoded = 31,  // "113070" "Velocity encoded"
        enumZScoreMap = 32,  // "113071" "Z-Score Map"
        enumMultiplanarReformatting = 33,  // "113072" "Multiplanar reformatting"
        enumCurvedMultiplanarReformatting = 34,  // "113073" "Curved multiplanar reformatting"
        enumVolumeRendering = 35,  // "113074" "Volume rendering"
        enumSurfaceRendering = 36,  // "113075" "Surface rendering"
        enumSegmentation = 37,  // "113076" "Segmentation"
        enumVolumeEditing = 38,  // "113077" "Volume editing"
        enumMaximumIntensityProjection = 39,  // "113078" "Maximum intensity projection"
        enumMinimumIntensityProjection = 40,  // "113079" "Minimum intensity projection"
        enumSpatialResampling = 41,  // "113085" "Spatial resampling"
        enumEdgeEnhancement = 42,  // "113086" "Edge enhancement"
        enumSmoothing = 43,  // "113087" "Smoothing"
        enumGaussianBlur = 44,  // "113088" "Gaussian blur"
        enumUnsharpMask = 45,  // "113089" "Unsharp mask"
        enumImageStitching = 46,  // "113090" "Image stitching"
        enumSpatiallyRelatedFramesExtractedFromTheVolume = 47,  // "113091" "Spatially-related frames extracted from the volume"
        enumTemporallyRelatedFramesExtractedFromTheSetOfVolumes = 48,  // "113092" "Temporally-related frames extracted from the set of volumes"
        enumMultiEnergyProportionalWeighting = 49,  // "113097" "Multi-energy proportional weighting"
        enumPolarToRectangularScanConversion = 50  // "113093" "Polar to Rectangular Scan Conversion"
    };

    // A CodeSequence with the fixed values; the code stays empty.
    PurposeOfReferenceImageDerivation();
    PurposeOfReferenceImageDerivation(const PurposeOfReferenceImageDerivation& entry);
    PurposeOfReferenceImageDerivation& operator=(const PurposeOfReferenceImageDerivation& entry);
    ~PurposeOfReferenceImageDerivation() override;

    // Context "7203" and scheme "DCM" are required, then CodeSequence's check (IsValid);
    // FreeMemory, the setters and the reads are those of PurposeOfReferenceCode.

    // Stores the row's code value and meaning; false, nothing stored, without row.
    bool SetPurpose(PURPOSE_OF_REFERENCE nPurpose);
    // The row numbers 1 to N and the N meanings, in row order (both arrays refilled).
    static void GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings);
};

}  // namespace ZORVA

#endif
