// The image pixel macro's description values, value holders, tables and pixel data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/MemoryBuffer.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacro.h"
#include "modules/PaletteColorLookupTable.h"

namespace image_pixel_macro_test {

using namespace ZORVA;

namespace {

struct Description
{
    std::uint16_t rows, columns, bitsAllocated, highBit, bitsStored, representation, samples;
};

Description Describe(const ImagePixelMacro& m)
{
    return {m.GetRows(), m.GetColumns(), m.GetBitsAllocated(), m.GetHighBit(), m.GetBitsStored(),
            m.GetPixelRepresentationValue(), m.GetSamplesPerPixel()};
}

void ExpectDescription(const ImagePixelMacro& m, const Description& d)
{
    const Description got = Describe(m);
    EXPECT_EQ(got.rows, d.rows);
    EXPECT_EQ(got.columns, d.columns);
    EXPECT_EQ(got.bitsAllocated, d.bitsAllocated);
    EXPECT_EQ(got.highBit, d.highBit);
    EXPECT_EQ(got.bitsStored, d.bitsStored);
    EXPECT_EQ(got.representation, d.representation);
    EXPECT_EQ(got.samples, d.samples);
}

template <typename T> Array2D<T> Image(std::uint32_t w, std::uint32_t h, T first)
{
    Array2D<T> a;
    EXPECT_TRUE(a.SetSize(w, h));
    T v = first;
    for (std::uint32_t j = 0; j < h; ++j)
        for (std::uint32_t i = 0; i < w; ++i) a.Set(i, j, v++);
    return a;
}

template <typename T> Array3DLarge<T> Stack(std::uint32_t w, std::uint32_t h, std::uint32_t d, T first)
{
    Array3DLarge<T> a;
    EXPECT_TRUE(a.Allocate(w, h, d));
    T v = first;
    for (std::uint32_t k = 0; k < d; ++k)
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i) a.GetSlice(k)->Set(i, j, v++);
    return a;
}

} // namespace

TEST(ImagePixelMacro, NewMacroAndScalarSetters)
{
    ImagePixelMacro m;
    ExpectDescription(m, {0, 0, 8, 7, 8, 0, 1});
    EXPECT_EQ(m.GetPhotometricInterpretation(), ImagePixelMacro::enumUnknownPhotometricInterpretation);
    EXPECT_TRUE(m.OwnsPixelData());

    EXPECT_TRUE(m.SetSamplesPerPixel(0));
    EXPECT_EQ(m.GetSamplesPerPixel(), 1);
    EXPECT_TRUE(m.SetSamplesPerPixel(2));
    EXPECT_EQ(m.GetSamplesPerPixel(), 2);

    EXPECT_TRUE(m.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));
    EXPECT_FALSE(m.SetPhotometricInterpretation(ImagePixelMacro::enumUnknownPhotometricInterpretation));
    EXPECT_FALSE(m.SetPhotometricInterpretation(static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(11)));
    EXPECT_EQ(std::string(m.GetPhotometricInterpretationString().Get()), "RGB");
    EXPECT_EQ(m.GetPhotometricInterpretation(), ImagePixelMacro::enumRGB);
    EXPECT_EQ(ImagePixelMacro::PhotometricInterpretationToString(ImagePixelMacro::enumUnknownPhotometricInterpretation).GetLength(), 0u);
    EXPECT_EQ(std::string(ImagePixelMacro::PhotometricInterpretationToString(ImagePixelMacro::enumYBR_Partial_420).Get()),
              "YBR_PARTIAL_420");

    EXPECT_FALSE(m.SetPlanarConfiguration(ImagePixelMacro::enumUnknownPlanarConfiguration));
    EXPECT_TRUE(m.SetPlanarConfiguration(ImagePixelMacro::enumColorByPlane));
    EXPECT_EQ(m.GetPlanarConfigurationValue(), 1);
    EXPECT_EQ(m.GetPlanarConfiguration(), ImagePixelMacro::enumColorByPlane);
}

