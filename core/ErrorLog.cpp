#include "core/ErrorLog.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <string>
#include <new>
#include <ostream>

namespace ZORVA {

namespace {
std::atomic<ErrorLog::RedirectFunction> g_pRedirect{nullptr};

enum Form { kNoForm = 0, kNarrow = 1, kWide = 2, kNeither = 3 };

Form FormOf(const DcsString& s) {
    if (s.IsNarrowString()) return kNarrow;
    if (s.IsWideString()) return kWide;
    return kNeither;
}
}  // namespace

// ============================================================ LogItem

class ErrorLog::LogItem::ImplLogItem {
public:
    DcsString m_message;
    DcsString m_vr;
    uint16_t m_nGroup = 0xFFFF;
    uint16_t m_nElement = 0xFFFF;
    int32_t m_nKind = 0;  // 0 not set, 1 warning, 2 error
};

ErrorLog::LogItem::LogItem() : m_pImpl(new (std::nothrow) ImplLogItem) {}

ErrorLog::LogItem::LogItem(const LogItem& item) : m_pImpl(nullptr) {
    if (item.m_pImpl) m_pImpl = new (std::nothrow) ImplLogItem(*item.m_pImpl);
}

ErrorLog::LogItem& ErrorLog::LogItem::operator=(const LogItem& item) {
    if (this == &item) return *this;
    if (!item.m_pImpl) {
        delete m_pImpl;
        m_pImpl = nullptr;
    } else if (m_pImpl) {
        *m_pImpl = *item.m_pImpl;
    } else {
        m_pImpl = new (std::nothrow) ImplLogItem(*item.m_pImpl);
    }
    return *this;
}

ErrorLog::LogItem::~LogItem() { delete m_pImpl; }

void ErrorLog::LogItem::FreeMemory() {
    delete m_pImpl;
    m_pImpl = nullptr;
}

bool ErrorLog::LogItem::SetAsError() {
    if (!m_pImpl) return false;
    m_pImpl->m_nKind = 2;
    return true;
}
bool ErrorLog::LogItem::IsError() const { return m_pImpl && m_pImpl->m_nKind == 2; }
bool ErrorLog::LogItem::SetAsWarning() {
    if (!m_pImpl) return false;
    m_pImpl->m_nKind = 1;
    return true;
}
bool ErrorLog::LogItem::IsWarning() const { return m_pImpl && m_pImpl->m_nKind == 1; }

bool ErrorLog::LogItem::SetMessage(const DcsString& message) {
    if (!m_pImpl) return false;
    m_pImpl->m_message = message;
    return true;
}

bool ErrorLog::LogItem::GetMessage(DcsString& message) const {
    if (!m_pImpl) return false;
    message = m_pImpl->m_message;
    return true;
}

bool ErrorLog::LogItem::SetTag(const DcsString& vr, uint16_t nGroup, uint16_t nElement) {
    if (!m_pImpl) return false;
    if (vr.GetLength() == 2 && (vr.IsNarrowString() || vr.IsWideString())) m_pImpl->m_vr = vr;
    else m_pImpl->m_vr = "--";
    m_pImpl->m_nGroup = nGroup;
    m_pImpl->m_nElement = nElement;
    return true;
}

bool ErrorLog::LogItem::SetTag(const DcsString& vr, const Tag& tag) {
    return SetTag(vr, tag.GetGroup(), tag.GetElement());
}

bool ErrorLog::LogItem::GetTagText(DcsString& text) const {
    if (!m_pImpl || m_pImpl->m_vr.GetLength() != 2) return false;
    if (m_pImpl->m_vr.IsNarrowString()) {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%s (%.4X, %.4X)", m_pImpl->m_vr.Get(),
                      unsigned(m_pImpl->m_nGroup), unsigned(m_pImpl->m_nElement));
        text.FreeMemory();
        text = buf;
        return true;
    }
    if (m_pImpl->m_vr.IsWideString()) {
        wchar_t buf[32];
        std::swprintf(buf, 32, L"%ls (%.4X, %.4X)", m_pImpl->m_vr.GetWide(),
                      unsigned(m_pImpl->m_nGroup), unsigned(m_pImpl->m_nElement));
        text.FreeMemory();
        text = buf;
        return true;
    }
    return false;
}

