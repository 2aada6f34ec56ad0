// The purpose of a reference to contributing equipment: a coded entry of DICOM context group 7005
// of the scheme "DCM", mapping resource "DCMR", group version "0000" (set on
// construction and after every FreeMemory). SetPurpose stores a row of the group's
// table; the other setters and the reads do not restrict the code.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCECONTRIBUTINGEQUIPMENT_H
#define ZORVA_MODULES_PURPOSEOFREFERENCECONTRIBUTINGEQUIPMENT_H

#include "core/Array1D.h"
#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

class PurposeOfReferenceContributingEquipment : public PurposeOfReferenceCode {
public:
    // Int-valued: 0 and numbers past the last row match no row.
    enum PURPOSE_OF_REFERENCE : int {
        enumUnknownPurpose = 0,
        enumAcquisitionEquipment = 1,  // "109101" "Acquisition Equipment"
        enumProcessingEquipment = 2,  // "109102" "Processing Equipment"
        enumModifyingEquipment = 3,  // "109103" "Modifying Equipment"
        enumDeIdentifyingEquipment = 4,  // "109104" "De-identifying Equipment"
        enumFrameExtractingEquipment = 5,  // "109105" "Frame Extracting Equipment"
        enumPortableMediaImporterEquipment = 6,  // "MEDIM" "Portable Media Importer Equipment"
        enumFilmDigitizer = 7,  // "FILMD" "Film Digitizer"
        enumDocumentDigitizerEquipment = 8,  // "DOCD" "Document Digitizer Equipment"
        enumVideoTapeDigitizerEquipment = 9  // "VIDD" "Video Tape Digitizer Equipment"
    };

    // A CodeSequence with the fixed values; the code stays empty.
    PurposeOfReferenceContributingEquipment();
    PurposeOfReferenceContributingEquipment(const PurposeOfReferenceContributingEquipment& entry);
    PurposeOfReferenceContributingEquipment& operator=(const PurposeOfReferenceContributingEquipment& entry);
    ~PurposeOfReferenceContributingEquipment() override;

    // Context "7005" and scheme "DCM" are required, then CodeSequence's check (IsValid);
    // FreeMemory, the setters and the reads are those of PurposeOfReferenceCode.

    // Stores the row's code value and meaning; false, nothing stored, without row.
    bool SetPurpose(PURPOSE_OF_REFERENCE nPurpose);
};

}  // namespace ZORVA

#endif
