// The record of ImagePixelMacro, shared by its source files.
#ifndef ZORVA_MODULES_IMAGEPIXELMACROIMPL_H
#define ZORVA_MODULES_IMAGEPIXELMACROIMPL_H

#include <cstdint>
#include <memory>

#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsTextValues.h"
#include "modules/ImagePixelMacro.h"
#include "modules/PaletteColorLookupTable.h"

namespace ZORVA {

class ImagePixelMacro::ImplImagePixelMacro
{
public:
    ImplImagePixelMacro() = default;
    /// Deep copy: every present holder is cloned.
    ImplImagePixelMacro(const ImplImagePixelMacro& other);
    ImplImagePixelMacro& operator=(const ImplImagePixelMacro&) = delete;

    /// Scalars to their defaults, every holder deleted.
    void Reset();
    void ResetScalars();
    void DeletePixelHolders();
    bool HasPixelHolder() const { return m_pPixel8 || m_pPixel32 || m_pPixel64 || m_pPixelFloat; }
    bool IsEqual(const ImplImagePixelMacro& other) const;

    std::uint16_t m_nSamplesPerPixel = 1;
    DcsCodeString m_strPhotometric;
    std::uint16_t m_nRows = 0;
    std::uint16_t m_nColumns = 0;
    std::uint16_t m_nBitsAllocated = 8;
    std::uint16_t m_nHighBit = 7;
    std::uint16_t m_nBitsStored = 8;
    std::uint16_t m_nPlanarConfiguration = 0;
    std::uint16_t m_nPixelRepresentation = 0;
    std::int32_t m_nAspectVertical = 1;
    std::int32_t m_nAspectHorizontal = 1;

    std::unique_ptr<AttributeUtils::Attribute16Bit> m_pSmallest16, m_pLargest16;
    std::unique_ptr<AttributeUtils::Attribute32Bit> m_pSmallest32, m_pLargest32;
    std::unique_ptr<AttributeUtils::Attribute64Bit> m_pSmallest64, m_pLargest64;
    std::unique_ptr<AttributeFloat> m_pSmallestFloat, m_pLargestFloat;

    std::unique_ptr<AttributePixelData> m_pPixel8;
    std::unique_ptr<AttributePixelData32Bit> m_pPixel32;
    std::unique_ptr<AttributePixelData64Bit> m_pPixel64;
    std::unique_ptr<AttributePixelData32BitFloat> m_pPixelFloat;

    std::unique_ptr<PaletteColorLookupTableRed> m_pRed;
    std::unique_ptr<PaletteColorLookupTableGreen> m_pGreen;
    std::unique_ptr<PaletteColorLookupTableBlue> m_pBlue;
    std::unique_ptr<AttributeOther> m_pICCProfile;
};

namespace ImagePixelMacroText {
/// The ten photometric interpretation texts, index = enumerator - 1.
extern const char* const kPhotometric[10];
/// Enumerator of a stored text (exact comparison), 0 when none matches.
ImagePixelMacro::PHOTOMETRIC_INTERPRETATION FromText(const DcsString& strText);
} // namespace ImagePixelMacroText

} // namespace ZORVA

#endif
