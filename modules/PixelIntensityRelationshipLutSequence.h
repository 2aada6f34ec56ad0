// Pixel Intensity Relationship LUT Sequence (0028,9422): lookup tables that relate the
// stored pixel values of a frame to intensity. Each item holds LUT Descriptor
// (0028,3002; entries, first value mapped, bits), LUT Data (0028,3006) and Pixel
// Intensity Relationship LUT Function (0028,9474, "TO_LOG" or "TO_LINEAR").
//
// An item keeps the first value mapped and the data each in one signedness: the
// descriptor is written as SS or US after the first value mapped. LUT Data is written
// as OW and read as SS, US or OW; OW data take the signedness of the first value
// mapped. A descriptor's number of entries 0 stands for 65536; tables of more than
// 65536 entries are not written.
//
// Reads log what they find wrong and go on with the next attribute; the item read is
// false when a strict read misses a required attribute, when the data do not match
// the descriptor, when an attribute has a VR it cannot take, or when OW data have an
// odd length. Writes are false only when something could not be stored (logged). A
// valid sequence has exactly one "TO_LINEAR" item and data of one signedness.
#ifndef ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTSEQUENCE_H
#define ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTSEQUENCE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class PixelIntensityRelationshipLutSequence {
public:
    // One table.
    class PixelIntensityRelationshipLUT {
    public:
        class PixelIntensityRelationshipLUTImpl;

        enum LUT_FUNCTION : int { enumUnknownLUTFunction = 0, enumToLog = 1, enumToLinear = 2 };

        // No data, no first value mapped, no function.
        PixelIntensityRelationshipLUT();
        PixelIntensityRelationshipLUT(const PixelIntensityRelationshipLUT& item);
        ~PixelIntensityRelationshipLUT();
        PixelIntensityRelationshipLUT& operator=(const PixelIntensityRelationshipLUT& item);

        // All five values equal (arrays element by element, the function text exactly).
        bool operator==(const PixelIntensityRelationshipLUT& item) const;
        bool operator!=(const PixelIntensityRelationshipLUT& item) const;

        // Replace the first value mapped of either signedness; true.
        bool SetFirstValueMapped(unsigned short nFirstValueMapped);
        bool SetFirstValueMapped(short nFirstValueMapped);
        // False when no first value mapped of that signedness is held.
        bool GetFirstValueMapped(unsigned short& nFirstValueMapped) const;
        bool GetFirstValueMapped(short& nFirstValueMapped) const;

        // Replace the data of either signedness; true.
        bool SetLUTData(const Array1D<unsigned short>& vData);
        bool SetLUTData(const Array1D<short>& vData);
        // The data of one signedness, to read or to fill; both forms empty the data of
        // the other signedness first.
        Array1D<unsigned short>& GetUnsignedLUTData();
        const Array1D<unsigned short>& GetUnsignedLUTData() const;
        Array1D<short>& GetSignedLUTData();
        const Array1D<short>& GetSignedLUTData() const;

        bool HasUnsignedLUTData() const;
        bool HasSignedLUTData() const;
        bool HasUnsignedFirstValueMapped() const;
        bool HasSignedFirstValueMapped() const;

        // Only enumToLog and enumToLinear are stored; anything else is false.
        bool SetLUTFunction(LUT_FUNCTION nFunction);
        LUT_FUNCTION GetLUTFunction() const;
        // The stored text (a text read from a file is kept as it was).
        DcsString GetLUTFunctionAsString() const;

        static bool IsValidLUTFunction(LUT_FUNCTION nFunction);
        static bool IsValidLUTFunction(const DcsString& strFunction);
        static LUT_FUNCTION LUTFunctionFromString(const DcsString& strFunction);
        static DcsString LUTFunctionToString(LUT_FUNCTION nFunction);

        // Empties every value.
        void FreeMemory();
        // Strict read of one sequence item, after FreeMemory.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read: attributes the item does not hold keep their values.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the table into one sequence item.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Data, function and first value mapped present, the function one of the two
        // texts; the manager is not used.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<PixelIntensityRelationshipLUTImpl> m_pImpl;
    };

    class PixelIntensityRelationshipLutSequenceImpl;

    // No items.
    PixelIntensityRelationshipLutSequence();
    PixelIntensityRelationshipLutSequence(const PixelIntensityRelationshipLutSequence& sequence);
    virtual ~PixelIntensityRelationshipLutSequence();
    PixelIntensityRelationshipLutSequence& operator=(const PixelIntensityRelationshipLutSequence& sequence);

    // The same number of items, equal pairwise in order.
    bool operator==(const PixelIntensityRelationshipLutSequence& sequence) const;
    bool operator!=(const PixelIntensityRelationshipLutSequence& sequence) const;

    // Copies the items in (the held array itself changes nothing) / out.
    bool SetPixelIntensityRelationshipLUTs(const Array1D<PixelIntensityRelationshipLUT>& vItems);
    bool GetPixelIntensityRelationshipLUTs(Array1D<PixelIntensityRelationshipLUT>& vItems) const;
    // The held items, to fill in place.
    Array1D<PixelIntensityRelationshipLUT>& GetPixelIntensityRelationshipLUTs();
    const Array1D<PixelIntensityRelationshipLUT>& GetPixelIntensityRelationshipLUTs() const;

    // Deletes every item.
    void FreeMemory();

    // Strict read of (0028,9422) from the functional-group item, after FreeMemory.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes (0028,9422) with one item each; nothing when there are no items.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read; the held items are read into when the counts agree.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // At least one item, exactly one "TO_LINEAR" item, data of one signedness; the
    // items themselves are checked by their own IsValid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<PixelIntensityRelationshipLutSequenceImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PIXELINTENSITYRELATIONSHIPLUTSEQUENCE_H
