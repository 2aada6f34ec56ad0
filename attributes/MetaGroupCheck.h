// The check of a manager's file meta group (group 0002) against the meta group
// table, shared by every kind of manager: the options say how the kind applies
// the table (attributes/MetaGroupTable.h).
#ifndef ZORVA_ATTRIBUTES_METAGROUPCHECK_H
#define ZORVA_ATTRIBUTES_METAGROUPCHECK_H

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/MetaGroupTable.h"

namespace ZORVA {

class ErrorLog;

// Checks the leading group 0002 attributes of the implementation's map and
// reports every problem as an error into the log (the VR text of a message is
// the dictionary's for the manager, "--" when it has none; an unknown element
// is reported with its own VR). nNumberPassed receives the number of elements
// accepted. True when nothing was reported that fails the check. The check
// stops at the first attribute outside group 0002.
bool CheckMetaGroup(const AttributeManager::ImplAttributeManager& impl, ErrorLog& errorlog,
                    AttributeManager& manager, const MetaGroupCheckOptions& options, std::uint16_t& nNumberPassed);

}  // namespace ZORVA

#endif
