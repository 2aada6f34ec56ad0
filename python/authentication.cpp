// The client-authentication side of the server in Python: the interface
// IClientAuthenticationCallback with its fourteen methods, and the four example
// policies (client application names, user names, user-name and passcode pairs, both).
//
// - Each policy's lists are settings (setters taking a list), defaulting to the
//   example values; the server's session threads read them under the policy's lock.
// - Passcodes are compared in constant time and never returned or printed.
// - Each trampoline routes only the checks its policy supplies (client name, user name
//   and passcode, OnIsUserNameValid) to the Python method of their name
//   (common/Trampoline.h); the connection events and the other checks never reach Python.
//   The user-name policy answers the server's user-name check with OnIsUserNameValid.

#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/DcsString.h"
#include "network/server/DcsServer.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/Trampoline.h"

using namespace ZORVA;
using Network::IClientAuthenticationCallback;
using Utils::AuthenticationData;
using Utils::SessionData;

namespace pyzorva {

// The same length and characters, in a time that depends on the lengths only.
inline bool SameSecret(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(ca ^ cb);
    }
    return diff == 0;
}

inline std::string TextOf(const DcsString& s) { return s.Get() != nullptr ? std::string(s.Get()) : std::string(); }

// A text item of a settings list: a DcsString or a str.
inline std::string ItemText(py::handle item)
{
    if (py::isinstance<py::str>(item))
        return item.cast<std::string>();
    return TextOf(Unwrap<DcsString>(item));
}

class AuthNameList
{
public:
    explicit AuthNameList(std::vector<std::string> v) : m_v(std::move(v)) {}
    bool Contains(const DcsString& s) const
    {
        const std::string t = TextOf(s);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& n : m_v)
            if (n == t)
                return true;
        return false;
    }
    void Set(std::vector<std::string> v)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_v = std::move(v);
    }
    std::vector<std::string> Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_v;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_v;
};

class AuthPairList
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    explicit AuthPairList(Pairs v) : m_v(std::move(v)) {}
    // Every pair is compared, so that the time tells nothing of which one matched.
    bool Contains(const DcsString& user, const DcsString& passcode) const
    {
        const std::string u = TextOf(user), p = TextOf(passcode);
        std::lock_guard<std::mutex> lock(m_mutex);
        unsigned nFound = 0;
        for (const auto& pair : m_v)
        {
            const unsigned bSecret = SameSecret(pair.second, p) ? 1u : 0u; // always evaluated
            nFound |= (pair.first == u ? 1u : 0u) & bSecret;
        }
        return nFound != 0;
    }
    void Set(Pairs v)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_v.swap(v);
        for (auto& pair : v) // the old passcodes are wiped
            for (char& c : pair.second)
                *static_cast<volatile char*>(&c) = 0;
    }
    std::vector<std::string> UserNames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& pair : m_v)
            out.push_back(pair.first);
        return out;
    }
    ~AuthPairList() { Set({}); }

private:
    mutable std::mutex m_mutex;
    Pairs m_v;
};

inline std::vector<std::string> DefaultClientNames() { return {"GateNodeKp", "GateNodeRw", "GateNodeTz", "GateNodeVm"}; }
inline std::vector<std::string> DefaultUserNames() { return {"OperK", "OperM", "OperT"}; }
inline AuthPairList::Pairs DefaultPairs() { return {{"OperK", "Gorm4x"}, {"OperM", "Gorm4y"}, {"OperT", "Gorm4z"}}; }

} // namespace pyzorva

// The example policies, toolkit classes of the binding.
class AuthenticationCallbackConnectionsSpecificClientApplications : public IClientAuthenticationCallback
{
public:
    bool OnAuthenticateClientApplicationName(const AuthenticationData& ad) override
    {
        return m_clientNames.Contains(ad.m_strClientApplicationName);
    }
    pyzorva::AuthNameList m_clientNames{pyzorva::DefaultClientNames()};
};

class AuthenticationCallbackConnectionsFromClientsValidUserName : public IClientAuthenticationCallback
{
public:
    // The server's user-name check asks OnIsUserNameValid: left to the interface's default,
    // it would ask the pair check, which this policy leaves false, and refuse every user.
    bool OnAuthenticateUserName(const AuthenticationData& ad) override { return OnIsUserNameValid(ad.m_strUserName); }
    virtual bool OnIsUserNameValid(const DcsString& dsUserName) { return m_userNames.Contains(dsUserName); }
    pyzorva::AuthNameList m_userNames{pyzorva::DefaultUserNames()};
};

