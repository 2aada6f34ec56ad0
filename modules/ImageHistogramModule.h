// The image histogram module: the Histogram Sequence (0060,3000) of an image, one
// item per histogram with its number of bins, first and last bin values, bin width,
// optional explanation and bin counts.
//
// The first and last bin values exist in four widths, each at its own tag: 16-bit
// (0060,3004)/(0060,3006) as US or SS, 32-bit (0060,4004)/(0060,4006) as UL or SL,
// 64-bit (0060,5004)/(0060,5006) as UD or SD and 32-bit float (0060,6004)/(0060,6006)
// as FL. An item may hold several widths at once and writes every one it holds; the
// SOP Class UID (0008,0016) of the data set decides which width is required, and
// Pixel Representation (0028,0103) which sign the integer widths must have. Both are
// looked up in the manager an item is given and then in its top-level manager, so an
// item checked against a sequence item of an object's data set, or against the data
// set itself, sees the object's values.
//
// Results follow the module convention: an operation is true when it added no error.
#ifndef ZORVA_MODULES_IMAGEHISTOGRAMMODULE_H
#define ZORVA_MODULES_IMAGEHISTOGRAMMODULE_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ImageHistogramModule {
public:
    // One histogram.
    class HistogramSequenceItem {
    public:
        class ImplHistogramSequenceItem;

        // Every value absent, Number of Bins and Bin Width 0, no data.
        HistogramSequenceItem();
        HistogramSequenceItem(const HistogramSequenceItem& item);
        ~HistogramSequenceItem();
        HistogramSequenceItem& operator=(const HistogramSequenceItem& item);

        // Equal numbers, explanations both absent or equal, each bin value absent in
        // both or present in both in the same form with the same value (a float NaN
        // never equals), and equal data.
        bool operator==(const HistogramSequenceItem& item) const;
        bool operator!=(const HistogramSequenceItem& item) const;

        // Numbers to 0, data released, every value absent.
        void FreeMemory();
        // FreeMemory, then the strict read of one item: Number of Bins, Bin Width and
        // Histogram Data required, and the bin values of the SOP class's width checked
        // against Pixel Representation.
        bool SetAttributes(AttributeManager& item, ErrorLog& errorlog);
        // The lenient read: what the item holds replaces the values, nothing required.
        bool UpdateAttributes(AttributeManager& item, ErrorLog& errorlog);
        // Writes Number of Bins and Bin Width, and what is present of the rest.
        bool GetAttributes(AttributeManager& item, ErrorLog& errorlog);
        // Checks the values against the manager's (or its top-level manager's) SOP
        // Class UID and Pixel Representation; Histogram Data must hold Number of Bins
        // values.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

        bool SetNumberOfBins(uint16_t nBins);
        uint16_t GetNumberOfBins() const;
        bool SetBinWidth(uint16_t nWidth);
        uint16_t GetBinWidth() const;

        // The integer forms: the width's value becomes present and held in the
        // argument's sign (US/SS, UL/SL, UD/SD); the other widths stay as they are.
        bool SetFirstBinValue(uint16_t nValue);
        bool SetFirstBinValue(int16_t nValue);
        bool SetFirstBinValue(uint32_t nValue);
        bool SetFirstBinValue(int32_t nValue);
        bool SetFirstBinValue(uint64_t nValue);
        bool SetFirstBinValue(int64_t nValue);
        bool SetFirstBinValue(float fValue);
        bool SetLastBinValue(uint16_t nValue);
        bool SetLastBinValue(int16_t nValue);
        bool SetLastBinValue(uint32_t nValue);
        bool SetLastBinValue(int32_t nValue);
        bool SetLastBinValue(uint64_t nValue);
        bool SetLastBinValue(int64_t nValue);
        bool SetLastBinValue(float fValue);

        // Integer forms: true, with the value, only when the width's value is present
        // and held in the argument's sign; otherwise false and the argument untouched.
        bool GetFirstBinValue(uint16_t& nValue) const;
        bool GetFirstBinValue(int16_t& nValue) const;
        bool GetFirstBinValue(uint32_t& nValue) const;
        bool GetFirstBinValue(int32_t& nValue) const;
        bool GetFirstBinValue(uint64_t& nValue) const;
        bool GetFirstBinValue(int64_t& nValue) const;
        // Float form: whether it is present; the value, or 0 when absent.
        bool GetFirstBinValue(float& fValue) const;
        bool GetLastBinValue(uint16_t& nValue) const;
        bool GetLastBinValue(int16_t& nValue) const;
        bool GetLastBinValue(uint32_t& nValue) const;
        bool GetLastBinValue(int32_t& nValue) const;
        bool GetLastBinValue(uint64_t& nValue) const;
        bool GetLastBinValue(int64_t& nValue) const;
        bool GetLastBinValue(float& fValue) const;

        // Stored only when the text passes the LO check (the old text stays otherwise).
        bool SetExplanation(const DcsLongString& strExplanation);
        DcsString GetExplanation() const;
        bool HasExplanation() const;
        void DeleteExplanation();

        // One count per bin; copied in and out.
        bool SetHistogramData(const Array1D<unsigned int>& vData);
        bool GetHistogramData(Array1D<unsigned int>& vData) const;
        Array1D<unsigned int>& GetHistogramData();
        const Array1D<unsigned int>& GetHistogramData() const;

    private:
        bool ReadAttributes(AttributeManager& item, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplHistogramSequenceItem> m_pImpl;
    };

    class ImplImageHistogram;

    // An empty sequence.
    ImageHistogramModule();
    ImageHistogramModule(const ImageHistogramModule& module);
    ~ImageHistogramModule();
    ImageHistogramModule& operator=(const ImageHistogramModule& module);

    // The same number of items, equal pairwise in order.
    bool operator==(const ImageHistogramModule& module) const;
    bool operator!=(const ImageHistogramModule& module) const;

    // Empties the sequence.
    void FreeMemory();
    // FreeMemory, then the strict read of (0060,3000): at least one item, each read
    // strictly.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read: with as many items as the sequence, the held items are
    // updated in place; otherwise they start from defaults. An absent or empty
    // sequence gives false without a message.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes (0060,3000) with one item per histogram (no items when there are none).
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // At least one item, each valid against the given manager's SOP Class UID and
    // Pixel Representation (or its top-level manager's).
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Copies the items in / out (deep).
    bool SetHistogramSequence(const Array1D<HistogramSequenceItem>& vItems);
    bool GetHistogramSequence(Array1D<HistogramSequenceItem>& vItems) const;
    // The held items, to fill in place.
    Array1D<HistogramSequenceItem>& GetHistogramSequence();
    const Array1D<HistogramSequenceItem>& GetHistogramSequence() const;

private:
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplImageHistogram> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_IMAGEHISTOGRAMMODULE_H