ErrorLog::Error::Error() { SetAsError(); }
bool ErrorLog::Error::SetAsWarning() { return false; }
bool ErrorLog::Error::IsWarning() const { return false; }

ErrorLog::Warning::Warning() { SetAsWarning(); }
bool ErrorLog::Warning::SetAsError() { return false; }
bool ErrorLog::Warning::IsError() const { return false; }

// ============================================================ ErrorLog

// Lines and path entries live in deques: appends at the newest end and
// constant-time access by index (reports walk the lines by index).
class ErrorLog::ImplErrorLog {
public:
    bool m_bIgnoreRedirect = false;
    uint32_t m_nMaximumLines = 0;  // 0: no bound
    uint64_t m_nDroppedErrors = 0;
    uint64_t m_nDroppedWarnings = 0;
    std::deque<DcsString> m_errors;
    std::deque<DcsString> m_warnings;
    std::deque<DcsString> m_path;

    Form GetForm() const {
        const DcsString* ref = nullptr;
        if (!m_errors.empty()) ref = &m_errors.front();
        else if (!m_warnings.empty()) ref = &m_warnings.front();
        else if (!m_path.empty()) ref = &m_path.front();
        if (!ref) return kNoForm;
        return FormOf(*ref);
    }

    // Entries joined by " -> " in the log's form; false when an entry cannot
    // be joined.
    bool BuildPath(Form form, DcsString& path) const {
        path.FreeMemory();
        bool bFirst = true;
        for (const DcsString& e : m_path) {
            if (!bFirst) {
                const bool b = (form == kWide) ? path.Append(L" -> ") : path.Append(" -> ");
                if (!b) return false;
            }
            if (!path.Append(e)) return false;
            bFirst = false;
        }
        return true;
    }
};

ErrorLog::ErrorLog() = default;

ErrorLog::ErrorLog(const ErrorLog& errorlog) = default;

ErrorLog& ErrorLog::operator=(const ErrorLog& errorlog) {
    if (this != &errorlog) *m_pImpl = *errorlog.m_pImpl;
    return *this;
}

ErrorLog::~ErrorLog() = default;

void ErrorLog::FreeMemory() {
    m_pImpl->m_errors.clear();
    m_pImpl->m_warnings.clear();
    m_pImpl->m_path.clear();
    m_pImpl->m_bIgnoreRedirect = false;
    m_pImpl->m_nDroppedErrors = 0;
    m_pImpl->m_nDroppedWarnings = 0;
}

namespace {
// The first line of a bounded list that dropped lines, in the form of the log.
DcsString DroppedLine(bool bError, uint64_t nDropped, bool bWide)
{
    const std::string strText = FormatString(bError ? "Error: %llu earlier errors were dropped"
                                                    : "Warning: %llu earlier warnings were dropped",
                                             static_cast<unsigned long long>(nDropped));
    if (!bWide) return DcsString(strText.c_str());
    const std::wstring strWide(strText.begin(), strText.end());  // ASCII only
    return DcsString(strWide.c_str());
}
}  // namespace

void ErrorLog::StoreLine(bool bError, DcsString&& line)
{
    ImplErrorLog& r = *m_pImpl;
    std::deque<DcsString>& lines = bError ? r.m_errors : r.m_warnings;
    uint64_t& nDropped = bError ? r.m_nDroppedErrors : r.m_nDroppedWarnings;
    const bool bWide = line.IsWideString();
    lines.push_back(std::move(line));
    if (r.m_nMaximumLines == 0) return;
    const uint64_t nBefore = nDropped;
    // The line that counts the dropped ones stays first and is not counted itself.
    // Only a count line that was there before this call is skipped: when the bound
    // was lowered over a full list, the first line dropped here is an ordinary one.
    const size_t nHead = nBefore > 0 ? 1 : 0;
    while (lines.size() - nHead > r.m_nMaximumLines) {
        lines.erase(lines.begin() + nHead);
        ++nDropped;
    }
    if (nDropped == nBefore) return;
    DcsString counted = DroppedLine(bError, nDropped, bWide);
    if (nBefore > 0) lines.front() = std::move(counted);
    else lines.push_front(std::move(counted));
}

