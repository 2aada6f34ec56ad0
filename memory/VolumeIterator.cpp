// Volume::SliceIterator and its typed iterators.

#include "memory/Volume.h"

#include <new>

#include "memory/VolumeImpl.h"

namespace ZORVA {

class Volume::SliceIterator::SliceIteratorImpl
{
public:
    class IVolumeIteratorBase
    {
    public:
        virtual ~IVolumeIteratorBase() {}
        virtual void InitBegin(const Volume& vol) = 0;
        virtual void operator=(const IVolumeIteratorBase& it) = 0;
        virtual bool operator==(const IVolumeIteratorBase& it) const = 0;
        virtual bool operator!=(const IVolumeIteratorBase& it) const = 0;
        virtual void operator++() = 0;
        virtual void operator--() = 0;
        virtual void operator+=(std::int32_t n) = 0;
        virtual void operator-=(std::int32_t n) = 0;
        virtual IMAGE_DATA_TYPE GetVolumeDataType() const = 0;
        virtual std::int32_t GetCurrentSlice() const = 0;
        virtual IVolumeIteratorBase* Clone() const = 0;
    };

    template <typename T>
    class VolumeIterator : public IVolumeIteratorBase, public Array3DLarge<T>::Iterator
    {
    public:
        using Base = typename Array3DLarge<T>::Iterator;

        void InitBegin(const Volume& vol) override
        {
            Array3DLarge<T>* pArray = vol.m_pImpl->GetArray<T>();
            if (pArray)
                Base::InitBegin(*pArray);
        }
        void operator=(const IVolumeIteratorBase& it) override
        {
            const VolumeIterator* pOther = dynamic_cast<const VolumeIterator*>(&it);
            if (pOther && pOther != this)
                static_cast<Base&>(*this) = static_cast<const Base&>(*pOther);
        }
        bool operator==(const IVolumeIteratorBase& it) const override
        {
            const VolumeIterator* pOther = dynamic_cast<const VolumeIterator*>(&it);
            return pOther && pOther->m_nIndex == this->m_nIndex;
        }
        bool operator!=(const IVolumeIteratorBase& it) const override
        {
            const VolumeIterator* pOther = dynamic_cast<const VolumeIterator*>(&it);
            return pOther && pOther->m_nIndex != this->m_nIndex;
        }
        void operator++() override { Base::operator++(); }
        void operator--() override { Base::operator--(); }
        void operator+=(std::int32_t n) override { Base::operator+=(n); }
        void operator-=(std::int32_t n) override { Base::operator-=(n); }
        IMAGE_DATA_TYPE GetVolumeDataType() const override { return VolumeTypeCode<T>::value; }
        std::int32_t GetCurrentSlice() const override { return this->m_nIndex; }
        IVolumeIteratorBase* Clone() const override
        {
            VolumeIterator* pCopy = new (std::nothrow) VolumeIterator();
            if (pCopy)
                static_cast<Base&>(*pCopy) = static_cast<const Base&>(*this);
            return pCopy;
        }
        Array2D<T>* GetSlice() const { return Base::operator*(); }
    };

    SliceIteratorImpl() : m_pIterator(nullptr) {}
    ~SliceIteratorImpl() { delete m_pIterator; }
    // Holds storage by pointer: the owner copies it, never the holder.
    SliceIteratorImpl(const SliceIteratorImpl&) = delete;
    SliceIteratorImpl& operator=(const SliceIteratorImpl&) = delete;

    void CopyFrom(const SliceIteratorImpl& other)
    {
        if (&other == this)
            return;
        delete m_pIterator;
        m_pIterator = other.m_pIterator ? other.m_pIterator->Clone() : nullptr;
    }

    template <typename T>
    Array2D<T>* GetSlice() const
    {
        const VolumeIterator<T>* pIt = dynamic_cast<const VolumeIterator<T>*>(m_pIterator);
        return pIt ? pIt->GetSlice() : nullptr;
    }

    bool InitBegin(Volume& vol)
    {
        if (!vol.m_pImpl->m_pVolume)
            return false;
        const IMAGE_DATA_TYPE nType = vol.m_pImpl->m_nDataType;
        if (static_cast<std::uint32_t>(nType) > static_cast<std::uint32_t>(enumFloat))
            return false;
        delete m_pIterator;
        m_pIterator = nullptr;
        bool bResult = false;
        DispatchDataType(nType, [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            Array3DLarge<T>* pArray = vol.m_pImpl->GetArray<T>();
            if (!pArray)
                return;
            VolumeIterator<T>* pIt = new (std::nothrow) VolumeIterator<T>();
            if (!pIt)
                return;
            pIt->InitBegin(vol);
            m_pIterator = pIt;
            bResult = true;
        });
        return bResult;
    }

