#include "attributes/AttributeCommon.h"

#include <ostream>

namespace ZORVA {

// ---------------------------------------------------------------- AttributeCommon

AttributeCommon::AttributeCommon() = default;

AttributeCommon::AttributeCommon(const Tag& tag) : m_tag(tag) {}

AttributeCommon::AttributeCommon(const AttributeCommon& attribute) = default;

AttributeCommon& AttributeCommon::operator=(const AttributeCommon& attribute) = default;

AttributeCommon::~AttributeCommon() = default;

void AttributeCommon::FreeMemory() {}

bool AttributeCommon::SetTag(const Tag& tag)
{
    m_tag = tag;
    return true;
}

bool AttributeCommon::SetTag(std::uint16_t nGroup, std::uint16_t nElement)
{
    return m_tag.Set(nGroup, nElement);
}

void AttributeCommon::ResetTag()
{
    m_tag.Set(0xFFFF, 0xFFFF);
}

bool AttributeCommon::IsValid() const { return IsTagValid(); }

Tag& AttributeCommon::GetTag() { return m_tag; }

const Tag& AttributeCommon::GetTag() const { return m_tag; }

bool AttributeCommon::IsTagValid() const
{
    return m_tag.GetGroup() != 0xFFFF && m_tag.GetElement() != 0xFFFF;
}

bool AttributeCommon::operator==(const AttributeCommon& attribute) const
{
    if (m_tag != attribute.m_tag) return false;
    return GetVR() == attribute.GetVR();
}

bool AttributeCommon::operator!=(const AttributeCommon& attribute) const
{
    return !(*this == attribute);
}

// ---------------------------------------------------------------- AttributeHeader

AttributeHeader::AttributeHeader() : AttributeCommon(), m_strVR("") {}

AttributeHeader::~AttributeHeader() = default;

void AttributeHeader::FreeMemory() {}

DcsString AttributeHeader::GetVR() const
{
    return m_strVR;
}

std::uint32_t AttributeHeader::GetNumberOfValues() const { return 0; }

std::uint64_t AttributeHeader::GetSizeInBytes() const { return 0; }

bool AttributeHeader::Write(IFile&, ErrorLog&, bool) const { return false; }

void AttributeHeader::SetVR(const DcsString& strVR)
{
    m_strVR = strVR;
}

DcsString& AttributeHeader::GetVRText() { return m_strVR; }

const DcsString& AttributeHeader::GetVRText() const { return m_strVR; }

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
