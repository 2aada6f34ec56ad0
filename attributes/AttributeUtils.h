#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEUTILS_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEUTILS_H

// Attributes whose signedness another attribute decides (above all Pixel
// Representation), and helpers that read commonly needed attributes.

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"

namespace ZORVA {

class ErrorLog;
class AttributeManager;
class IFile;
class TagInfo;

namespace AttributeUtils {

/// Holds either the signed (S) or the unsigned (U) attribute of one width.
template <typename U, typename S, typename u, typename s>
class AttributeNBit
{
public:
    AttributeNBit() : m_pSigned(nullptr), m_pUnsigned(nullptr) {}
    AttributeNBit(const AttributeNBit& other) : m_pSigned(nullptr), m_pUnsigned(nullptr)
    {
        CopyFrom(other);
    }
    AttributeNBit& operator=(const AttributeNBit& other)
    {
        if (this != &other) {
            FreeMemory();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~AttributeNBit()
    {
        delete m_pSigned;
        delete m_pUnsigned;
    }

    virtual void FreeMemory()
    {
        delete m_pSigned;
        m_pSigned = nullptr;
        delete m_pUnsigned;
        m_pUnsigned = nullptr;
    }
    virtual DcsString GetSignedVR() const = 0;
    virtual DcsString GetUnsignedVR() const = 0;

    bool operator==(const AttributeNBit& other) const
    {
        if (!m_pSigned && !m_pUnsigned && !other.m_pSigned && !other.m_pUnsigned) return true;
        if (m_pSigned || other.m_pSigned) {
            if (!m_pSigned || !other.m_pSigned) return false;
            return *m_pSigned == *other.m_pSigned;
        }
        if (m_pUnsigned && other.m_pUnsigned) return *m_pUnsigned == *other.m_pUnsigned;
        return false;
    }
    bool operator!=(const AttributeNBit& other) const { return !(*this == other); }

    S* GetSigned() { return m_pSigned; }
    const S* GetSigned() const { return m_pSigned; }
    U* GetUnsigned() { return m_pUnsigned; }
    const U* GetUnsigned() const { return m_pUnsigned; }

    void SetUnsigned()
    {
        Tag tag;
        if (m_pSigned) {
            tag = m_pSigned->GetTag();
            delete m_pSigned;
            m_pSigned = nullptr;
        }
        if (!m_pUnsigned) {
            m_pUnsigned = new (std::nothrow) U();
            if (m_pUnsigned) m_pUnsigned->SetTag(tag);
        }
    }
    void SetSigned()
    {
        Tag tag;
        if (m_pUnsigned) {
            tag = m_pUnsigned->GetTag();
            delete m_pUnsigned;
            m_pUnsigned = nullptr;
        }
        if (!m_pSigned) {
            m_pSigned = new (std::nothrow) S();
            if (m_pSigned) m_pSigned->SetTag(tag);
        }
    }

    DcsString GetVR() const
    {
        if (m_pSigned) return GetSignedVR();
        if (m_pUnsigned) return GetUnsignedVR();
        return DcsString("--");
    }

    /// Fills the holder from the attribute with that tag in the manager.
    bool ReadFromManager(const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog,
                         const DcsString& strMissingMessage);

protected:
    void CopyFrom(const AttributeNBit& other)
    {
        if (other.m_pSigned) m_pSigned = new (std::nothrow) S(*other.m_pSigned);
        if (other.m_pUnsigned) m_pUnsigned = new (std::nothrow) U(*other.m_pUnsigned);
    }

    S* m_pSigned;
    U* m_pUnsigned;
};

class Attribute16Bit
    : public AttributeNBit<AttributeUnsignedInt16Bit, AttributeSignedInt16Bit, unsigned short, short>
{
public:
    DcsString GetSignedVR() const override;
    DcsString GetUnsignedVR() const override;
};

class Attribute32Bit
    : public AttributeNBit<AttributeUnsignedInt32Bit, AttributeSignedInt32Bit, unsigned int, int>
{
public:
    DcsString GetSignedVR() const override;
    DcsString GetUnsignedVR() const override;
};

class Attribute64Bit
    : public AttributeNBit<AttributeUnsignedInt64Bit, AttributeSignedInt64Bit, unsigned long, long>
{
public:
    DcsString GetSignedVR() const override;
    DcsString GetUnsignedVR() const override;
};

class AttributeFloatBit : public AttributeNBit<AttributeFloat, AttributeDouble, float, double>
{
public:
    DcsString GetSignedVR() const override;
    DcsString GetUnsignedVR() const override;
};

extern template class AttributeNBit<AttributeUnsignedInt16Bit, AttributeSignedInt16Bit, unsigned short, short>;
extern template class AttributeNBit<AttributeUnsignedInt32Bit, AttributeSignedInt32Bit, unsigned int, int>;
extern template class AttributeNBit<AttributeUnsignedInt64Bit, AttributeSignedInt64Bit, unsigned long, long>;
extern template class AttributeNBit<AttributeFloat, AttributeDouble, float, double>;

/// Number of Frames (0028,0008), held as US or IS.
bool GetNumberOfFrames(AttributeManager& manager, ErrorLog& errorlog, unsigned short& nFrames,
                       bool bRequired);
/// The report's TDR Type (4010,1027): the one of the top-level manager, never a threat
/// item's Originating TDR Type, which has the same tag. Null when it is absent.
AttributeString* FindReportTDRType(AttributeManager& manager);
/// The same, read only: nothing is marked as used.
const AttributeString* FindReportTDRType(const AttributeManager& manager);
/// True when the report's TDR Type holds exactly one value and that value is "MACHINE"
/// (letter case counting). An absent TDR Type is logged as "Missing required attribute
/// TDR Type", a value count other than 1 as "TDR Type must have 1 value"; both give false.
bool IsTDRTypeMachine(AttributeManager& manager, ErrorLog& errorlog);
/// True when the report's TDR Type has a first value and it is "MACHINE". Logs nothing:
/// a missing or empty TDR Type is simply not a machine report.
bool FirstTDRTypeIsMachine(AttributeManager& manager);
/// For a stream that stopped on damage rather than at its end (IFile::HasFailed):
/// logs the stream's failure text, unless the newest error already gives it (the
/// readers of every nesting level ask), and returns true. False for a stream
/// that has not failed.
bool ReportStreamFailure(IFile& file, ErrorLog& errorlog);
/// Converts every DS text of the attribute to a float; a text that is no number (an
/// empty one) gives NaN and the result false.
bool GetDecimalValues(const AttributeString& attribute, Array1D<float>& vValues);
/// Stores the floats as DS texts.
bool SetDecimalValues(const Array1D<float>& vValues, AttributeString& attribute);

} // namespace AttributeUtils
} // namespace ZORVA

#endif
