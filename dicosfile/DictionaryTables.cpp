// The DICOS tag -> VR tables and the rules of their dependent entries.
#include "dicosfile/DictionaryTables.h"

#include <algorithm>

namespace ZORVA {
namespace DictionaryTables {

namespace {

// Text of a code the tables hold (every code in them is below VR_COUNT).
inline const char* TextOf(uint8_t code) { return GetVRProperties(static_cast<VR>(code)).text; }

// The command group (0000).
struct CommandEntry {
    uint16_t element;
    uint8_t vr;
};

constexpr CommandEntry kCommandTable[] = {
    {0x0000, VR_UL}, {0x0002, VR_UI}, {0x0100, VR_US}, {0x0110, VR_US},
    {0x0120, VR_US}, {0x0600, VR_AE}, {0x0700, VR_US}, {0x0800, VR_US},
    {0x0900, VR_US}, {0x0901, VR_AT}, {0x0902, VR_LO}, {0x0903, VR_US},
    {0x1000, VR_UI}, {0x1005, VR_AT}, {0x1020, VR_US}, {0x1021, VR_US},
    {0x1022, VR_US}, {0x1023, VR_US}, {0x1030, VR_AE}, {0x1031, VR_US},
};

// The DICOS tables of every group, in key order. The overlay table of groups
// 6000-60FF is stored once, under group 6000.
constexpr DicosEntry kDicosTable[] = {
    // group 0002
    {0x00020000u, VR_UL, VR_NONE, DicosRuleFixed},
    {0x00020001u, VR_OB, VR_NONE, DicosRuleFixed},  // "Meta Info Version"
    {0x00020002u, VR_UI, VR_NONE, DicosRuleFixed},  // "Meta SOP Class UID"
    {0x00020003u, VR_UI, VR_NONE, DicosRuleFixed},  // "Meta SOP Instance UID"
    {0x00020004u, VR_CS, VR_NONE, DicosRuleFixed},  // "Meta DICOS Version"
    {0x00020010u, VR_UI, VR_NONE, DicosRuleFixed},  // "Transfer Syntax"
    {0x00020012u, VR_UI, VR_NONE, DicosRuleFixed},  // "Implementation UID"
    {0x00020013u, VR_SH, VR_NONE, DicosRuleFixed},  // "Implementation Version"
    {0x00020016u, VR_AE, VR_NONE, DicosRuleFixed},  // "Meta Source Application Title"
    {0x00020100u, VR_UI, VR_NONE, DicosRuleFixed},  // "Private Creator UID"
    {0x00020102u, VR_OB, VR_NONE, DicosRuleFixed},  // "Private Info"
    // group 0008. Instance Creation Date (0008,0012) DA, Code Meaning (0008,0104) LO and
    // Referenced Frame Number (0008,1160) IS are the VRs of the DICOM standard: peers
    // check explicit VR files against them, and a data set read in implicit VR is
    // written again with the VR answered here.
    {0x00080005u, VR_CS, VR_NONE, DicosRuleFixed},  // "Specific Character Set"
    {0x00080008u, VR_CS, VR_NONE, DicosRuleFixed},  // "Image Type"
    {0x00080012u, VR_DA, VR_NONE, DicosRuleFixed},  // "Instance Creation Date"
    {0x00080013u, VR_TM, VR_NONE, DicosRuleFixed},  // "Instance Creation Time"
    {0x00080014u, VR_UI, VR_NONE, DicosRuleFixed},  // "Instance Creator UID"
    {0x00080016u, VR_UI, VR_NONE, DicosRuleFixed},  // "SOP Class UID"
    {0x00080018u, VR_UI, VR_NONE, DicosRuleFixed},  // "SOP Instance UID"
    {0x0008001Au, VR_UI, VR_NONE, DicosRuleFixed},  // "Related General SOP Class UID"
    {0x0008001Bu, VR_UI, VR_NONE, DicosRuleFixed},  // "Original Specialized SOP Class UID"
    {0x00080020u, VR_DA, VR_NONE, DicosRuleFixed},  // "Scan Date"
    {0x00080021u, VR_DA, VR_NONE, DicosRuleFixed},  // "Series Date"
    {0x00080023u, VR_DA, VR_NONE, DicosRuleFixed},  // "Content Date"
    {0x0008002Au, VR_DT, VR_NONE, DicosRuleFixed},  // "Acquisition Date Time"
    {0x00080030u, VR_TM, VR_NONE, DicosRuleFixed},  // "Scan Time"
    {0x00080031u, VR_TM, VR_NONE, DicosRuleFixed},  // "Series Time"
    {0x00080033u, VR_TM, VR_NONE, DicosRuleFixed},  // "Content Time"
    {0x00080054u, VR_AE, VR_NONE, DicosRuleFixed},  // "Retrieve AE Title"
    {0x00080060u, VR_CS, VR_NONE, DicosRuleFixed},  // "Modality"
    {0x00080068u, VR_CS, VR_NONE, DicosRuleFixed},  // "Presentation Intent Type"
    {0x00080070u, VR_LO, VR_NONE, DicosRuleFixed},  // "Manufacturer"
    {0x00080080u, VR_LO, VR_NONE, DicosRuleFixed},  // "Organization Name"
    {0x00080081u, VR_ST, VR_NONE, DicosRuleFixed},  // "Organization Address"
    {0x00080082u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Organization Code Sequence"
    {0x00080100u, VR_SH, VR_NONE, DicosRuleFixed},  // "Code Value"
    {0x00080101u, VR_LO, VR_NONE, DicosRuleFixed},  // "Extended Code Value"
    {0x00080102u, VR_SH, VR_NONE, DicosRuleFixed},  // "Scheme Designator"
    {0x00080103u, VR_SH, VR_NONE, DicosRuleFixed},  // "Scheme Version"
    {0x00080104u, VR_LO, VR_NONE, DicosRuleFixed},  // "Code Meaning"
    {0x00080105u, VR_CS, VR_NONE, DicosRuleFixed},  // "Mapping Resource"
    {0x00080106u, VR_DT, VR_NONE, DicosRuleFixed},  // "Group Version"
    {0x00080108u, VR_LT, VR_NONE, DicosRuleFixed},  // "Extended Code Meaning"
    {0x0008010Fu, VR_CS, VR_NONE, DicosRuleFixed},  // "Context Identifier"
    {0x00080118u, VR_CS, VR_NONE, DicosRuleFixed},  // "Image Origin"
    {0x00080201u, VR_SH, VR_NONE, DicosRuleFixed},  // "Timezone Offset From UTC"
    {0x00081008u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x00081010u, VR_SH, VR_NONE, DicosRuleFixed},  // "Machine ID"
    {0x00081030u, VR_LO, VR_NONE, DicosRuleFixed},  // "Scan Description"
    {0x0008103Eu, VR_LO, VR_NONE, DicosRuleFixed},  // "Series Description"
    {0x00081040u, VR_LO, VR_NONE, DicosRuleFixed},  // "Machine Sub-Location"
    {0x00081090u, VR_LO, VR_NONE, DicosRuleFixed},  // "Manufacturer's Model Name"
    {0x00081110u, VR_SQ, VR_NONE, DicosRuleFixed},  // "ReferencedScans Sequence"
    {0x00081115u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced Series Sequence"
    {0x00081140u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced Image Sequence"
    {0x0008114Au, VR_SQ, VR_NONE, DicosRuleFixed},  // "SOP Instance References Sequence"
    {0x00081150u, VR_UI, VR_NONE, DicosRuleFixed},  // "Referenced SOP Class UID"
    {0x00081155u, VR_UI, VR_NONE, DicosRuleFixed},  // "Referenced SOP Instance UID"
    {0x00081160u, VR_IS, VR_NONE, DicosRuleFixed},  // "Referenced Frame Number"
    {0x00081199u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced SOP Sequence"
    {0x00081200u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Scans Containing Other Referenced Instance Sequences"
    {0x00082108u, VR_CS, VR_NONE, DicosRuleFixed},  // "Coordinate System"
    {0x00082111u, VR_ST, VR_NONE, DicosRuleFixed},  // "Derivation Description"
    {0x00082112u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Source Image Sequence"
    {0x00089007u, VR_CS, VR_NONE, DicosRuleFixed},  // "Frame Type"
    {0x00089092u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced Image Evidence Sequence"
    {0x00089121u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced Raw Data Sequence"
    {0x00089124u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Derivation Image Sequence"
    {0x00089154u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Source Image Evidence Sequence"
    {0x00089205u, VR_CS, VR_NONE, DicosRuleFixed},  // "Pixel Presentation"
    {0x00089206u, VR_CS, VR_NONE, DicosRuleFixed},  // "Volumetric Properties"
    {0x00089207u, VR_CS, VR_NONE, DicosRuleFixed},  // "Volume Based Calculation Technique"
    {0x00089215u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Derivation Code Sequence"
    {0x00089237u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced Presentation State"
    // group 0010
    {0x00100020u, VR_LO, VR_NONE, DicosRuleFixed},  // "OOI ID"
    {0x00100021u, VR_LO, VR_NONE, DicosRuleFixed},  // "OOI ID Assigning Authority"
    {0x00100022u, VR_CS, VR_NONE, DicosRuleFixed},  // "OOI ID Type"
    {0x00100040u, VR_CS, VR_NONE, DicosRuleFixed},  // "Gender"
    {0x00101002u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Other OOI IDs"
    {0x00101030u, VR_DS, VR_NONE, DicosRuleFixed},  // "OOI Mass"
    // group 0012
    {0x00120062u, VR_CS, VR_NONE, DicosRuleFixed},  // "OOI Owner Identity Removed"
    {0x00120063u, VR_LO, VR_NONE, DicosRuleFixed},  // "OOI Owner De-identification Method"
    {0x00120064u, VR_SQ, VR_NONE, DicosRuleFixed},  // "De-identification Method Code Sequence"
    // group 0018
    {0x00180015u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x00180050u, VR_DS, VR_NONE, DicosRuleFixed},  // "Slice Thickness"
    {0x00180060u, VR_DS, VR_NONE, DicosRuleFixed},  // "KVP"
    {0x00180061u, VR_DS, VR_NONE, DicosRuleFixed},
    {0x00180090u, VR_DS, VR_NONE, DicosRuleFixed},
    {0x00181000u, VR_LO, VR_NONE, DicosRuleFixed},  // "Device Serial Number"
    {0x00181005u, VR_LO, VR_NONE, DicosRuleFixed},  // "Generator ID"
    {0x00181008u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x00181020u, VR_LO, VR_NONE, DicosRuleFixed},  // "Software Versions"
    {0x00181030u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x00181048u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x00181050u, VR_DS, VR_NONE, DicosRuleFixed},  // "Spatial Resolution"
    {0x00181110u, VR_DS, VR_NONE, DicosRuleFixed},  // "Distance Source to Detector"
    {0x00181150u, VR_IS, VR_NONE, DicosRuleFixed},
    {0x00181151u, VR_IS, VR_NONE, DicosRuleFixed},
    {0x00181153u, VR_IS, VR_NONE, DicosRuleFixed},  // "Exposure"
    {0x00181156u, VR_CS, VR_NONE, DicosRuleFixed},  // "Rectification Type"
    {0x00181160u, VR_SH, VR_NONE, DicosRuleFixed},  // "XRay Filtration Type"
    {0x00181190u, VR_DS, VR_NONE, DicosRuleFixed},  // "Focal Nominal Spot Size"
    {0x00181191u, VR_CS, VR_NONE, DicosRuleFixed},  // "Anode Target Material"
    {0x00181200u, VR_DA, VR_NONE, DicosRuleFixed},  // "Date of Calibration"
    {0x00181201u, VR_TM, VR_NONE, DicosRuleFixed},  // "Time of Calibration"
    {0x00181400u, VR_LO, VR_NONE, DicosRuleFixed},  // "Acquisition Device Processing Description"
    {0x00181401u, VR_LO, VR_NONE, DicosRuleFixed},  // "Acquisition Device Processing Code"
    {0x00186000u, VR_DS, VR_NONE, DicosRuleFixed},  // "Sensitivity"
    {0x00187000u, VR_CS, VR_NONE, DicosRuleFixed},  // "Detector Nominal Flag"
    {0x00187001u, VR_DS, VR_NONE, DicosRuleFixed},  // "Detector Temperature"
    {0x00187004u, VR_CS, VR_NONE, DicosRuleFixed},  // "Detector Type"
    {0x00187005u, VR_CS, VR_NONE, DicosRuleFixed},  // "Detector Configuration"
    {0x00187006u, VR_LT, VR_NONE, DicosRuleFixed},  // "Detector Description"
    {0x00187008u, VR_LT, VR_NONE, DicosRuleFixed},  // "Detector Mode"
    {0x0018700Au, VR_SH, VR_NONE, DicosRuleFixed},  // "Detector ID"
    {0x0018700Cu, VR_DA, VR_NONE, DicosRuleFixed},  // "Calibration Date"
    {0x0018700Eu, VR_TM, VR_NONE, DicosRuleFixed},  // "Calibration Time"
    {0x00187010u, VR_IS, VR_NONE, DicosRuleFixed},  // "Exposures Since Calibration"
    {0x00187011u, VR_IS, VR_NONE, DicosRuleFixed},  // "Exposures Since Manufactured"
    {0x00187012u, VR_DS, VR_NONE, DicosRuleFixed},  // "Time Since Exposure"
    {0x0018701Au, VR_DS, VR_NONE, DicosRuleFixed},  // "Detector Binning"
    {0x00187020u, VR_DS, VR_NONE, DicosRuleFixed},  // "Detector Element Physical Size"
    {0x00187022u, VR_DS, VR_NONE, DicosRuleFixed},  // "Detector Element Spacing"
    {0x0018702Au, VR_LO, VR_NONE, DicosRuleFixed},  // "Detector Manufacturer Name"
    {0x0018702Bu, VR_LO, VR_NONE, DicosRuleFixed},  // "Detector Manufacturer Model"
    {0x00187050u, VR_CS, VR_NONE, DicosRuleFixed},  // "XRay Filtration Material"
    {0x00187052u, VR_DS, VR_NONE, DicosRuleFixed},  // "XRay Filtration Thickness Min"
    {0x00187054u, VR_DS, VR_NONE, DicosRuleFixed},  // "XRay Filtration Thickness Max"
    {0x00187060u, VR_CS, VR_NONE, DicosRuleFixed},  // "Exposure Control Mode"
    {0x00187062u, VR_LT, VR_NONE, DicosRuleFixed},  // "Exposure Control Mode Description"
    {0x00187064u, VR_CS, VR_NONE, DicosRuleFixed},  // "Exposure Status"
    {0x00187065u, VR_DS, VR_NONE, DicosRuleFixed},  // "Photo Timer Setting"
    {0x00188150u, VR_DS, VR_NONE, DicosRuleFixed},  // "Exposure Time"
    {0x00188151u, VR_DS, VR_NONE, DicosRuleFixed},  // "XRay Tube Current"
    {0x00189073u, VR_FD, VR_NONE, DicosRuleFixed},  // "Acquisition Duration"
    {0x00189074u, VR_DT, VR_NONE, DicosRuleFixed},  // "Frame Acquisition Date Time"
    {0x00189151u, VR_DT, VR_NONE, DicosRuleFixed},  // "Frame Reference Date Time"
    {0x00189220u, VR_FD, VR_NONE, DicosRuleFixed},  // "Frame Acquisition Duration"
    {0x00189309u, VR_FD, VR_NONE, DicosRuleFixed},  // "Belt Speed"
    {0x00189311u, VR_FD, VR_NONE, DicosRuleFixed},
    {0x00189325u, VR_SQ, VR_NONE, DicosRuleFixed},  // "XRay Details Sequence"
    {0x00189329u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Image Frame Type Sequence"
    {0x0018A001u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Contributing Equipment Sequence"
    {0x0018A002u, VR_DT, VR_NONE, DicosRuleFixed},  // "Contribution DateTime"
    {0x0018A003u, VR_ST, VR_NONE, DicosRuleFixed},  // "Contribution Description"
    // group 0020
    {0x0020000Du, VR_UI, VR_NONE, DicosRuleFixed},  // "Scan Instance UID"
    {0x0020000Eu, VR_UI, VR_NONE, DicosRuleFixed},  // "Series Instance UID"
    {0x00200010u, VR_SH, VR_NONE, DicosRuleFixed},  // "Scan ID"
    {0x00200011u, VR_IS, VR_SL, DicosRuleV1},  // "Series Number"
    {0x00200012u, VR_IS, VR_NONE, DicosRuleFixed},  // "Acquisition Number"
    {0x00200013u, VR_IS, VR_NONE, DicosRuleFixed},  // "Instance Number"
    {0x00200032u, VR_DS, VR_NONE, DicosRuleFixed},  // "Image Position"
    {0x00200037u, VR_DS, VR_NONE, DicosRuleFixed},  // "Image Orientation Vectors. (6 values)."
    {0x00200052u, VR_UI, VR_NONE, DicosRuleFixed},  // "Frame Of Reference UID"
    {0x00200242u, VR_UI, VR_NONE, DicosRuleFixed},  // "SOP Instance UID of Concatenation Source"
    {0x00201002u, VR_IS, VR_NONE, DicosRuleFixed},  // "Number of Images in Acquisition"
    {0x00201040u, VR_LO, VR_NONE, DicosRuleFixed},  // "Position Reference Indicator"
    {0x00204000u, VR_LT, VR_NONE, DicosRuleFixed},  // "Image Comments"
    {0x00209056u, VR_SH, VR_NONE, DicosRuleFixed},  // "Stack ID"
    {0x00209057u, VR_UL, VR_NONE, DicosRuleFixed},  // "In Stack Position Number"
    {0x00209111u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Frame Content Sequence"
    {0x00209113u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Plane Position Sequence"
    {0x00209116u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Plane Orientation Sequence"
    {0x00209128u, VR_UL, VR_NONE, DicosRuleFixed},  // "Temporal Position Index"
    {0x00209156u, VR_US, VR_NONE, DicosRuleFixed},  // "Frame Acquisition Number"
    {0x00209157u, VR_UL, VR_NONE, DicosRuleFixed},  // "Dimension Index Values"
    {0x00209158u, VR_LT, VR_NONE, DicosRuleFixed},  // "Frame Comments"
    {0x00209161u, VR_UI, VR_NONE, DicosRuleFixed},  // "Concatenation UID"
    {0x00209162u, VR_US, VR_NONE, DicosRuleFixed},  // "In-concatenation Number"
    {0x00209163u, VR_US, VR_NONE, DicosRuleFixed},  // "In-concatenation Total Number"
    {0x00209164u, VR_UI, VR_NONE, DicosRuleFixed},  // "Dimension Organization UID"
    {0x00209165u, VR_AT, VR_NONE, DicosRuleFixed},  // "Dimension Index Pointer"
    {0x00209167u, VR_AT, VR_NONE, DicosRuleFixed},  // "Functional Group Pointer"
    {0x00209213u, VR_LO, VR_NONE, DicosRuleFixed},  // "Dimension Index Private Creator"
    {0x00209221u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Dimension Organization Sequence"
    {0x00209222u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Dimension Index Sequence"
    {0x00209228u, VR_UL, VR_NONE, DicosRuleFixed},  // "Concatenation Frame Offset Number"
    {0x00209238u, VR_LO, VR_NONE, DicosRuleFixed},  // "Functional Group Private Creator"
    {0x00209421u, VR_LO, VR_NONE, DicosRuleFixed},  // "Dimension Description Label"
    {0x00209453u, VR_LO, VR_NONE, DicosRuleFixed},  // "Frame Label"
    // group 0022
    {0x00220155u, VR_FL, VR_NONE, DicosRuleFixed},  // "Signal to Noise Ratio"
    // group 0028
    {0x00280002u, VR_US, VR_NONE, DicosRuleFixed},  // "Samples Per Pixel"
    {0x00280004u, VR_CS, VR_NONE, DicosRuleFixed},  // "Photometric Interpretation"
    {0x00280006u, VR_US, VR_NONE, DicosRuleFixed},  // "Planar Configuration"
    {0x00280008u, VR_IS, VR_US, DicosRuleV2},  // "Number Of Frames"
    {0x0028000Du, VR_DS, VR_NONE, DicosRuleFixed},
    {0x0028000Eu, VR_DS, VR_NONE, DicosRuleFixed},
    {0x00280010u, VR_US, VR_NONE, DicosRuleFixed},  // "Number of Rows"
    {0x00280011u, VR_US, VR_NONE, DicosRuleFixed},  // "Number of Columns"
    {0x00280030u, VR_DS, VR_NONE, DicosRuleFixed},  // "Pixel Spacing"
    {0x00280032u, VR_IS, VR_NONE, DicosRuleFixed},
    {0x00280100u, VR_US, VR_NONE, DicosRuleFixed},  // "Bits Allocated"
    {0x00280101u, VR_US, VR_NONE, DicosRuleFixed},  // "Bits Stored"
    {0x00280102u, VR_US, VR_NONE, DicosRuleFixed},  // "High Bit"
    {0x00280103u, VR_US, VR_NONE, DicosRuleFixed},  // "Pixel Representation"
    {0x00280106u, VR_US, VR_SS, DicosRuleP},  // "Smallest Image Pixel Value 16Bit"
    {0x00280107u, VR_US, VR_SS, DicosRuleP},  // "Largest Image Pixel Value 16Bit"
    {0x00280120u, VR_US, VR_SS, DicosRuleP},  // "Pixel Padding Value 16bit"
    {0x00280121u, VR_US, VR_SS, DicosRuleP},  // "Pixel Padding Range Limit 16bit"
    {0x00280300u, VR_CS, VR_NONE, DicosRuleFixed},  // "Quality Control Image"
    {0x00280301u, VR_CS, VR_NONE, DicosRuleFixed},  // "Burned in Annotation"
    {0x00280A02u, VR_CS, VR_NONE, DicosRuleFixed},  // "Pixel Spacing Calibration Type"
    {0x00280A04u, VR_LO, VR_NONE, DicosRuleFixed},  // "Pixel Spacing Calibration Description"
    {0x00281040u, VR_CS, VR_NONE, DicosRuleFixed},  // "Pixel Intensity Relationship"
    {0x00281041u, VR_SS, VR_NONE, DicosRuleFixed},  // "Pixel Intensity Relationship Sign"
    {0x00281050u, VR_DS, VR_NONE, DicosRuleFixed},  // "Window Center"
    {0x00281051u, VR_DS, VR_NONE, DicosRuleFixed},  // "Window Width"
    {0x00281052u, VR_DS, VR_NONE, DicosRuleFixed},  // "Pixel Value Rescale Intercept"
    {0x00281053u, VR_DS, VR_NONE, DicosRuleFixed},  // "Pixel Value Rescale Slope"
    {0x00281054u, VR_LO, VR_NONE, DicosRuleFixed},  // "Pixel Value Rescale Type"
    {0x00281055u, VR_LO, VR_NONE, DicosRuleFixed},  // "Window Center and Width Explanation"
    {0x00281056u, VR_CS, VR_NONE, DicosRuleFixed},  // "LUT Function"
    {0x00281101u, VR_US, VR_SS, DicosRuleP},  // "Red Palette Color Lookup Table Descriptor"
    {0x00281102u, VR_US, VR_SS, DicosRuleP},  // "Green Palette Color Lookup Table Descriptor"
    {0x00281103u, VR_US, VR_SS, DicosRuleP},  // "Blue Palette Color Lookup Table Descriptor"
    {0x00281106u, VR_UL, VR_SL, DicosRuleP},  // "Smallest Image Pixel Value 32Bit"
    {0x00281107u, VR_UL, VR_SL, DicosRuleP},  // "Largest Image Pixel Value 32Bit"
    {0x00281120u, VR_UL, VR_SL, DicosRuleP},  // "Pixel Padding Value 32bit"
    {0x00281121u, VR_UL, VR_SL, DicosRuleP},  // "Pixel Padding Range Limit 32bit"
    {0x00281201u, VR_OW, VR_NONE, DicosRuleFixed},  // "Red Palette Color Lookup Table Data"
    {0x00281202u, VR_OW, VR_NONE, DicosRuleFixed},  // "Green Palette Color Lookup Table Data"
    {0x00281203u, VR_OW, VR_NONE, DicosRuleFixed},  // "Blue Palette Color Lookup Table Data"
    {0x0028135Au, VR_CS, VR_NONE, DicosRuleFixed},  // "Spatial Locations Preserved"
    {0x00282000u, VR_OB, VR_NONE, DicosRuleFixed},  // "ICC Profile"
    {0x00282106u, VR_UD, VR_SD, DicosRuleP},  // "Smallest Image Pixel Value 64Bit"
    {0x00282107u, VR_UD, VR_SD, DicosRuleP},  // "Largest Image Pixel Value 64Bit"
    {0x00282110u, VR_CS, VR_NONE, DicosRuleFixed},  // "Lossy Image Compression"
    {0x00282112u, VR_DS, VR_NONE, DicosRuleFixed},  // "Lossy Image Compression Ratio"
    {0x00282114u, VR_CS, VR_NONE, DicosRuleFixed},  // "Lossy Image Compression Method"
    {0x00282120u, VR_UD, VR_SD, DicosRuleP},  // "Pixel Padding Value 64bit"
    {0x00282121u, VR_UD, VR_SD, DicosRuleP},  // "Pixel Padding Range Limit 64bit"
    {0x00283002u, VR_US, VR_SS, DicosRuleP},  // "LUT Descriptor"
    {0x00283003u, VR_LO, VR_NONE, DicosRuleFixed},  // "LUT Explanation"
    {0x00283006u, VR_OW, VR_NONE, DicosRuleFixed},  // "LUT Data"
    {0x00283010u, VR_SQ, VR_NONE, DicosRuleFixed},  // "VOI LUT Sequence"
    {0x00283106u, VR_FL, VR_NONE, DicosRuleFixed},  // "Smallest Image Pixel Value 32Bit Float"
    {0x00283107u, VR_FL, VR_NONE, DicosRuleFixed},  // "Largest Image Pixel Value 32Bit Float"
    {0x00283120u, VR_FL, VR_NONE, DicosRuleFixed},  // "Pixel Padding Value 32bit float"
    {0x00283121u, VR_FL, VR_NONE, DicosRuleFixed},  // "Pixel Padding Range Limit 32bit float"
    {0x00286010u, VR_US, VR_NONE, DicosRuleFixed},  // "Representative Frame Number"
    {0x00287FE0u, VR_UT, VR_NONE, DicosRuleFixed},  // "Pixel Data Provider URL"
    {0x00289110u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Pixel Measures Sequence"
    {0x00289132u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Frame VOI LUT Sequence"
    {0x00289145u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Pixel Value Transformation Sequence"
    {0x00289422u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Pixel Intensity Relationship LUT Sequence"
    {0x00289474u, VR_CS, VR_NONE, DicosRuleFixed},  // "Pixel Intensity Relationship LUT Function"
    // group 0040
    {0x00400555u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Acquisition Context Sequence"
    {0x004008EAu, VR_SQ, VR_NONE, DicosRuleFixed},  // "Measurement Units Code Sequence"
    {0x00401101u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Person Identification Code Sequence"
    {0x00401102u, VR_ST, VR_NONE, DicosRuleFixed},  // "Person's Address"
    {0x00401103u, VR_LO, VR_NONE, DicosRuleFixed},  // "Person's Telephone Numbers"
    {0x00409096u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Real World Value Mapping Sequence"
    {0x00409210u, VR_SH, VR_NONE, DicosRuleFixed},  // "Real World Value LUT Label"
    {0x00409211u, VR_US, VR_SS, DicosRuleM},  // "Real World Value Last Value Mapped"
    {0x00409212u, VR_FD, VR_NONE, DicosRuleFixed},  // "Real World Value LUT Data"
    {0x00409216u, VR_US, VR_SS, DicosRuleM},  // "Real World Value First Value Mapped"
    {0x00409224u, VR_FD, VR_NONE, DicosRuleFixed},  // "Real World Value Intercept"
    {0x00409225u, VR_FD, VR_NONE, DicosRuleFixed},  // "Real World Value Slope"
    {0x0040A040u, VR_CS, VR_NONE, DicosRuleFixed},  // "Value Type"
    {0x0040A043u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Concept Name Code Sequence"
    {0x0040A168u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Concept Code Sequence"
    {0x0040A170u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Purpose of Reference Code Sequence"
    // group 0050
    {0x00500004u, VR_CS, VR_NONE, DicosRuleFixed},  // "Calibration Image"
    // group 0060
    {0x00600022u, VR_LT, VR_NONE, DicosRuleFixed},  // "Bag Description"
    {0x00600026u, VR_FL, VR_NONE, DicosRuleFixed},  // "Reported Pixel Spacing"
    {0x00603000u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Histogram Sequence"
    {0x00603002u, VR_US, VR_NONE, DicosRuleFixed},  // "Histogram Number of Bins"
    {0x00603004u, VR_US, VR_SS, DicosRuleP},  // "Histogram First Bin Value"
    {0x00603006u, VR_US, VR_SS, DicosRuleP},  // "Histogram Last Bin Value"
    {0x00603008u, VR_US, VR_NONE, DicosRuleFixed},  // "Histogram Bin Width"
    {0x00603010u, VR_LO, VR_NONE, DicosRuleFixed},  // "Histogram Explanation"
    {0x00603020u, VR_UL, VR_NONE, DicosRuleFixed},  // "Histogram Data"
    {0x00604004u, VR_UL, VR_SL, DicosRuleP},  // "Histogram First Bin Value"
    {0x00604006u, VR_UL, VR_SL, DicosRuleP},  // "Histogram Last Bin Value"
    {0x00605004u, VR_UD, VR_SD, DicosRuleP},  // "Histogram First Bin Value"
    {0x00605006u, VR_UD, VR_SD, DicosRuleP},  // "Histogram Last Bin Value"
    {0x00606004u, VR_FL, VR_NONE, DicosRuleFixed},  // "Histogram First Bin Value"
    {0x00606006u, VR_FL, VR_NONE, DicosRuleFixed},  // "Histogram Last Bin Value"
    {0x00607006u, VR_US, VR_NONE, DicosRuleFixed},  // "Mapped Value Representation"
    {0x00607008u, VR_LO, VR_NONE, DicosRuleFixed},  // "Signal Generation Software Versions"
    {0x00607010u, VR_CS, VR_NONE, DicosRuleFixed},  // "Dynamic Screening Flag"
    {0x00607012u, VR_US, VR_NONE, DicosRuleFixed},  // "Cluster ID"
    {0x00607014u, VR_SS, VR_NONE, DicosRuleFixed},  // "Bag Raw Path"
    {0x00607016u, VR_SS, VR_NONE, DicosRuleFixed},  // "Bag Image Path"
    {0x00607018u, VR_CS, VR_NONE, DicosRuleFixed},  // "Feed Mode"
    {0x00607020u, VR_CS, VR_NONE, DicosRuleFixed},  // "Data Collection Mode"
    {0x00607022u, VR_SH, VR_NONE, DicosRuleFixed},  // "Hold Mode"
    {0x00607024u, VR_CS, VR_NONE, DicosRuleFixed},  // "Operation Mode"
    {0x00607026u, VR_SH, VR_NONE, DicosRuleFixed},  // "Show Mode"
    {0x00607028u, VR_CS, VR_NONE, DicosRuleFixed},  // "Timeout Mode"
    {0x00607030u, VR_US, VR_NONE, DicosRuleFixed},  // "Operator Timeout"
    {0x00607032u, VR_FL, VR_NONE, DicosRuleFixed},  // "Machine Timeout"
    {0x00607034u, VR_LO, VR_NONE, DicosRuleFixed},  // "Printer Name"
    {0x00607036u, VR_SH, VR_NONE, DicosRuleFixed},  // "Bar Code Type"
    {0x00607038u, VR_LO, VR_NONE, DicosRuleFixed},  // "Scanner IP and Port"
    // group 0062
    {0x0062000Bu, VR_US, VR_NONE, DicosRuleFixed},  // "Referenced Segment Number"
    // group 0088
    {0x00880130u, VR_SH, VR_NONE, DicosRuleFixed},  // "Storage Media File-Set ID"
    {0x00880140u, VR_UI, VR_NONE, DicosRuleFixed},  // "Storage Media UID"
    {0x00880200u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Icon Image Sequence"
    // group 0100
    {0x01000410u, VR_CS, VR_NONE, DicosRuleFixed},  // "SOP Instance Status"
    // group 0400
    {0x04000315u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x04000550u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Modified Attributes Sequence"
    {0x04000561u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Original Attributes Sequence"
    {0x04000562u, VR_DT, VR_NONE, DicosRuleFixed},  // "Attribute Modification DateTime"
    {0x04000563u, VR_LO, VR_NONE, DicosRuleFixed},  // "Modifying System"
    {0x04000564u, VR_CS, VR_NONE, DicosRuleFixed},  // "Source of Previous Values"
    {0x04000565u, VR_CS, VR_NONE, DicosRuleFixed},  // "Attribute Modification Reason"
    // group 2050
    {0x20500020u, VR_CS, VR_NONE, DicosRuleFixed},  // "Presentation LUT Shape"
    // group 3300
    {0x330000CEu, VR_ST, VR_NONE, DicosRuleFixed},  // "Sample State"
    {0x33000308u, VR_LT, VR_NONE, DicosRuleFixed},  // "Type Of ETD"
    {0x33000310u, VR_ST, VR_NONE, DicosRuleFixed},  // "Mode Of Operation"
    {0x33000312u, VR_ST, VR_NONE, DicosRuleFixed},  // "Sampling Method"
    {0x33000314u, VR_ST, VR_NONE, DicosRuleFixed},  // "Sample Trap Media"
    {0x33000318u, VR_ST, VR_NONE, DicosRuleFixed},  // "Sampling Wand Pressure"
    {0x33000320u, VR_LO, VR_NONE, DicosRuleFixed},  // "Detection Algorithms"
    {0x33000322u, VR_ST, VR_NONE, DicosRuleFixed},  // "Alarm Response"
    {0x33000324u, VR_ST, VR_NONE, DicosRuleFixed},  // "Clear Response"
    {0x33000326u, VR_ST, VR_NONE, DicosRuleFixed},  // "E-Codes"
    {0x33000328u, VR_ST, VR_NONE, DicosRuleFixed},  // "Ionization Source IMS"
    {0x33000332u, VR_SL, VR_NONE, DicosRuleFixed},  // "Peak Height"
    {0x33000334u, VR_SL, VR_NONE, DicosRuleFixed},  // "Peak Width"
    {0x33000336u, VR_SL, VR_NONE, DicosRuleFixed},  // "Peak Slope"
    {0x33000338u, VR_SL, VR_NONE, DicosRuleFixed},  // "Peak Location"
    {0x33000340u, VR_SL, VR_NONE, DicosRuleFixed},  // "Peak Threshold"
    {0x33000342u, VR_SH, VR_NONE, DicosRuleFixed},  // "Mode Polarity"
    {0x33000344u, VR_ST, VR_NONE, DicosRuleFixed},  // "Ionization Source MS"
    {0x33000346u, VR_SH, VR_NONE, DicosRuleFixed},  // "Mass Spectrum MS"
    {0x33000348u, VR_SH, VR_NONE, DicosRuleFixed},  // "Mass To Charge Ratio"
    {0x33000350u, VR_SH, VR_NONE, DicosRuleFixed},  // "Peak Intensity at a Specific Mass"
    {0x33000352u, VR_SH, VR_NONE, DicosRuleFixed},  // "Spectrum"
    {0x33000354u, VR_SL, VR_NONE, DicosRuleFixed},  // "Wavenumber IR Spectroscopy"
    {0x33000356u, VR_SL, VR_NONE, DicosRuleFixed},  // "Laser Wavelength"
    {0x33000358u, VR_SH, VR_NONE, DicosRuleFixed},  // "Raman Spectrum"
    // group 4010
    {0x40100001u, VR_CS, VR_NONE, DicosRuleFixed},  // "Low Energy Detectors"
    {0x40100002u, VR_CS, VR_NONE, DicosRuleFixed},  // "High Energy Detectors"
    {0x40100003u, VR_SL, VR_SS, DicosRuleV3},  // "Bin Number"
    {0x40100004u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Detector Geometry Sequence"
    {0x40100005u, VR_SL, VR_ST, DicosRuleV4},  // "Lower Energy"
    {0x40100006u, VR_SL, VR_ST, DicosRuleV4},  // "Energy Resolution"
    {0x40100007u, VR_SL, VR_ST, DicosRuleV4},  // "Higher Energy"
    {0x40100012u, VR_CS, VR_NONE, DicosRuleFixed},  // "SDI/CDI Data Type"
    {0x40101001u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Threat ROI Voxel Sequence"
    {0x40101004u, VR_FL, VR_NONE, DicosRuleFixed},  // "Threat ROI Base"
    {0x40101005u, VR_FL, VR_NONE, DicosRuleFixed},  // "Threat ROI Extents"
    {0x40101006u, VR_OB, VR_NONE, DicosRuleFixed},  // "Threat ROI Bitmap"
    {0x40101007u, VR_SH, VR_NONE, DicosRuleFixed},  // "Route Segment ID"
    {0x40101008u, VR_CS, VR_NONE, DicosRuleFixed},  // "Gantry Type"
    {0x40101009u, VR_CS, VR_NONE, DicosRuleFixed},  // "OOI Owner Type"
    {0x4010100Au, VR_SQ, VR_NONE, DicosRuleFixed},  // "Route Segment Sequence"
    {0x40101010u, VR_US, VR_NONE, DicosRuleFixed},  // "Potential Threat Object ID"
    {0x40101011u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Threat Sequence"
    {0x40101012u, VR_CS, VR_NONE, DicosRuleFixed},  // "Threat Category"
    {0x40101013u, VR_LT, VR_NONE, DicosRuleFixed},  // "Threat Category Description"
    {0x40101014u, VR_CS, VR_NONE, DicosRuleFixed},  // "Ability Assessment"
    {0x40101015u, VR_CS, VR_NONE, DicosRuleFixed},  // "Assessment Flag"
    {0x40101016u, VR_FL, VR_NONE, DicosRuleFixed},  // "Assessment Probability"
    {0x40101017u, VR_FL, VR_NONE, DicosRuleFixed},  // "Mass of PTO"
    {0x40101018u, VR_FL, VR_NONE, DicosRuleFixed},  // "Density of PTO"
    {0x40101019u, VR_FL, VR_NONE, DicosRuleFixed},  // "ZEffective"
    // Boarding Pass ID is SH in the DICOM standard as well, the VR peers check it against.
    {0x4010101Au, VR_SH, VR_NONE, DicosRuleFixed},  // "Boarding Pass ID"
    {0x4010101Bu, VR_FL, VR_NONE, DicosRuleFixed},  // "Center Of Mass"
    {0x4010101Cu, VR_FL, VR_NONE, DicosRuleFixed},  // "Center of PTO"
    {0x4010101Du, VR_FL, VR_NONE, DicosRuleFixed},  // "Bounding Polygon"
    {0x4010101Eu, VR_SH, VR_NONE, DicosRuleFixed},  // "Route Segment Start Location ID"
    {0x4010101Fu, VR_SH, VR_NONE, DicosRuleFixed},  // "Route Segment End Location ID"
    {0x40101020u, VR_CS, VR_NONE, DicosRuleFixed},  // "Route Segment Location ID Type"
    {0x40101021u, VR_CS, VR_NONE, DicosRuleFixed},  // "Abort Reason"
    {0x40101022u, VR_SS, VR_NONE, DicosRuleFixed},  // "OOI Owner Risk Score"
    {0x40101023u, VR_FL, VR_NONE, DicosRuleFixed},  // "Volume of PTO"
    {0x40101024u, VR_CS, VR_NONE, DicosRuleFixed},  // "Abort Flag"
    {0x40101025u, VR_DT, VR_NONE, DicosRuleFixed},  // "Route Segment Start Time"
    {0x40101026u, VR_DT, VR_NONE, DicosRuleFixed},  // "Route Segment End Time"
    {0x40101027u, VR_CS, VR_NONE, DicosRuleFixed},  // "Originating TDR Type"
    {0x40101028u, VR_CS, VR_NONE, DicosRuleFixed},  // "International Route Segment"
    {0x40101029u, VR_LO, VR_NONE, DicosRuleFixed},  // "Threat Detection Algorithm And Version"
    {0x4010102Au, VR_SH, VR_NONE, DicosRuleFixed},  // "Assigned Location"
    {0x4010102Bu, VR_DT, VR_NONE, DicosRuleFixed},  // "Alarm Decision Time"
    {0x40101031u, VR_CS, VR_NONE, DicosRuleFixed},  // "Alarm Decision"
    {0x40101033u, VR_US, VR_NONE, DicosRuleFixed},  // "Number of Total Objects"
    {0x40101034u, VR_US, VR_NONE, DicosRuleFixed},  // "Number of Alarm Objects"
    {0x40101037u, VR_SQ, VR_NONE, DicosRuleFixed},  // "PTO Presentation Sequence"
    {0x40101038u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Assessment Sequence"
    {0x40101039u, VR_CS, VR_NONE, DicosRuleFixed},  // "TIP Type"
    {0x4010103Au, VR_CS, VR_NONE, DicosRuleFixed},  // "DICOS Version"
    {0x40101041u, VR_DT, VR_NONE, DicosRuleFixed},  // "OOI Owner Creation Time"
    {0x40101042u, VR_CS, VR_NONE, DicosRuleFixed},  // "OOI Type"
    {0x40101043u, VR_FL, VR_NONE, DicosRuleFixed},  // "Size"
    {0x40101044u, VR_CS, VR_NONE, DicosRuleFixed},  // "Series Acquisition Status"
    {0x40101045u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Basis Materials Code Sequence"
    {0x40101046u, VR_CS, VR_NONE, DicosRuleFixed},  // "Test Article"
    {0x40101047u, VR_SQ, VR_NONE, DicosRuleFixed},  // "OOI Owner Sequence"
    {0x40101048u, VR_CS, VR_NONE, DicosRuleFixed},  // "Scan Type"
    {0x40101051u, VR_LO, VR_NONE, DicosRuleFixed},  // "Itinerary ID"
    {0x40101052u, VR_SH, VR_NONE, DicosRuleFixed},  // "Itinerary ID Type"
    {0x40101053u, VR_LO, VR_NONE, DicosRuleFixed},  // "Itinerary ID Assigning Authority"
    {0x40101054u, VR_SH, VR_NONE, DicosRuleFixed},  // "Route Segment Sequence Route ID"
    {0x40101055u, VR_SH, VR_NONE, DicosRuleFixed},  // "Route Segment Sequence Route ID Assigning Authority"
    {0x40101056u, VR_CS, VR_NONE, DicosRuleFixed},  // "Inbound Arrival Type"
    {0x40101058u, VR_SH, VR_NONE, DicosRuleFixed},  // "Carrier ID"
    {0x40101059u, VR_CS, VR_NONE, DicosRuleFixed},  // "Carrier ID Assigning Authority"
    {0x40101060u, VR_FL, VR_NONE, DicosRuleFixed},  // "Source Orientation"
    {0x40101061u, VR_FL, VR_NONE, DicosRuleFixed},  // "Source Position"
    {0x40101062u, VR_FL, VR_NONE, DicosRuleFixed},  // "Belt Height"
    {0x40101064u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Algorithm Routing Code"
    {0x40101067u, VR_CS, VR_NONE, DicosRuleFixed},  // "Transport Classification"
    {0x40101068u, VR_LT, VR_NONE, DicosRuleFixed},  // "OOI Type Descriptor"
    {0x40101069u, VR_FL, VR_NONE, DicosRuleFixed},  // "Total Processing Time"
    {0x4010106Cu, VR_OB, VR_NONE, DicosRuleFixed},  // "Detector Calibration Data"
    {0x4010106Du, VR_CS, VR_NONE, DicosRuleFixed},  // "Additional Screening Performed"
    {0x4010106Eu, VR_CS, VR_NONE, DicosRuleFixed},  // "Additional Inspection Selection Criteria"
    {0x4010106Fu, VR_SQ, VR_NONE, DicosRuleFixed},  // "Additional Inspection Method Sequence"
    {0x40101070u, VR_CS, VR_NONE, DicosRuleFixed},  // "AIT Device Type"
    {0x40101071u, VR_SQ, VR_NONE, DicosRuleFixed},  // "QR Measurements Sequence"
    {0x40101072u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Target Material Sequence"
    {0x40101073u, VR_FD, VR_NONE, DicosRuleFixed},  // "Signal To Noise Ratio Threshold"
    {0x40101075u, VR_FD, VR_NONE, DicosRuleFixed},  // "Image Scale Representation"
    {0x40101076u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced PTO Sequence"
    {0x40101077u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Referenced TDR Instance Sequence"
    {0x40101078u, VR_ST, VR_NONE, DicosRuleFixed},  // "PTO Location Description"
    {0x40101079u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Anomaly Locator Indicator Sequence"
    {0x4010107Au, VR_FL, VR_NONE, DicosRuleFixed},  // "Anomaly Locator Indicator"
    {0x4010107Bu, VR_SQ, VR_NONE, DicosRuleFixed},  // "PTO Region Sequence"
    {0x4010107Cu, VR_CS, VR_NONE, DicosRuleFixed},  // "Inspection Selection Criteria"
    {0x4010107Du, VR_SQ, VR_NONE, DicosRuleFixed},  // "Secondary Inspection Method"
    {0x4010107Eu, VR_DS, VR_NONE, DicosRuleFixed},  // "PRCS To RCS Orientation Vectors. (6 values)."
    {0x40101080u, VR_DT, VR_NONE, DicosRuleFixed},  // "Start time for analyzing PTO"
    {0x40101081u, VR_DT, VR_NONE, DicosRuleFixed},  // "End Time for analyzing PTO"
    {0x40101082u, VR_FL, VR_NONE, DicosRuleFixed},  // "Total Time for analyzing Threat Item PTO in milliseconds"
    {0x40101147u, VR_CS, VR_NONE, DicosRuleFixed},  // "Bounding Box Resolution"
    {0x40101149u, VR_LT, VR_NONE, DicosRuleFixed},  // "Aggrregated Method for Bounding Box"
    {0x40101247u, VR_CS, VR_NONE, DicosRuleFixed},  // "ROI Resolution"
    {0x40101249u, VR_LT, VR_NONE, DicosRuleFixed},  // "Aggregated Method of ROI Resolution"
    {0x40102000u, VR_ST, VR_NONE, DicosRuleFixed},  // "External References Macro"
    {0x40102041u, VR_ST, VR_NONE, DicosRuleFixed},  // "TIP Library Name"
    {0x40102043u, VR_DT, VR_NONE, DicosRuleFixed},  // "TIP Library Date"
    {0x40102045u, VR_ST, VR_NONE, DicosRuleFixed},  // "TIP Image Identifier"
    // group 4300
    {0x43000330u, VR_ST, VR_NONE, DicosRuleFixed},  // "Plasmagram"
    {0x43000902u, VR_FL, VR_NONE, DicosRuleFixed},  // "Effective Energy"
    {0x43000904u, VR_CS, VR_NONE, DicosRuleFixed},  // "Type of G0"
    {0x43000906u, VR_ST, VR_NONE, DicosRuleFixed},  // "Mask Characteristics"
    {0x43000908u, VR_FL, VR_NONE, DicosRuleFixed},  // "Distance G0 from XRay Source"
    {0x43000910u, VR_CS, VR_NONE, DicosRuleFixed},  // "Type of G1"
    {0x43000912u, VR_FL, VR_NONE, DicosRuleFixed},  // "Distance G1 from XRay Source"
    {0x43000914u, VR_CS, VR_NONE, DicosRuleFixed},  // "Type of G2"
    {0x43000918u, VR_FL, VR_NONE, DicosRuleFixed},  // "G0 Absorption Period"
    {0x43000920u, VR_FL, VR_NONE, DicosRuleFixed},  // "G1 Phase Period"
    {0x43000922u, VR_FL, VR_NONE, DicosRuleFixed},  // "G2 Analyzer Period"
    {0x43000924u, VR_FL, VR_NONE, DicosRuleFixed},  // "Visibility"
    {0x43000926u, VR_FL, VR_NONE, DicosRuleFixed},  // "Absorption XRay Detector Size"
    {0x43000928u, VR_FL, VR_NONE, DicosRuleFixed},  // "Absorption Reconstruction Voxel Size"
    {0x43000930u, VR_FL, VR_NONE, DicosRuleFixed},  // "Phase XRay Detector Size"
    {0x43000932u, VR_FL, VR_NONE, DicosRuleFixed},  // "Phase Reconstruction Voxel Size"
    {0x43000934u, VR_FL, VR_NONE, DicosRuleFixed},  // "Dark Image XRay Detector Size"
    {0x43000936u, VR_FL, VR_NONE, DicosRuleFixed},  // "Dark Image Reconstruction Voxel Size"
    {0x43000938u, VR_CS, VR_NONE, DicosRuleFixed},  // "Reconstruction Algorithm for Phase Image"
    {0x43000940u, VR_CS, VR_NONE, DicosRuleFixed},  // "Reconstruction Algorithm for Dark Image"
    // group 5200
    {0x52009229u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Shared Functional Group Sequence"
    {0x52009230u, VR_SQ, VR_NONE, DicosRuleFixed},  // "Per-Frame Functional Group Sequence"
    // group 5400
    {0x54001011u, VR_FL, VR_NONE, DicosRuleFixed},
    // group 6000 (also 6001-60FF)
    {0x60000010u, VR_US, VR_NONE, DicosRuleFixed},  // "Overlay Rows"
    {0x60000011u, VR_US, VR_NONE, DicosRuleFixed},  // "Overlay Columns"
    {0x60000022u, VR_LO, VR_NONE, DicosRuleFixed},  // "Overlay Description"
    {0x60000040u, VR_CS, VR_NONE, DicosRuleFixed},  // "Overlay Type"
    {0x60000045u, VR_LO, VR_NONE, DicosRuleFixed},  // "Overlay Subtype"
    {0x60000050u, VR_SS, VR_NONE, DicosRuleFixed},  // "Overlay Origin"
    {0x60000100u, VR_US, VR_NONE, DicosRuleFixed},  // "Overlay Bits Allocated"
    {0x60000102u, VR_US, VR_NONE, DicosRuleFixed},  // "Overlay Bit Position"
    {0x60001301u, VR_IS, VR_NONE, DicosRuleFixed},  // "ROI Area"
    {0x60001302u, VR_DS, VR_NONE, DicosRuleFixed},  // "ROI Mean"
    {0x60001303u, VR_DS, VR_NONE, DicosRuleFixed},  // "Overlay Standard Deviation"
    {0x60001500u, VR_LO, VR_NONE, DicosRuleFixed},  // "Overlay Label"
    {0x60003000u, VR_OB, VR_NONE, DicosRuleFixed},  // "Overlay Data"
    // group 6100
    {0x61000024u, VR_US, VR_NONE, DicosRuleFixed},  // "Series View"
    {0x61000026u, VR_LO, VR_NONE, DicosRuleFixed},  // "Series View Description"
    {0x61000028u, VR_US, VR_NONE, DicosRuleFixed},  // "Number Of Views in Scan"
    {0x61000030u, VR_US, VR_NONE, DicosRuleFixed},  // "Series Energy"
    {0x61000031u, VR_LO, VR_NONE, DicosRuleFixed},  // "Series Energy Description"
    {0x61000032u, VR_US, VR_NONE, DicosRuleFixed},  // "Number Of Energies in Scan"
    {0x61008000u, VR_FL, VR_NONE, DicosRuleFixed},  // "Rho"
    {0x61008002u, VR_FL, VR_NONE, DicosRuleFixed},  // "Zeff Alternative"
    // group 7029
    {0x70290010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x70291002u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70291006u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x7029100Bu, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70291010u, VR_US, VR_NONE, DicosRuleFixed},
    {0x70291011u, VR_US, VR_NONE, DicosRuleFixed},
    // group 7031
    {0x70310010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x70311001u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70311002u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70311003u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70311031u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70311033u, VR_FL, VR_NONE, DicosRuleFixed},
    // group 7033
    {0x70330010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x7033100Bu, VR_FL, VR_NONE, DicosRuleFixed},
    {0x7033100Cu, VR_FL, VR_NONE, DicosRuleFixed},
    {0x7033100Du, VR_FL, VR_NONE, DicosRuleFixed},
    {0x7033100Eu, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70331013u, VR_US, VR_NONE, DicosRuleFixed},
    {0x70331061u, VR_US, VR_NONE, DicosRuleFixed},
    {0x70331063u, VR_US, VR_NONE, DicosRuleFixed},
    {0x70331065u, VR_FL, VR_NONE, DicosRuleFixed},
    // group 7037
    {0x70370010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x70371009u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x7037100Au, VR_CS, VR_NONE, DicosRuleFixed},
    // group 7039
    {0x70390010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x70391003u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391004u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391005u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391006u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391007u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391008u, VR_CS, VR_NONE, DicosRuleFixed},
    {0x70391009u, VR_CS, VR_NONE, DicosRuleFixed},
    // group 7041
    {0x70410010u, VR_LO, VR_NONE, DicosRuleFixed},
    {0x70411003u, VR_US, VR_NONE, DicosRuleFixed},
    {0x70411004u, VR_ST, VR_NONE, DicosRuleFixed},
    {0x70411005u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70411006u, VR_FL, VR_NONE, DicosRuleFixed},
    {0x70411007u, VR_FL, VR_NONE, DicosRuleFixed},
    // group 7FE0
    {0x7FE00010u, VR_OB, VR_NONE, DicosRuleFixed},  // "Pixel Data"
    {0x7FE00011u, VR_OL, VR_NONE, DicosRuleFixed},  // "Pixel Data 32Bit"
    {0x7FE00012u, VR_OD, VR_NONE, DicosRuleFixed},  // "Pixel Data 64Bit"
    {0x7FE00013u, VR_OF, VR_NONE, DicosRuleFixed},  // "Pixel Data 32Bit Float"
};

constexpr uint32_t kDicosTableSize = sizeof(kDicosTable) / sizeof(kDicosTable[0]);
constexpr uint32_t kCommandTableSize = sizeof(kCommandTable) / sizeof(kCommandTable[0]);

constexpr bool DicosTableIsSorted()
{
    for (uint32_t i = 1; i < kDicosTableSize; ++i)
        if (kDicosTable[i - 1].key >= kDicosTable[i].key)
            return false;
    return true;
}

constexpr bool CommandTableIsSorted()
{
    for (uint32_t i = 1; i < kCommandTableSize; ++i)
        if (kCommandTable[i - 1].element >= kCommandTable[i].element)
            return false;
    return true;
}

static_assert(DicosTableIsSorted(), "DICOS table must be sorted by key");
static_assert(CommandTableIsSorted(), "command table must be sorted by element");
static_assert(kDicosTableSize == 521, "DICOS table size");
static_assert(kCommandTableSize == 20, "command table size");

}  // namespace

const char* VRText(uint8_t code)
{
    return code < VR_COUNT ? TextOf(code) : nullptr;
}

const char* FindDicomVR(uint16_t group, uint16_t element)
{
    const uint32_t key = TagKey(group, element);
    const uint32_t* keys = DicomTableKeys();
    const uint32_t* end = keys + DicomTableSize();
    const uint32_t* it = std::lower_bound(keys, end, key);
    if (it == end || *it != key)
        return nullptr;
    return TextOf(DicomTableVRs()[it - keys]);
}

const char* FindCommandVR(uint16_t element)
{
    const CommandEntry* end = kCommandTable + kCommandTableSize;
    const CommandEntry* it = std::lower_bound(
        kCommandTable, end, element,
        [](const CommandEntry& entry, uint16_t value) { return entry.element < value; });
    if (it == end || it->element != element)
        return nullptr;
    return TextOf(it->vr);
}

namespace {

// A group's class and its entries [first, last) in the DICOS table.
struct GroupSlice {
    DicosGroupClass groupClass;
    uint16_t first;
    uint16_t last;
};

constexpr GroupSlice Slice(DicosGroupClass groupClass, uint16_t group)
{
    uint32_t first = 0;
    while (first < kDicosTableSize && (kDicosTable[first].key >> 16) < group)
        ++first;
    uint32_t last = first;
    while (last < kDicosTableSize && (kDicosTable[last].key >> 16) == group)
        ++last;
    return {groupClass, static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
}

GroupSlice FindGroup(uint16_t group)
{
    if ((group & 0xFF00) == 0x6000) {
        constexpr GroupSlice overlay = Slice(DicosGroupDeferring, 0x6000);
        return overlay;
    }
#define ZORVA_GROUP(g, c)                          \
    case g: {                                      \
        constexpr GroupSlice slice = Slice(c, g);  \
        static_assert(slice.last > slice.first, "group with entries"); \
        return slice;                              \
    }
    switch (group) {
    case 0x0000:
        return {DicosGroupCommand, 0, 0};
    ZORVA_GROUP(0x0002, DicosGroupDeferring)
    ZORVA_GROUP(0x0008, DicosGroupDeferring)
    ZORVA_GROUP(0x0010, DicosGroupDeferring)
    ZORVA_GROUP(0x0012, DicosGroupDeferring)
    ZORVA_GROUP(0x0018, DicosGroupDeferring)
    ZORVA_GROUP(0x0020, DicosGroupDeferring)
    ZORVA_GROUP(0x0022, DicosGroupDeferring)
    ZORVA_GROUP(0x0028, DicosGroupDeferring)
    ZORVA_GROUP(0x0040, DicosGroupDeferring)
    ZORVA_GROUP(0x0050, DicosGroupDeferring)
    ZORVA_GROUP(0x0060, DicosGroupDeferring)
    ZORVA_GROUP(0x0062, DicosGroupDeferring)
    ZORVA_GROUP(0x0088, DicosGroupDeferring)
    ZORVA_GROUP(0x0100, DicosGroupDeferring)
    ZORVA_GROUP(0x0400, DicosGroupDeferring)
    ZORVA_GROUP(0x2050, DicosGroupDeferring)
    ZORVA_GROUP(0x3300, DicosGroupDeferring)
    ZORVA_GROUP(0x4010, DicosGroupDeferring)
    ZORVA_GROUP(0x4300, DicosGroupDeferring)
    ZORVA_GROUP(0x5200, DicosGroupDeferring)
    ZORVA_GROUP(0x6100, DicosGroupDeferring)
    ZORVA_GROUP(0x7FE0, DicosGroupDeferring)
    ZORVA_GROUP(0x5400, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7029, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7031, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7033, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7037, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7039, DicosGroupDicosOnly)
    ZORVA_GROUP(0x7041, DicosGroupDicosOnly)
    default:
        return {DicosGroupNoTable, 0, 0};
    }
#undef ZORVA_GROUP
}

const DicosEntry* FindInSlice(const GroupSlice& slice, uint16_t element)
{
    const DicosEntry* begin = kDicosTable + slice.first;
    const DicosEntry* end = kDicosTable + slice.last;
    const DicosEntry* it = std::lower_bound(
        begin, end, element,
        [](const DicosEntry& entry, uint16_t value) { return (entry.key & 0xFFFF) < value; });
    if (it == end || (it->key & 0xFFFF) != element)
        return nullptr;
    return it;
}

}  // namespace

DicosGroupClass ClassifyDicosGroup(uint16_t group)
{
    return FindGroup(group).groupClass;
}

const DicosEntry* FindDicosEntry(uint16_t group, uint16_t element)
{
    const GroupSlice slice = FindGroup(group);
    return slice.first < slice.last ? FindInSlice(slice, element) : nullptr;
}

const DicosEntry* DicosTableEntries()
{
    return kDicosTable;
}

uint32_t DicosTableSize()
{
    return kDicosTableSize;
}

uint8_t ResolveDicosEntry(const DicosEntry& entry, const DicosDataSetFacts* facts)
{
    switch (entry.rule) {
    case DicosRuleFixed:
        return entry.vr;
    case DicosRuleP: {
        uint16_t first = 0;
        const bool isSigned = facts && facts->PixelRepresentation(first) >= 1 && first == 1;
        return isSigned ? entry.alt : entry.vr;
    }
    case DicosRuleV1:  // SL when V02A, IS otherwise
        return facts && facts->IsDicosVersionV02A() ? entry.alt : entry.vr;
    case DicosRuleV2:  // US when V02A or V03, IS otherwise
        return facts && facts->IsDicosVersionV02AOrV03() ? entry.alt : entry.vr;
    case DicosRuleV3:  // SS when V02 or V02A, SL otherwise
    case DicosRuleV4:  // ST when V02 or V02A, SL otherwise
        return facts && facts->IsDicosVersionV02OrV02A() ? entry.alt : entry.vr;
    case DicosRuleM: {
        if (!facts)
            return VR_NONE;
        uint16_t first = 0;
        if (facts->HasMetaVersionOtherThanV02()) {
            if (facts->PixelRepresentation(first) != 1)
                return VR_NONE;
            return first == 0 ? entry.vr : entry.alt;
        }
        if (facts->MappedValueRepresentation(first) != 1)
            return VR_NONE;
        if (first == 0)
            return entry.vr;
        if (first == 1)
            return entry.alt;
        return VR_NONE;
    }
    default:
        return VR_NONE;
    }
}

const char* FindDicosPathVR(uint16_t group, uint16_t element, const DicosDataSetFacts* facts)
{
    const GroupSlice slice = FindGroup(group);
    switch (slice.groupClass) {
    case DicosGroupCommand:
        return FindCommandVR(element);
    case DicosGroupNoTable:
        return FindDicomVR(group, element);
    case DicosGroupDeferring:
    case DicosGroupDicosOnly:
        break;
    }
    if (const DicosEntry* entry = FindInSlice(slice, element)) {
        const uint8_t vr = ResolveDicosEntry(*entry, facts);
        if (vr != VR_NONE)
            return TextOf(vr);
    }
    if (slice.groupClass == DicosGroupDeferring)
        return FindDicomVR(group, element);
    return nullptr;
}

}  // namespace DictionaryTables
}  // namespace ZORVA
