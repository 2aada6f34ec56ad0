// Palette colour lookup tables: the descriptor (number of entries, first mapped
// pixel value, bits per entry) and the data of one colour, each colour under its
// own pair of tags.
//
// The descriptor is held as US or SS, as Pixel Representation (0028,0103) asks for
// unsigned or signed pixels; its number of entries 0 stands for 65536. Entries are
// 16-bit words; an 8-bit table keeps each byte in both halves of its word. The data
// is written as OW and read as OW, US or SS.
#ifndef ZORVA_MODULES_PALETTECOLORLOOKUPTABLE_H
#define ZORVA_MODULES_PALETTECOLORLOOKUPTABLE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "core/Tag.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class PaletteColorLookupTable
{
public:
    enum LUT_COLOR : int
    {
        enumUnknownLutColor = 0,
        enumRed = 1,
        enumGreen = 2,
        enumBlue = 3
    };

    class PaletteColorLookupTableImpl;

    /// No descriptor, no tags: the table fails every module operation until assigned.
    PaletteColorLookupTable();
    /// An empty unsigned descriptor and the data tag of the channel; another value sets no tag.
    explicit PaletteColorLookupTable(LUT_COLOR nColor);
    PaletteColorLookupTable(const PaletteColorLookupTable& table);
    PaletteColorLookupTable& operator=(const PaletteColorLookupTable& table);
    virtual ~PaletteColorLookupTable();

    bool operator==(const PaletteColorLookupTable& table) const;
    bool operator!=(const PaletteColorLookupTable& table) const;

    /// Keeps the tags; leaves an empty unsigned descriptor and no entries.
    void FreeMemory();

    bool IsEmpty() const;
    bool IsSigned() const;
    bool IsUnsigned() const;
    bool Is8Bit() const;
    bool Is16Bit() const;

    /// Switches the descriptor to the unsigned (or, with short outputs, signed) form
    /// first: asking for the form that is not held discards the descriptor's values.
    bool GetLUTDescriptor(unsigned short& nEntries, unsigned short& nFirstValueMapped, unsigned short& nBitsPerEntry);
    bool GetLUTDescriptor(short& nEntries, short& nFirstValueMapped, short& nBitsPerEntry);

    /// Sets the entries and the descriptor (n, first value mapped, 8 or 16). Unsigned
    /// tables take 1 to 65536 entries, signed ones 1 to 32767; false, nothing changed, otherwise.
    bool SetLUTData(const Array1D<unsigned char>& vData, unsigned short nFirstValueMapped);
    bool SetLUTData(const Array1D<signed char>& vData, short nFirstValueMapped);
    bool SetLUTData(const Array1D<unsigned short>& vData, unsigned short nFirstValueMapped);
    bool SetLUTData(const Array1D<short>& vData, short nFirstValueMapped);
    /// The entries of an 8-bit table, as many as the descriptor names.
    bool GetLUTData(Array1D<unsigned char>& vData) const;
    /// The entries of a 16-bit table.
    bool GetLUTData(Array1D<unsigned short>& vData) const;

    /// Strict read: descriptor and data, checked against Pixel Representation and
    /// against whether the image needs a palette. The table is not freed first.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Lenient read of whatever the manager holds.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Adds the descriptor as held and the data as OW.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) const;
    /// Checks the descriptor against the manager's Pixel Representation and the entries.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) const;

    /// True when Photometric Interpretation is "PALETTE COLOR", or when the Image Frame
    /// Type Sequence (0018,9329) has exactly one item whose Pixel Presentation (0008,9205)
    /// is "COLOR" or "MIXED".
    static bool IsPaletteColorRequired(AttributeManager& manager);

    /// The descriptor's values as held, without changing the form: nEntries 0 stands
    /// for 65536 entries; a negative first value is written in the signed form.
    bool SetDescriptor(std::uint16_t nEntries, std::int32_t nFirstMapped, std::uint16_t nBitsPerEntry);
    bool GetDescriptor(std::uint16_t& nEntries, std::int32_t& nFirstMapped, std::uint16_t& nBitsPerEntry) const;
    /// The entries alone (the descriptor is not touched); at most 65536.
    bool SetData(const Array1D<unsigned short>& vData);
    bool GetData(Array1D<unsigned short>& vData) const;

    Tag GetDescriptorTag() const;
    Tag GetDataTag() const;

private:
    ImplHolder<PaletteColorLookupTableImpl> m_pImpl;
};

class PaletteColorLookupTableRed : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableRed();
    PaletteColorLookupTableRed(const PaletteColorLookupTableRed& table);
    ~PaletteColorLookupTableRed() override;
    PaletteColorLookupTableRed& operator=(const PaletteColorLookupTableRed& table);
    bool operator==(const PaletteColorLookupTableRed& table) const;
    bool operator!=(const PaletteColorLookupTableRed& table) const;
};

class PaletteColorLookupTableGreen : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableGreen();
    PaletteColorLookupTableGreen(const PaletteColorLookupTableGreen& table);
    ~PaletteColorLookupTableGreen() override;
    PaletteColorLookupTableGreen& operator=(const PaletteColorLookupTableGreen& table);
    bool operator==(const PaletteColorLookupTableGreen& table) const;
    bool operator!=(const PaletteColorLookupTableGreen& table) const;
};

class PaletteColorLookupTableBlue : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableBlue();
    PaletteColorLookupTableBlue(const PaletteColorLookupTableBlue& table);
    ~PaletteColorLookupTableBlue() override;
    PaletteColorLookupTableBlue& operator=(const PaletteColorLookupTableBlue& table);
    bool operator==(const PaletteColorLookupTableBlue& table) const;
    bool operator!=(const PaletteColorLookupTableBlue& table) const;
};

/// The same as PaletteColorLookupTable::IsPaletteColorRequired.
bool IsPaletteColorLookupTableRequired(AttributeManager& manager);

} // namespace ZORVA

#endif
