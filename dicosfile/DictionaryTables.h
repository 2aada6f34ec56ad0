// The constant tag -> VR tables behind LookupVR and LookupDicomVR, usable without
// any value type: answers are static two-letter texts (or null for an unknown tag).
// The tables are constexpr arrays: nothing is built at start-up and every thread
// may read them at any time.
#ifndef ZORVA_DICOSFILE_DICTIONARYTABLES_H
#define ZORVA_DICOSFILE_DICTIONARYTABLES_H

#include <cstdint>

#include "core/ValueRepresentation.h"

namespace ZORVA {
namespace DictionaryTables {

// Every VR either dictionary can answer: the codes are those of the VR
// enumeration (core/ValueRepresentation.h), kept in a byte.
enum VRCode : uint8_t {
    VR_AE = static_cast<uint8_t>(VR::AE),
    VR_AS = static_cast<uint8_t>(VR::AS),
    VR_AT = static_cast<uint8_t>(VR::AT),
    VR_CS = static_cast<uint8_t>(VR::CS),
    VR_DA = static_cast<uint8_t>(VR::DA),
    VR_DS = static_cast<uint8_t>(VR::DS),
    VR_DT = static_cast<uint8_t>(VR::DT),
    VR_FD = static_cast<uint8_t>(VR::FD),
    VR_FL = static_cast<uint8_t>(VR::FL),
    VR_IS = static_cast<uint8_t>(VR::IS),
    VR_LO = static_cast<uint8_t>(VR::LO),
    VR_LT = static_cast<uint8_t>(VR::LT),
    VR_OB = static_cast<uint8_t>(VR::OB),
    VR_OD = static_cast<uint8_t>(VR::OD),
    VR_OF = static_cast<uint8_t>(VR::OF),
    VR_OL = static_cast<uint8_t>(VR::OL),
    VR_OW = static_cast<uint8_t>(VR::OW),
    VR_PN = static_cast<uint8_t>(VR::PN),
    VR_SD = static_cast<uint8_t>(VR::SD),
    VR_SH = static_cast<uint8_t>(VR::SH),
    VR_SL = static_cast<uint8_t>(VR::SL),
    VR_SQ = static_cast<uint8_t>(VR::SQ),
    VR_SS = static_cast<uint8_t>(VR::SS),
    VR_ST = static_cast<uint8_t>(VR::ST),
    VR_TM = static_cast<uint8_t>(VR::TM),
    VR_UD = static_cast<uint8_t>(VR::UD),
    VR_UI = static_cast<uint8_t>(VR::UI),
    VR_UL = static_cast<uint8_t>(VR::UL),
    VR_UN = static_cast<uint8_t>(VR::UN),
    VR_US = static_cast<uint8_t>(VR::US),
    VR_UT = static_cast<uint8_t>(VR::UT),
    VR_COUNT = static_cast<uint8_t>(VR::Count),
    VR_NONE = static_cast<uint8_t>(VR::None)
};

inline VR ToVR(uint8_t code) { return code < VR_COUNT ? static_cast<VR>(code) : VR::None; }

// "AE" ... "UT" for a code below VR_COUNT, null otherwise.
const char* VRText(uint8_t code);

inline uint32_t TagKey(uint16_t group, uint16_t element)
{
    return (static_cast<uint32_t>(group) << 16) | element;
}

// ---- Plain DICOM dictionary ----------------------------------------------------
// Sorted keys (group << 16 | element) and their VR codes.
const uint32_t* DicomTableKeys();
const uint8_t* DicomTableVRs();
uint32_t DicomTableSize();

// VR text of a plain DICOM tag, null when the DICOM dictionary does not know it.
const char* FindDicomVR(uint16_t group, uint16_t element);

// ---- DICOS dictionary ------------------------------------------------------------
// The command group (0000): VR text of an element, null when not in the table.
const char* FindCommandVR(uint16_t element);

enum DicosGroupClass {
    DicosGroupCommand,     // group 0000: the command table only
    DicosGroupDeferring,   // DICOS table, unknown elements go to the DICOM dictionary
    DicosGroupDicosOnly,   // DICOS table, unknown elements are unknown
    DicosGroupNoTable      // no DICOS table: the DICOM dictionary answers
};
DicosGroupClass ClassifyDicosGroup(uint16_t group);

// How an entry of the DICOS tables chooses its VR.
enum DicosRule : uint8_t {
    DicosRuleFixed,  // one VR
    DicosRuleP,      // unsigned VR, or the signed one for Pixel Representation 1
    DicosRuleV1,     // Series Number: SL for V02A, IS otherwise
    DicosRuleV2,     // Number Of Frames: US for V02A or V03, IS otherwise
    DicosRuleV3,     // Bin Number: SS for V02 or V02A, SL otherwise
    DicosRuleV4,     // Lower/Higher Energy, Energy Resolution: ST for V02 or V02A, SL otherwise
    DicosRuleM       // Real World Value First/Last Value Mapped
};

struct DicosEntry {
    uint32_t key;    // group << 16 | element; groups 6000-60FF are stored as 6000
    uint8_t vr;      // fixed VR, or the first (unsigned / default) VR of a rule
    uint8_t alt;     // the second VR of a rule, VR_NONE for a fixed entry
    uint8_t rule;    // DicosRule
};

// The DICOS entry of a tag (group 60xx is looked up in the shared overlay table);
// null when the DICOS tables do not hold it.
const DicosEntry* FindDicosEntry(uint16_t group, uint16_t element);

// All DICOS entries in key order (for checks and tools).
const DicosEntry* DicosTableEntries();
uint32_t DicosTableSize();

// What the dependent DICOS entries need to know about the data set a tag is looked
// up for. A null pointer stands for an empty data set.
class DicosDataSetFacts {
public:
    virtual ~DicosDataSetFacts() {}
    // Pixel Representation (0028,0103), searching the top-level data set too:
    // the number of values (0 when absent) and, when there is one, the first value.
    virtual uint32_t PixelRepresentation(uint16_t& first) const = 0;
    // Mapped Value Representation (0060,7006) in this data set alone, as above.
    virtual uint32_t MappedValueRepresentation(uint16_t& first) const = 0;
    // True when Meta DICOS Version (0002,0004) is present with exactly one value
    // that is not "V02".
    virtual bool HasMetaVersionOtherThanV02() const = 0;
    // The version predicates of the DICOS version rule on this data set.
    virtual bool IsDicosVersionV02A() const = 0;
    virtual bool IsDicosVersionV02AOrV03() const = 0;
    virtual bool IsDicosVersionV02OrV02A() const = 0;
};

// VR code a DICOS entry answers for a data set; VR_NONE when its rule yields none.
uint8_t ResolveDicosEntry(const DicosEntry& entry, const DicosDataSetFacts* facts);

// The DICOS path of a look-up: command table for group 0000, DICOS tables with
// their deferral rules otherwise. Null when the tag is unknown.
const char* FindDicosPathVR(uint16_t group, uint16_t element, const DicosDataSetFacts* facts);

}  // namespace DictionaryTables
}  // namespace ZORVA

#endif
