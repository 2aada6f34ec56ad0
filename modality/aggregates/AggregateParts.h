// The parts of a module aggregate's record, listed once and walked by every
// module operation.
//
// The modules of a record are the members of a struct whose static List()
// names them in the order the operations run them:
//
//     struct CTModuleParts {
//         static auto List()
//         {
//             return std::make_tuple(Part(&CTModuleParts::m_Series),                  // always present
//                                    Part(&CTModuleParts::m_pTipImage, HasTipImage),  // owned pointer
//                                    ValidationStep(&CheckFrames));                  // validation only
//         }
//         CTTypes::CTSeries m_Series;
//         std::unique_ptr<TipImage> m_pTipImage;
//     };
//
// and the record is PartsRecord<CTModuleParts>.
//
// The kinds of part:
// - always present, held by value: every operation uses the module's own.
// - optional, held as an owned pointer (null while absent): a read creates it
//   when absent and reads it only when its trigger finds one of its attributes
//   (an untriggered one keeps its values); written and validated when present;
//   released by deletion; copied as a new module, or absent when the source's is.
// - optional, held by value under a presence flag (a Flagged member): as the
//   owned pointer, except that a read marks it present, and release clears the
//   flag and frees its values.
// - a validation step: a check of the whole record that only validation runs, at
//   its place in the list.
//
// PartsRecord gives the record its copy and assignment (the target released
// first, then each part copied), FreeMemory, operator== (stops at the first
// unequal part), Read (strict or lenient), Write and Validate. Read, Write and
// Validate run every part even after an earlier one failed, so that every
// problem is logged, and return the conjunction; they add no message of their own.
#ifndef ZORVA_MODALITY_AGGREGATES_AGGREGATEPARTS_H
#define ZORVA_MODALITY_AGGREGATES_AGGREGATEPARTS_H

#include <initializer_list>
#include <memory>
#include <tuple>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {
namespace AggregateDetail {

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

// The triggers of the optional modules that several aggregates hold.
inline bool HasFrameOfReference(const AttributeManager& manager)
{
    return HasAnyOf(manager, {Tag(0x0020, 0x0052), Tag(0x0020, 0x1040)});
}
inline bool HasMultiframeDimension(const AttributeManager& manager)
{
    return HasAnyOf(manager, {Tag(0x0020, 0x9221), Tag(0x0020, 0x9222)});
}
inline bool HasTipImage(const AttributeManager& manager) { return manager.HasAttribute(Tag(0x4010, 0x1039)); }
inline bool HasImageHistogram(const AttributeManager& manager) { return manager.HasAttribute(Tag(0x0060, 0x3000)); }
inline bool HasOverlayGroup(const AttributeManager& manager) { return manager.HasOverlayGroup(); }

// An optional member held by value under a presence flag.
template <class T>
struct Flagged {
    bool bPresent = false;
    T module;

    // Equal flags and equal modules, whatever the flags say.
    bool operator==(const Flagged& other) const { return bPresent == other.bPresent && module == other.module; }
    void Delete()
    {
        bPresent = false;
        module.FreeMemory();
    }
    T* Get() { return bPresent ? &module : nullptr; }
    const T* Get() const { return bPresent ? &module : nullptr; }
};

// What tells a read that an optional module is there.
typedef bool (*Trigger)(const AttributeManager& manager);

template <class Module>
bool ReadModule(Module& module, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    return bStrict ? module.SetAttributes(manager, errorlog) : module.UpdateAttributes(manager, errorlog);
}

// An always-present module held by value.
template <class Record, class T>
struct ValuePart {
    T Record::*pMember;

    void Free(Record& record) const { (record.*pMember).FreeMemory(); }
    void Assign(Record& target, const Record& source) const { target.*pMember = source.*pMember; }
    bool Equal(const Record& a, const Record& b) const { return a.*pMember == b.*pMember; }
    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const
    {
        return ReadModule(record.*pMember, manager, errorlog, bStrict);
    }
    bool Write(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        return (record.*pMember).GetAttributes(manager, errorlog);
    }
    bool Validate(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        return (record.*pMember).IsValid(manager, errorlog);
    }
};

// An optional module held as an owned pointer, null while absent.
template <class Record, class T>
struct OwnedPart {
    std::unique_ptr<T> Record::*pMember;
    Trigger pfnTriggered;

