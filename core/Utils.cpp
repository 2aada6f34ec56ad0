#include "core/Utils.h"

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <ostream>
#include <sstream>

namespace ZORVA {

namespace {

uint64_t WallMicroseconds() {
    struct timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) return 0;
    return static_cast<uint64_t>(tv.tv_sec) * 1000000ULL + static_cast<uint64_t>(tv.tv_usec);
}

uint64_t MonotonicMicroseconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000ULL + static_cast<uint64_t>(ts.tv_nsec) / 1000ULL;
}

// Recorded when the library is loaded: the wall-clock time stamp and the
// monotonic reference from which elapsed times are measured.
const uint64_t g_nLoadTime = WallMicroseconds();
const uint64_t g_nLoadMonotonic = MonotonicMicroseconds();

std::atomic<uint64_t> g_nCounterBase{0};

}  // namespace

namespace Utils {

// -------------------------------------------------------------- DicosDataBase

DicosDataBase::DicosDataBase()
    : m_strClientIP(""),
      m_strServerIP(""),
      m_nServerPort(0),
      m_nClientPort(0),
      m_strSessionID(""),
      m_strClientApplicationName(""),
      m_nTransferDuration(0),
      m_nDataSize(0),
      m_nQueueDelay(0) {}

DicosDataBase::~DicosDataBase() {}

void DicosDataBase::FreeMemory() {
    m_strClientIP.FreeMemory();
    m_strServerIP.FreeMemory();
    m_nServerPort = 0;
    m_nClientPort = 0;
    m_nTransferDuration = 0;
    m_nDataSize = 0;
    m_nQueueDelay = 0;
}

void DicosDataBase::SetClientIP(const DcsString& strIP) { m_strClientIP = strIP; }
const DcsString& DicosDataBase::GetClientIP() const { return m_strClientIP; }
void DicosDataBase::SetServerIP(const DcsString& strIP) { m_strServerIP = strIP; }
const DcsString& DicosDataBase::GetServerIP() const { return m_strServerIP; }
void DicosDataBase::SetServerPort(uint32_t nPort) { m_nServerPort = nPort; }
uint32_t DicosDataBase::GetServerPort() const { return m_nServerPort; }
void DicosDataBase::SetClientPort(int32_t nPort) { m_nClientPort = nPort; }
int32_t DicosDataBase::GetClientPort() const { return m_nClientPort; }
void DicosDataBase::SetSessionID(const DcsString& strID) { m_strSessionID = strID; }
DcsString DicosDataBase::GetSessionID() const { return m_strSessionID; }
void DicosDataBase::SetClientApplicationName(const DcsString& strName) { m_strClientApplicationName = strName; }
DcsString DicosDataBase::GetClientApplicationName() const { return m_strClientApplicationName; }

TimeStamp* DicosDataBase::GetDeliveryTime() { return &m_deliveryTime; }
const TimeStamp* DicosDataBase::GetDeliveryTime() const { return &m_deliveryTime; }
TimeStamp* DicosDataBase::GetTransferStartTime() { return &m_transferStartTime; }
const TimeStamp* DicosDataBase::GetTransferStartTime() const { return &m_transferStartTime; }
TimeStamp* DicosDataBase::GetTransferEndTime() { return &m_transferEndTime; }
const TimeStamp* DicosDataBase::GetTransferEndTime() const { return &m_transferEndTime; }

void DicosDataBase::SetTransferDuration(uint64_t n) { m_nTransferDuration = n; }
uint64_t DicosDataBase::GetTransferDuration() const { return m_nTransferDuration; }
void DicosDataBase::SetDataSize(uint64_t n) { m_nDataSize = n; }
uint64_t DicosDataBase::GetDataSize() const { return m_nDataSize; }
void DicosDataBase::SetQueueDelay(uint64_t n) { m_nQueueDelay = n; }
uint64_t DicosDataBase::GetQueueDelay() const { return m_nQueueDelay; }

bool DicosDataBase::operator==(const DicosDataBase& data) const {
    return m_strClientIP == data.m_strClientIP && m_nClientPort == data.m_nClientPort &&
           m_strServerIP == data.m_strServerIP && m_nServerPort == data.m_nServerPort &&
           m_nDataSize == data.m_nDataSize;
}

bool DicosDataBase::operator!=(const DicosDataBase& data) const { return !(*this == data); }

// ---------------------------------------------------------------- SessionData

std::ostream& operator<<(std::ostream& os, const SessionData& data) {
    os << "ClientAppName " << data.m_strClientApplicationName << std::endl;
    os << "ClientIp " << data.m_strClientIP << std::endl;
    os << "ClientPort " << data.m_nClientPort << std::endl;
    os << "ServerIP " << data.m_strServerIP << std::endl;
    os << "ServerPort " << data.m_nServerPort << std::endl;
    os << "SessionID " << data.m_strSessionID << std::endl;
    return os;
}

std::string SessionData::ToString() const {
    std::ostringstream os;
    os << *this;
    return os.str();
}

// --------------------------------------------------------------------- Clocks

int64_t GetElapsedMicroseconds() {
    return static_cast<int64_t>(MonotonicMicroseconds() - g_nLoadMonotonic);
}

uint64_t GetElapsedMilliseconds() { return (MonotonicMicroseconds() - g_nLoadMonotonic) / 1000ULL; }

uint64_t GetLoadTime() { return g_nLoadTime; }

void GetCurrentUTCTime(TimeStamp& time) {
    struct timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) return;
    time_t nSeconds = tv.tv_sec;
    struct tm tmUTC;
    if (gmtime_r(&nSeconds, &tmUTC) == nullptr) return;
    time.nYear = tmUTC.tm_year + 1900;
    time.nMonth = tmUTC.tm_mon + 1;
    time.nDay = tmUTC.tm_mday;
    time.nHour = tmUTC.tm_hour;
    time.nMinute = tmUTC.tm_min;
    time.nSecond = tmUTC.tm_sec;
    time.nMillisecond = static_cast<int32_t>(tv.tv_usec / 1000);
}

