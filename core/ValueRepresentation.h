// The value representations the attribute model knows, and what each one means
// for the stream: the class of value it holds, the width of one value, the form
// of its length field in explicit VR and the byte that pads a value to even
// length. Every decision by VR goes through this one table; the two-letter text
// stays what attributes report and what the stream carries.
#ifndef ZORVA_CORE_VALUEREPRESENTATION_H
#define ZORVA_CORE_VALUEREPRESENTATION_H

#include <cstdint>

namespace ZORVA {

class DcsString;

// In the alphabetical order of the texts. SD and UD are the 64-bit integer VRs.
enum class VR : std::uint8_t {
    AE, AS, AT, CS, DA, DS, DT, FD, FL, IS, LO,
    LT, OB, OD, OF, OL, OW, PN, SD, SH, SL, SQ,
    SS, ST, TM, UD, UI, UL, UN, US, UT,
    Count,
    None = 0xFF
};

// The kind of attribute that holds a value of the VR.
enum class VRClass : std::uint8_t {
    String,    // text values (AttributeString)
    Tag,       // attribute tags (AttributeTag)
    Integer,   // binary integers (the numeric attributes)
    Float,     // binary floating point (the numeric attributes)
    Other,     // other-byte values (AttributeOther)
    Unknown,   // raw bytes of unknown meaning (AttributeUnknown)
    Sequence,  // items (AttributeSequence)
    None       // no VR
};

// The length field of an element in explicit VR.
enum class VRLengthForm : std::uint8_t {
    Short,       // 2-byte length right after the VR
    Reserved32,  // 2-byte reserved field (0), then a 4-byte length
    Long64,      // 8-byte length right after the VR, no reserved field (OD)
    None
};

struct VRProperties {
    char text[3];               // "AE" ... "UT"; "" for VR::None
    VRClass valueClass;
    std::uint8_t fixedSize;     // bytes of one value when every value has that size, else 0
    VRLengthForm explicitLength;
    char padding;               // byte that pads an odd-length value
};

// One row per enumerator in its order, then the empty row of VR::None.
extern const VRProperties g_VRTable[static_cast<int>(VR::Count) + 1];

// Properties of a VR; VR::None (and any value outside the enumeration) gives the
// empty entry of class None.
inline const VRProperties& GetVRProperties(VR vr)
{
    const unsigned n = static_cast<unsigned>(vr);
    return g_VRTable[n < static_cast<unsigned>(VR::Count) ? n : static_cast<unsigned>(VR::Count)];
}

// "AE" ... "UT"; "" for VR::None.
inline const char* VRToText(VR vr) { return GetVRProperties(vr).text; }

// The VR of two bytes as they stand in a stream ('A', 'E' ...): upper-case letters
// only; anything else is VR::None.
VR VRFromBytes(char a, char b);

// The VR of a text: exactly two narrow upper-case letters naming a VR, else VR::None.
VR VRFromText(const DcsString& strVR);
VR VRFromText(const char* pVR);

inline VRClass GetVRClass(VR vr) { return GetVRProperties(vr).valueClass; }
inline bool IsStringVR(VR vr) { return GetVRClass(vr) == VRClass::String; }
inline bool IsOtherVR(VR vr) { return GetVRClass(vr) == VRClass::Other; }
inline bool IsNumericVR(VR vr)
{
    const VRClass c = GetVRClass(vr);
    return c == VRClass::Integer || c == VRClass::Float;
}

}  // namespace ZORVA

#endif
