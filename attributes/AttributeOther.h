#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEOTHER_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEOTHER_H

// Attributes that hold their value as one block of raw bytes: AttributeOther
// for OB, OW, OL, OD and OF, and AttributeUnknown for UN.

#include "attributes/AttributeCommon.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

class AttributeHeader;

class AttributeOther : public AttributeCommon
{
public:
    enum OTHER_VR
    {
        enumOB = 0,
        enumOW = 1,
        enumOL = 2,
        enumOD = 3,
        enumOF = 4
    };

    class ImplAttributeOther
    {
    public:
        ImplAttributeOther();
        ImplAttributeOther(const ImplAttributeOther& impl);
        ImplAttributeOther& operator=(const ImplAttributeOther& impl);
        ~ImplAttributeOther();

        void FreeMemory();
        bool SetVR(OTHER_VR nVR);
        bool SetVR(const DcsString& strVR);
        void SetVR(const Array1D<short>&);
        void SetVR(const Array1D<unsigned short>&);
        void SetVR(const Array1D<int>&);
        void SetVR(const Array1D<unsigned int>&);
        void SetVR(const Array1D<long>&);
        void SetVR(const Array1D<unsigned long>&);
        void SetVR(const Array1D<float>&);
        bool IsOtherVR() const;
        OTHER_VR GetVRType() const;
        std::uint64_t GetPaddedSize() const;
        DcsString& GetVR();
        const DcsString& GetVR() const;
        MemoryBuffer& GetBuffer();
        const MemoryBuffer& GetBuffer() const;

        template <typename T> bool SetValueT(const Array1D<T>& vValues, const char* pVR);
        template <typename T> bool GetValueT(Array1D<T>& vValues, const char* pVR) const;
        bool SetValue(const MemoryBuffer& buffer, OTHER_VR nVR);
        bool MoveValueFrom(MemoryBuffer& buffer, OTHER_VR nVR);

        /// The value field; big-endian streams get every element byte-reversed.
        bool WriteValue(IFile& file) const;
        /// Reads nLength bytes (element-wise swapped on a big-endian stream).
        bool ReadValue(IFile& file, std::uint64_t nLength);

        MemoryBuffer m_Buffer;
        DcsString m_strVR;
    };

    AttributeOther();
    AttributeOther(const AttributeOther& attribute);
    AttributeOther& operator=(const AttributeOther& attribute);
    ~AttributeOther() override;

    bool SetValue(const Array1D<signed char>& vValues);
    bool SetValue(const Array1D<unsigned char>& vValues);
    bool SetValue(const Array1D<short>& vValues);
    bool SetValue(const Array1D<unsigned short>& vValues);
    bool SetValue(const Array1D<int>& vValues);
    bool SetValue(const Array1D<unsigned int>& vValues);
    bool SetValue(const Array1D<long>& vValues);
    bool SetValue(const Array1D<unsigned long>& vValues);
    bool SetValue(const Array1D<float>& vValues);
    bool SetValue(const MemoryBuffer& buffer, OTHER_VR nVR);
    bool SetValue(const AttributeOther& attribute);
    bool MoveValueFrom(MemoryBuffer& buffer, OTHER_VR nVR);
    bool MoveValueFrom(AttributeOther& attribute);

    bool GetValue(MemoryBuffer& buffer) const;
    bool MoveValueTo(MemoryBuffer& buffer);
    bool GetValue(Array1D<signed char>& vValues) const;
    bool GetValue(Array1D<unsigned char>& vValues) const;
    bool GetValue(Array1D<short>& vValues) const;
    bool GetValue(Array1D<unsigned short>& vValues) const;
    bool GetValue(Array1D<int>& vValues) const;
    bool GetValue(Array1D<unsigned int>& vValues) const;
    bool GetValue(Array1D<long>& vValues) const;
    bool GetValue(Array1D<unsigned long>& vValues) const;
    bool GetValue(Array1D<float>& vValues) const;

    bool IsOB() const;
    bool IsOW() const;
    bool IsOL() const;
    bool IsOD() const;
    bool IsOF() const;
    OTHER_VR GetVRType() const;
    MemoryBuffer& GetBuffer();
    const MemoryBuffer& GetBuffer() const;

    ImplAttributeOther* GetImpl();
    const ImplAttributeOther* GetImpl() const;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    /// Returns false: other-byte elements are written with the four-argument Write.
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;
    /// Writes the whole element; the manager's transfer syntax chooses the length width.
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager) const;

    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 AttributeManager* pManager);
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header, AttributeManager* pManager);
    bool ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager);

    /// True when the value at the position, of an element whose VR the dictionary gives
    /// as UN in implicit VR (a tag of a VR newer than the attribute model, or a private
    /// one), is OD as the toolkit writes it there: an 8-byte length that fits the stream
    /// with an element (or the end) after the value, where the 4-byte length of DICOM
    /// writers is not followed by elements. The stream does not move.
    static bool IsUnknownOfOtherDoubleForm(IFile& file, bool bExplicitVR, AttributeManager* pManager);

    bool operator==(const AttributeOther& attribute) const;
    bool operator!=(const AttributeOther& attribute) const;

private:
    ImplHolder<ImplAttributeOther> m_pImpl;
};

class AttributeUnknown : public AttributeCommon
{
public:
    class ImplAttributeUnknown
    {
    public:
        ImplAttributeUnknown();
        ImplAttributeUnknown(const ImplAttributeUnknown& impl);
        ImplAttributeUnknown& operator=(const ImplAttributeUnknown& impl);
        ~ImplAttributeUnknown();

        bool SetValue(const MemoryBuffer& buffer);
        bool GetValue(MemoryBuffer& buffer) const;
        void FreeMemory();
        std::uint64_t GetSize() const;
        DcsString GetVR() const;
        MemoryBuffer& GetBuffer();
        const MemoryBuffer& GetBuffer() const;

        /// The bytes as they are, no swap and no pad.
        bool WriteValue(IFile& file) const;
        bool ReadValue(IFile& file, std::uint64_t nLength);

        MemoryBuffer m_Buffer;
        DcsString m_strVR;
    };

    AttributeUnknown();
    AttributeUnknown(const AttributeUnknown& attribute);
    AttributeUnknown& operator=(const AttributeUnknown& attribute);
    ~AttributeUnknown() override;

    bool SetValue(const MemoryBuffer& buffer);
    bool GetValue(MemoryBuffer& buffer) const;
    MemoryBuffer& GetBuffer();
    const MemoryBuffer& GetBuffer() const;

    ImplAttributeUnknown* GetImpl();
    const ImplAttributeUnknown* GetImpl() const;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;

    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 AttributeManager* pManager);
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header);
    bool ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR);

    bool operator==(const AttributeUnknown& attribute) const;
    bool operator!=(const AttributeUnknown& attribute) const;

private:
    ImplHolder<ImplAttributeUnknown> m_pImpl;
};

} // namespace ZORVA

#endif
