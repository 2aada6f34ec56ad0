// Small constant tables of the inspection, reference, AIT 2D and query/retrieve
// code: code values, attribute descriptors and query key tags. Each accessor
// returns an object built once per process on first use and never changed; any
// thread may read them at any time. (The file meta element list is in
// dicosfile/MetaElementKeys.h.)
#ifndef ZORVA_DICOSFILE_CONSTANTTABLES_H
#define ZORVA_DICOSFILE_CONSTANTTABLES_H

#include <cstdint>

namespace ZORVA {

class DcsCodeString;
class Tag;
class TagInfo;

// ---- AIT secondary inspection code sequence ---------------------------------------
const DcsCodeString& AitSecondaryInspectionContextID();         // "DCS3"
const DcsCodeString& AitSecondaryInspectionSchemeDesignator();  // "TSA"
const DcsCodeString& AitSecondaryInspectionMappingResource();   // "DCMR"

// ---- Hierarchical reference descriptors -------------------------------------------
enum HIERARCHICAL_REFERENCE_TAG : uint32_t {
    enumHierarchicalScanInstanceUID = 0,            // (0020,000D) "Scan Instance UID" UI
    enumHierarchicalReferencedSeriesSequence,       // (0008,1115) "Referenced Series Sequence" SQ
    enumHierarchicalSeriesInstanceUID,              // (0020,000E) "Series Instance UID" UI
    enumHierarchicalRetrieveAETitle,                // (0008,0054) "Retrieve AE Title" AE
    enumHierarchicalStorageMediaFileSetID,          // (0088,0130) "Storage Media File-Set ID" SH
    enumHierarchicalStorageMediaUID,                // (0088,0140) "Storage Media UID" UI
    enumHierarchicalReferencedSopSequence,          // (0008,1199) "Referenced SOP Sequence" SQ
    enumHierarchicalPurposeOfReferenceCodeSequence, // (0040,A170) "Purpose of Reference Code Sequence" SQ
    HierarchicalReferenceTagCount
};
// An order outside the table gives an unset descriptor ((FFFF,FFFF), empty texts).
const TagInfo& GetHierarchicalReferenceTagInfo(HIERARCHICAL_REFERENCE_TAG nOrder);

// ---- AIT 2D image descriptors -----------------------------------------------------
enum AIT2D_IMAGE_TAG : uint32_t {
    enumAIT2DDeviceType = 0,                 // (4010,1070) "AIT Device type" CS
    enumAIT2DSamplesPerPixel,                // (0028,0002) "Samples Per Pixel" US
    enumAIT2DPhotometricInterpretation,      // (0028,0004) "Photometric Interpretation" CS
    enumAIT2DPixelRepresentation,            // (0028,0103) "Pixel Representation" US
    enumAIT2DPixelIntensityRelationship,     // (0028,1040) "Pixel Intensity Relationship" CS
    enumAIT2DPixelIntensityRelationshipSign, // (0028,1041) "Pixel Intensity Relationship Sign" SS
    enumAIT2DAcquisitionDeviceDescription,   // (0018,1400) "Acquisition Device Description" LO
    enumAIT2DAcquisitionDeviceCode,          // (0018,1401) "Acquisition Device Code" LO
    enumAIT2DCalibrationImage,               // (0050,0004) "Calibration Image" CS
    enumAIT2DPresentationIntentType,         // (0008,0068) "Presentation Intent Type Table 38" CS
    AIT2DImageTagCount
};
const TagInfo& GetAIT2DImageTagInfo(AIT2D_IMAGE_TAG nOrder);

// ---- Query/retrieve identifier key tags ------------------------------------------
// Order 0 is the level key (0008,0052); the keys of each level follow in the ranges
// below (first order, count).
enum : uint32_t {
    QueryKeyTagCount = 40,
    QueryLevelKeyOrder = 0,
    QueryPatientKeysFirst = 1,  QueryPatientKeysCount = 12,
    QueryStudyKeysFirst = 13,   QueryStudyKeysCount = 17,
    QuerySeriesKeysFirst = 30,  QuerySeriesKeysCount = 7,
    QueryImageKeysFirst = 37,   QueryImageKeysCount = 3,
};
// The key tag of an order below QueryKeyTagCount (orders beyond give (FFFF,FFFF)).
const Tag& GetQueryKeyTag(uint32_t nOrder);

}  // namespace ZORVA

#endif
