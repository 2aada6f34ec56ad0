// Helpers of the aggregates' records: optional members held as owned pointers
// (null while absent), their copy, comparison and the trigger test of a read.
#ifndef ZORVA_MODALITY_AGGREGATES_AGGREGATEMEMBERS_H
#define ZORVA_MODALITY_AGGREGATES_AGGREGATEMEMBERS_H

#include <initializer_list>
#include <memory>

#include "attributes/AttributeManager.h"
#include "core/Tag.h"

namespace ZORVA {
namespace AggregateDetail {

// The target gets a copy of the source's module, or none when the source has none.
template <class T>
void CopyOptional(std::unique_ptr<T>& target, const std::unique_ptr<T>& source)
{
    if (source)
        target.reset(new T(*source));
    else
        target.reset();
}

// Both absent, or both present and equal.
template <class T>
bool OptionalEqual(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// The module, created when absent and bCreate is set.
template <class T>
T* OptionalGet(std::unique_ptr<T>& p, bool bCreate)
{
    if (!p && bCreate)
        p.reset(new T());
    return p.get();
}

// True at the first of the tags that the manager holds.
inline bool HasAnyOf(const AttributeManager& manager, std::initializer_list<Tag> tags)
{
    for (const Tag& tag : tags)
        if (manager.HasAttribute(tag))
            return true;
    return false;
}

// A triggered optional module: created when absent, read strictly or leniently,
// its result and-ed into bResult.
template <class T>
void ReadOptional(std::unique_ptr<T>& p, bool bTriggered, AttributeManager& manager, ErrorLog& errorlog,
                  bool bStrict, bool& bResult)
{
    if (!bTriggered)
        return;
    T* pModule = OptionalGet(p, true);
    const bool bRead = bStrict ? pModule->SetAttributes(manager, errorlog) : pModule->UpdateAttributes(manager, errorlog);
    bResult = bRead && bResult;
}

}  // namespace AggregateDetail
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_AGGREGATEMEMBERS_H
