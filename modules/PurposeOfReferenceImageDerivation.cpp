// Purposes of reference to an image derivation (context group 7203).
#include "modules/PurposeOfReferenceImageDerivation.h"

namespace ZORVA {

namespace {

// Row i + 1 of the group's table.
const PurposeOfReferenceRows::Row kRowList[] = {
    {"113040", "Lossy Compression"},
    {"113041", "Apparent Diffusion Coefficient"},
    {"113042", "Pixel by pixel addition"},
    {"113043", "Diffusion weighted"},
    {"113044", "Diffusion Anisotropy"},
    {"113045", "Diffusion Attenuated"},
    {"113046", "Pixel by pixel division"},
    {"113047", "Pixel by pixel mask"},
    {"113048", "Pixel by pixel Maximum"},
    {"113049", "Pixel by pixel mean"},
    {"113050", "Metabolite Maps from spectroscopy data"},
    {"113051", "Pixel by pixel Minimum"},
    {"113052", "Mean Transit Time"},
    {"113053", "Pixel by pixel multiplication"},
    {"113054", "Negative Enhancement Integral"},
    {"113055", "Regional Cerebral Blood Flow"},
    {"113056", "Regional Cerebral Blood Volume"},
    {"113057", "R-Coefficient Map"},
    {"113058", "Proton Density map"},
    {"113059", "Signal Change Map"},
    {"113060", "Signal to Noise Map"},
    {"113061", "Standard Deviation"},
    {"113062", "Pixel by pixel subtraction"},
    {"113063", "T1 Map"},
    {"113064", "T2* Map"},
    {"113065", "T2 Map"},
    {"113066", "Time Course of Signal"},
    {"113067", "Temperature encoded"},
    {"113068", "Student's-Test"},
    {"113069", "Time To Peak map"},
    {"113070", "Velocity encoded"},
    {"113071", "Z-Score Map"},
    {"113072", "Multiplanar reformatting"},
    {"113073", "Curved multiplanar reformatting"},
    {"113074", "Volume rendering"},
    {"113075", "Surface rendering"},
    {"113076", "Segmentation"},
    {"113077", "Volume editing"},
    {"113078", "Maximum intensity projection"},
    {"113079", "Minimum intensity projection"},
    {"113085", "Spatial resampling"},
    {"113086", "Edge enhancement"},
    {"113087", "Smoothing"},
    {"113088", "Gaussian blur"},
    {"113089", "Unsharp mask"},
    {"113090", "Image stitching"},
    {"113091", "Spatially-related frames extracted from the volume"},
    {"113092", "Temporally-related frames extracted from the set of volumes"},
    {"113097", "Multi-energy proportional weighting"},
    {"113093", "Polar to Rectangular Scan Conversion"}};
const PurposeOfReferenceRows::Group kGroup = {"7203", "Context ID must be 7203",
                                               {kRowList, sizeof(kRowList) / sizeof(kRowList[0])}};

}  // namespace

PurposeOfReferenceImageDerivation::PurposeOfReferenceImageDerivation()
    : PurposeOfReferenceCode(kGroup)
{
}

PurposeOfReferenceImageDerivation::PurposeOfReferenceImageDerivation(const PurposeOfReferenceImageDerivation& entry) = default;
PurposeOfReferenceImageDerivation& PurposeOfReferenceImageDerivation::operator=(const PurposeOfReferenceImageDerivation& entry) = default;
PurposeOfReferenceImageDerivation::~PurposeOfReferenceImageDerivation() = default;

bool PurposeOfReferenceImageDerivation::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    return SetRow(nPurpose);
}

void PurposeOfReferenceImageDerivation::GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings)
{
    PurposeOfReferenceRows::FillList(kGroup.rows, purposes, meanings);
}

}  // namespace ZORVA
