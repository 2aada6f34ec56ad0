#ifndef ZORVA_ATTRIBUTES_ATTRIBUTETAG_H
#define ZORVA_ATTRIBUTES_ATTRIBUTETAG_H

// Attribute of the AT value representation: a list of tags, VR text "AT".

#include "attributes/AttributeCommon.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeHeader;

class AttributeTag : public AttributeCommon
{
public:
    class ImplAttributeTag
    {
    public:
        ImplAttributeTag();
        ImplAttributeTag(const ImplAttributeTag& impl);
        ImplAttributeTag& operator=(const ImplAttributeTag& impl);
        ~ImplAttributeTag();

        void FreeMemory();
        bool SetValue(const Tag& tag);
        bool SetValue(const Array1D<Tag>& vTags);
        bool GetValue(Tag& tag) const;
        bool GetValue(Array1D<Tag>& vTags) const;
        bool MoveValueFrom(Array1D<Tag>& vTags);
        bool MoveValueTo(Array1D<Tag>& vTags);
        bool Allocate(std::uint32_t nValues);
        Array1D<Tag>& GetValueArray();
        const Array1D<Tag>& GetValueArray() const;
        Tag* operator[](std::uint32_t nIndex);
        const Tag* operator[](std::uint32_t nIndex) const;
        std::uint32_t GetSize() const;
        std::uint64_t GetSizeInBytes() const;
        DcsString GetVR() const;

        /// The value field: group and element of every tag in the stream's byte order.
        bool WriteValue(IFile& file) const;
        /// Reads nValues tags.
        bool ReadValue(IFile& file, std::uint32_t nValues);

        Array1D<Tag> m_vValues;
        DcsString m_strVR;
    };

    AttributeTag();
    AttributeTag(const AttributeTag& attribute);
    AttributeTag& operator=(const AttributeTag& attribute);
    ~AttributeTag() override;

    bool SetValue(const Tag& tag);
    bool SetValue(const Array1D<Tag>& vTags);
    bool GetValue(Tag& tag) const;
    bool GetValue(Array1D<Tag>& vTags) const;
    bool MoveValueFrom(Array1D<Tag>& vTags);
    bool MoveValueTo(Array1D<Tag>& vTags);
    bool Allocate(std::uint32_t nValues);
    Array1D<Tag>& GetValueArray();
    const Array1D<Tag>& GetValueArray() const;
    Tag* operator[](std::uint32_t nIndex);
    const Tag* operator[](std::uint32_t nIndex) const;
    std::uint32_t GetSize() const;

    ImplAttributeTag* GetImpl();
    const ImplAttributeTag* GetImpl() const;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;

    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 AttributeManager* pManager);
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header);
    /// Length field and values.
    bool ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR);

    bool operator==(const AttributeTag& attribute) const;
    bool operator!=(const AttributeTag& attribute) const;

private:
    ImplHolder<ImplAttributeTag> m_pImpl;
};

} // namespace ZORVA

#endif
