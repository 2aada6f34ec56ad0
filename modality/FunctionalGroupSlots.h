// The pieces the CT and AIT3D functional-group items share: one owning slot per macro
// with the six accessor operations, the read, write and checks of one slot, and the
// accessor declarations and definitions generated from a class's list of macros.
//
// A class lists its macros once, as X(Stem, Type) entries of a list macro; the header
// puts ZORVA_FUNCTIONAL_GROUP_ACCESSORS into the class body through that list, the
// .cpp defines them with ZORVA_FUNCTIONAL_GROUP_ACCESSOR_BODIES, and the record holds
// one FunctionalGroupSlot<Type> m_p<Stem> per entry.
#ifndef ZORVA_MODALITY_FUNCTIONALGROUPSLOTS_H
#define ZORVA_MODALITY_FUNCTIONALGROUPSLOTS_H

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

// One optional macro of a functional-group item: absent (null) or held and owned.
template <class T>
class FunctionalGroupSlot {
public:
    FunctionalGroupSlot() = default;
    // A held macro is copied into a new one (default construction, then assignment).
    FunctionalGroupSlot(const FunctionalGroupSlot& other) { Assign(other); }
    FunctionalGroupSlot& operator=(const FunctionalGroupSlot& other)
    {
        Assign(other);
        return *this;
    }

    // Creates the macro when absent, then assigns the argument to it.
    bool Set(const T& macro)
    {
        Allocate();
        *m_p = macro;
        return true;
    }
    // False, the argument untouched, when absent.
    bool Get(T& macro) const
    {
        if (!m_p)
            return false;
        macro = *m_p;
        return true;
    }
    // An empty macro when absent; a held one is kept.
    void Allocate()
    {
        if (!m_p)
            m_p.reset(new T());
    }
    T* Get() { return m_p.get(); }
    const T* Get() const { return m_p.get(); }
    // The held macro; with bAllocate an absent one is created first.
    T* Get(bool bAllocate)
    {
        if (bAllocate)
            Allocate();
        return m_p.get();
    }
    void Delete() { m_p.reset(); }
    bool IsHeld() const { return m_p != nullptr; }

    // Holds exactly what the other slot holds, as an independent copy. A macro held on
    // both sides is assigned in place.
    void Assign(const FunctionalGroupSlot& other)
    {
        if (this == &other)
            return;
        if (!other.m_p) {
            m_p.reset();
            return;
        }
        Allocate();
        *m_p = *other.m_p;
    }
    // Both absent, or both held and equal.
    bool Equals(const FunctionalGroupSlot& other) const
    {
        if (!m_p || !other.m_p)
            return !m_p && !other.m_p;
        return *m_p == *other.m_p;
    }

    // The read of one macro of an item: nothing when bPresent is false (a held macro is
    // kept); otherwise created when absent and read strictly or leniently.
    bool Read(bool bPresent, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        if (!bPresent)
            return true;
        Allocate();
        return bStrict ? m_p->SetAttributes(manager, errorlog) : m_p->UpdateAttributes(manager, errorlog);
    }
    // Writes a held macro; true for an absent one.
    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        return !m_p || m_p->GetAttributes(manager, errorlog);
    }
    // Checks a held macro; an absent one gives bAbsent.
    bool Validate(AttributeManager& manager, ErrorLog& errorlog, bool bAbsent) const
    {
        return m_p ? m_p->IsValid(manager, errorlog) : bAbsent;
    }

private:
    std::unique_ptr<T> m_p;
};

namespace FunctionalGroupChecks {

// A macro every frame needs, checked over a shared item and a frame's item: exactly
// one of them holds it and it is valid; held by both or by neither, the message is
// logged and the result is false.
template <class T>
bool Required(const FunctionalGroupSlot<T>& shared, const FunctionalGroupSlot<T>& perFrame,
              AttributeManager& manager, ErrorLog& errorlog, const char* pMessage)
{
    if (shared.IsHeld() != perFrame.IsHeld())
        return (shared.IsHeld() ? shared : perFrame).Validate(manager, errorlog, true);
    errorlog.AddError(DcsString(pMessage));
    return false;
}

// An optional macro over the two items: checked when exactly one holds it; held by
// both or by neither, nothing is checked or logged.
template <class T>
bool Optional(const FunctionalGroupSlot<T>& shared, const FunctionalGroupSlot<T>& perFrame,
              AttributeManager& manager, ErrorLog& errorlog)
{
    if (shared.IsHeld() == perFrame.IsHeld())
        return true;
    return (shared.IsHeld() ? shared : perFrame).Validate(manager, errorlog, true);
}

}  // namespace FunctionalGroupChecks
}  // namespace ZORVA

// The six accessors of one macro, declared in the class body.
#define ZORVA_FUNCTIONAL_GROUP_ACCESSORS(Stem, Type) \
    bool Set##Stem(const Type& macro);               \
    bool Get##Stem(Type& macro) const;               \
    void Allocate##Stem();                           \
    Type* Get##Stem();                               \
    const Type* Get##Stem() const;                   \
    void Delete##Stem();

// Their definitions, on the record's slot m_p<Stem>.
#define ZORVA_FUNCTIONAL_GROUP_ACCESSOR_BODIES(Class, Stem, Type)                        \
    bool Class::Set##Stem(const Type& macro) { return m_pImpl->m_p##Stem.Set(macro); }   \
    bool Class::Get##Stem(Type& macro) const { return m_pImpl->m_p##Stem.Get(macro); }   \
    void Class::Allocate##Stem() { m_pImpl->m_p##Stem.Allocate(); }                      \
    Type* Class::Get##Stem() { return m_pImpl->m_p##Stem.Get(); }                        \
    const Type* Class::Get##Stem() const { return m_pImpl->m_p##Stem.Get(); }            \
    void Class::Delete##Stem() { m_pImpl->m_p##Stem.Delete(); }

#endif  // ZORVA_MODALITY_FUNCTIONALGROUPSLOTS_H
