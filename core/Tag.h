#pragma once
// Attribute tag (group, element) and the small descriptor TagInfo.

#include <cstdint>
#include <iosfwd>

#include "core/DcsString.h"

namespace ZORVA {

class IFile;

class Tag {
public:
    Tag() : m_nGroup(0xFFFF), m_nElement(0xFFFF) {}
    Tag(uint16_t nGroup, uint16_t nElement) : m_nGroup(nGroup), m_nElement(nElement) {}
    Tag(const Tag&) = default;
    Tag& operator=(const Tag&) = default;
    ~Tag() = default;

    bool Set(uint16_t nGroup, uint16_t nElement) {
        m_nGroup = nGroup;
        m_nElement = nElement;
        return true;
    }
    bool Get(uint16_t& nGroup, uint16_t& nElement) const {
        nGroup = m_nGroup;
        nElement = m_nElement;
        return true;
    }
    uint16_t GetGroup() const { return m_nGroup; }
    uint16_t GetElement() const { return m_nElement; }
    bool IsPrivate() const { return (m_nGroup & 1) != 0; }
    void FreeMemory() { m_nGroup = m_nElement = 0xFFFF; }

    bool operator==(const Tag& t) const { return m_nGroup == t.m_nGroup && m_nElement == t.m_nElement; }
    bool operator!=(const Tag& t) const { return !(*this == t); }

    uint32_t GetSizeInBytes() const { return 4; }

    // Group then element as 16-bit values in the stream's byte order
    // (implemented with the byte streams, in TagIO.cpp).
    bool Write(IFile& file) const;
    bool Read(IFile& file);

    // Group and element in decimal separated by one space, e.g. "16 32".
    DcsString GetText() const;

private:
    uint16_t m_nGroup;
    uint16_t m_nElement;
};

// Writes "Tag(" hex group "," hex element ")" and leaves the stream in decimal.
std::ostream& operator<<(std::ostream& os, const Tag& tag);

class TagInfo {
public:
    TagInfo(const Tag& tag, const char* pName, const char* pVR) : m_tag(tag), m_pName(pName), m_pVR(pVR) {}
    TagInfo(const TagInfo&) = default;

    Tag GetTag() const { return m_tag; }
    const char* GetName() const { return m_pName; }
    const char* GetVR() const { return m_pVR; }

private:
    Tag m_tag;
    const char* m_pName;
    const char* m_pVR;
};

}  // namespace ZORVA
