#ifndef ZORVA_TESTS_MEMORY_FAKEPIXELMACRO_H
#define ZORVA_TESTS_MEMORY_FAKEPIXELMACRO_H

#include <gtest/gtest.h>

#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/ImagePixelMacroBridge.h"
#include "memory/Volume.h"

// Stands in for an image pixel module: its pixel data is one volume. The memory
// classes only pass macros and modules on to the bridge, so a test object is handed
// to them under those names and the fake bridge below turns it back.
struct FakePixelModule
{
    ZORVA::Volume m_volume;
    int m_nMoves = 0;

    ZORVA::ImagePixelModule& AsModule() { return reinterpret_cast<ZORVA::ImagePixelModule&>(*this); }
    ZORVA::ImagePixelMacro& AsMacro() { return reinterpret_cast<ZORVA::ImagePixelMacro&>(*this); }
};

class FakePixelMacroBridge : public ZORVA::ImagePixelMacroBridge
{
public:
    static FakePixelModule& Fake(const ZORVA::ImagePixelMacro& macro)
    {
        return const_cast<FakePixelModule&>(reinterpret_cast<const FakePixelModule&>(macro));
    }

    ZORVA::ImagePixelMacro* ToMacro(ZORVA::ImagePixelModule& ipm) override
    {
        return reinterpret_cast<ZORVA::ImagePixelMacro*>(&ipm);
    }
    bool HasPixelData(const ZORVA::ImagePixelMacro& macro, ZORVA::ImageDataBase::IMAGE_DATA_TYPE nType) override
    {
        return Fake(macro).m_volume.GetImageDataType() == nType;
    }

    static bool IsNarrow(ZORVA::ImageDataBase::IMAGE_DATA_TYPE nType)
    {
        return nType >= ZORVA::ImageDataBase::enumSigned8Bit && nType <= ZORVA::ImageDataBase::enumUnsigned16Bit;
    }

    template <typename T>
    bool FirstFrame(const ZORVA::ImagePixelMacro& macro, ZORVA::Array2D<T>& vData)
    {
        // As the image pixel macro: an 8- or 16-bit array is emptied first when the
        // module holds 8- or 16-bit pixel data; otherwise a refusal leaves it untouched.
        ZORVA::Volume& vol = Fake(macro).m_volume;
        if (sizeof(T) <= 2 && IsNarrow(vol.GetImageDataType()))
            vData.FreeMemory();
        ZORVA::Volume::SliceIterator it = vol.Begin();
        const ZORVA::Array2D<T>* pFirst = nullptr;
        if constexpr (std::is_same<T, unsigned short>::value)
            pFirst = it.AsUnsigned16();
        else if constexpr (std::is_same<T, signed char>::value)
            pFirst = it.AsSigned8();
        else if constexpr (std::is_same<T, float>::value)
            pFirst = it.AsFloat();
        if (!pFirst)
            return false;
        vData = *pFirst;
        return true;
    }
    bool GetPixelData(const ZORVA::ImagePixelMacro& m, ZORVA::Array2D<unsigned short>& v) override { return FirstFrame(m, v); }
    bool GetPixelData(const ZORVA::ImagePixelMacro& m, ZORVA::Array2D<signed char>& v) override { return FirstFrame(m, v); }
    bool GetPixelData(const ZORVA::ImagePixelMacro& m, ZORVA::Array2D<float>& v) override { return FirstFrame(m, v); }
    bool GetPixelData(const ZORVA::ImagePixelMacro& m, ZORVA::Array3DLarge<unsigned short>& v) override
    {
        const ZORVA::Array3DLarge<unsigned short>* p = Fake(m).m_volume.GetUnsigned16();
        if (!p)
            return false;
        v = *p;
        return true;
    }

    bool PixelDataOwnsSlices(const ZORVA::ImagePixelMacro& macro) override
    {
        return Fake(macro).m_volume.GetMemoryPolicy() == ZORVA::MemoryPolicy::OWNS_SLICES;
    }
    bool MovePixelData(ZORVA::ImagePixelMacro& macro, ZORVA::Volume& vol) override
    {
        FakePixelModule& fake = Fake(macro);
        ++fake.m_nMoves;
        if (fake.m_volume.GetImageDataType() == ZORVA::ImageDataBase::enumUndefinedDataType)
            return true; // no pixel data: nothing moves
        vol.SetMemoryPolicy(fake.m_volume.GetMemoryPolicy());
        return vol.Move(fake.m_volume);
    }
    bool ReferencePixelData(ZORVA::ImagePixelMacro& macro, ZORVA::Volume& vol) override
    {
        vol.FreeMemory();
        vol.SetMemoryPolicy(ZORVA::MemoryPolicy::DOES_NOT_OWN_SLICES);
        return vol.AddSlices(Fake(macro).m_volume, ZORVA::Array3DLargeBase::EARLY_OUT);
    }
};

// Installs the fake bridge for the duration of a test.
class WithFakePixelMacro : public ::testing::Test
{
protected:
    void SetUp() override { ZORVA::SetImagePixelMacroBridge(&m_bridge); }
    void TearDown() override { ZORVA::SetImagePixelMacroBridge(nullptr); }
    FakePixelMacroBridge m_bridge;
};

#endif
