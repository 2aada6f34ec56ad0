#pragma once
// Date-time (DT) value: date, optional time and UTC offset, or a range of two.

#include <cstdint>

#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class DcsDateTime {
public:
    class ImplDcsDateTime;

    DcsDateTime();
    DcsDateTime(const DcsDate& dcsDate, const DcsTime& dcsTime);
    DcsDateTime(const DcsDateTime& dt);
    DcsDateTime& operator=(const DcsDateTime& dt);
    virtual ~DcsDateTime();

    bool operator==(const DcsDateTime& dt) const;
    bool operator!=(const DcsDateTime& dt) const;

    void FreeMemory();
    bool IsEmpty() const;

    // Offsets are signed HHMM numbers (-0500 is -500) in -1200 to 1400.
    bool Set(const DcsDate& dcsdate, const DcsTime& dcsTime, int16_t nOffset);
    bool Set(const DcsDate& dcsdate, const DcsTime& dcsTime);
    bool Set(const DcsDate& dcsdate, int16_t nOffset);
    bool Set(const DcsDate& dcsdate);
    bool SetRangeStart(const DcsDate& dcsDateStart, const DcsTime& dcsTimeStart, int16_t nOffsetStart);
    bool SetRangeStart(const DcsDate& dcsDateStart, const DcsTime& dcsTimeStart);
    bool SetRangeEnd(const DcsDate& dcsDateEnd, const DcsTime& dcsTimeEnd, int16_t nOffsetEnd);
    bool SetRangeEnd(const DcsDate& dcsDateEnd, const DcsTime& dcsTimeEnd);
    bool SetNow();
    // Parses DT text.
    bool Set(const DcsString& str);

    bool Get(DcsDate& dcsDate, DcsTime& dcsTime, int16_t& nOffset) const;
    bool Get(DcsString& str) const;
    DcsString Get() const;

    virtual bool IsValid() const;

private:
    ImplHolder<ImplDcsDateTime> m_pImpl;
};

}  // namespace ZORVA