class AuthenticationCallbackClientsPresentValidUserNamePasscode : public IClientAuthenticationCallback
{
public:
    bool OnAuthenticateUserNameAndPasscode(const AuthenticationData& ad) override
    {
        return m_pairs.Contains(ad.m_strUserName, ad.m_strPasscode);
    }
    pyzorva::AuthPairList m_pairs{pyzorva::DefaultPairs()};
};

class AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode
    : public IClientAuthenticationCallback
{
public:
    bool OnAuthenticateUserNameAndPasscode(const AuthenticationData& ad) override
    {
        return m_pairs.Contains(ad.m_strUserName, ad.m_strPasscode);
    }
    bool OnAuthenticateClientApplicationName(const AuthenticationData& ad) override
    {
        return m_clientNames.Contains(ad.m_strClientApplicationName);
    }
    pyzorva::AuthNameList m_clientNames{pyzorva::DefaultClientNames()};
    pyzorva::AuthPairList m_pairs{pyzorva::DefaultPairs()};
};

namespace pyzorva {

namespace {

// The slots a trampoline routes to Python, one bit per slot number.
enum : unsigned { kSlotPair = 1u << 1, kSlotClientName = 1u << 2 };

// Routes the checks Base supplies (the slots in Routed) to the Python methods of their
// names, looked up on the Python class registered for Final (the trampoline itself unless
// a class derives from it). Every other slot keeps Base's body and never takes the
// interpreter lock: a Python method named after it is not called by the server.
template <class Base, unsigned Routed, class Final = void> class AuthTrampoline : public Base
{
public:
    bool OnAuthenticateUserNameAndPasscode(const AuthenticationData& ad) override
    {
        if constexpr ((Routed & kSlotPair) != 0)
            return Check(ad, "OnAuthenticateUserNameAndPasscode",
                         [&] { return Base::OnAuthenticateUserNameAndPasscode(ad); });
        else
            return Base::OnAuthenticateUserNameAndPasscode(ad);
    }
    bool OnAuthenticateClientApplicationName(const AuthenticationData& ad) override
    {
        if constexpr ((Routed & kSlotClientName) != 0)
            return Check(ad, "OnAuthenticateClientApplicationName",
                         [&] { return Base::OnAuthenticateClientApplicationName(ad); });
        else
            return Base::OnAuthenticateClientApplicationName(ad);
    }

protected:
    using Registered = std::conditional_t<std::is_void_v<Final>, AuthTrampoline, Final>;
    const Registered* Self() const { return static_cast<const Registered*>(this); }

private:
    // `body` calls the base's operation without virtual dispatch.
    template <typename Body> bool Check(const AuthenticationData& ad, const char* name, Body&& body)
    {
        return Route<bool>(Self(), name, [&] { return py::make_tuple(AuthenticationData(ad)); }, body);
    }
};

using PyClientApps = AuthTrampoline<AuthenticationCallbackConnectionsSpecificClientApplications, kSlotClientName>;
using PyPairs = AuthTrampoline<AuthenticationCallbackClientsPresentValidUserNamePasscode, kSlotPair>;
using PyNamesAndPairs =
    AuthTrampoline<AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode,
                   kSlotPair | kSlotClientName>;

class PyUserNames : public AuthTrampoline<AuthenticationCallbackConnectionsFromClientsValidUserName, 0u, PyUserNames>
{
public:
    using Base = AuthenticationCallbackConnectionsFromClientsValidUserName;
    bool OnIsUserNameValid(const DcsString& dsUserName) override
    {
        return Route<bool>(Self(), "OnIsUserNameValid", [&] { return py::make_tuple(DcsString(dsUserName)); },
                           [&] { return Base::OnIsUserNameValid(dsUserName); });
    }
};

std::vector<std::string> Texts(const py::iterable& items)
{
    std::vector<std::string> v;
    for (py::handle item : items)
        v.push_back(ItemText(item));
    return v;
}

py::list ToList(const std::vector<std::string>& v)
{
    py::list out;
    for (const std::string& s : v)
        out.append(py::cast(DcsString(s.c_str())));
    return out;
}

template <typename T, typename Class> void BindClientNames(Class& cls)
{
    cls.def(
        "SetClientApplicationNames",
        [](Ref<T> self, const py::iterable& names) { self->m_clientNames.Set(Texts(names)); }, py::arg("names"),
        "The client application names admitted (DcsString or str items; compared exactly)");
    cls.def(
        "GetClientApplicationNames", [](Ref<const T> self) { return ToList(self->m_clientNames.Get()); },
        "The client application names admitted, as a new list of DcsString");
}

template <typename T, typename Class> void BindPairs(Class& cls)
{
    cls.def(
        "SetUserNamesAndPasscodes",
        [](Ref<T> self, const py::iterable& pairs) {
            AuthPairList::Pairs v;
            for (py::handle item : pairs)
            {
                py::tuple pair = py::reinterpret_borrow<py::object>(item).cast<py::tuple>();
                if (pair.size() != 2)
                    throw py::value_error("each item must be a (user name, passcode) pair");
                v.emplace_back(ItemText(pair[0]), ItemText(pair[1]));
            }
            self->m_pairs.Set(std::move(v));
        },
        py::arg("pairs"),
        "The (user name, passcode) pairs admitted (DcsString or str items); the passcodes are kept, never returned");
    cls.def(
        "GetUserNames", [](Ref<const T> self) { return ToList(self->m_pairs.UserNames()); },
        "The user names of the admitted pairs, as a new list of DcsString (the passcodes are not returned)");
}

template <typename Py, typename T>
py::class_<Py, T, IClientAuthenticationCallback> Policy(py::module_& m, const char* name, const char* toolkitDoc,
                                                        const char* doc)
{
    py::class_<T, IClientAuthenticationCallback>(m, (std::string("ZORVA::") + name).c_str(), toolkitDoc);
    py::class_<Py, T, IClientAuthenticationCallback> cls(m, name, doc);
    cls.def(py::init<>(), "A new policy with the example values");
    return cls;
}

template <typename T, typename Class> void BindSlot1(Class& cls)
{
    cls.def(
        "OnAuthenticateUserNameAndPasscode",
        [](Ref<T> self, Ref<const AuthenticationData> ad) { return self->OnAuthenticateUserNameAndPasscode(*ad); },
        py::arg("ad"), "The pair check (a Python method of this name replaces it)");
}

template <typename T, typename Class> void BindSlot2(Class& cls)
{
    cls.def(
        "OnAuthenticateClientApplicationName",
        [](Ref<T> self, Ref<const AuthenticationData> ad) { return self->OnAuthenticateClientApplicationName(*ad); },
        py::arg("ad"), "The client-name check (a Python method of this name replaces it)");
}

} // namespace

void RegisterIClientAuthenticationCallback(py::module_& m)
{
    using I = IClientAuthenticationCallback;
    py::class_<I> cls(m, "IClientAuthenticationCallback", "The interface of the server's authentication callbacks");
    cls.def("AuthenticateUserName", [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->AuthenticateUserName(*ad); },
            py::arg("ad"), "Calls OnAuthenticateUserName");
    cls.def(
        "AuthenticateUserNameAndPasscode",
        [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->AuthenticateUserNameAndPasscode(*ad); }, py::arg("ad"),
        "Calls OnAuthenticateUserNameAndPasscode");
    cls.def(
        "AuthenticateClientApplicationName",
        [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->AuthenticateClientApplicationName(*ad); },
        py::arg("ad"), "Calls OnAuthenticateClientApplicationName");
    cls.def("ConnectedToClient", [](Ref<I> s, Ref<const SessionData> sd) { s->ConnectedToClient(*sd); }, py::arg("sd"),
            "Calls OnConnectedToClient");
    cls.def("DisconnectedFromClient", [](Ref<I> s, Ref<const SessionData> sd) { s->DisconnectedFromClient(*sd); },
            py::arg("sd"), "Calls OnDisconnectedFromClient");
    cls.def("DicosConnectionStarted", [](Ref<I> s, Ref<const SessionData> sd) { s->DicosConnectionStarted(*sd); },
            py::arg("sd"), "Calls OnDicosConnectionStarted");
    cls.def("DicosConnectionStopped", [](Ref<I> s, Ref<const SessionData> sd) { s->DicosConnectionStopped(*sd); },
            py::arg("sd"), "Calls OnDicosConnectionStopped");
    cls.def(
        "OnAuthenticateUserName", [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->OnAuthenticateUserName(*ad); },
        py::arg("ad"), "The user-name check (default: the pair check with an empty passcode)");
    cls.def(
        "OnAuthenticateUserNameAndPasscode",
        [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->OnAuthenticateUserNameAndPasscode(*ad); },
        py::arg("ad"), "The pair check (default: False)");
    cls.def(
        "OnAuthenticateClientApplicationName",
        [](Ref<I> s, Ref<const AuthenticationData> ad) { return s->OnAuthenticateClientApplicationName(*ad); },
        py::arg("ad"), "The client-name check (default: False)");
    cls.def("OnConnectedToClient", [](Ref<I> s, Ref<const SessionData> sd) { s->OnConnectedToClient(*sd); },
            py::arg("sd"), "A client connected (default: nothing)");
    cls.def("OnDisconnectedFromClient", [](Ref<I> s, Ref<const SessionData> sd) { s->OnDisconnectedFromClient(*sd); },
            py::arg("sd"), "A client disconnected (default: nothing)");
    cls.def("OnDicosConnectionStarted", [](Ref<I> s, Ref<const SessionData> sd) { s->OnDicosConnectionStarted(*sd); },
            py::arg("sd"), "A DICOS session started (default: nothing)");
    cls.def("OnDicosConnectionStopped", [](Ref<I> s, Ref<const SessionData> sd) { s->OnDicosConnectionStopped(*sd); },
            py::arg("sd"), "A DICOS session stopped (default: nothing)");
}

void RegisterAuthenticationCallbackConnectsSpecificClientApps(py::module_& m)
{
    using T = AuthenticationCallbackConnectionsSpecificClientApplications;
    auto cls = Policy<PyClientApps, T>(m, "AuthenticationCallbackConnectsSpecificClientApps",
                                       "The toolkit class of the client-name policy",
                                       "Admits clients whose application name is in a list (a setting)");
    BindSlot2<T>(cls);
    BindClientNames<T>(cls);
}

void RegisterAuthenticationCallbackConnectionsFromClientsValidUserName(py::module_& m)
{
    using T = AuthenticationCallbackConnectionsFromClientsValidUserName;
    auto cls = Policy<PyUserNames, T>(m, "AuthenticationCallbackConnectionsFromClientsValidUserName",
                                      "The toolkit class of the user-name policy",
                                      "Admits clients whose user name is in a list (a setting); the server's "
                                      "user-name check asks OnIsUserNameValid");
    cls.def(
        "OnIsUserNameValid", [](Ref<T> self, Ref<const DcsString> name) { return self->OnIsUserNameValid(*name); },
        py::arg("dsUserName"), "The user-name check (a Python method of this name replaces it)");
    cls.def(
        "SetUserNames", [](Ref<T> self, const py::iterable& names) { self->m_userNames.Set(Texts(names)); },
        py::arg("names"), "The user names admitted (DcsString or str items; compared exactly)");
    cls.def(
        "GetUserNames", [](Ref<const T> self) { return ToList(self->m_userNames.Get()); },
        "The user names admitted, as a new list of DcsString");
}

void RegisterAuthenticationCallbackClientsPresentValidUserNamePasscode(py::module_& m)
{
    using T = AuthenticationCallbackClientsPresentValidUserNamePasscode;
    auto cls = Policy<PyPairs, T>(m, "AuthenticationCallbackClientsPresentValidUserNamePasscode",
                                  "The toolkit class of the user-name and passcode policy",
                                  "Admits clients presenting a user name and passcode pair of a list (a setting)");
    BindSlot1<T>(cls);
    BindPairs<T>(cls);
}

void RegisterAuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode(py::module_& m)
{
    using T = AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode;
    auto cls = Policy<PyNamesAndPairs, T>(
        m, "AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode",
        "The toolkit class of the combined client-name and pair policy",
        "Admits clients by application name and by user name and passcode pair (both lists are settings)");
    BindSlot1<T>(cls);
    BindSlot2<T>(cls);
    BindClientNames<T>(cls);
    BindPairs<T>(cls);
}

} // namespace pyzorva
