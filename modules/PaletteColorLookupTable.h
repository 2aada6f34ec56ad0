// Palette colour lookup tables: the descriptor (number of entries, first mapped
// pixel value, bits per entry) and the data of one colour, each colour under its
// own pair of tags.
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
    struct ImplPaletteColorLookupTable;

    PaletteColorLookupTable(const PaletteColorLookupTable& table);
    PaletteColorLookupTable& operator=(const PaletteColorLookupTable& table);
    virtual ~PaletteColorLookupTable();

    bool operator==(const PaletteColorLookupTable& table) const;
    bool operator!=(const PaletteColorLookupTable& table) const;

    /// Reads descriptor and data from the manager; false, with errors logged, when either
    /// is missing, malformed or disagrees with the manager's Pixel Representation.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    /// Adds descriptor (US, or SS for a negative first mapped value) and data (OW).
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) const;
    /// Checks the descriptor against Pixel Representation, the entry count against the
    /// data and the bits per entry (8 or 16).
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) const;

    /// nEntries 0 stands for 65536 entries.
    bool SetDescriptor(std::uint16_t nEntries, std::int32_t nFirstMapped, std::uint16_t nBitsPerEntry);
    bool GetDescriptor(std::uint16_t& nEntries, std::int32_t& nFirstMapped, std::uint16_t& nBitsPerEntry) const;
    bool SetData(const Array1D<unsigned short>& vData);
    bool GetData(Array1D<unsigned short>& vData) const;

    Tag GetDescriptorTag() const;
    Tag GetDataTag() const;

protected:
    PaletteColorLookupTable(const Tag& descriptorTag, const Tag& dataTag, const char* pColor);

private:
    ImplHolder<ImplPaletteColorLookupTable> m_pImpl;
};

class PaletteColorLookupTableRed : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableRed();
};

class PaletteColorLookupTableGreen : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableGreen();
};

class PaletteColorLookupTableBlue : public PaletteColorLookupTable
{
public:
    PaletteColorLookupTableBlue();
};

/// True when Photometric Interpretation is "PALETTE COLOR", or when the Image Frame Type
/// Sequence (0018,9329) has exactly one item whose Pixel Presentation (0008,9205) is
/// "COLOR" or "MIXED".
bool IsPaletteColorLookupTableRequired(AttributeManager& manager);

} // namespace ZORVA

#endif
