// The values of the multi-frame functional groups module that sit beside its shared
// and per-frame functional group sequences: Instance Number (0020,0013), Content
// Date (0008,0023) and Time (0008,0033), Number of Frames (0028,0008) and the
// concatenation attributes with which one multi-frame image is split over several
// instances.
//
// The CT and AIT3D functional-group modules derive from it: each of their module
// operations calls the base's first and stops when it fails, and their write and
// check size the per-frame sequence from GetNumberOfFrames. Texts are stored as
// given and checked by IsValid, which reports only the first problem. A set frame
// count of 0 is a value; for the three other 16-bit numbers 0 means absent.
#ifndef ZORVA_MODULES_MULTIFRAMEFUNCTIONALGROUPSBASE_H
#define ZORVA_MODULES_MULTIFRAMEFUNCTIONALGROUPSBASE_H

#include <cstdint>

#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class MultiframeFunctionalGroupsBase {
public:
    class MultiframeFunctionalGroupsBaseImpl;

    // Every value unset.
    MultiframeFunctionalGroupsBase();
    MultiframeFunctionalGroupsBase(const MultiframeFunctionalGroupsBase& module);
    virtual ~MultiframeFunctionalGroupsBase();
    // Releases the target's values, then copies every value.
    MultiframeFunctionalGroupsBase& operator=(const MultiframeFunctionalGroupsBase& module);
    // Every value equal: texts exactly, the frame count and the frame offset with
    // their presence, the numbers by value.
    bool operator==(const MultiframeFunctionalGroupsBase& module) const;
    bool operator!=(const MultiframeFunctionalGroupsBase& module) const;

    // Releases, then the strict read; false when an error was logged (the read goes on
    // through every attribute). A Number of Frames outside 0..65535 is an error.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes every value that is set; an attribute already in the manager is kept.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read over the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Stops at the first problem, logs it and returns false. The manager is not used.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Every value unset.
    void FreeMemory();

    // The decimal text of the number.
    bool SetInstanceNumber(int32_t nInstanceNumber);
    // 0 when the text is empty or not a number.
    int32_t GetInstanceNumber() const;
    DcsString GetInstanceNumberAsString() const;
    // Both texts stored as given.
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;
    // Sets the frame count (0 included).
    bool SetNumberOfFrames(uint16_t nNumberOfFrames);
    // 0 when unset.
    uint16_t GetNumberOfFrames() const;

    bool SetConcatenationUID(const DcsUniqueIdentifier& strUID);
    DcsString GetConcatenationUID() const;
    void DeleteConcatenationUID();
    bool SetConcatenationFrameOffsetNumber(uint32_t nOffset);
    // 0xFFFFFFFF when unset.
    uint32_t GetConcatenationFrameOffsetNumber() const;
    void DeleteConcatenationFrameOffsetNumber();
    bool SetRepresentativeFrameNumber(uint16_t nFrame);
    uint16_t GetRepresentativeFrameNumber() const;
    void DeleteRepresentativeFrameNumber();
    bool SetSopInstanceUIDOfConcatenationSource(const DcsUniqueIdentifier& strUID);
    DcsString GetSopInstanceUIDOfConcatenationSource() const;
    void DeleteSopInstanceUIDOfConcatenationSource();
    bool SetInConcatenationNumber(uint16_t nNumber);
    uint16_t GetInConcatenationNumber() const;
    void DeleteInConcatenationNumber();
    bool SetInConcatenationTotalNumber(uint16_t nNumber);
    uint16_t GetInConcatenationTotalNumber() const;
    void DeleteInConcatenationTotalNumber();

protected:
    // The read both SetAttributes (bStrict) and UpdateAttributes run.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

private:
    ImplHolder<MultiframeFunctionalGroupsBaseImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_MULTIFRAMEFUNCTIONALGROUPSBASE_H