void ErrorLog::SetMaximumLines(uint32_t nLines) { m_pImpl->m_nMaximumLines = nLines; }
uint32_t ErrorLog::GetMaximumLines() const { return m_pImpl->m_nMaximumLines; }
uint64_t ErrorLog::NumDroppedErrors() const { return m_pImpl->m_nDroppedErrors; }
uint64_t ErrorLog::NumDroppedWarnings() const { return m_pImpl->m_nDroppedWarnings; }

namespace {
void OfferToHook(bool bIgnore, bool bError, const DcsString& line) {
    if (bIgnore) return;
    ErrorLog::RedirectFunction pHook = g_pRedirect.load(std::memory_order_acquire);
    if (!pHook) return;
    const std::string text = ToUTF8(line);
    pHook(bError ? Redirect::enumRedirect_Error : Redirect::enumRedirect_Warning, text.c_str());
}
}  // namespace

bool ErrorLog::AddLine(bool bError, const DcsString& message) {
    const Form form = m_pImpl->GetForm();
    DcsString path;
    if (!m_pImpl->BuildPath(form, path)) return false;
    const bool bNarrow = message.IsNarrowString();
    if (form == kNeither) return false;
    if (form != kNoForm && (form == kNarrow) != bNarrow) return false;

    DcsString line;
    bool b;
    if (bNarrow) {
        line = bError ? "Error: " : "Warning: ";
        b = line.Append(message);
        if (b && !m_pImpl->m_path.empty()) b = line.Append(" [Path: ") && line.Append(path) && line.Append("]");
    } else {
        line = bError ? L"Error: " : L"Warning: ";
        b = true;
        if (message.IsWideString()) b = line.Append(message);
        if (b && !m_pImpl->m_path.empty()) b = line.Append(L" [Path: ") && line.Append(path) && line.Append(L"]");
    }
    if (!b) return false;
    OfferToHook(m_pImpl->m_bIgnoreRedirect, bError, line);
    StoreLine(bError, std::move(line));
    return true;
}

bool ErrorLog::AddItemLine(bool bError, const LogItem& item) {
    const Form form = m_pImpl->GetForm();
    if (form == kNeither) return false;
    DcsString path, tagText, message;
    if (!m_pImpl->BuildPath(form, path)) return false;
    if (!item.GetTagText(tagText)) return false;
    if (!item.GetMessage(message)) return false;
    const Form tagForm = FormOf(tagText);
    if (form != kNoForm && form != tagForm) return false;

    const bool bWide = tagForm == kWide;
    if (!bWide && message.IsNarrowString()) {
        // All pieces are 8-bit: build the line in one go.
        std::string text(bError ? "Error: " : "Warning: ");
        text.append(message.Get(), message.GetLength());
        if (m_pImpl->m_path.empty()) {
            text += " [";
        } else {
            text += " [Path: ";
            text.append(path.Get(), path.GetLength());
            text += " -> ";
        }
        text.append(tagText.Get(), tagText.GetLength());
        text += ']';
        DcsString line(text.c_str());
        if (line.GetLength() != text.size()) return false;  // allocation failed or embedded NUL
        OfferToHook(m_pImpl->m_bIgnoreRedirect, bError, line);
        StoreLine(bError, std::move(line));
        return true;
    }
    DcsString line;
    if (bWide) line = bError ? L"Error: " : L"Warning: ";
    else line = bError ? "Error: " : "Warning: ";
    bool b = line.Append(message);
    if (b) {
        if (m_pImpl->m_path.empty()) {
            b = (bWide ? line.Append(L" [") : line.Append(" ["));
        } else {
            b = (bWide ? line.Append(L" [Path: ") : line.Append(" [Path: ")) && line.Append(path) &&
                (bWide ? line.Append(L" -> ") : line.Append(" -> "));
        }
    }
    b = b && line.Append(tagText) && (bWide ? line.Append(L"]") : line.Append("]"));
    if (!b) return false;
    OfferToHook(m_pImpl->m_bIgnoreRedirect, bError, line);
    StoreLine(bError, std::move(line));
    return true;
}

