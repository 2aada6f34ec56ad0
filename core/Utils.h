#pragma once
// Utilities: allocation callbacks, session records, clocks and text splitting.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/DcsString.h"
#include "core/Tag.h"

namespace ZORVA {

class AIT2D;
class AIT3D;
class CT;
class DX;
class QR;
class TDR;
class AIT2DModule;
class AIT3DModule;
class CTModule;
class DXModule;
class QRModule;
class TDRModule;
class AttributeManager;

namespace Utils {

// Optional allocation callbacks through which the network server creates the
// objects it fills from received data. An unset callback, or one that throws,
// is replaced by plain construction.
class APIAllocators {
public:
    typedef AIT2D* (*PFN_AIT2D)();
    typedef AIT3D* (*PFN_AIT3D)();
    typedef CT* (*PFN_CT)();
    typedef DX* (*PFN_DX)();
    typedef QR* (*PFN_QR)();
    typedef TDR* (*PFN_TDR)();
    typedef AIT2DModule* (*PFN_AIT2DModule)();
    typedef AIT3DModule* (*PFN_AIT3DModule)();
    typedef CTModule* (*PFN_CTModule)();
    typedef DXModule* (*PFN_DXModule)();
    typedef QRModule* (*PFN_QRModule)();
    typedef TDRModule* (*PFN_TDRModule)();
    typedef AttributeManager* (*PFN_AttributeManager)();

    APIAllocators();
    APIAllocators(const APIAllocators& allocators);
    APIAllocators& operator=(const APIAllocators& allocators);
    virtual ~APIAllocators();

    // Clears every callback.
    virtual void FreeMemory();
    // Copies every callback that is set in the other set.
    virtual void SetAllocators(const APIAllocators& allocators);

    // Each returns a new object owned by the caller, or null on failure.
    AIT2D* AllocateAIT2D() const;
    AIT3D* AllocateAIT3D() const;
    CT* AllocateCT() const;
    DX* AllocateDX() const;
    QR* AllocateQR() const;
    TDR* AllocateTDR() const;
    AIT2DModule* AllocateAIT2DModule() const;
    AIT3DModule* AllocateAIT3DModule() const;
    CTModule* AllocateCTModule() const;
    DXModule* AllocateDXModule() const;
    QRModule* AllocateQRModule() const;
    TDRModule* AllocateTDRModule() const;
    AttributeManager* AllocateAttributeManager() const;

    PFN_AIT2D m_pfnAIT2D;
    PFN_AIT3D m_pfnAIT3D;
    PFN_CT m_pfnCT;
    PFN_DX m_pfnDX;
    PFN_QR m_pfnQR;
    PFN_TDR m_pfnTDR;
    PFN_AIT2DModule m_pfnAIT2DModule;
    PFN_AIT3DModule m_pfnAIT3DModule;
    PFN_CTModule m_pfnCTModule;
    PFN_DXModule m_pfnDXModule;
    PFN_QRModule m_pfnQRModule;
    PFN_TDRModule m_pfnTDRModule;
    PFN_AttributeManager m_pfnAttributeManager;
};

// A UTC time stamp with millisecond precision.
struct TimeStamp {
    int32_t nYear = 0;
    int32_t nMonth = 0;        // 1..12
    int32_t nDay = 0;          // 1..31
    int32_t nHour = 0;         // 0..23
    int32_t nMinute = 0;
    int32_t nSecond = 0;
    int32_t nMillisecond = 0;  // 0..999
};

// Base of the containers in which the server hands a received object to the user.
class DicosDataBase {
public:
    DicosDataBase();
    virtual ~DicosDataBase();

    // Empties the IP texts and zeroes ports, duration, size and delay; the
    // session ID, the application name and the time stamps stay.
    virtual void FreeMemory();

    void SetClientIP(const DcsString& strIP);
    const DcsString& GetClientIP() const;
    void SetServerIP(const DcsString& strIP);
    const DcsString& GetServerIP() const;
    void SetServerPort(uint32_t nPort);
    uint32_t GetServerPort() const;
    void SetClientPort(int32_t nPort);
    int32_t GetClientPort() const;
    void SetSessionID(const DcsString& strID);
    DcsString GetSessionID() const;
    void SetClientApplicationName(const DcsString& strName);
    DcsString GetClientApplicationName() const;

    TimeStamp* GetDeliveryTime();
    const TimeStamp* GetDeliveryTime() const;
    TimeStamp* GetTransferStartTime();
    const TimeStamp* GetTransferStartTime() const;
    TimeStamp* GetTransferEndTime();
    const TimeStamp* GetTransferEndTime() const;

    void SetTransferDuration(uint64_t nMicroseconds);
    uint64_t GetTransferDuration() const;
    void SetDataSize(uint64_t nBytes);
    uint64_t GetDataSize() const;
    void SetQueueDelay(uint64_t nMicroseconds);
    uint64_t GetQueueDelay() const;

    // Equal client IP and port, server IP and port, and data size.
    bool operator==(const DicosDataBase& data) const;
    bool operator!=(const DicosDataBase& data) const;

protected:
    DcsString m_strClientIP;
    DcsString m_strServerIP;
    uint32_t m_nServerPort;
    int32_t m_nClientPort;
    DcsString m_strSessionID;
    DcsString m_strClientApplicationName;
    TimeStamp m_deliveryTime;
    uint64_t m_nTransferDuration;
    uint64_t m_nDataSize;
    uint64_t m_nQueueDelay;
    TimeStamp m_transferStartTime;
    TimeStamp m_transferEndTime;
};

// The connection details the server passes to the user's callbacks.
class SessionData {
public:
    SessionData() : m_nClientPort(0), m_nServerPort(0) {}

    // Six lines: "ClientAppName ", "ClientIp ", "ClientPort ", "ServerIP ",
    // "ServerPort " and "SessionID " with their values.
    std::string ToString() const;

    DcsString m_strClientApplicationName;
    DcsString m_strClientIP;
    uint32_t m_nClientPort;
    DcsString m_strServerIP;
    uint32_t m_nServerPort;
    DcsString m_strSessionID;
};

std::ostream& operator<<(std::ostream& os, const SessionData& data);

// Microseconds since the toolkit was loaded (monotonic clock).
int64_t GetElapsedMicroseconds();
// Milliseconds since the toolkit was loaded (monotonic clock).
uint64_t GetElapsedMilliseconds();
// Microseconds since the epoch (wall clock) at which the toolkit was loaded.
uint64_t GetLoadTime();

// The current UTC time; unchanged when the clock cannot be read.
void GetCurrentUTCTime(TimeStamp& time);
// All seven values 0.
void ClearTime(TimeStamp& time);

// True for the command group 0x0000 and the file meta group 0x0002.
bool IsCommandOrFileMetaGroup(const Tag& tag);

}  // namespace Utils

// Milliseconds since the first call (monotonic clock); the first call gives 0.
uint64_t GetMillisecondCounter();
// Suspends the calling thread.
void SleepMilliseconds(int32_t nMilliseconds);

// Splits the text at every delimiter. Tokens are trimmed of leading and trailing
// characters (0: no trimming); an empty token inside the text is kept, a final
// empty one is not.
void SplitString(const DcsString& strText, std::vector<DcsString>& vTokens, char cDelimiter,
                 char cLeading = 0, char cTrailing = 0);
std::string TrimLeft(const std::string& str, char c);
std::string TrimRight(const std::string& str, char c);
std::string Trim(const std::string& str, char c);

}  // namespace ZORVA
