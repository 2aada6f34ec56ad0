#ifndef ZORVA_ATTRIBUTES_ATTRIBUTENUMERIC_H
#define ZORVA_ATTRIBUTES_ATTRIBUTENUMERIC_H

// The eight numeric attribute classes: signed and unsigned integers of 16, 32
// and 64 bits, floats and doubles. Every class has the same operations with
// its own element type; the bodies share one template in AttributeNumeric.cpp.

#include "attributes/AttributeCommon.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeHeader;

/// Value holder of a numeric attribute: one array of values.
template <typename T>
class ImplAttributeArray
{
public:
    ImplAttributeArray() {}
    virtual ~ImplAttributeArray() {}
    Array1D<T> m_vValues;
};

#define ZORVA_DECLARE_NUMERIC_ATTRIBUTE(ClassName, T)                                         \
    class ClassName : public AttributeCommon                                                  \
    {                                                                                         \
    public:                                                                                   \
        class Impl##ClassName : public ImplAttributeArray<T>                                  \
        {                                                                                     \
        };                                                                                    \
        typedef T ValueType;                                                                  \
                                                                                              \
        ClassName();                                                                          \
        explicit ClassName(const Array1D<T>& vValues);                                        \
        ClassName(const ClassName& attribute);                                                \
        ClassName& operator=(const ClassName& attribute);                                     \
        ~ClassName() override;                                                                \
                                                                                              \
        T& operator[](std::uint32_t nIndex);                                                  \
        const T& operator[](std::uint32_t nIndex) const;                                      \
        std::uint32_t GetSize() const;                                                        \
        bool GetValue(T& value) const;                                                        \
        bool GetValue(std::uint32_t nIndex, T& value) const;                                  \
        bool GetValue(Array1D<T>& vValues) const;                                             \
        Array1D<T>& GetValueArray();                                                          \
        const Array1D<T>& GetValueArray() const;                                              \
        bool SetValue(const T& value);                                                        \
        bool SetValue(const Array1D<T>& vValues);                                             \
        bool Allocate(std::uint32_t nValues);                                                 \
        bool MoveValueTo(Array1D<T>& vValues);                                                \
        bool MoveValueFrom(Array1D<T>& vValues);                                              \
        Impl##ClassName* GetImpl();                                                           \
        const Impl##ClassName* GetImpl() const;                                               \
                                                                                              \
        void FreeMemory() override;                                                           \
        DcsString GetVR() const override;                                                     \
        std::uint32_t GetNumberOfValues() const override;                                     \
        std::uint64_t GetSizeInBytes() const override;                                        \
        bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;         \
                                                                                              \
        /** Reads a whole element: tag, VR, length and values. */                             \
        bool ReadElement(IFile& file, ErrorLog& errorlog, bool bExplicitVR,                   \
                         AttributeManager* pManager);                                         \
        /** Reads length and values of an element whose tag and VR are in header. */         \
        bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,                \
                            const AttributeHeader& header);                                   \
                                                                                              \
        bool operator==(const ClassName& attribute) const;                                    \
        bool operator!=(const ClassName& attribute) const;                                    \
                                                                                              \
        /** The class's fixed VR text. */                                                     \
        static const char* GetClassVR();                                                      \
                                                                                              \
    private:                                                                                  \
        ImplHolder<Impl##ClassName> m_pImpl;                                                  \
    };

ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeSignedInt16Bit, short)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt16Bit, unsigned short)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeSignedInt32Bit, int)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt32Bit, unsigned int)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeSignedInt64Bit, long)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeUnsignedInt64Bit, unsigned long)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeFloat, float)
ZORVA_DECLARE_NUMERIC_ATTRIBUTE(AttributeDouble, double)

#undef ZORVA_DECLARE_NUMERIC_ATTRIBUTE

} // namespace ZORVA

#endif
