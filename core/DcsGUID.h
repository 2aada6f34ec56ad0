#pragma once
// 128-bit random identifier with a hexadecimal and a decimal text form.

#include <cstdint>
#include <string>

#include "core/DcsString.h"

namespace ZORVA {

class DcsGUID {
public:
    DcsGUID();

    // New random value. The generator is seeded once per process from the
    // operating system's entropy and is safe to use from several threads.
    void Generate();
    // Parses the 36-character hexadecimal form ('.' or '-' separated).
    bool Set(const std::string& str);
    bool Set(const DcsString& str);

    // "%08X.%04X.%04X.%02X%02X.%02X%02X%02X%02X%02X%02X" (36 characters).
    DcsString AsString() const;
    // "%010u.%05u.%05u.%03u%03u.%03u%03u%03u%03u%03u%03u" (48 characters).
    DcsString AsDecimalString() const;

    static DcsString GenerateAsString();
    static DcsString GenerateAsDecimalString();

    bool operator==(const DcsGUID& guid) const;
    bool operator!=(const DcsGUID& guid) const { return !(*this == guid); }

private:
    uint32_t m_nData1;
    uint16_t m_nData2;
    uint16_t m_nData3;
    uint8_t m_nData4[8];
};

}  // namespace ZORVA
