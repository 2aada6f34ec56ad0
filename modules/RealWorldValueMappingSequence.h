// Real World Value Mapping Sequence (0040,9096): items that map a range of stored
// pixel values, from a first to a last value mapped (16-bit, signed or unsigned), to
// real-world values, linearly (slope and intercept) or through a table of doubles,
// with an explanation, a label and the measurement units.
//
// The form of an item's first and last value mapped (SS or US) follows the VR read
// or the setter used. The item's Mapped Value Representation (0060,7006) states the
// expected form (0 unsigned, 1 signed); in "V02" objects the object's Pixel
// Representation (0028,0103) states it instead, and the strict read then takes the
// representation from there.
//
// Reads return true when they added no error to the log. Writes are false when a
// value could not be stored (logged) or when a first or last value mapped holds no
// attribute at all (not logged). The validation of an item takes the object's data
// set (for the DICOS Version and, in "V02", the Pixel Representation).
#ifndef ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCE_H
#define ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/MeasurementUnitsCodeSequence.h"

namespace ZORVA {

class AttributeManager;
class CodeSequence;
class ErrorLog;

class RealWorldValueMappingSequence {
public:
    // One mapping.
    class RealWorldValueItem {
    public:
        class RealWorldValueItemImpl;

        // Representation 0 not set, empty unsigned first and last value mapped (with
        // their tags), no slope or intercept, no table, empty texts, UCUM units.
        RealWorldValueItem();
        RealWorldValueItem(const RealWorldValueItem& item);
        ~RealWorldValueItem();
        RealWorldValueItem& operator=(const RealWorldValueItem& item);

        // Slopes, intercepts and table values equal within 1e-8; everything else exactly.
        bool operator==(const RealWorldValueItem& item) const;
        bool operator!=(const RealWorldValueItem& item) const;

        // Representation 1 and the signed form, respectively 0 and the unsigned form;
        // both values stored.
        bool SetFirstAndLastValueMapped(short nFirst, short nLast);
        bool SetFirstAndLastValueMapped(unsigned short nFirst, unsigned short nLast);
        // False unless both hold the asked form with a value.
        bool GetFirstAndLastValueMapped(short& nFirst, short& nLast) const;
        bool GetFirstAndLastValueMapped(unsigned short& nFirst, unsigned short& nLast) const;
        bool IsSigned() const;
        bool IsUnsigned() const;
        // 0 when not set.
        unsigned short GetMappedValueRepresentation() const;
        bool HasMappedValueRepresentation() const;

        // Both together; the getter is false (outputs untouched) unless both are set.
        bool SetSlopeAndIntercept(double fSlope, double fIntercept);
        bool GetSlopeAndIntercept(double& fSlope, double& fIntercept) const;
        // 0 when not set.
        double GetSlope() const;
        double GetIntercept() const;

        // Real World Value LUT Data: copied in / out (the held table itself changes nothing).
        bool SetLUTData(const Array1D<double>& vData);
        bool GetLUTData(Array1D<double>& vData) const;
        Array1D<double>& GetLUTData();
        const Array1D<double>& GetLUTData() const;

        // Stored without a check; written as LO and SH.
        bool SetLUTExplanation(const DcsString& strExplanation);
        bool SetLUTLabel(const DcsString& strLabel);
        DcsString GetLUTExplanation() const;
        DcsString GetLUTLabel() const;

        // Copies every field of the coded entry, the coding scheme fields included.
        bool SetMeasurementUnits(const CodeSequence& units);
        MeasurementUnitsCodeSequence& GetMeasurementUnits();
        const MeasurementUnitsCodeSequence& GetMeasurementUnits() const;

        // Strict read of one sequence item, after FreeMemory.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read into the held values.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the item's attributes into one sequence item.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Checks the values; the manager is the object's data set.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
        // Back to the defaults.
        void FreeMemory();

    private:
        bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<RealWorldValueItemImpl> m_pImpl;
    };

    class ImplRealWorldValueMappingSequence;

    // No items.
    RealWorldValueMappingSequence();
    RealWorldValueMappingSequence(const RealWorldValueMappingSequence& sequence);
    virtual ~RealWorldValueMappingSequence();
    RealWorldValueMappingSequence& operator=(const RealWorldValueMappingSequence& sequence);

    // The same number of items, equal pairwise in order.
    bool operator==(const RealWorldValueMappingSequence& sequence) const;
    bool operator!=(const RealWorldValueMappingSequence& sequence) const;

    // Copies the items in (the held array itself changes nothing) / out.
    bool SetRealWorldValueItems(const Array1D<RealWorldValueItem>& vItems);
    bool GetRealWorldValueItems(Array1D<RealWorldValueItem>& vItems) const;
    // The held items, to fill in place.
    Array1D<RealWorldValueItem>& GetRealWorldValueItems();
    const Array1D<RealWorldValueItem>& GetRealWorldValueItems() const;

    // Deletes every item.
    void FreeMemory();

    // Strict read of (0040,9096), after FreeMemory; an absent sequence or one without
    // items leaves no items and is no error.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes (0040,9096) with one item each; nothing when there are no items.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read; the held items are kept (and read into) when the counts agree.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every item checked against the object's data set.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplRealWorldValueMappingSequence> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_REALWORLDVALUEMAPPINGSEQUENCE_H
