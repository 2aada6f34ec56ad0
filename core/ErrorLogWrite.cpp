// The error log's text report, written with the byte streams.

#include <string>

#include "core/ErrorLog.h"
#include "core/File.h"

namespace ZORVA {

namespace {

bool WriteReportLine(IFile& file, const std::string& strLine) { return file.WriteLine(strLine, std::string(), nullptr, true); }

bool WriteSection(IFile& file, int nCount, const char* pHeading, const ErrorLog& log, bool bErrors) {
    const std::string strHeading = FormatString(pHeading, nCount);
    bool bOk = WriteReportLine(file, strHeading);
    bOk = WriteReportLine(file, std::string(2 * strHeading.size(), '-')) && bOk;
    for (int i = 0; i < nCount && bOk; ++i) {
        const DcsString line = bErrors ? log.GetError(static_cast<uint32_t>(i)) : log.GetWarning(static_cast<uint32_t>(i));
        bOk = WriteReportLine(file, ErrorLog::LineAsUTF8(line));
    }
    return bOk;
}

}  // namespace

bool ErrorLog::WriteLog(IFile& file) const {
    // A failed write (full disk, stream not writable) makes the whole report fail.
    bool bOk = true;
    const int nErrors = NumErrors();
    if (nErrors > 0) {
        bOk = WriteSection(file, nErrors, "%d Errors", *this, true) && bOk;
        bOk = WriteReportLine(file, std::string()) && bOk;
    } else {
        bOk = WriteReportLine(file, std::string()) && bOk;
        bOk = WriteReportLine(file, "No Errors") && bOk;
        bOk = WriteReportLine(file, std::string()) && bOk;
    }
    const int nWarnings = NumWarnings();
    if (nWarnings > 0)
        bOk = WriteSection(file, nWarnings, "%d Warnings", *this, false) && bOk;
    else
        bOk = WriteReportLine(file, "No Warnings") && bOk;
    return bOk;
}

bool ErrorLog::WriteLog(const Filename& filename) const {
    File file;
    if (!file.Open(filename, IFile::enumModeWrite)) return false;
    return WriteLog(file);
}

}  // namespace ZORVA
