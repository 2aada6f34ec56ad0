// The image pixel module: the image pixel macro with the Pixel Data Provider URL and
// the Pixel Padding Range Limit (16-, 32- and 64-bit integers whose sign follows Pixel
// Representation, and a 32-bit float).
#ifndef ZORVA_MODULES_IMAGEPIXELMODULE_H
#define ZORVA_MODULES_IMAGEPIXELMODULE_H

#include <cstdint>

#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/ImagePixelMacro.h"

namespace ZORVA {

class ImagePixelModule : public ImagePixelMacro
{
public:
    struct ImplImagePixelModule;

    ImagePixelModule();
    ImagePixelModule(const ImagePixelModule& module);
    ImagePixelModule& operator=(const ImagePixelModule& module);
    ~ImagePixelModule() override;

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    bool operator==(const ImagePixelModule& module) const;
    bool operator!=(const ImagePixelModule& module) const;

    /// The macro's FreeMemory, then the URL and the four limits are absent (the float
    /// value and the held attributes stay, reported absent).
    void FreeMemory();

    /// Describes the image through SetImageInfo and SetSamplesPerPixel, then stores the URL;
    /// an empty URL (or one of spaces only) is no URL: the URL is then absent.
    bool SetPixelDataProviderURL(const DcsUnlimitedText& strURL, std::uint16_t nSamplesPerPixel, std::uint16_t nRows,
                                 std::uint16_t nColumns, std::uint16_t nBitsAllocated, std::uint16_t nBitsStored,
                                 std::uint16_t nHighBit, PIXEL_REPRESENTATION nPixelRepresentation);
    DcsString GetPixelDataProviderURL() const;
    bool HasPixelDataProviderURL() const;
    void DeletePixelDataProviderURL();

    bool SetPixelPaddingRangeLimit(std::int16_t nValue);
    bool SetPixelPaddingRangeLimit(std::uint16_t nValue);
    bool SetPixelPaddingRangeLimit(std::int32_t nValue);
    bool SetPixelPaddingRangeLimit(std::uint32_t nValue);
    bool SetPixelPaddingRangeLimit(long nValue);
    bool SetPixelPaddingRangeLimit(unsigned long nValue);
    bool SetPixelPaddingRangeLimit(float fValue);
    bool GetPixelPaddingRangeLimit(std::int16_t& nValue) const;
    bool GetPixelPaddingRangeLimit(std::uint16_t& nValue) const;
    bool GetPixelPaddingRangeLimit(std::int32_t& nValue) const;
    bool GetPixelPaddingRangeLimit(std::uint32_t& nValue) const;
    bool GetPixelPaddingRangeLimit(long& nValue) const;
    bool GetPixelPaddingRangeLimit(unsigned long& nValue) const;
    bool GetPixelPaddingRangeLimit(float& fValue) const;
    bool HasPixelPaddingRangeLimit16Bit() const;
    bool HasPixelPaddingRangeLimit32Bit() const;
    bool HasPixelPaddingRangeLimit64Bit() const;
    bool HasPixelPaddingRangeLimitFloat() const;
    void DeletePixelPaddingRangeLimit();

private:
    ImplHolder<ImplImagePixelModule> m_pModule;
};

} // namespace ZORVA

#endif