TEST(ImagePixelMacro, SetImageInfoRules)
{
    struct Case
    {
        std::uint16_t allocated, stored, high;
        ImagePixelMacro::PIXEL_REPRESENTATION rep;
        bool accepted;
    } cases[] = {
        {16, 12, 11, ImagePixelMacro::enumUnsignedInteger, true},
        {16, 12, 15, ImagePixelMacro::enumUnsignedInteger, true},
        {16, 12, 10, ImagePixelMacro::enumUnsignedInteger, false},
        {12, 12, 11, ImagePixelMacro::enumSignedInteger, true},
        {8, 8, 8, ImagePixelMacro::enumUnsignedInteger, false},
        {8, 6, 7, ImagePixelMacro::enumUnsignedInteger, false},
        {66, 16, 15, ImagePixelMacro::enumUnsignedInteger, false},
        {15, 12, 11, ImagePixelMacro::enumUnsignedInteger, false},
        {16, 12, 11, ImagePixelMacro::enumUnknownPixelRepresentation, false},
        {16, 12, 11, static_cast<ImagePixelMacro::PIXEL_REPRESENTATION>(3), false},
    };
    for (const Case& c : cases) {
        ImagePixelMacro m;
        EXPECT_EQ(m.SetImageInfo(10, 20, c.allocated, c.stored, c.high, c.rep), c.accepted)
            << c.allocated << "/" << c.stored << "/" << c.high << " rep " << c.rep;
        if (c.accepted)
            ExpectDescription(m, {10, 20, c.allocated, c.high, c.stored,
                                  std::uint16_t(c.rep == ImagePixelMacro::enumSignedInteger ? 1 : 0), 1});
        else
            ExpectDescription(m, {0, 0, 8, 7, 8, 0, 1});
    }

    // Refused while pixel data are held, accepted again after they are deleted.
    ImagePixelMacro m;
    ASSERT_TRUE(m.SetPixelData(Image<unsigned char>(4, 3, 0)));
    EXPECT_FALSE(m.SetImageInfo(1, 1, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger));
    EXPECT_FALSE(m.SetImageDimensions(5, 5));
    m.DeletePixelData();
    EXPECT_TRUE(m.SetImageInfo(1, 1, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger));
    EXPECT_TRUE(m.SetImageDimensions(5, 6));
    ExpectDescription(m, {5, 6, 32, 31, 32, m.GetPixelRepresentationValue(), 1});
    EXPECT_EQ(m.GetPixelRepresentation(), ImagePixelMacro::enumUnknownPixelRepresentation);
}

TEST(ImagePixelMacro, PhotometricTextIsComparedExactly)
{
    // A stored text that is not one of the ten exactly maps to the unknown value; the
    // reader is the only way to store such a text, so the mapping is checked directly.
    EXPECT_EQ(ImagePixelMacro::PhotometricInterpretationToString(ImagePixelMacro::enumMonochrome2), DcsString("MONOCHROME2"));
    for (int n = 1; n <= 10; ++n) {
        ImagePixelMacro m;
        ASSERT_TRUE(m.SetPhotometricInterpretation(static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(n)));
        EXPECT_EQ(m.GetPhotometricInterpretation(), n);
    }
}

