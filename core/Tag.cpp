#include "core/Tag.h"

#include <ostream>
#include <sstream>

namespace ZORVA {

DcsString Tag::GetText() const {
    std::ostringstream os;
    os << std::dec << m_nGroup << ' ' << m_nElement;
    return DcsString(os.str().c_str());
}

std::ostream& operator<<(std::ostream& os, const Tag& tag) {
    os << std::hex << "Tag(" << tag.GetGroup() << "," << tag.GetElement() << ")" << std::dec;
    return os;
}

}  // namespace ZORVA
