// The Frame Content functional-group macro: the Frame Content Sequence (0020,9111)
// of one functional group item, with a single item holding the frame's acquisition
// number, reference and acquisition date-times, acquisition duration, dimension index
// values, temporal position index, stack membership, comments and label.
//
// The manager given is the functional group item. When its Image Frame Type Sequence
// (0018,9329) gives "ORIGINAL" as value 1 of Frame Type, the duration and both
// date-times are required. The Dimension Index Sequence (0020,9222) is looked up in the
// top-level data set the item belongs to (the root of its parents; the manager itself
// when it has no parent): when present, there must be exactly one dimension index
// value per item of it. Neither condition is kept: the read and the check evaluate
// them afresh from the manager they are given.
//
// Set and not set: the acquisition number and the duration are set once a value is
// stored (0 included); the two index numbers are not set at 0, the texts and the list
// when empty. Setters store without a check; IsValid checks.
#ifndef ZORVA_MODULES_FRAMECONTENTMACRO_H
#define ZORVA_MODULES_FRAMECONTENTMACRO_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class FrameContentMacro {
public:
    class FrameContentMacroImpl;

    // Every value not set.
    FrameContentMacro();
    // An own record with every value copied.
    FrameContentMacro(const FrameContentMacro& macro);
    virtual ~FrameContentMacro();

    // Replaces all ten values by the other's (also those the other does not set).
    FrameContentMacro& operator=(const FrameContentMacro& macro);
    // All ten values equal: the acquisition number and the duration both not set or
    // both set and equal (a NaN duration never matches), texts exact, the dimension
    // index values in count and order, the index numbers equal.
    bool operator==(const FrameContentMacro& macro) const;
    bool operator!=(const FrameContentMacro& macro) const;

    // Every value back to not set.
    void FreeMemory();

    // Module operations.
    // FreeMemory, then the strict read. The result follows the attributes the read
    // requires (the conditional ones and, under a Stack ID, In-Stack Position Number) and
    // the dimension count; a wrong count of an optional value is logged but does not fail.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the Frame Content Sequence with one item holding every value that is set.
    // False when the sequence cannot be made or a number is refused; an attribute that
    // cannot be created is logged without failing the write.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements, over the current values: only what the item holds
    // changes. False when the sequence is absent or does not hold one item.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Checks the values against the condition and the dimension count found in the
    // manager; every check runs, each failure is one error.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Frame Acquisition Number (0020,9156), US.
    bool SetFrameAcquisitionNumber(uint16_t nNumber);
    uint16_t GetFrameAcquisitionNumber() const;  // 0 when not set
    void DeleteFrameAcquisitionNumber();

    // Frame Reference DateTime (0018,9151), DT: held as the text the date-time composes;
    // false (and the text left as the composition leaves it) for an invalid date-time.
    // The getter parses the held text; an empty date-time when it does not parse.
    bool SetFrameReferenceDateTime(const DcsDateTime& dateTime);
    DcsDateTime GetFrameReferenceDateTime() const;
    void DeleteFrameReferenceDateTime();

    // Frame Acquisition DateTime (0018,9074), DT, as the reference date-time.
    bool SetFrameAcquisitionDateTime(const DcsDateTime& dateTime);
    DcsDateTime GetFrameAcquisitionDateTime() const;
    void DeleteFrameAcquisitionDateTime();

    // Frame Acquisition Duration (0018,9220), FD.
    bool SetFrameAcquisitionDuration(double fDuration);
    double GetFrameAcquisitionDuration() const;  // 0.0 when not set
    void DeleteFrameAcquisitionDuration();

    // Dimension Index Values (0020,9157), UL, one or more.
    bool SetDimensionIndexValues(const Array1D<unsigned int>& values);
    bool GetDimensionIndexValues(Array1D<unsigned int>& values) const;
    Array1D<unsigned int>& GetDimensionIndexValues();
    const Array1D<unsigned int>& GetDimensionIndexValues() const;
    void DeleteDimensionIndexValues();

    // Temporal Position Index (0020,9128), UL; 0 is not set.
    bool SetTemporalPositionIndex(uint32_t nIndex);
    uint32_t GetTemporalPositionIndex() const;
    void DeleteTemporalPositionIndex();

    // Stack ID (0020,9056), SH.
    bool SetStackID(const DcsString& strStackID);
    DcsString GetStackID() const;
    void DeleteStackID();

    // In-Stack Position Number (0020,9057), UL; 0 is not set.
    bool SetInStackPositionNumber(uint32_t nNumber);
    uint32_t GetInStackPositionNumber() const;
    void DeleteInStackPositionNumber();

    // Frame Comments (0020,9158), LT.
    bool SetFrameComments(const DcsString& strComments);
    DcsString GetFrameComments() const;
    void DeleteFrameComments();

    // Frame Label (0020,9453), LO.
    bool SetFrameLabel(const DcsString& strLabel);
    DcsString GetFrameLabel() const;
    void DeleteFrameLabel();

protected:
    // The strict (bStrict) or lenient read of the sequence's single item.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Whether the manager's Image Frame Type Sequence has one item whose Frame Type has
    // four values, the first "ORIGINAL". A sequence without exactly one item, or a
    // Frame Type with another count, is logged and counts as not met.
    static bool IsConditionMet(AttributeManager& manager, ErrorLog& errorlog);
    // The number of items of the Dimension Index Sequence of the top-level data set the
    // manager belongs to; 0 when absent.
    static uint32_t GetDimensionIndexSequenceCount(AttributeManager& manager, ErrorLog& errorlog);

private:
    ImplHolder<FrameContentMacroImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_FRAMECONTENTMACRO_H
