// The purpose of a reference to a referenced image: a coded entry of DICOM context group 7201
// of the scheme "DCM", mapping resource "DCMR", group version "0000" (set on
// construction and after every FreeMemory). SetPurpose stores a row of the group's
// table; the other setters and the reads do not restrict the code.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCEREFERENCEDIMAGE_H
#define ZORVA_MODULES_PURPOSEOFREFERENCEREFERENCEDIMAGE_H

#include "core/Array1D.h"
#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

class PurposeOfReferenceReferencedImage : public PurposeOfReferenceCode {
public:
    // Int-valued: 0 and numbers past the last row match no row.
    enum PURPOSE_OF_REFERENCE : int {
        enumUnknownPurpose = 0,
        enumLocalizer = 1,  // "121311" "Localizer"
        enumBiopsyLocalizer = 2,  // "121312" "Biopsy localizer"
        enumOtherPartialViews = 3,  // "121313" "Other partial views"
        enumOtherImageOfBiplanePair = 4,  // "121314" "Other image of biplane pair"
        enumOtherImageOfStereoscopicPair = 5,  // "121315" "Other image of stereoscopic pair"
        enumImagesRelatedToStandaloneObject = 6,  // "121316" "Images related to standalone object"
        enumSpectroscopy = 7,  // "121317" "Spectroscopy"
        enumAnatomicImage = 8,  // "121338" "Anatomic image"
        enumFunctionalImage = 9,  // "121339" "Functional image"
        enumSpectralFilteredImage = 10,  // "121340" "Spectral filtered image"
        enumDeviceLocalizer = 11,  // "121341" "Device localizer"
        enumAcquisitionFramesCorrespondingToVolume = 12,  // "121346" "Acquisition frames corresponding to volume"
        enumVolumeCorrespondingToSpatiallyRelatedAcquisitionFrames = 13,  // "121347" "Volume corresponding to spatially-related acquisition frames"
        enumTemporalPredecessor = 14,  // "121348" "Temporal predecessor"
        enumTemporalSuccessor = 15  // "121349" "Temporal successor"
    };

    // A CodeSequence with the fixed values; the code stays empty.
    PurposeOfReferenceReferencedImage();
    PurposeOfReferenceReferencedImage(const PurposeOfReferenceReferencedImage& entry);
    PurposeOfReferenceReferencedImage& operator=(const PurposeOfReferenceReferencedImage& entry);
    ~PurposeOfReferenceReferencedImage() override;

    // Context "7201" and scheme "DCM" are required, then CodeSequence's check (IsValid);
    // FreeMemory, the setters and the reads are those of PurposeOfReferenceCode.

    // Stores the row's code value and meaning; false, nothing stored, without row.
    bool SetPurpose(PURPOSE_OF_REFERENCE nPurpose);
    // The row numbers 1 to N and the N meanings, in row order (both arrays refilled).
    static void GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings);
};

}  // namespace ZORVA

#endif