    IVolumeIteratorBase* m_pIterator;
};

Volume::SliceIterator::SliceIterator() = default;

Volume::SliceIterator::SliceIterator(Volume& vol)
{
    m_pImpl->InitBegin(vol);
}

// The record holds the typed iterator: a copy gets a record of its own that copies it.
Volume::SliceIterator::SliceIterator(const SliceIterator& it)
    : m_pImpl()
{
    m_pImpl->CopyFrom(*it.m_pImpl);
}

Volume::SliceIterator::~SliceIterator() = default;

Volume::SliceIterator& Volume::SliceIterator::operator=(const SliceIterator& it)
{
    if (&it != this)
        m_pImpl->CopyFrom(*it.m_pImpl);
    return *this;
}

bool Volume::SliceIterator::InitBegin(Volume& vol)
{
    return m_pImpl->InitBegin(vol);
}

ImageDataBase::IMAGE_DATA_TYPE Volume::SliceIterator::GetVolumeDataType() const
{
    return (m_pImpl->m_pIterator) ? m_pImpl->m_pIterator->GetVolumeDataType() : enumUndefinedDataType;
}

std::int32_t Volume::SliceIterator::GetCurrentSlice() const
{
    return (m_pImpl->m_pIterator) ? m_pImpl->m_pIterator->GetCurrentSlice() : -1;
}

#define ZORVA_SLICEITERATOR_AS(T, NAME)                                                                   \
    Array2D<T>* Volume::SliceIterator::NAME() { return m_pImpl->GetSlice<T>(); }                          \
    const Array2D<T>* Volume::SliceIterator::NAME() const { return m_pImpl->GetSlice<T>(); }
ZORVA_SLICEITERATOR_AS(signed char, AsSigned8)
ZORVA_SLICEITERATOR_AS(unsigned char, AsUnsigned8)
ZORVA_SLICEITERATOR_AS(short, AsSigned16)
ZORVA_SLICEITERATOR_AS(unsigned short, AsUnsigned16)
ZORVA_SLICEITERATOR_AS(int, AsSigned32)
ZORVA_SLICEITERATOR_AS(unsigned int, AsUnsigned32)
ZORVA_SLICEITERATOR_AS(long, AsSigned64)
ZORVA_SLICEITERATOR_AS(unsigned long, AsUnsigned64)
ZORVA_SLICEITERATOR_AS(float, AsFloat)
#undef ZORVA_SLICEITERATOR_AS

Volume::SliceIterator& Volume::SliceIterator::operator++()
{
    if (m_pImpl->m_pIterator)
        ++(*m_pImpl->m_pIterator);
    return *this;
}

Volume::SliceIterator& Volume::SliceIterator::operator--()
{
    if (m_pImpl->m_pIterator)
        --(*m_pImpl->m_pIterator);
    return *this;
}

Volume::SliceIterator Volume::SliceIterator::operator++(int) const
{
    SliceIterator it(*this);
    ++it;
    return it;
}

Volume::SliceIterator Volume::SliceIterator::operator--(int) const
{
    SliceIterator it(*this);
    --it;
    return it;
}

Volume::SliceIterator& Volume::SliceIterator::operator+=(std::int32_t n)
{
    if (m_pImpl->m_pIterator)
        *m_pImpl->m_pIterator += n;
    return *this;
}

Volume::SliceIterator& Volume::SliceIterator::operator-=(std::int32_t n)
{
    if (m_pImpl->m_pIterator)
        *m_pImpl->m_pIterator -= n;
    return *this;
}

Volume::SliceIterator Volume::SliceIterator::operator+(std::int32_t n) const
{
    SliceIterator it(*this);
    it += n;
    return it;
}

Volume::SliceIterator Volume::SliceIterator::operator-(std::int32_t n) const
{
    SliceIterator it(*this);
    it -= n;
    return it;
}

bool Volume::SliceIterator::operator==(const SliceIterator& it) const
{
    const SliceIteratorImpl::IVolumeIteratorBase* pA = m_pImpl->m_pIterator;
    const SliceIteratorImpl::IVolumeIteratorBase* pB = it.m_pImpl->m_pIterator;
    if (pA && pB)
        return *pA == *pB;
    if (pA)
        return pA->GetCurrentSlice() == -1;
    if (pB)
        return pB->GetCurrentSlice() == -1;
    return true;
}

bool Volume::SliceIterator::operator!=(const SliceIterator& it) const
{
    return !(*this == it);
}

Volume::SliceIterator Volume::Begin()
{
    return SliceIterator(*this);
}

Volume::SliceIterator Volume::End()
{
    return SliceIterator();
}

} // namespace ZORVA
