#pragma once
// Person name (PN): family, given, middle, prefix and suffix joined by '^'.

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class DcsPersonName {
public:
    class ImplDcsPersonName;

    DcsPersonName();
    DcsPersonName(const char* pstr);
    DcsPersonName(const DcsString& str);
    DcsPersonName(const DcsPersonName& name);
    DcsPersonName& operator=(const DcsPersonName& name);
    ~DcsPersonName();

    bool operator==(const DcsPersonName& name) const;
    bool operator!=(const DcsPersonName& name) const;

    void FreeMemory();

    bool Set(const char* pFamily, const char* pGiven, const char* pMiddle, const char* pPrefix,
             const char* pSuffix);
    bool Set(const wchar_t* pFamily, const wchar_t* pGiven, const wchar_t* pMiddle, const wchar_t* pPrefix,
             const wchar_t* pSuffix);
    bool Set(const char* pGiven, const char* pFamily);
    bool Set(const wchar_t* pGiven, const wchar_t* pFamily);
    // Parses the '^' text form.
    bool Set(const DcsString& str);

    bool GetFamilyName(DcsString& str) const;
    bool GetGivenName(DcsString& str) const;
    bool GetMiddleName(DcsString& str) const;
    bool GetNamePrefix(DcsString& str) const;
    bool GetNameSuffix(DcsString& str) const;
    bool GetLastName(DcsString& str) const;
    bool GetFirstName(DcsString& str) const;
    // Composes the '^' text form.
    bool Get(DcsString& str) const;

    bool IsValid() const;

private:
    bool GetComponent(int nIndex, DcsString& str) const;
    ImplHolder<ImplDcsPersonName> m_pImpl;
};

}  // namespace ZORVA