bool ErrorLog::AddError(const DcsString& message) { return AddLine(true, message); }
bool ErrorLog::AddWarning(const DcsString& message) { return AddLine(false, message); }
bool ErrorLog::AddError(const LogItem& item) { return AddItemLine(true, item); }
bool ErrorLog::AddWarning(const LogItem& item) { return AddItemLine(false, item); }

bool ErrorLog::AddError(const DcsString& vr, const Tag& tag, const DcsString& message) {
    return AddError(vr, tag.GetGroup(), tag.GetElement(), message);
}
bool ErrorLog::AddWarning(const DcsString& vr, const Tag& tag, const DcsString& message) {
    return AddWarning(vr, tag.GetGroup(), tag.GetElement(), message);
}
bool ErrorLog::AddError(const DcsString& vr, uint16_t nGroup, uint16_t nElement, const DcsString& message) {
    ErrorLog::Error item;
    item.SetTag(vr, nGroup, nElement);
    item.SetMessage(message);
    return AddItemLine(true, item);
}
bool ErrorLog::AddWarning(const DcsString& vr, uint16_t nGroup, uint16_t nElement, const DcsString& message) {
    ErrorLog::Warning item;
    item.SetTag(vr, nGroup, nElement);
    item.SetMessage(message);
    return AddItemLine(false, item);
}

bool ErrorLog::PushPath(const Tag& tag) { return PushPath(tag.GetGroup(), tag.GetElement()); }

namespace {
// "SQ (gggg, eeee)" with the numbers in four upper-case hexadecimal digits, into buf.
template <typename C>
void FormatPathEntry(C (&buf)[16], uint16_t nGroup, uint16_t nElement) {
    static const char kDigits[] = "0123456789ABCDEF";
    const char* pText = "SQ (0000, 0000)";
    for (int i = 0; i < 16; ++i) buf[i] = C(pText[i]);
    for (int i = 0; i < 4; ++i) {
        buf[4 + i] = C(kDigits[(nGroup >> (12 - 4 * i)) & 0xF]);
        buf[10 + i] = C(kDigits[(nElement >> (12 - 4 * i)) & 0xF]);
    }
}
}  // namespace

bool ErrorLog::PushPath(uint16_t nGroup, uint16_t nElement) {
    const Form form = m_pImpl->GetForm();
    if (form == kNeither) return false;
    DcsString entry;
    if (form == kWide) {
        wchar_t buf[16];
        FormatPathEntry(buf, nGroup, nElement);
        entry = buf;
    } else {
        char buf[16];
        FormatPathEntry(buf, nGroup, nElement);
        entry = buf;
    }
    m_pImpl->m_path.push_back(std::move(entry));
    return true;
}

DcsString ErrorLog::PopPath() {
    if (m_pImpl->m_path.empty()) return DcsString();
    DcsString s = std::move(m_pImpl->m_path.back());
    m_pImpl->m_path.pop_back();
    return s;
}

uint32_t ErrorLog::GetPathDepth() const { return uint32_t(m_pImpl->m_path.size()); }
int ErrorLog::NumErrors() const { return int(m_pImpl->m_errors.size()); }
int ErrorLog::NumWarnings() const { return int(m_pImpl->m_warnings.size()); }
bool ErrorLog::HasErrors() const { return !m_pImpl->m_errors.empty(); }
bool ErrorLog::HasWarnings() const { return !m_pImpl->m_warnings.empty(); }

