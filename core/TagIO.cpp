// Tag input and output with the byte streams.

#include "core/IFile.h"
#include "core/Tag.h"

namespace ZORVA {

bool Tag::Write(IFile& file) const {
    if (!file.Write(m_nGroup, "Group")) return false;
    return file.Write(m_nElement, "Element");
}

bool Tag::Read(IFile& file) {
    if (!file.Read(m_nGroup)) return false;
    return file.Read(m_nElement);
}

}  // namespace ZORVA
