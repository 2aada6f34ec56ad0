// Helpers of the lookup-table tests: tables of a given size, LUT data attributes in
// the forms a data set may hold them (OW, US, SS, odd-length OW), and log lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"

namespace LutTest {

using ModulesTest::Elem;
using ModulesTest::Errors;
using ModulesTest::Text;
using ModulesTest::Warnings;

// A table of n words whose values cover the 16-bit range: i * 65535 / (n - 1).
inline ZORVA::Array1D<unsigned short> Ramp(uint32_t n)
{
    ZORVA::Array1D<unsigned short> v;
    v.SetSize(n, false);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned short>(n > 1 ? (uint64_t(i) * 65535u) / (n - 1) : 0);
    return v;
}

inline ZORVA::Array1D<unsigned short> Words(std::initializer_list<unsigned short> words)
{
    ZORVA::Array1D<unsigned short> v;
    for (unsigned short w : words)
        v.Add(w);
    return v;
}

enum DATA_FORM { enumDataOW, enumDataUS, enumDataSS, enumDataOddOW, enumDataOB };

// LUT data of the given words in the given form under the tag.
inline bool PutData(ZORVA::AttributeManager& manager, const ZORVA::Tag& tag, const ZORVA::Array1D<unsigned short>& words,
                    DATA_FORM nForm)
{
    using namespace ZORVA;
    switch (nForm) {
    case enumDataUS: {
        AttributeUnsignedInt16Bit a;
        a.SetTag(tag);
        a.SetValue(words);
        return manager.AddAttribute(a);
    }
    case enumDataSS: {
        AttributeSignedInt16Bit a;
        a.SetTag(tag);
        Array1D<short> v;
        for (uint32_t i = 0; i < words.GetSize(); ++i)
            v.Add(static_cast<short>(words[i]));
        a.SetValue(v);
        return manager.AddAttribute(a);
    }
    case enumDataOddOW:
    case enumDataOB: {
        AttributeOther a;
        a.SetTag(tag);
        Array1D<unsigned char> bytes;
        for (uint32_t i = 0; i < words.GetSize(); ++i) {
            bytes.Add(static_cast<unsigned char>(words[i] & 0xFF));
            bytes.Add(static_cast<unsigned char>(words[i] >> 8));
        }
        if (nForm == enumDataOddOW)
            bytes.Add(0);
        // Set through the buffer: the setters refuse an odd number of bytes for OW,
        // while a stream may still carry one.
        a.GetImpl()->SetVR(nForm == enumDataOB ? AttributeOther::enumOB : AttributeOther::enumOW);
        if (!a.GetBuffer().GrowTo(bytes.GetSize()))
            return false;
        for (uint32_t i = 0; i < bytes.GetSize(); ++i)
            a.GetBuffer()[i] = bytes[i];
        return manager.AddAttribute(a);
    }
    case enumDataOW:
    default: {
        AttributeOther a;
        a.SetTag(tag);
        a.SetValue(words);
        return manager.AddAttribute(a);
    }
    }
}

}  // namespace LutTest