namespace {
DcsString LineAt(const std::deque<DcsString>& lines, uint32_t nIndex) {
    if (nIndex >= lines.size()) return DcsString("");
    return lines[nIndex];
}

bool FillArray(const std::deque<DcsString>& lines, Array1D<DcsString>& arr) {
    if (lines.empty()) return true;
    if (lines.size() > 0xFFFFFFFFull) return false;
    const uint32_t n = uint32_t(lines.size());
    if (arr.GetSize() != n) {
        arr.FreeMemory();
        if (!arr.SetSize(n, false)) return false;
    }
    uint32_t i = 0;
    for (const DcsString& s : lines) arr[i++] = s;
    return true;
}
}  // namespace

DcsString ErrorLog::GetError(uint32_t nIndex) const {
    return LineAt(m_pImpl->m_errors, nIndex);
}
DcsString ErrorLog::GetWarning(uint32_t nIndex) const {
    return LineAt(m_pImpl->m_warnings, nIndex);
}

DcsString ErrorLog::GetErrorLog() const {
    // The text is gathered in one string and made a DcsString once: appending line by
    // line to a DcsString would copy the whole text for every line. The log keeps to
    // one form; a line of the other form could not be appended and is left out.
    const std::deque<DcsString>* const lists[] = {&m_pImpl->m_errors, &m_pImpl->m_warnings};
    const DcsString* pFirst = nullptr;
    size_t nTotal = 0;
    for (const std::deque<DcsString>* lines : lists) {
        for (const DcsString& s : *lines) {
            if (!pFirst && (s.IsNarrowString() || s.IsWideString())) pFirst = &s;
            nTotal += size_t(s.GetLength()) + 2;
        }
    }
    if (!pFirst) return DcsString();
    if (pFirst->IsNarrowString()) {
        std::string text;
        text.reserve(nTotal);
        for (const std::deque<DcsString>* lines : lists) {
            for (const DcsString& s : *lines) {
                if (!s.IsNarrowString()) continue;
                text.append(s.Get(), s.GetLength());
                text += "\r\n";
            }
        }
        return DcsString(text.c_str());
    }
    // Wide lines get the separator in their own form, so that they stay apart.
    std::wstring text;
    text.reserve(nTotal);
    for (const std::deque<DcsString>* lines : lists) {
        for (const DcsString& s : *lines) {
            if (!s.IsWideString()) continue;
            text.append(s.GetWide(), s.GetLength());
            text += L"\r\n";
        }
    }
    return DcsString(text.c_str());
}

bool ErrorLog::GetErrorLog(Array1D<DcsString>& arrayErrors, Array1D<DcsString>& arrayWarnings) const {
    const bool b1 = FillArray(m_pImpl->m_errors, arrayErrors);
    const bool b2 = FillArray(m_pImpl->m_warnings, arrayWarnings);
    return b1 && b2;
}

void ErrorLog::IgnoreErrorLogRedirect() {
    m_pImpl->m_bIgnoreRedirect = true;
}
void ErrorLog::UseErrorLogRedirect() {
    m_pImpl->m_bIgnoreRedirect = false;
}
void ErrorLog::SetErrorLogRedirect(RedirectFunction pFunction) {
    g_pRedirect.store(pFunction, std::memory_order_release);
}
bool ErrorLog::HasRedirect() { return g_pRedirect.load(std::memory_order_acquire) != nullptr; }

std::string ErrorLog::LineAsUTF8(const DcsString& line) { return ToUTF8(line); }

std::ostream& operator<<(std::ostream& os, const ErrorLog& errorlog) {
    for (const DcsString& s : errorlog.m_pImpl->m_errors) os << ToUTF8(s) << std::endl;
    for (const DcsString& s : errorlog.m_pImpl->m_warnings) os << ToUTF8(s) << std::endl;
    return os;
}

}  // namespace ZORVA