    void Free(Record& record) const { (record.*pMember).reset(); }
    void Assign(Record& target, const Record& source) const
    {
        const std::unique_ptr<T>& pSource = source.*pMember;
        (target.*pMember).reset(pSource ? new T(*pSource) : nullptr);
    }
    // Both absent, or both present and equal.
    bool Equal(const Record& a, const Record& b) const
    {
        const std::unique_ptr<T>& pA = a.*pMember;
        const std::unique_ptr<T>& pB = b.*pMember;
        if (!pA || !pB)
            return !pA && !pB;
        return *pA == *pB;
    }
    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const
    {
        if (!pfnTriggered(manager))
            return true;
        return ReadModule(*OptionalGet(record.*pMember, true), manager, errorlog, bStrict);
    }
    bool Write(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        T* pModule = (record.*pMember).get();
        return !pModule || pModule->GetAttributes(manager, errorlog);
    }
    bool Validate(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        T* pModule = (record.*pMember).get();
        return !pModule || pModule->IsValid(manager, errorlog);
    }
};

// An optional module held by value under a presence flag.
template <class Record, class T>
struct FlaggedPart {
    Flagged<T> Record::*pMember;
    Trigger pfnTriggered;

    void Free(Record& record) const { (record.*pMember).Delete(); }
    void Assign(Record& target, const Record& source) const { target.*pMember = source.*pMember; }
    bool Equal(const Record& a, const Record& b) const { return a.*pMember == b.*pMember; }
    bool Read(Record& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const
    {
        if (!pfnTriggered(manager))
            return true;
        Flagged<T>& flagged = record.*pMember;
        flagged.bPresent = true;
        return ReadModule(flagged.module, manager, errorlog, bStrict);
    }
    bool Write(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        Flagged<T>& flagged = record.*pMember;
        return !flagged.bPresent || flagged.module.GetAttributes(manager, errorlog);
    }
    bool Validate(Record& record, AttributeManager& manager, ErrorLog& errorlog) const
    {
        Flagged<T>& flagged = record.*pMember;
        return !flagged.bPresent || flagged.module.IsValid(manager, errorlog);
    }
};

// A check of the whole record that only validation runs.
template <class Record>
struct ValidationPart {
    bool (*pfnCheck)(const Record& record, ErrorLog& errorlog);

    void Free(Record&) const {}
    void Assign(Record&, const Record&) const {}
    bool Equal(const Record&, const Record&) const { return true; }
    bool Read(Record&, AttributeManager&, ErrorLog&, bool) const { return true; }
    bool Write(Record&, AttributeManager&, ErrorLog&) const { return true; }
    bool Validate(Record& record, AttributeManager&, ErrorLog& errorlog) const { return pfnCheck(record, errorlog); }
};

template <class Record, class T>
ValuePart<Record, T> Part(T Record::*pMember)
{
    return {pMember};
}
template <class Record, class T>
OwnedPart<Record, T> Part(std::unique_ptr<T> Record::*pMember, Trigger pfnTriggered)
{
    return {pMember, pfnTriggered};
}
template <class Record, class T>
FlaggedPart<Record, T> Part(Flagged<T> Record::*pMember, Trigger pfnTriggered)
{
    return {pMember, pfnTriggered};
}
template <class Record>
ValidationPart<Record> ValidationStep(bool (*pfnCheck)(const Record& record, ErrorLog& errorlog))
{
    return {pfnCheck};
}

// Calls visit(part) for each part of Members::List(), in the list's order.
template <class Members, class Visit>
void ForEachPart(Visit&& visit)
{
    std::apply([&](const auto&... parts) { (visit(parts), ...); }, Members::List());
}

// A record of the modules of Members, with the module operations walking
// Members::List().
template <class Members>
class PartsRecord : public Members {
public:
    PartsRecord() = default;
    PartsRecord(const PartsRecord& other) : Members() { AssignFrom(other); }
    PartsRecord& operator=(const PartsRecord& other)
    {
        AssignFrom(other);
        return *this;
    }

    void FreeMemory()
    {
        ForEachPart<Members>([&](const auto& part) { part.Free(Modules()); });
    }

    // This record released, then each part of the source copied; nothing for itself.
    void AssignFrom(const PartsRecord& source)
    {
        if (this == &source)
            return;
        FreeMemory();
        ForEachPart<Members>([&](const auto& part) { part.Assign(Modules(), source); });
    }

    bool operator==(const PartsRecord& other) const
    {
        bool bEqual = true;
        ForEachPart<Members>([&](const auto& part) { bEqual = bEqual && part.Equal(*this, other); });
        return bEqual;
    }

    // bStrict: each module's SetAttributes, else its UpdateAttributes.
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        bool bResult = true;
        ForEachPart<Members>(
            [&](const auto& part) { bResult = part.Read(Modules(), manager, errorlog, bStrict) && bResult; });
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = true;
        ForEachPart<Members>(
            [&](const auto& part) { bResult = part.Write(Modules(), manager, errorlog) && bResult; });
        return bResult;
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = true;
        ForEachPart<Members>(
            [&](const auto& part) { bResult = part.Validate(Modules(), manager, errorlog) && bResult; });
        return bResult;
    }

private:
    Members& Modules() { return *this; }
};

}  // namespace AggregateDetail
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_AGGREGATEPARTS_H
