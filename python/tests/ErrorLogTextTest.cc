// ErrorLog objects of the module pyZorva filled by native code (no bound call of the
// module's value groups writes into a log): the text form read from Python, copies that
// stay apart from their source, and the two lists of lines.

#include <string>

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace py = pybind11;

namespace ErrorLogTextProbe {

class Interpreter : public ::testing::Environment
{
public:
    void SetUp() override { m_guard = new py::scoped_interpreter(); }
    void TearDown() override
    {
        delete m_guard;
        m_guard = nullptr;
    }

private:
    py::scoped_interpreter* m_guard = nullptr;
};

const auto* const kInterpreter = ::testing::AddGlobalTestEnvironment(new Interpreter);

// A new Python ErrorLog and the log it owns.
py::object NewLog(ZORVA::ErrorLog*& pLog)
{
    py::object log = py::module_::import("pyZorva").attr("ErrorLog")();
    pLog = log.cast<ZORVA::ErrorLog*>();
    return log;
}

std::string Text(const py::object& log)
{
    return log.attr("GetErrorLog")().attr("Get")().cast<std::string>();
}

} // namespace ErrorLogTextProbe

using namespace ErrorLogTextProbe;

TEST(PythonErrorLog, TextHasErrorsFirstEachLineEndedByCrLf)
{
    ZORVA::ErrorLog* pLog = nullptr;
    py::object log = NewLog(pLog);
    ASSERT_NE(pLog, nullptr);
    pLog->AddWarning(ZORVA::DcsString("the warning"));
    pLog->AddError(ZORVA::DcsString("the error"));
    const std::string text = Text(log);
    const std::size_t error = text.find("the error");
    const std::size_t warning = text.find("the warning");
    ASSERT_NE(error, std::string::npos);
    ASSERT_NE(warning, std::string::npos);
    EXPECT_LT(error, warning);
    EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
    EXPECT_NE(text.find("the error\r\n"), std::string::npos);
    EXPECT_EQ(log.attr("NumErrors")().cast<int>(), 1);
    EXPECT_EQ(log.attr("NumWarnings")().cast<int>(), 1);
    EXPECT_EQ(text, std::string(pLog->GetErrorLog().Get()));
}

TEST(PythonErrorLog, CopiesStayApartFromTheirSource)
{
    ZORVA::ErrorLog* pLog = nullptr;
    py::object log = NewLog(pLog);
    pLog->AddError(ZORVA::DcsString("before"));
    py::module_ copy = py::module_::import("copy");
    py::object copies[] = {log.attr("__copy__")(), py::module_::import("pyZorva").attr("ErrorLog")(log),
                           copy.attr("copy")(log)};
    const std::string before = Text(log);
    pLog->AddError(ZORVA::DcsString("after"));
    pLog->AddWarning(ZORVA::DcsString("later warning"));
    for (const py::object& c : copies)
    {
        EXPECT_FALSE(c.is(log));
        EXPECT_EQ(c.attr("NumErrors")().cast<int>(), 1);
        EXPECT_EQ(c.attr("NumWarnings")().cast<int>(), 0);
        EXPECT_EQ(Text(c), before);
    }
    // Freeing the source leaves the copies' lines.
    log.attr("FreeMemory")();
    EXPECT_EQ(log.attr("NumErrors")().cast<int>(), 0);
    EXPECT_EQ(copies[0].attr("NumErrors")().cast<int>(), 1);
}

TEST(PythonErrorLog, ListsAreRefilledWithNewValues)
{
    ZORVA::ErrorLog* pLog = nullptr;
    py::object log = NewLog(pLog);
    pLog->AddError(ZORVA::DcsString("e1"));
    pLog->AddError(ZORVA::DcsString("e2"));
    pLog->AddWarning(ZORVA::DcsString("w1"));
    py::list errors, warnings;
    errors.append(5);
    warnings.append("old");
    warnings.append("older");
    EXPECT_TRUE(log.attr("GetErrorLog")(errors, warnings).cast<bool>());
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_EQ(warnings.size(), 1u);
    py::object dcsString = py::module_::import("pyZorva").attr("DcsString");
    for (const py::handle item : errors)
    {
        EXPECT_TRUE(py::isinstance(item, dcsString));
    }
    EXPECT_NE(errors[0].attr("Get")().cast<std::string>().find("e1"), std::string::npos);
    EXPECT_NE(errors[1].attr("Get")().cast<std::string>().find("e2"), std::string::npos);
    EXPECT_NE(warnings[0].attr("Get")().cast<std::string>().find("w1"), std::string::npos);
    // The lines are values of their own: the log changing leaves them.
    log.attr("FreeMemory")();
    EXPECT_NE(errors[0].attr("Get")().cast<std::string>().find("e1"), std::string::npos);
    log.attr("GetErrorLog")(errors, warnings);
    EXPECT_EQ(errors.size(), 0u);
    EXPECT_EQ(warnings.size(), 0u);
}
