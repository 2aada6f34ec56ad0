// Helpers of the PDU tests: PDUs to bytes and back, a composer of expected bytes that
// follows the DICOM upper-layer tables on its own, and the request that the client
// builds for its SOP class flags.
#ifndef ZORVA_TESTS_NETWORK_PROTOCOL_PDUTESTUTIL_H
#define ZORVA_TESTS_NETWORK_PROTOCOL_PDUTESTUTIL_H

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Array1D.h"
#include "core/DummyFile.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"

namespace PDUTest {

using Bytes = std::vector<uint8_t>;

const char* const kDicosContext = "1.2.840.10008.3.1.1.1.3";
const char* const kDicomContext = "1.2.840.10008.3.1.1.1";
const char* const kImplementationClassUID = "589819685.55210.17349.165143.11411818077180154";
const char* const kVerification = "1.2.840.10008.1.1";
const char* const kExplicitLE = "1.2.840.10008.1.2.1";
const char* const kExplicitExtended = "1.2.840.10008.1.2.1.64";
const char* const kImplicitLE = "1.2.840.10008.1.2";
const char* const kJpegLossless = "1.2.840.10008.1.2.4.70";

// The whole PDU as written into a memory file (header included); the log gets the
// writer's messages. Empty when the writer fails.
inline Bytes Write(const ZORVA::Network::PDUBase& pdu, ZORVA::ErrorLog& errorlog)
{
    ZORVA::MemoryFile file;
    file.OpenReadingWriting("pdu");
    if (!pdu.Write(file, errorlog)) return Bytes();
    return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

inline Bytes Write(const ZORVA::Network::PDUBase& pdu)
{
    ZORVA::ErrorLog errorlog;
    return Write(pdu, errorlog);
}

// The size the writer reports into a DummyFile (0 when it fails).
inline uint64_t DummySize(const ZORVA::Network::PDUBase& pdu)
{
    ZORVA::DummyFile file;
    file.OpenWriting("");
    ZORVA::ErrorLog errorlog;
    return pdu.Write(file, errorlog) ? file.GetSize() : 0;
}

// Reads a whole PDU (header then body) the way a receiver does: the header from a
// big-endian memory file, the body from a memory file lending exactly the body bytes.
// The association readers report their error flags into *pFlags when it is given.
inline bool Read(const Bytes& bytes, ZORVA::Network::PDUBase& pdu, ZORVA::ErrorLog& errorlog,
                 int32_t* pFlags = nullptr)
{
    if (bytes.size() < 6) return false;
    ZORVA::MemoryFile head;
    head.OpenReadingWriting("header");
    head.SetEndian(1);
    head.Write(static_cast<const void*>(bytes.data()), 6);
    head.SeekToBeginning();
    ZORVA::Network::PDUHeader header;
    if (!header.Read(head)) return false;
    // An exact-size heap copy of the body, so that an overread shows under ASan.
    std::vector<uint8_t> body(bytes.begin() + 6, bytes.end());
    std::unique_ptr<uint8_t[]> pCopy(new uint8_t[body.size() + 1]);
    if (!body.empty()) std::memcpy(pCopy.get(), body.data(), body.size());
    ZORVA::MemoryFile file;
    file.OpenReading("body");
    file.SetEndian(1);
    file.SetMemoryPolicy(ZORVA::MemoryBuffer::enumPolicy_DoesNotOwnData);
    file.SetBuffer(pCopy.get(), body.size());
    auto* pAssociate = dynamic_cast<ZORVA::Network::AssociatePDUCommon*>(&pdu);
    if (pAssociate != nullptr && pFlags != nullptr) return pAssociate->Read(file, header, errorlog, *pFlags);
    return pdu.Read(file, header, errorlog);
}

inline bool Read(const Bytes& bytes, ZORVA::Network::PDUBase& pdu)
{
    ZORVA::ErrorLog errorlog;
    return Read(bytes, pdu, errorlog);
}

inline std::string Text(const ZORVA::DcsString& str) { return str.Get() ? str.Get() : ""; }

inline std::string Log(const ZORVA::ErrorLog& errorlog) { return Text(errorlog.GetErrorLog()); }

inline ZORVA::Array1D<ZORVA::DcsUniqueIdentifier> UIDs(const std::vector<std::string>& uids)
{
    ZORVA::Array1D<ZORVA::DcsUniqueIdentifier> array(static_cast<uint32_t>(uids.size()));
    for (std::size_t i = 0; i < uids.size(); ++i) array[static_cast<uint32_t>(i)] = uids[i].c_str();
    return array;
}

inline std::vector<std::string> Strings(const ZORVA::Array1D<ZORVA::DcsUniqueIdentifier>& array)
{
    std::vector<std::string> v;
    for (uint32_t i = 0; i < array.GetSize(); ++i) v.push_back(Text(array[i]));
    return v;
}

inline ZORVA::Array1D<uint8_t> ByteArray(const std::string& str)
{
    ZORVA::Array1D<uint8_t> array(static_cast<uint32_t>(str.size()));
    for (std::size_t i = 0; i < str.size(); ++i) array[static_cast<uint32_t>(i)] = static_cast<uint8_t>(str[i]);
    return array;
}

inline std::string StringOf(const ZORVA::Array1D<uint8_t>& array)
{
    return std::string(reinterpret_cast<const char*>(array.GetBuffer()), array.GetSize());
}

// ---- the composer: expected bytes from the upper-layer tables

inline Bytes U8(uint8_t n) { return Bytes{n}; }
inline Bytes U16(uint16_t n) { return Bytes{static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}; }
inline Bytes U32(uint32_t n)
{
    return Bytes{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                 static_cast<uint8_t>(n)};
}
inline Bytes Ascii(const std::string& str) { return Bytes(str.begin(), str.end()); }
inline Bytes Zeros(std::size_t n) { return Bytes(n, 0); }
inline Bytes Padded(const std::string& str) { return Ascii(str + std::string(16 - str.size(), ' ')); }

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An item: type, reserved, 16-bit length, value.
inline Bytes Item(uint8_t nType, const Bytes& value)
{
    return Cat({U8(nType), U8(0), U16(static_cast<uint16_t>(value.size())), value});
}

inline Bytes Pdu(uint8_t nType, const Bytes& body)
{
    return Cat({U8(nType), U8(0), U32(static_cast<uint32_t>(body.size())), body});
}

// The fixed part of an association PDU body: version 1, reserved, titles, reserved.
inline Bytes AssociateFixed(const std::string& strCalled, const std::string& strCalling)
{
    return Cat({U16(1), U16(0), Padded(strCalled), Padded(strCalling), Zeros(32)});
}

inline Bytes RequestContext(uint8_t nID, const std::string& strAbstract, const std::vector<std::string>& syntaxes)
{
    Bytes value = Cat({U8(nID), U8(0), U8(0), U8(0), Item(0x30, Ascii(strAbstract))});
    for (const std::string& ts : syntaxes) value = Cat({value, Item(0x40, Ascii(ts))});
    return Item(0x20, value);
}

inline Bytes AcceptContext(uint8_t nID, uint8_t nResult, const std::string& strSyntax)
{
    return Item(0x21, Cat({U8(nID), U8(0), U8(nResult), U8(0), Item(0x40, Ascii(strSyntax))}));
}

// ---- the client's request (the association request builder of the client)

enum ClientFlags { kSopCT = 1, kSopAIT2D = 2, kSopAIT3D = 4, kSopDXProcessing = 8, kSopDXPresentation = 16,
                   kSopQR = 32, kSopTDR = 64, kSopEcho = 128, kSopAll = 255 };

// The SOP classes the client proposes for its flags, in order.
inline std::vector<std::string> ClientSopClasses(int nFlags)
{
    const std::string p = "1.2.840.10008.5.1.4.1.1.501.";
    const std::vector<std::pair<int, std::vector<std::string>>> table = {
        {kSopCT, {"1", "1.1", "1.2", "1.3", "7.1", "7.2", "7.3", "7.4", "8.1", "8.2", "8.3", "8.4"}},
        {kSopAIT2D, {"4", "4.1", "4.2", "4.3"}},
        {kSopAIT3D, {"5", "5.1", "5.2", "5.3"}},
        {kSopDXProcessing, {"2.2", "2.2.1", "2.2.2", "2.2.3"}},
        {kSopDXPresentation, {"2.1", "2.1.1", "2.1.2", "2.1.3"}},
        {kSopQR, {"6"}},
        {kSopTDR, {"3"}},
    };
    std::vector<std::string> classes;
    for (const auto& entry : table)
        if (nFlags & entry.first)
            for (const std::string& suffix : entry.second) classes.push_back(p + suffix);
    if (nFlags & kSopEcho) classes.push_back(kVerification);
    return classes;
}

// The transfer syntaxes the client offers for a class with its default preference
// (compression prioritized): JPEG lossless first for the classes of at most 16 bits.
inline std::vector<std::string> ClientTransferSyntaxes(const std::string& strClass)
{
    const std::string p = "1.2.840.10008.5.1.4.1.1.501.";
    const std::vector<std::string> sixteen = {p + "1", p + "7.1", p + "8.1", p + "4", p + "9.1",
                                              p + "5", p + "10.1", p + "2.1", p + "2.2"};
    std::vector<std::string> syntaxes = {kExplicitLE, kExplicitExtended, kImplicitLE};
    for (const std::string& uid : sixteen)
        if (uid == strClass) syntaxes.insert(syntaxes.begin(), kJpegLossless);
    return syntaxes;
}

// The client's sequence of calls for its request. Identity: none when the user name
// is empty, type 1 without passcode, type 2 with one.
inline bool BuildClientRequest(ZORVA::Network::RequestAssociatePDU& request, int nFlags, const char* pCalling,
                               const char* pCalled, const std::string& strUser = std::string(),
                               const std::string& strPasscode = std::string())
{
    using namespace ZORVA;
    request.FreeMemory();
    if (!request.SetCallingApplicationEntity(DcsApplicationEntity(pCalling))) return false;
    if (!request.SetCalledApplicationEntity(DcsApplicationEntity(pCalled))) return false;
    request.SetImplementationClassUID(DcsUniqueIdentifier(kImplementationClassUID));
    request.SetImplementationVersionName(DcsShortString("1.0.1"));
    if (!strUser.empty() && !strPasscode.empty()) {
        if (!request.SetUserIdentityUserNameAndPasscode(DcsString(strUser.c_str()), DcsString(strPasscode.c_str())))
            return false;
    } else if (!strUser.empty()) {
        if (!request.SetUserIdentityUserName(DcsString(strUser.c_str()))) return false;
    }
    int nID = 1;
    for (const std::string& uid : ClientSopClasses(nFlags)) {
        if (!request.AddPresentationContext(static_cast<uint8_t>(nID), DcsUniqueIdentifier(uid.c_str()),
                                            UIDs(ClientTransferSyntaxes(uid))))
            return false;
        nID = nID == 255 ? 1 : nID + 2;
    }
    return true;
}

// The user information item of the client's request, composed from the tables.
inline Bytes ClientUserInformation(const std::string& strUser, const std::string& strPasscode)
{
    Bytes value = Cat({Item(0x51, U32(1048576)), Item(0x52, Ascii(kImplementationClassUID)), Item(0x55, Ascii("1.0.1"))});
    if (!strUser.empty()) {
        const uint8_t nType = strPasscode.empty() ? 1 : 2;
        value = Cat({value, Item(0x58, Cat({U8(nType), U8(0), U16(static_cast<uint16_t>(strUser.size())), Ascii(strUser),
                                            U16(static_cast<uint16_t>(strPasscode.size())), Ascii(strPasscode)}))});
    }
    return Item(0x50, value);
}

}  // namespace PDUTest

#endif  // ZORVA_TESTS_NETWORK_PROTOCOL_PDUTESTUTIL_H