void ClearTime(TimeStamp& time) { time = TimeStamp(); }

bool IsCommandOrFileMetaGroup(const Tag& tag) { return tag.GetGroup() == 0x0000 || tag.GetGroup() == 0x0002; }

}  // namespace Utils

uint64_t GetMillisecondCounter() {
    // +1 keeps the stored base non-zero, so 0 always means "not started".
    uint64_t nNow = MonotonicMicroseconds() + 1;
    uint64_t nBase = 0;
    if (g_nCounterBase.compare_exchange_strong(nBase, nNow)) return 0;
    return nNow > nBase ? (nNow - nBase) / 1000ULL : 0;
}

void SleepMilliseconds(int32_t nMilliseconds) {
    if (nMilliseconds <= 0) return;
    struct timespec ts;
    ts.tv_sec = nMilliseconds / 1000;
    ts.tv_nsec = static_cast<long>(nMilliseconds % 1000) * 1000000L;
    // Sleeps the whole time even when a signal interrupts it.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// ----------------------------------------------------------------------- Text

std::string TrimLeft(const std::string& str, char c) {
    size_t n = 0;
    while (n < str.size() && str[n] == c) ++n;
    return str.substr(n);
}

std::string TrimRight(const std::string& str, char c) {
    size_t n = str.size();
    while (n > 0 && str[n - 1] == c) --n;
    return str.substr(0, n);
}

std::string Trim(const std::string& str, char c) { return TrimLeft(TrimRight(str, c), c); }

namespace {

void AddToken(std::string strToken, std::vector<DcsString>& vTokens, char cLeading, char cTrailing) {
    if (cLeading != 0) strToken = TrimLeft(strToken, cLeading);
    if (cTrailing != 0) strToken = TrimRight(strToken, cTrailing);
    vTokens.push_back(DcsString(strToken.c_str()));
}

}  // namespace

void SplitString(const DcsString& strText, std::vector<DcsString>& vTokens, char cDelimiter, char cLeading,
                 char cTrailing) {
    const char* pText = strText.Get();
    std::string strCopy = pText != nullptr ? pText : "";
    vTokens.clear();
    std::string strToken;
    for (char c : strCopy) {
        if (c == cDelimiter) {
            AddToken(strToken, vTokens, cLeading, cTrailing);
            strToken.clear();
        } else {
            strToken += c;
        }
    }
    if (!strToken.empty()) AddToken(strToken, vTokens, cLeading, cTrailing);
}

}  // namespace ZORVA
