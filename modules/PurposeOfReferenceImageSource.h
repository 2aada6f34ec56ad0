// The purpose of a reference to a source image: a coded entry of DICOM context group 7202
// of the scheme "DCM", mapping resource "DCMR", group version "0000" (set on
// construction and after every FreeMemory). SetPurpose stores a row of the group's
// table; the other setters and the reads do not restrict the code.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCEIMAGESOURCE_H
#define ZORVA_MODULES_PURPOSEOFREFERENCEIMAGESOURCE_H

#include "core/Array1D.h"
#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

class PurposeOfReferenceImageSource : public PurposeOfReferenceCode {
public:
    // Int-valued: 0 and numbers past the last row match no row.
    enum PURPOSE_OF_REFERENCE : int {
        enumUnknownPurpose = 0,
        enumUncompressedPredecessor = 1,  // "121320" "Uncompressed predecessor"
        enumMaskImageForImageProcessingOperation = 2,  // "121321" "Mask image for image processing operation"
        enumSourceImageForImageProcessingOperation = 3,  // "121322" "Source image for image processing operation"
        enumSourceImageMontage = 4,  // "121329" "Source image montage"
        enumLossyCompressedPredecessor = 5,  // "121330" "Lossy compressed predecessor"
        enumForProcessingPredecessor = 6  // "121358" "For Processing predecessor"
    };

    // A CodeSequence with the fixed values; the code stays empty.
    PurposeOfReferenceImageSource();
    PurposeOfReferenceImageSource(const PurposeOfReferenceImageSource& entry);
    PurposeOfReferenceImageSource& operator=(const PurposeOfReferenceImageSource& entry);
    ~PurposeOfReferenceImageSource() override;

    // Context "7202" and scheme "DCM" are required, then CodeSequence's check (IsValid);
    // FreeMemory, the setters and the reads are those of PurposeOfReferenceCode.

    // Stores the row's code value and meaning; false, nothing stored, without row.
    bool SetPurpose(PURPOSE_OF_REFERENCE nPurpose);
    // The row numbers 1 to N and the N meanings, in row order (both arrays refilled).
    static void GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings);
};

}  // namespace ZORVA

#endif
