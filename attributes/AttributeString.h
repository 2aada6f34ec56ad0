#ifndef ZORVA_ATTRIBUTES_ATTRIBUTESTRING_H
#define ZORVA_ATTRIBUTES_ATTRIBUTESTRING_H

// Attribute of every text VR (AE AS CS DA DS DT IS LO LT PN SH ST TM UI UT):
// the VR text beside an ordered list of values.

#include "attributes/AttributeCommon.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeHeader;

class AttributeString : public AttributeCommon
{
public:
    enum STRING_VR
    {
        enumAE = 0,
        enumAS = 1,
        enumCS = 2,
        enumDA = 3,
        enumDS = 4,
        enumDT = 5,
        enumIS = 6,
        enumLO = 7,
        enumLT = 8,
        enumPN = 9,
        enumSH = 10,
        enumST = 11,
        enumTM = 12,
        enumUI = 13,
        enumUT = 14
    };

    /// The VR text and the values of a string attribute.
    class ImplAttributeString
    {
    public:
        ImplAttributeString();
        ImplAttributeString(const ImplAttributeString& impl);
        ImplAttributeString& operator=(const ImplAttributeString& impl);
        ~ImplAttributeString();

        void FreeMemory();
        bool SetVR(STRING_VR nVR);
        DcsString& GetVR();
        const DcsString& GetVR() const;

        bool SetValue(const DcsString& value);
        bool SetValue(const Array1D<DcsString>& vValues);
        bool Allocate(std::uint32_t nValues);
        bool Allocate(std::uint32_t nValues, STRING_VR nVR);
        bool GetValue(DcsString& value) const;
        bool GetValue(Array1D<DcsString>& vValues) const;
        Array1D<DcsString>& GetValueArray();
        const Array1D<DcsString>& GetValueArray() const;
        std::uint32_t GetSize() const;
        DcsString* operator[](std::uint32_t nIndex);
        const DcsString* operator[](std::uint32_t nIndex) const;

        bool IsValid() const;

        bool IsStringVR() const;
        bool IsTextVR() const;
        bool TrimsLeadingSpaces() const;

        std::uint64_t GetJoinedLength() const;
        bool IsOddLength() const;
        bool NeedsSpacePad() const;
        bool NeedsNullPad() const;
        std::uint64_t GetPaddedLength() const;

        /// The two-letter text of a code; null outside the table.
        static const char* GetVRText(STRING_VR nVR);

        DcsString m_strVR;
        Array1D<DcsString> m_vValues;
    };

    AttributeString();
    AttributeString(const DcsString& value, STRING_VR nVR);
    AttributeString(const AttributeString& attribute);
    AttributeString& operator=(const AttributeString& attribute);
    ~AttributeString() override;

    // Typed setters, one value: the value is validated first; a rejected value leaves
    // the attribute empty (no values, no VR text).
    bool SetValue(const DcsApplicationEntity& value);
    bool SetValue(const DcsAge& value);
    bool SetValue(const DcsCodeString& value);
    bool SetValue(const DcsDate& value);
    bool SetValue(const DcsDecimal& value);
    bool SetValue(const DcsDateTime& value);
    bool SetValue(const DcsInteger& value);
    bool SetValue(const DcsLongString& value);
    bool SetValue(const DcsLongText& value);
    bool SetValue(const DcsPersonName& value);
    bool SetValue(const DcsShortString& value);
    bool SetValue(const DcsShortText& value);
    bool SetValue(const DcsTime& value);
    bool SetValue(const DcsUniqueIdentifier& value);
    bool SetValue(const DcsUnlimitedText& value);

    // Typed setters, arrays.
    bool SetValue(const Array1D<DcsDate>& vValues);
    bool SetValue(const Array1D<DcsApplicationEntity>& vValues);
    bool SetValue(const Array1D<DcsDecimal>& vValues);
    bool SetValue(const Array1D<DcsShortString>& vValues);
    bool SetValue(const Array1D<DcsTime>& vValues);
    bool SetValue(const Array1D<DcsPersonName>& vValues);
    bool SetValue(const Array1D<DcsAge>& vValues);
    bool SetValue(const Array1D<DcsInteger>& vValues);
    bool SetValue(const Array1D<DcsUniqueIdentifier>& vValues);
    bool SetValue(const Array1D<DcsLongString>& vValues);
    bool SetValue(const Array1D<DcsDateTime>& vValues);
    bool SetValue(const Array1D<DcsCodeString>& vValues);
    bool SetValue(const Array1D<DcsLongText>& vValues);
    bool SetValue(const Array1D<DcsShortText>& vValues);

    // Untyped setters (not validated).
    bool SetValue(const DcsString& value);
    bool SetValue(const DcsString& value, STRING_VR nVR);
    bool SetValue(const Array1D<DcsString>& vValues, STRING_VR nVR);
    bool MoveValueFrom(Array1D<DcsString>& vValues, STRING_VR nVR);
    bool Allocate(std::uint32_t nValues, STRING_VR nVR);

    // Getters.
    bool GetValue(DcsString& value) const;
    bool GetValue(Array1D<DcsString>& vValues) const;
    bool MoveValueTo(Array1D<DcsString>& vValues);
    Array1D<DcsString>& GetValueArray();
    const Array1D<DcsString>& GetValueArray() const;
    DcsString* operator[](std::uint32_t nIndex);
    const DcsString* operator[](std::uint32_t nIndex) const;
    std::uint32_t GetSize() const;

    ImplAttributeString* GetImpl();
    const ImplAttributeString* GetImpl() const;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;
    bool IsValid() const override;

    /// Reads a whole element, checking that its VR is a string VR.
    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 AttributeManager* pManager);
    /// Reads length and values of an element whose tag and VR are in header.
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header);
    /// Reads length field and values for the VR already held.
    bool ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR);

    bool operator==(const AttributeString& attribute) const;
    bool operator!=(const AttributeString& attribute) const;

private:
    InlineRecord<ImplAttributeString> m_pImpl;
};

} // namespace ZORVA

#endif
