#include "attributes/AttributeCommon.h"

#include <new>
#include <ostream>

namespace ZORVA {

// ---------------------------------------------------------------- AttributeCommon

AttributeCommon::AttributeCommon() : m_pTag(new (std::nothrow) Tag()) {}

AttributeCommon::AttributeCommon(const Tag& tag) : m_pTag(new (std::nothrow) Tag(tag)) {}

AttributeCommon::AttributeCommon(const AttributeCommon& attribute)
    : m_pTag(attribute.m_pTag ? new (std::nothrow) Tag(*attribute.m_pTag) : new (std::nothrow) Tag())
{
}

AttributeCommon& AttributeCommon::operator=(const AttributeCommon& attribute)
{
    if (this != &attribute && m_pTag && attribute.m_pTag) *m_pTag = *attribute.m_pTag;
    return *this;
}

AttributeCommon::~AttributeCommon()
{
    delete m_pTag;
    m_pTag = nullptr;
}

void AttributeCommon::FreeMemory() {}

bool AttributeCommon::SetTag(const Tag& tag)
{
    if (!m_pTag) return false;
    *m_pTag = tag;
    return true;
}

bool AttributeCommon::SetTag(std::uint16_t nGroup, std::uint16_t nElement)
{
    if (!m_pTag) return false;
    return m_pTag->Set(nGroup, nElement);
}

void AttributeCommon::ResetTag()
{
    if (m_pTag) m_pTag->Set(0xFFFF, 0xFFFF);
}

bool AttributeCommon::IsValid() const { return IsTagValid(); }

Tag& AttributeCommon::GetTag()
{
    return *m_pTag;
}

const Tag& AttributeCommon::GetTag() const
{
    return *m_pTag;
}

bool AttributeCommon::IsTagValid() const
{
    return m_pTag && m_pTag->GetGroup() != 0xFFFF && m_pTag->GetElement() != 0xFFFF;
}

bool AttributeCommon::operator==(const AttributeCommon& attribute) const
{
    if (!m_pTag || !attribute.m_pTag) return false;
    if (*m_pTag != *attribute.m_pTag) return false;
    return GetVR() == attribute.GetVR();
}

bool AttributeCommon::operator!=(const AttributeCommon& attribute) const
{
    return !(*this == attribute);
}

// ---------------------------------------------------------------- AttributeHeader

AttributeHeader::AttributeHeader() : AttributeCommon(), m_pVR(new (std::nothrow) DcsString("")) {}

AttributeHeader::AttributeHeader(const AttributeHeader& header)
    : AttributeCommon(header), m_pVR(new (std::nothrow) DcsString(header.m_pVR ? *header.m_pVR : DcsString("")))
{
}

AttributeHeader& AttributeHeader::operator=(const AttributeHeader& header)
{
    if (this == &header) return *this;
    AttributeCommon::operator=(header);
    if (m_pVR && header.m_pVR) *m_pVR = *header.m_pVR;
    return *this;
}

AttributeHeader::~AttributeHeader()
{
    delete m_pVR;
    m_pVR = nullptr;
}

void AttributeHeader::FreeMemory() {}

DcsString AttributeHeader::GetVR() const
{
    return m_pVR ? DcsString(*m_pVR) : DcsString("");
}

std::uint32_t AttributeHeader::GetNumberOfValues() const { return 0; }

std::uint64_t AttributeHeader::GetSizeInBytes() const { return 0; }

bool AttributeHeader::Write(IFile&, ErrorLog&, bool) const { return false; }

void AttributeHeader::SetVR(const DcsString& strVR)
{
    if (m_pVR) *m_pVR = strVR;
}

DcsString& AttributeHeader::GetVRText() { return *m_pVR; }

const DcsString& AttributeHeader::GetVRText() const { return *m_pVR; }

bool AttributeHeader::operator==(const AttributeHeader& header) const
{
    return AttributeCommon::operator==(header);
}

bool AttributeHeader::operator!=(const AttributeHeader& header) const
{
    return !(*this == header);
}

// ---------------------------------------------------------------- printing

std::ostream& operator<<(std::ostream& os, const AttributeCommon& attribute)
{
    const Tag& tag = attribute.GetTag();
    os << "{ Tag:(" << tag.GetGroup() << "," << tag.GetElement() << ") "
       << "VR: " << attribute.GetVR() << " }";
    return os;
}

} // namespace ZORVA
