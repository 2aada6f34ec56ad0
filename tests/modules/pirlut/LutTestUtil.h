// Data sets of the lookup-table tests: 16-bit and raw-byte attributes built directly
// (tables of up to 65536 entries), sequences with items, and a dump of a manager that
// shows raw bytes and nested items.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "memory/MemoryBuffer.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "modules/RealWorldValueMappingSequence.h"

namespace LutTest {

using ModulesTest::Elem;

// n values of a recognisable ramp; signed tables run through negative values.
inline std::vector<unsigned short> UnsignedRamp(uint32_t n)
{
    std::vector<unsigned short> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned short>((i * 7u + 3u) & 0xFFFF);
    return v;
}

inline std::vector<short> SignedRamp(uint32_t n)
{
    std::vector<short> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<short>(static_cast<int>(i % 4096) * 16 - 32768 + static_cast<int>(i / 4096));
    return v;
}

template <class T>
inline ZORVA::Array1D<T> ToArray(const std::vector<T>& values)
{
    ZORVA::Array1D<T> array;
    if (!values.empty()) {
        array.SetSize(static_cast<uint32_t>(values.size()), false);
        for (size_t i = 0; i < values.size(); ++i)
            array[static_cast<uint32_t>(i)] = values[i];
    }
    return array;
}

template <class T>
inline std::vector<T> ToVector(const ZORVA::Array1D<T>& array)
{
    std::vector<T> values;
    for (uint32_t i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// A US or SS attribute holding the values.
inline void PutWords(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                     const std::vector<unsigned short>& values)
{
    ZORVA::AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(ZORVA::Tag(nGroup, nElement));
    attribute.SetValue(ToArray(values));
    manager.AddAttribute(attribute);
}

inline void PutWords(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                     const std::vector<short>& values)
{
    ZORVA::AttributeSignedInt16Bit attribute;
    attribute.SetTag(ZORVA::Tag(nGroup, nElement));
    attribute.SetValue(ToArray(values));
    manager.AddAttribute(attribute);
}

// An OW (or OB) attribute holding exactly these bytes, an odd count included.
inline void PutBytes(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement, const char* pVR,
                     const std::vector<unsigned char>& bytes)
{
    ZORVA::AttributeOther attribute;
    attribute.SetTag(ZORVA::Tag(nGroup, nElement));
    ZORVA::MemoryBuffer& buffer = attribute.GetBuffer();
    if (!bytes.empty()) {
        buffer.GrowTo(bytes.size());
        std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
    }
    attribute.GetImpl()->SetVR(ZORVA::DcsString(pVR));
    manager.AddAttribute(attribute);
}

// The little-endian bytes of 16-bit words (the machine order of the tests' hosts).
template <class T>
inline std::vector<unsigned char> WordBytes(const std::vector<T>& words)
{
    std::vector<unsigned char> bytes;
    for (T w : words) {
        const unsigned short u = static_cast<unsigned short>(w);
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return bytes;
}

// A sequence under the tag with n empty items (parent: the manager); its items.
inline std::vector<ZORVA::AttributeManager*> AddSequence(ZORVA::AttributeManager& manager, uint16_t nGroup,
                                                         uint16_t nElement, uint32_t nItems)
{
    std::vector<ZORVA::AttributeManager*> items;
    ZORVA::AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(ZORVA::Tag(nGroup, nElement), pSequence, true, false) || !pSequence)
        return items;
    pSequence->Allocate(nItems, &manager);
    for (uint32_t i = 0; i < nItems; ++i)
        items.push_back((*pSequence)[i]);
    return items;
}

// Every attribute in tag order: "(gggg,eeee) VR values", raw bytes as "<n bytes>",
// sequences as "[item|item]" with each item dumped the same way; joined by "|" inside
// an item and by "; " between items.
inline std::string Dump(ZORVA::AttributeManager& manager)
{
    using namespace ZORVA;
    Array1D<AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    std::string s;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        char tag[16];
        std::snprintf(tag, sizeof(tag), "(%.4X,%.4X)", unsigned(list[i].m_Tag.GetGroup()),
                      unsigned(list[i].m_Tag.GetElement()));
        s += (i ? "|" : "") + std::string(tag) + " " + ModulesTest::Text(list[i].m_strVR) + " ";
        AttributeCommon* p = list[i].m_pAttribute;
        if (AttributeSequence* pSequence = dynamic_cast<AttributeSequence*>(p)) {
            s += "[";
            for (uint64_t n = 0; n < pSequence->GetNumberOfItems(); ++n)
                s += (n ? "; " : "") + ((*pSequence)[n] ? Dump(*(*pSequence)[n]) : std::string("(null)"));
            s += "]";
            continue;
        }
        if (AttributeOther* pOther = dynamic_cast<AttributeOther*>(p)) {
            s += "<" + std::to_string(pOther->GetBuffer().GetSize()) + " bytes>";
            continue;
        }
        if (AttributeString* pString = dynamic_cast<AttributeString*>(p)) {
            for (uint32_t v = 0; v < pString->GetSize(); ++v)
                s += (v ? "\\" : "") + ModulesTest::Text(*(*pString)[v]);
            continue;
        }
        using ModulesTest::DumpNumbers;
        DumpNumbers<AttributeUnsignedInt16Bit>(p, s) || DumpNumbers<AttributeSignedInt16Bit>(p, s) ||
            DumpNumbers<AttributeUnsignedInt32Bit>(p, s) || DumpNumbers<AttributeSignedInt32Bit>(p, s) ||
            DumpNumbers<AttributeFloat>(p, s) || DumpNumbers<AttributeDouble>(p, s);
    }
    return s;
}

// A sequence holding the LUTs.
inline ZORVA::PixelIntensityRelationshipLutSequence MakeSequence(
    const std::vector<ZORVA::PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT>& luts)
{
    ZORVA::Array1D<ZORVA::PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT> items;
    for (const auto& lut : luts)
        items.Add(lut);
    ZORVA::PixelIntensityRelationshipLutSequence sequence;
    sequence.SetPixelIntensityRelationshipLUTs(items);
    return sequence;
}

// A real world value mapping of the unsigned values 0 to 4095, valid as it stands.
inline ZORVA::RealWorldValueMappingSequence::RealWorldValueItem ValidUnsignedItem()
{
    using namespace ZORVA;
    RealWorldValueMappingSequence::RealWorldValueItem item;
    item.SetFirstAndLastValueMapped(static_cast<unsigned short>(0), static_cast<unsigned short>(4095));
    item.SetSlopeAndIntercept(0.5, -1024.0);
    item.SetLUTExplanation(DcsString("density"));
    item.SetLUTLabel(DcsString("HU"));
    MeasurementUnitsCodeSequence units;
    units.SetCodeValue(DcsShortString("mm"));
    units.SetCodeMeaning(DcsLongString("millimeter"));
    item.SetMeasurementUnits(units);
    return item;
}

// A sequence holding the items.
inline ZORVA::RealWorldValueMappingSequence MakeSequence(
    const std::vector<ZORVA::RealWorldValueMappingSequence::RealWorldValueItem>& items)
{
    ZORVA::Array1D<ZORVA::RealWorldValueMappingSequence::RealWorldValueItem> array;
    for (const auto& item : items)
        array.Add(item);
    ZORVA::RealWorldValueMappingSequence sequence;
    sequence.SetRealWorldValueItems(array);
    return sequence;
}

}  // namespace LutTest
