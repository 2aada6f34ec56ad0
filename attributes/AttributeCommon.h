#ifndef ZORVA_ATTRIBUTES_ATTRIBUTECOMMON_H
#define ZORVA_ATTRIBUTES_ATTRIBUTECOMMON_H

// Root of the attribute class tree: every data element of a data set is held
// as an object of one class derived from AttributeCommon, chosen by its VR.

#include <cstdint>
#include <iosfwd>

#include "core/DcsString.h"
#include "core/Tag.h"

namespace ZORVA {

class IFile;
class ErrorLog;
class AttributeManager;

class AttributeCommon
{
public:
    AttributeCommon();
    explicit AttributeCommon(const Tag& tag);
    AttributeCommon(const AttributeCommon& attribute);
    AttributeCommon& operator=(const AttributeCommon& attribute);
    virtual ~AttributeCommon();

    // Virtual interface, in this order.
    virtual void FreeMemory();
    virtual bool SetTag(const Tag& tag);
    virtual bool SetTag(std::uint16_t nGroup, std::uint16_t nElement);
    /// Sets the tag from a dictionary descriptor (through SetTag(const Tag&), so the
    /// pixel data classes keep their fixed tags) and, for the classes that keep their
    /// own VR text (string, other-byte, unknown, header), takes the descriptor's VR
    /// text when it names one VR (two characters). The values are kept.
    virtual bool SetTag(const TagInfo& tagInfo);
    virtual void ResetTag();
    virtual DcsString GetVR() const = 0;
    virtual std::uint32_t GetNumberOfValues() const = 0;
    virtual std::uint64_t GetSizeInBytes() const = 0;
    /// Writes the element. The base writes the tag and, with explicit VR, the VR text.
    virtual bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const;
    /// Reads a tag and obtains the VR (two letters, or the dictionary's in implicit VR).
    virtual bool Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, DcsString& strVR,
                      AttributeManager* pManager);
    /// Takes a tag already read and obtains the VR.
    virtual bool ReadWithTag(IFile& file, ErrorLog& errorlog, const Tag& tag, DcsString& strVR,
                             bool bExplicitVR, AttributeManager* pManager);
    /// Base rule: the tag is set.
    virtual bool IsValid() const;

    Tag& GetTag();
    const Tag& GetTag() const;
    bool IsTagValid() const;

    /// Equal tags and equal VR texts.
    bool operator==(const AttributeCommon& attribute) const;
    bool operator!=(const AttributeCommon& attribute) const;

    /// Writes the tag and, with explicit VR, the two VR letters ("Invalid VR" when the
    /// VR text is not two characters long).
    bool WriteTagAndVR(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const;
    /// Obtains the VR of an element whose tag is already set.
    bool ReadVR(IFile& file, ErrorLog& errorlog, DcsString& strVR, bool bExplicitVR,
                AttributeManager* pManager);

protected:
    Tag m_tag;
};

/// The header (tag and VR text) of one element while it is read.
class AttributeHeader : public AttributeCommon
{
public:
    AttributeHeader();
    AttributeHeader(const AttributeHeader& header) = default;
    AttributeHeader& operator=(const AttributeHeader& header) = default;
    ~AttributeHeader() override;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;
    bool Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, DcsString& strVR,
              AttributeManager* pManager) override;

    /// Reads tag and VR into the header's own VR text.
    bool ReadHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager);
    /// Takes the given tag and reads only the VR.
    bool ReadHeader(IFile& file, ErrorLog& errorlog, const Tag& tag, bool bExplicitVR,
                    AttributeManager* pManager);

    /// Sets the VR text (used by the readers).
    void SetVR(const DcsString& strVR);
    DcsString& GetVRText();
    const DcsString& GetVRText() const;

    bool operator==(const AttributeHeader& header) const;
    bool operator!=(const AttributeHeader& header) const;

private:
    DcsString m_strVR;
};

/// Prints "{ Tag:(group,element) VR: xx }" in the stream's number format.
std::ostream& operator<<(std::ostream& os, const AttributeCommon& attribute);

} // namespace ZORVA

#endif
