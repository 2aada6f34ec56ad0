#pragma once
// Error and warning list every toolkit operation writes into.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "core/Tag.h"
#include "core/Array1D.h"

namespace ZORVA {

class IFile;
class Filename;

namespace Redirect {
enum REDIRECT_LOG_TYPE { enumRedirect_Warning = 0, enumRedirect_Error = 1 };
}

class ErrorLog {
public:
    typedef void (*RedirectFunction)(Redirect::REDIRECT_LOG_TYPE type, const char* pText);

    class LogItem {
    public:
        class ImplLogItem;

        LogItem();
        LogItem(const LogItem& item);
        LogItem& operator=(const LogItem& item);
        virtual ~LogItem();

        // Deletes the implementation; every operation then does nothing.
        virtual void FreeMemory();
        virtual bool SetAsError();
        virtual bool IsError() const;
        virtual bool SetAsWarning();
        virtual bool IsWarning() const;
        virtual bool SetMessage(const DcsString& message);
        virtual bool GetMessage(DcsString& message) const;
        virtual bool SetTag(const DcsString& vr, uint16_t nGroup, uint16_t nElement);
        virtual bool SetTag(const DcsString& vr, const Tag& tag);
        // "%s (%.4X, %.4X)" from VR, group and element; false without a tag.
        virtual bool GetTagText(DcsString& text) const;

    protected:
        ImplLogItem* m_pImpl;
    };

    class Error : public LogItem {
    public:
        Error();
        bool SetAsWarning() override;
        bool IsWarning() const override;
    };

    class Warning : public LogItem {
    public:
        Warning();
        bool SetAsError() override;
        bool IsError() const override;
    };

    class ImplErrorLog;

    ErrorLog();
    ErrorLog(const ErrorLog& errorlog);
    ErrorLog& operator=(const ErrorLog& errorlog);
    ~ErrorLog();

    void FreeMemory();

    bool AddError(const DcsString& message);
    bool AddWarning(const DcsString& message);
    bool AddError(const LogItem& item);
    bool AddWarning(const LogItem& item);
    bool AddError(const DcsString& vr, const Tag& tag, const DcsString& message);
    bool AddWarning(const DcsString& vr, const Tag& tag, const DcsString& message);
    bool AddError(const DcsString& vr, uint16_t nGroup, uint16_t nElement, const DcsString& message);
    bool AddWarning(const DcsString& vr, uint16_t nGroup, uint16_t nElement, const DcsString& message);

    // Sequence path: entries "SQ (GGGG, EEEE)", outermost first.
    bool PushPath(const Tag& tag);
    bool PushPath(uint16_t nGroup, uint16_t nElement);
    DcsString PopPath();
    uint32_t GetPathDepth() const;

    int NumErrors() const;
    int NumWarnings() const;
    bool HasErrors() const;
    bool HasWarnings() const;
    // A copy of the line (0 = oldest); the empty 8-bit text past the end.
    DcsString GetError(uint32_t nIndex) const;
    DcsString GetWarning(uint32_t nIndex) const;

    // All error lines, then all warning lines, each followed by CR LF. Built in one
    // pass: linear in the size of the log.
    DcsString GetErrorLog() const;
    bool GetErrorLog(Array1D<DcsString>& arrayErrors, Array1D<DcsString>& arrayWarnings) const;

    // Text report written with the byte streams (ErrorLogWrite.cpp). Lines are
    // written as UTF-8 (see LineAsUTF8).
    bool WriteLog(IFile& file) const;
    bool WriteLog(const Filename& filename) const;

    // Bounds the log to the newest nLines error lines and the newest nLines warning
    // lines (0, the default: no bound). Past the bound each new line drops the oldest
    // one, and the list then starts with one more line that counts what was dropped:
    // "Error: 12 earlier errors were dropped" (or "Warning: ... warnings ..."). Lines
    // already held are not dropped until the next one comes. The bound is kept by
    // copies and by FreeMemory, which clears the counts.
    void SetMaximumLines(uint32_t nLines);
    uint32_t GetMaximumLines() const;
    // The lines dropped since the log was last emptied.
    uint64_t NumDroppedErrors() const;
    uint64_t NumDroppedWarnings() const;

    void IgnoreErrorLogRedirect();
    void UseErrorLogRedirect();
    static void SetErrorLogRedirect(RedirectFunction pFunction);
    static bool HasRedirect();

    // A log line as UTF-8 text: 8-bit lines unchanged, wide lines converted.
    static std::string LineAsUTF8(const DcsString& line);

private:
    friend std::ostream& operator<<(std::ostream& os, const ErrorLog& errorlog);
    bool AddLine(bool bError, const DcsString& message);
    bool AddItemLine(bool bError, const LogItem& item);
    void StoreLine(bool bError, DcsString&& line);

    ImplHolder<ImplErrorLog> m_pImpl;
};

// Every error line, then every warning line (UTF-8), each followed by a
// newline and a flush.
std::ostream& operator<<(std::ostream& os, const ErrorLog& errorlog);

}  // namespace ZORVA
