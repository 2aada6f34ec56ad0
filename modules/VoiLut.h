// VOI LUT module of a two-dimensional image: the transformation of the stored
// (rescaled) pixel values into values for display, either as explicit lookup tables
// (the items of the VOI LUT Sequence (0028,3010)) or as one or more windows (Window
// Center (0028,1050) and Window Width (0028,1051), with their explanation and the VOI
// LUT Function (0028,1056)).
//
// When the sequence is written, each LUT Descriptor (0028,3002) is written as SS when
// the values entering the table can be negative (decided from the rescale and pixel
// attributes the owning image module already put into the target manager), else as
// US. LUT Data (0028,3006) is written as OW and read as OW, US or SS.
#ifndef ZORVA_MODULES_VOILUT_H
#define ZORVA_MODULES_VOILUT_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class VoiLut
{
public:
    enum VOI_LUT_FUNCTION : int
    {
        enumUnknownVoiLutFunction = 0,
        enumLinear = 1,
        enumSigmoid = 2
    };

    class VoiLutImpl;

    /// One item of the VOI LUT Sequence: descriptor, explanation and data of a table.
    class VoiLutItem
    {
    public:
        class VoiLutItemImpl;

        VoiLutItem();
        VoiLutItem(const VoiLutItem& item);
        ~VoiLutItem();
        VoiLutItem& operator=(const VoiLutItem& item);
        bool operator==(const VoiLutItem& item) const;
        bool operator!=(const VoiLutItem& item) const;

        /// nNumberOfEntries 0 stands for 65536 entries.
        bool SetLUTDescriptor(std::uint16_t nNumberOfEntries, std::uint16_t nFirstValueMapped,
                              std::uint16_t nBitsPerEntry);
        bool SetLUTDescriptor(std::uint16_t nNumberOfEntries, std::int16_t nFirstValueMapped,
                              std::uint16_t nBitsPerEntry);
        bool SetFirstValueMapped(std::uint16_t nFirstValueMapped);
        bool SetFirstValueMapped(std::int16_t nFirstValueMapped);
        bool GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const;
        bool GetFirstValueMapped(std::int16_t& nFirstValueMapped) const;
        /// The number of entries, 65536 when the descriptor holds 0.
        std::uint32_t GetNumberOfEntries() const;
        bool GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::uint16_t& nFirstValueMapped,
                              std::uint16_t& nBitsPerEntry) const;
        bool GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::int16_t& nFirstValueMapped,
                              std::uint16_t& nBitsPerEntry) const;
        /// The three descriptor values as 16-bit patterns.
        Array1D<unsigned short>& GetLUTDescriptor();
        const Array1D<unsigned short>& GetLUTDescriptor() const;

        /// False, nothing changed, for a value that fails the LO check; trailing spaces are removed.
        bool SetLUTExplanation(const DcsLongString& strExplanation);
        DcsString GetLUTExplanation() const;
        bool DeleteLUTExplanation();

        /// The data words (8-bit tables may hold two entries per word). Setting the data
        /// does not change the descriptor.
        bool SetLUTData(const Array1D<unsigned short>& vData);
        bool SetLUTData(const Array1D<short>& vData);
        bool GetLUTData(Array1D<unsigned short>& vData) const;
        bool GetLUTData(Array1D<short>& vData) const;

        /// The number of data words must match the number of entries (or, for 8 bits
        /// per entry or fewer, the entries packed two per word).
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog) const;

    private:
        friend class VoiLut::VoiLutImpl;  // the reads fill the record in place
        ImplHolder<VoiLutItemImpl> m_pImpl;
    };

    VoiLut();
    VoiLut(const VoiLut& voiLut);
    virtual ~VoiLut();
    VoiLut& operator=(const VoiLut& voiLut);
    bool operator==(const VoiLut& voiLut) const;
    bool operator!=(const VoiLut& voiLut) const;

    virtual bool SetVoiLutItems(const Array1D<VoiLutItem>& vItems);
    virtual bool GetVoiLutItems(Array1D<VoiLutItem>& vItems) const;
    Array1D<VoiLutItem>& GetLUTSequence();
    const Array1D<VoiLutItem>& GetLUTSequence() const;
    bool DeleteLUTSequence();

    /// False, the old window kept, when the counts differ or a width is below 1.0.
    bool SetWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth);
    bool SetWindowCenterAndWidth(float fCenter, float fWidth);
    /// False when there is no window or the counts differ.
    bool GetWindowCenterAndWidth(Array1D<float>& vCenter, Array1D<float>& vWidth) const;
    bool GetWindowCenterAndWidth(float& fCenter, float& fWidth) const;
    bool DeleteWindowCenterAndWidth();

    bool SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& vExplanation);
    bool GetWindowCenterAndWidthExplanation(Array1D<DcsString>& vExplanation) const;
    bool DeleteWindowCenterAndWidthExplanation();

    bool SetLUTFunction(VOI_LUT_FUNCTION nFunction);
    VOI_LUT_FUNCTION GetLUTFunction() const;
    DcsString GetLUTFunctionAsString() const;
    bool DeleteLUTFunction();

    void FreeMemory();

    /// Frees, then the strict read: the sequence, or the windows, are required.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Reads what the manager holds, keeping the other values.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Writes the sequence and the windows; one of the two is required.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    ImplHolder<VoiLutImpl> m_pImpl;
};

} // namespace ZORVA

#endif
