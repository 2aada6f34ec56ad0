// The table every mix-in test runs: one row per change made through the mix-in's
// forwards, with what the mix-in shows before and after it. Each row is checked on a
// fresh mix-in for its default, the change's result, a refused change leaving
// everything as it was, != as the negation of ==, the whole module written out and
// read back into another mix-in, copies and assignment, and FreeMemory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "../modules/ModuleDataSet.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsPersonName.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "memory/Point3D.h"

namespace MixinTest {

using ModulesTest::Errors;
using ModulesTest::Text;
using ModulesTest::Warnings;

// One value as the rows show it: texts as they stand, "yes"/"no", numbers with %g.
inline std::string Shown(const ZORVA::DcsString& value) { return Text(value); }
inline std::string Shown(const ZORVA::DcsDateTime& value)
{
    ZORVA::DcsString text;
    value.Get(text);
    return Text(text);
}
inline std::string Shown(bool b) { return b ? "yes" : "no"; }
inline std::string Shown(const char* p) { return p; }
inline std::string Shown(const std::string& s) { return s; }
inline std::string Shown(const ZORVA::Vector3D<float>& v)
{
    return ModulesTest::NumberText(v.x) + "," + ModulesTest::NumberText(v.y) + "," + ModulesTest::NumberText(v.z);
}
template <class T>
inline typename std::enable_if<std::is_arithmetic<T>::value || std::is_enum<T>::value, std::string>::type Shown(T value)
{
    if constexpr (std::is_enum<T>::value)
        return std::to_string(static_cast<long long>(value));
    else
        return ModulesTest::NumberText(value);
}
template <class T>
inline std::string Shown(const ZORVA::Array1D<T>& values)
{
    std::string s = "[";
    for (uint32_t i = 0; i < values.GetSize(); ++i)
        s += (i ? "," : "") + Shown(values[i]);
    return s + "]";
}

inline std::string Shown(const ZORVA::DcsPersonName& value)
{
    ZORVA::DcsString text;
    value.Get(text);
    return Text(text);
}

// The values joined by "|".
template <class... T>
std::string Show(const T&... values)
{
    std::string s;
    bool bFirst = true;
    ((s += (bFirst ? "" : "|") + Shown(values), bFirst = false), ...);
    return s;
}

template <class User>
struct Row {
    const char* pName;
    std::function<bool(User&)> change;
    bool bAccepted;
    std::function<std::string(const User&)> show;
    std::string strDefault;  // shown by a fresh mix-in
    std::string strAfter;    // shown after an accepted change
};

// Module: the module class the mix-in reads and writes.
template <class User, class Module>
void CheckRows(const std::vector<Row<User>>& rows)
{
    for (const Row<User>& row : rows) {
        SCOPED_TRACE(row.pName);
        User user;
        EXPECT_EQ(row.show(user), row.strDefault);
        const User original(user);
        EXPECT_EQ(row.change(user), row.bAccepted);
        const std::string strExpected = row.bAccepted ? row.strAfter : row.strDefault;
        EXPECT_EQ(row.show(user), strExpected);
        const bool bEqual = user == original;
        EXPECT_EQ(bEqual, !row.bAccepted || row.strAfter == row.strDefault);
        EXPECT_EQ(user != original, !bEqual);
        EXPECT_TRUE(user == user);
        EXPECT_FALSE(user != user);

        // Out into a module, and back into another mix-in.
        ZORVA::ErrorLog log;
        Module module;
        EXPECT_TRUE(user.Write(module, log));
        User back;
        EXPECT_TRUE(back.Read(module, log));
        EXPECT_EQ(row.show(back), strExpected);
        EXPECT_TRUE(back == user);
        EXPECT_FALSE(back != user);
        EXPECT_EQ(Errors(log), std::vector<std::string>());

        // Copies are equal and independent.
        User copy(user);
        User assigned;
        assigned = user;
        EXPECT_TRUE(copy == user);
        EXPECT_TRUE(assigned == user);
        EXPECT_EQ(row.show(assigned), strExpected);
        copy.FreeMemory();
        EXPECT_EQ(row.show(user), strExpected);

        user.FreeMemory();
        EXPECT_EQ(row.show(user), row.strDefault);
    }
}

}  // namespace MixinTest
