// The common part of the module mix-ins of the user-level objects. A mix-in owns one
// module record (never null: an allocation failure leaves the constructor as
// std::bad_alloc), copies it whole in (Read) and out (Write), compares, copies and
// frees it, and forwards typed accessors to it. A user-level object derives from the
// mix-ins of the modules it carries; it calls Read after its module aggregate has
// been read and Write when it fills a fresh aggregate.
//
// Each mix-in lists its forwarding accessors once, as entries
//     X(Result, Name, Parameters, Arguments, Qualifier, Target)
// of a list macro: the class body expands the list with ZORVA_MIXIN_FORWARD_DECLARATION,
// the .cpp with ZORVA_MIXIN_FORWARD_DEFINITION, and Name(Parameters) then returns the
// module's Target(Arguments). Parameters and Arguments are parenthesised lists;
// Qualifier is const or empty. Operations that do more than forward are written out.
//
// Depends on core (ImplHolder, ErrorLog) and attributes (AttributeManager).
#ifndef ZORVA_USERAPI_MODULEUSER_H
#define ZORVA_USERAPI_MODULEUSER_H

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/ImplHolder.h"

namespace ZORVA {

// Module: the module class whose values the mix-in carries. Impl: the record it holds,
// the module itself or a class derived from it that adds defaults (its constructor
// and a FreeMemory that restores them). Impl must be complete where a mix-in is used.
template <class Module, class Impl = Module>
class ModuleUser {
public:
    typedef Module ModuleType;

    // A default record.
    ModuleUser() = default;
    // A record of its own, copied from the other's.
    ModuleUser(const ModuleUser& user) = default;
    // The other's module values copied into this record (which stays this one's).
    ModuleUser& operator=(const ModuleUser& user)
    {
        if (this != &user)
            Assign(user.AsModule());
        return *this;
    }

    // The two modules equal.
    bool operator==(const ModuleUser& user) const { return AsModule() == user.AsModule(); }
    bool operator!=(const ModuleUser& user) const { return !(*this == user); }

    // The whole module copied in and out; true, nothing logged.
    bool Read(const Module& module, ErrorLog& /*errorlog*/)
    {
        Assign(module);
        return true;
    }
    bool Write(Module& module, ErrorLog& /*errorlog*/) const
    {
        module = AsModule();
        return true;
    }
    // Back to the mix-in's defaults (the record's FreeMemory).
    void FreeMemory() { m_pImpl->FreeMemory(); }

    // The held module, never null.
    Module* GetImpl() { return m_pImpl.Get(); }
    const Module* GetImpl() const { return m_pImpl.Get(); }

protected:
    ~ModuleUser() = default;

    const Module& AsModule() const { return *m_pImpl; }
    // The module's own check of a copy, against a scratch data set and log that are
    // discarded: nothing reaches the caller's log.
    bool IsValidAlone() const
    {
        Module copy(AsModule());
        AttributeManager scratch;
        ErrorLog scratchLog;
        return copy.IsValid(scratch, scratchLog);
    }
    void Assign(const Module& module) { static_cast<Module&>(*m_pImpl) = module; }

    ImplHolder<Impl> m_pImpl;
};

// The same with a virtual destructor, FreeMemory, Read and Write, for the mix-ins whose
// user-level objects (and their subclasses) may move or reset the module their own way.
template <class Module, class Impl = Module>
class VirtualModuleUser : public ModuleUser<Module, Impl> {
public:
    VirtualModuleUser() = default;
    VirtualModuleUser(const VirtualModuleUser& user) = default;
    VirtualModuleUser& operator=(const VirtualModuleUser& user) = default;
    virtual ~VirtualModuleUser() = default;

    virtual void FreeMemory() { ModuleUser<Module, Impl>::FreeMemory(); }
    virtual bool Read(const Module& module, ErrorLog& errorlog)
    {
        return ModuleUser<Module, Impl>::Read(module, errorlog);
    }
    virtual bool Write(Module& module, ErrorLog& errorlog) const
    {
        return ModuleUser<Module, Impl>::Write(module, errorlog);
    }
};

}  // namespace ZORVA

// One forwarding accessor declared in the class body.
#define ZORVA_MIXIN_FORWARD_DECLARATION(Result, Name, Parameters, Arguments, Qualifier, Target) \
    Result Name Parameters Qualifier;

// Its definition in the .cpp: the record's Target with the arguments.
#define ZORVA_MIXIN_FORWARD_DEFINITION(Class, Result, Name, Parameters, Arguments, Qualifier, Target) \
    Result Class::Name Parameters Qualifier { return m_pImpl->Target Arguments; }

#endif  // ZORVA_USERAPI_MODULEUSER_H