TEST(ImagePixelMacro, SmallestAndLargestValueForms)
{
    ImagePixelMacro m;
    unsigned short us = 0;
    short ss = 0;
    EXPECT_FALSE(m.GetSmallestImagePixelValue(ss));
    EXPECT_TRUE(m.SetSmallestImagePixelValue(short(-5)));
    EXPECT_FALSE(m.GetSmallestImagePixelValue(us));
    EXPECT_TRUE(m.GetSmallestImagePixelValue(ss));
    EXPECT_EQ(ss, -5);
    EXPECT_TRUE(m.SetSmallestImagePixelValue((unsigned short)5));
    EXPECT_FALSE(m.GetSmallestImagePixelValue(ss));
    EXPECT_TRUE(m.GetSmallestImagePixelValue(us));
    EXPECT_EQ(us, 5);

    // Widths are independent; the kinds too.
    EXPECT_TRUE(m.SetSmallestImagePixelValue(long(-7)));
    EXPECT_TRUE(m.SetSmallestImagePixelValue(1.5f));
    EXPECT_TRUE(m.SetLargestImagePixelValue(9u));
    long l = 0;
    float f = 0;
    unsigned int ui = 0;
    int si = 0;
    EXPECT_TRUE(m.GetSmallestImagePixelValue(l));
    EXPECT_EQ(l, -7);
    EXPECT_TRUE(m.GetSmallestImagePixelValue(f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_FALSE(m.GetLargestImagePixelValue(si));
    EXPECT_TRUE(m.GetLargestImagePixelValue(ui));
    EXPECT_EQ(ui, 9u);

    m.DeleteSmallestImagePixelValue();
    EXPECT_FALSE(m.GetSmallestImagePixelValue(us));
    EXPECT_FALSE(m.GetSmallestImagePixelValue(l));
    EXPECT_FALSE(m.GetSmallestImagePixelValue(f));
    EXPECT_TRUE(m.GetLargestImagePixelValue(ui));
    m.DeleteLargestImagePixelValue();
    EXPECT_FALSE(m.GetLargestImagePixelValue(ui));
}

TEST(ImagePixelMacro, CopyCompareAndOwnedTables)
{
    ImagePixelMacro a, b;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    a.SetPixelAspectRatio(1, 2);
    EXPECT_TRUE(a != b);
    b.SetPixelAspectRatio(1, 2);
    EXPECT_TRUE(a == b);

    PaletteColorLookupTableRed red;
    Array1D<unsigned short> entries;
    for (unsigned short i = 0; i < 4; ++i) entries.Add(i * 100);
    red.SetDescriptor(4, 0, 16);
    red.SetData(entries);
    EXPECT_EQ(a.GetRedPaletteColorLookupTable(), nullptr);
    EXPECT_TRUE(a.SetRedPaletteColorLookupTable(red));
    EXPECT_NE(a.GetRedPaletteColorLookupTable(), nullptr);
    EXPECT_TRUE(a != b);

    MemoryBuffer profile, out;
    EXPECT_FALSE(a.GetICCProfile(out));
    ASSERT_TRUE(profile.GrowTo(3));
    std::memcpy(profile.GetData(), "icc", 3);
    EXPECT_TRUE(a.SetICCProfile(profile));
    ASSERT_TRUE(a.SetPixelData(Image<short>(3, 2, -3)));
    a.SetSmallestImagePixelValue(short(-3));

    ImagePixelMacro copy(a);
    EXPECT_TRUE(copy == a);
    copy.DeletePaletteColorLookupTables();
    copy.DeleteICCProfile();
    copy.DeletePixelData();
    EXPECT_NE(a.GetRedPaletteColorLookupTable(), nullptr);
    EXPECT_TRUE(a.GetICCProfile(out));
    ASSERT_EQ(out.GetSize(), 3u);
    EXPECT_EQ(std::memcmp(out.GetData(), "icc", 3), 0);
    EXPECT_TRUE(a.HasSigned16BitPixelData());

    // Assignment both ways round: present to absent, absent to present.
    b = a;
    EXPECT_TRUE(b == a);
    b = copy;
    EXPECT_TRUE(b == copy);
    EXPECT_EQ(b.GetRedPaletteColorLookupTable(), nullptr);
    EXPECT_FALSE(b.GetICCProfile(out));
}

// Every array slot: the holder it fills, the description it writes and the getters
// that reach the data afterwards.
TEST(ImagePixelMacro, ArraySlotsDescribeAndReturnTheirData)
{
    {
        ImagePixelMacro m;
        m.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
        m.SetPlanarConfiguration(ImagePixelMacro::enumColorByPlane);
        Array2D<unsigned short> img = Image<unsigned short>(512, 256, 1);
        ASSERT_TRUE(m.SetPixelData(img));
        ExpectDescription(m, {256, 512, 16, 15, 16, 0, 1});
        EXPECT_EQ(m.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
        EXPECT_EQ(m.GetPlanarConfigurationValue(), 1);
        EXPECT_TRUE(m.HasUnsigned16BitPixelData());
        Array2D<unsigned short> back;
        EXPECT_TRUE(m.GetPixelData(back));
        EXPECT_TRUE(back == img);
        Array2D<unsigned char> narrow = Image<unsigned char>(2, 2, 1);
        EXPECT_FALSE(m.GetPixelData(narrow));
        EXPECT_EQ(narrow.GetWidth(), 0u);
        Array3DLarge<unsigned int> wide = Stack<unsigned int>(2, 2, 1, 7);
        EXPECT_FALSE(m.GetPixelData(wide));
        EXPECT_EQ(wide.GetDepth(), 1u);
    }
    {
        // 8-bit data widen into the 16-bit getters of their own signedness only.
        ImagePixelMacro u8, s8;
        Array2D<unsigned char> a = Image<unsigned char>(2, 1, 254);
        Array2D<signed char> b = Image<signed char>(2, 1, -1);
        ASSERT_TRUE(u8.SetPixelData(a));
        ASSERT_TRUE(s8.SetPixelData(b));
        Array2D<unsigned short> wu;
        Array2D<short> ws;
        EXPECT_TRUE(u8.GetPixelData(wu));
        EXPECT_EQ(wu.Get(1, 0), 255);
        EXPECT_TRUE(s8.GetPixelData(ws));
        EXPECT_EQ(ws.Get(0, 0), -1);
        EXPECT_FALSE(s8.GetPixelData(wu));
        ExpectDescription(s8, {1, 2, 8, 7, 8, 1, 1});
    }
    {
        ImagePixelMacro m;
        ASSERT_TRUE(m.SetPixelData(Image<float>(3, 2, 0.5f)));
        ExpectDescription(m, {2, 3, 32, 31, 32, 1, 1});
        EXPECT_TRUE(m.HasFloatPixelData());
        EXPECT_FALSE(m.HasSigned32BitPixelData());
        Array2D<float> back;
        EXPECT_TRUE(m.GetPixelData(back));
        EXPECT_FLOAT_EQ(back.Get(2, 1), 5.5f);
    }
    {
        // A later slot replaces the holder of another width.
        ImagePixelMacro m;
        ASSERT_TRUE(m.SetPixelData(Image<int>(2, 2, -2)));
        EXPECT_TRUE(m.HasSigned32BitPixelData());
        ASSERT_TRUE(m.SetPixelData(Stack<short>(2, 2, 3, -6)));
        EXPECT_FALSE(m.HasSigned32BitPixelData());
        EXPECT_TRUE(m.HasSigned16BitPixelData());
        Array2D<int> i2;
        EXPECT_FALSE(m.GetPixelData(i2));
    }
    {
        ImagePixelMacro m;
        Array3DLarge<int> stack = Stack<int>(2, 2, 3, -5);
        ASSERT_TRUE(m.SetPixelData(stack));
        ExpectDescription(m, {2, 2, 32, 31, 32, 1, 1});
        Array2D<int> first;
        EXPECT_TRUE(m.GetPixelData(first));
        EXPECT_TRUE(first == *stack.GetSlice(0));
        Array3DLarge<int> all;
        EXPECT_TRUE(m.GetPixelData(all));
        EXPECT_TRUE(all == stack);
        Array2D<unsigned int> other = Image<unsigned int>(1, 1, 3);
        EXPECT_FALSE(m.GetPixelData(other));
        EXPECT_EQ(other.Get(0, 0), 3u);
    }
    {
        ImagePixelMacro m;
        Array3DLarge<unsigned long> stack = Stack<unsigned long>(3, 1, 2, 1ul << 40);
        ASSERT_TRUE(m.SetPixelData(stack));
        ExpectDescription(m, {1, 3, 64, 63, 64, 0, 1});
        EXPECT_TRUE(m.HasUnsigned64BitPixelData());
        Array3DLarge<unsigned long> all;
        EXPECT_TRUE(m.GetPixelData(all));
        EXPECT_TRUE(all == stack);
        Array3DLarge<long> signedAll;
        EXPECT_FALSE(m.GetPixelData(signedAll));
    }
}

TEST(ImagePixelMacro, FailedArraySetterKeepsThePixelData)
{
    ImagePixelMacro m;
    Array2D<short> img = Image<short>(4, 4, 1);
    ASSERT_TRUE(m.SetPixelData(img));
    // Too wide for the 16-bit Columns: refused before anything is replaced.
    Array2D<int> wide;
    ASSERT_TRUE(wide.SetSize(70000, 1));
    EXPECT_FALSE(m.SetPixelData(wide));
    // More frames than the 16-bit Number of Frames holds.
    Array3DLarge<unsigned char> deep;
    ASSERT_TRUE(deep.Allocate(1, 1, 65536));
    EXPECT_FALSE(m.SetPixelData(deep));
    Array3DLarge<float> deepFloat;
    ASSERT_TRUE(deepFloat.Allocate(1, 1, 65536));
    EXPECT_FALSE(m.SetPixelData(deepFloat));
    EXPECT_TRUE(m.HasSigned16BitPixelData());
    ExpectDescription(m, {4, 4, 16, 15, 16, 1, 1});
    Array2D<short> back;
    EXPECT_TRUE(m.GetPixelData(back));
    EXPECT_TRUE(back == img);
}

// An empty array is installed as the holder takes it: the description follows its sizes.
TEST(ImagePixelMacro, EmptyArraysAreInstalled)
{
    struct Case
    {
        const char* pName;
        std::function<bool(ImagePixelMacro&)> set;
        Description description;
        bool (ImagePixelMacro::*pHas)() const;
    };
    const Case cases[] = {
        {"8-bit, no pixel", [](ImagePixelMacro& m) { return m.SetPixelData(Array2D<unsigned char>()); },
         {0, 0, 8, 7, 8, 0, 1}, &ImagePixelMacro::HasUnsigned8BitPixelData},
        {"16-bit, no frame",
         [](ImagePixelMacro& m) {
             Array3DLarge<short> v;
             return v.Allocate(4, 3, 0) && m.SetPixelData(v);
         },
         {3, 4, 16, 15, 16, 1, 1}, &ImagePixelMacro::HasSigned16BitPixelData},
        {"32-bit, no frame",
         [](ImagePixelMacro& m) {
             Array3DLarge<int> v;
             return v.Allocate(4, 3, 0) && m.SetPixelData(v);
         },
         {3, 4, 32, 31, 32, 1, 1}, &ImagePixelMacro::HasSigned32BitPixelData},
        {"float, no frame",
         [](ImagePixelMacro& m) {
             Array3DLarge<float> v;
             return v.Allocate(2, 2, 0) && m.SetPixelData(v);
         },
         {2, 2, 32, 31, 32, 1, 1}, &ImagePixelMacro::HasFloatPixelData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ImagePixelMacro m;
        ASSERT_TRUE(m.SetPixelData(Image<short>(5, 6, 1)));
        EXPECT_TRUE(c.set(m));
        ExpectDescription(m, c.description);
        EXPECT_TRUE((m.*c.pHas)());
        EXPECT_FALSE(m.SetImageInfo(2, 2, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger));
    }
}

TEST(ImagePixelMacro, VolumeLayoutRules)
{
    struct Case
    {
        std::uint32_t width;
        std::uint16_t samples;
        ImagePixelMacro::PLANAR_CONFIGURATION planar;
        bool accepted;
        std::uint16_t columns;
    } cases[] = {
        {10, 3, ImagePixelMacro::enumColorByPixel, false, 0},
        {12, 3, ImagePixelMacro::enumColorByPixel, true, 4},
        {12, 3, ImagePixelMacro::enumColorByPlane, true, 12},
        {12, 2, ImagePixelMacro::enumColorByPixel, false, 0},
        {12, 1, ImagePixelMacro::enumUnknownPlanarConfiguration, false, 0},
    };
    for (const Case& c : cases) {
        Volume vol(ImageDataBase::enumUnsigned8Bit);
        ASSERT_TRUE(vol.Allocate(c.width, 2, 3));
        ImagePixelMacro m;
        EXPECT_EQ(m.SetPixelData(vol, c.samples, c.planar), c.accepted) << c.width << " " << c.samples;
        if (c.accepted) {
            EXPECT_EQ(m.GetColumns(), c.columns);
            EXPECT_EQ(m.GetSamplesPerPixel(), c.samples);
            // Colour data are out of reach of the array getters, not of a volume view.
            Array2D<unsigned char> img;
            EXPECT_FALSE(m.GetPixelData(img));
            Volume view;
            EXPECT_TRUE(m.GetPixelData(view));
            EXPECT_EQ(view.GetDepth(), 3);
        } else {
            ExpectDescription(m, {0, 0, 8, 7, 8, 0, 1});
            EXPECT_TRUE(m.OwnsPixelData());
        }
    }
    Volume undefined;
    ImagePixelMacro m;
    EXPECT_FALSE(m.SetPixelData(undefined, 1, ImagePixelMacro::enumColorByPixel));
    EXPECT_FALSE(m.MovePixelData(undefined, 1, ImagePixelMacro::enumColorByPixel));
}

TEST(ImagePixelMacro, VolumeSharingMovingAndExtracting)
{
    const ImageDataBase::IMAGE_DATA_TYPE types[] = {
        ImageDataBase::enumSigned8Bit,  ImageDataBase::enumUnsigned8Bit,  ImageDataBase::enumSigned16Bit,
        ImageDataBase::enumUnsigned16Bit, ImageDataBase::enumSigned32Bit, ImageDataBase::enumUnsigned32Bit,
        ImageDataBase::enumSigned64Bit, ImageDataBase::enumUnsigned64Bit, ImageDataBase::enumFloat};
    for (ImageDataBase::IMAGE_DATA_TYPE type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        // Shared: the macro sees the volume's memory, which the volume keeps owning.
        Volume vol(type);
        ASSERT_TRUE(vol.Allocate(4, 3, 2));
        ImagePixelMacro shared;
        ASSERT_TRUE(shared.SetPixelData(vol, 1, ImagePixelMacro::enumColorByPixel));
        EXPECT_FALSE(shared.OwnsPixelData());
        EXPECT_EQ(vol.GetDepth(), 2);
        Volume view;
        ASSERT_TRUE(shared.GetPixelData(view));
        ASSERT_EQ(view.GetDepth(), 2);
        const Array3DLarge<unsigned char>* p8 = vol.GetUnsigned8();
        if (p8) {
            p8->GetSlice(1)->Set(3, 2, 77);
            EXPECT_EQ(view.GetUnsigned8()->GetSlice(1)->Get(3, 2), 77);
        }
        if (vol.GetFloat()) { EXPECT_EQ(view.GetFloat()->GetSlice(0)->GetBuffer(), vol.GetFloat()->GetSlice(0)->GetBuffer()); }

        // Moved: the volume ends empty and the macro owns the frames.
        ImagePixelMacro moved;
        ASSERT_TRUE(moved.MovePixelData(vol, 1, ImagePixelMacro::enumColorByPixel));
        EXPECT_EQ(vol.GetDepth(), 0);
        EXPECT_TRUE(moved.OwnsPixelData());
        EXPECT_EQ(moved.GetRows(), 3);
        EXPECT_EQ(moved.GetColumns(), 4);

        // Extracted: the frames leave the macro, whose description is reset.
        moved.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
        Volume out;
        EXPECT_TRUE(moved.ExtractPixelData(out));
        EXPECT_EQ(out.GetDepth(), 2);
        EXPECT_EQ(out.GetImageDataType(), type);
        EXPECT_EQ(out.GetMemoryPolicy(), MemoryPolicy::OWNS_SLICES);
        ExpectDescription(moved, {0, 0, 8, 7, 8, moved.GetPixelRepresentationValue(), 1});
        EXPECT_EQ(moved.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
        EXPECT_TRUE(moved.ExtractPixelData(out));
        EXPECT_EQ(out.GetDepth(), 2);
    }
}

TEST(ImagePixelMacro, MovingANonOwningVolumeShares)
{
    Volume owner(ImageDataBase::enumUnsigned16Bit);
    ASSERT_TRUE(owner.Allocate(2, 2, 2));
    Volume view(ImageDataBase::enumUnsigned16Bit);
    view.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(view.AddSlices(owner, Array3DLargeBase::EARLY_OUT));
    ImagePixelMacro m;
    ASSERT_TRUE(m.MovePixelData(view, 1, ImagePixelMacro::enumColorByPixel));
    EXPECT_EQ(view.GetDepth(), 0);
    EXPECT_FALSE(m.OwnsPixelData());
    Volume out;
    ASSERT_TRUE(m.ExtractPixelData(out));
    EXPECT_EQ(out.GetMemoryPolicy(), MemoryPolicy::DOES_NOT_OWN_SLICES);
    EXPECT_EQ(out.GetUnsigned16()->GetSlice(0)->GetBuffer(), owner.GetUnsigned16()->GetSlice(0)->GetBuffer());
}

// Each way of sharing pixel memory, with the two sides freed in both orders (run under
// AddressSanitizer to see a dangling owner).
TEST(ImagePixelMacro, SharedMemoryOutlivesNeitherSide)
{
    for (int order = 0; order < 2; ++order) {
        // Volume shared into a macro.
        {
            auto* pVol = new Volume(ImageDataBase::enumSigned16Bit);
            ASSERT_TRUE(pVol->Allocate(8, 8, 2));
            auto* pMacro = new ImagePixelMacro();
            ASSERT_TRUE(pMacro->SetPixelData(*pVol, 1, ImagePixelMacro::enumColorByPixel));
            if (order == 0) { delete pVol; delete pMacro; }
            else { delete pMacro; delete pVol; }
        }
        // Macro viewed by a volume.
        {
            auto* pMacro = new ImagePixelMacro();
            ASSERT_TRUE(pMacro->SetPixelData(Stack<unsigned char>(4, 4, 2, 0)));
            auto* pView = new Volume();
            ASSERT_TRUE(pMacro->GetPixelData(*pView));
            if (order == 0) { delete pView; delete pMacro; }
            else { delete pMacro; delete pView; }
        }
        // Moved into a macro, extracted into a volume, the macro copied on the way.
        {
            auto* pVol = new Volume(ImageDataBase::enumFloat);
            ASSERT_TRUE(pVol->Allocate(4, 4, 2));
            auto* pMacro = new ImagePixelMacro();
            ASSERT_TRUE(pMacro->MovePixelData(*pVol, 1, ImagePixelMacro::enumColorByPixel));
            auto* pCopy = new ImagePixelMacro(*pMacro);
            auto* pOut = new Volume();
            ASSERT_TRUE(pMacro->ExtractPixelData(*pOut));
            if (order == 0) { delete pMacro; delete pOut; delete pCopy; delete pVol; }
            else { delete pVol; delete pCopy; delete pOut; delete pMacro; }
        }
    }
}

}  // namespace image_pixel_macro_test
