// Acquisition Context Sequence (0040,0555) with its Acquisition Context Description
// (0040,0556, ST). Each item holds a coded concept name (0040,A043), optional
// referenced frame numbers (0040,A136) and one value of the kind its Value Type
// (0040,A040) names: TEXT (0040,A160), NUMERIC (0040,A30A with the UCUM units of
// 0040,08EA), CODE (0040,A168), DATE (0040,A121), TIME (0040,A122) or PNAME (0040,A123).
// An item of any other value type (UIDREF, DATETIME, COMPOSITE, ...) keeps its value
// type text and a copy of every other element it holds, written back as read; an item
// without value type is read as a coded value.
// Every item is written, whatever its kind; referenced frame numbers are checked
// against the Number of Frames of the data set the sequence is written into.
#ifndef ZORVA_MODULES_ACQUISITIONCONTEXTSEQUENCE_H
#define ZORVA_MODULES_ACQUISITIONCONTEXTSEQUENCE_H

#include <ostream>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsNumeric.h"
#include "core/DcsPersonName.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class AcquisitionContextSequence {
public:
    class AcquisitionContextModule {
    public:
        enum VALUE_TYPE : int {
            enumUnknownValueType = 0,
            enumText = 1,
            enumNumeric = 2,
            enumCode = 3,
            enumDate = 4,
            enumTime = 5,
            enumPName = 6
        };

        class AcquisitionContextModuleImpl;

        AcquisitionContextModule();
        AcquisitionContextModule(const AcquisitionContextModule& item);
        ~AcquisitionContextModule();
        AcquisitionContextModule& operator=(const AcquisitionContextModule& item);
        // Every member equal, those of other kinds too; a NaN never equals anything.
        bool operator==(const AcquisitionContextModule& item) const;
        bool operator!=(const AcquisitionContextModule& item) const;

        // Everything back to the defaults.
        void FreeMemory();
        // The value and its kind cleared (the elements kept for a value type not modelled
        // here too); concept name, frame numbers and concept code stay.
        void DeleteValue();

        // Any code; the text of codes 1 to 6, empty for others. The elements kept for a
        // value type not modelled here are dropped.
        bool SetValueType(VALUE_TYPE nType);
        // Code 0 for a value type not modelled here, whose text GetValueTypeAsString gives.
        VALUE_TYPE GetValueType() const;
        DcsString GetValueTypeAsString() const;
        // The value type is one of the six modelled here.
        bool IsValueTypeValid() const;

        bool SetConceptName(const CodeSequence& code);
        bool GetConceptName(CodeSequence& code) const;

        bool SetReferencedFrameNumbers(const Array1D<unsigned short>& vFrames);
        bool GetReferencedFrameNumbers(Array1D<unsigned short>& vFrames) const;
        void DeleteReferencedFrameNumbers();
        bool HasReferencedFrameNumbers() const;

        // Each setter makes the item of its kind; values that fail their own check are
        // refused (false, nothing changed).
        bool SetText(const DcsUnlimitedText& strText);
        bool SetNumericValues(const Array1D<float>& vValues);
        bool SetConceptCode(const CodeSequence& code);
        bool SetDate(const DcsDate& date);
        bool SetTime(const DcsTime& time);
        bool SetPersonName(const DcsPersonName& name);
        // UCUM units of context group 82 only; the kind is not changed.
        bool SetMeasurementUnits(const CodeSequence& units);

        // Each getter gives its value only while the item is of its kind.
        DcsString GetText() const;
        bool GetNumericValues(Array1D<float>& vValues) const;
        // The decimal texts of the numbers, whatever the kind.
        bool GetNumericValues(Array1D<DcsDecimal>& vValues) const;
        bool GetMeasurementUnits(CodeSequence& units) const;
        bool GetConceptCode(CodeSequence& code) const;
        DcsDate GetDate() const;
        DcsTime GetTime() const;
        DcsString GetPersonName() const;

        AcquisitionContextModuleImpl* GetImpl();
        const AcquisitionContextModuleImpl* GetImpl() const;

        // One item: strict read (not cleared first), write, check; true when no error
        // was added.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        ImplHolder<AcquisitionContextModuleImpl> m_pImpl;
    };

    class AcquisitionContextSequenceImpl;

    // No items, an empty description.
    AcquisitionContextSequence();
    AcquisitionContextSequence(const AcquisitionContextSequence& sequence);
    ~AcquisitionContextSequence();
    AcquisitionContextSequence& operator=(const AcquisitionContextSequence& sequence);
    bool operator==(const AcquisitionContextSequence& sequence) const;
    bool operator!=(const AcquisitionContextSequence& sequence) const;

    void FreeMemory();

    Array1D<AcquisitionContextModule>& GetAcquisitionContextItems();
    const Array1D<AcquisitionContextModule>& GetAcquisitionContextItems() const;
    bool GetAcquisitionContextItems(Array1D<AcquisitionContextModule>& vItems) const;
    // Copies the items in unchecked; true.
    bool SetAcquisitionContextItems(const Array1D<AcquisitionContextModule>& vItems);
    // Refuses a text that fails the ST check.
    bool SetAcquisitionContextDescription(const DcsShortText& strDescription);
    DcsString GetAcquisitionContextDescription() const;

    AcquisitionContextSequenceImpl* GetImpl();
    const AcquisitionContextSequenceImpl* GetImpl() const;

    // The strict read fails without the sequence; the lenient one keeps what is held.
    // Neither clears first: an equal item count reads into the items held.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence (empty without items) with one item per held item.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<AcquisitionContextSequenceImpl> m_pImpl;
};

// "[Value: <type>]" and "[Value Date: <date>]", each on its own line.
std::ostream& operator<<(std::ostream& stream, const AcquisitionContextSequence::AcquisitionContextModule& item);

}  // namespace ZORVA

#endif
