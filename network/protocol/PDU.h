// The upper-layer PDUs of the DICOS network protocol that carry no presentation
// data: the PDU header, the common base of every PDU, the A-ASSOCIATE-RJ, the
// A-RELEASE-RQ and -RP and the A-ABORT, and the names of the PDU and item types.
// The associate request and accept are in network/protocol/AssociatePDU.h.
//
// Wire form (DICOM upper layer): every PDU starts with a 6-byte header - the PDU
// type, a reserved byte and the length of what follows as an unsigned 32-bit
// number - and every multi-byte field of a PDU is big-endian. The writers write
// the whole PDU, header included, in that byte order into any IFile whatever the
// file's own byte-order setting (a DummyFile counts exactly the bytes a real file
// receives). The readers take a memory file positioned at the start of the PDU
// body and the header that was received before it: they check the header's type
// and length against the PDU's own limits and against the bytes left in the file
// before they read anything, read exactly the body and leave the file after it.
// A read that fails leaves the PDU reset (FreeMemory) and reports why in the
// ErrorLog; no read allocates more than the limit of its PDU, whatever length a
// peer states.
#ifndef ZORVA_NETWORK_PROTOCOL_PDU_H
#define ZORVA_NETWORK_PROTOCOL_PDU_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/MemoryFile.h"

namespace ZORVA {
namespace Network {

// A received PDU header: the PDU type and the PDU length (the bytes that follow the
// header), both 0 after construction.
class PDUHeader {
public:
    // The size of a header on the wire.
    static constexpr uint32_t kSize = 6;

    PDUHeader();

    // Reads the type byte, the reserved byte (ignored) and the 32-bit length, in the
    // file's byte order (a received header is read from a big-endian memory file).
    // Checks nothing else: the type and the length are the callers' and the readers'
    // to judge. False, header unchanged, when fewer than 6 bytes are left.
    bool Read(MemoryFile& file);

    uint8_t GetPDUType() const { return m_nPDUType; }
    uint32_t GetPDULength() const { return m_nPDULength; }
    void SetPDUType(uint8_t nType) { m_nPDUType = nType; }
    void SetPDULength(uint32_t nLength) { m_nPDULength = nLength; }

private:
    uint8_t m_nPDUType;
    uint32_t m_nPDULength;
};

// The common base of the PDU classes.
class PDUBase {
public:
    enum PDU_TYPE {
        enumPDUUnknown = 0,
        enumPDUAssociateRQ = 1,
        enumPDUAssociateAC = 2,
        enumPDUAssociateRJ = 3,
        enumPDUDataTF = 4,
        enumPDUReleaseRQ = 5,
        enumPDUReleaseRP = 6,
        enumPDUAbort = 7
    };

    explicit PDUBase(uint8_t nPDUType);
    virtual ~PDUBase();

    // The PDU type byte of this PDU (PDU_TYPE).
    uint8_t GetPDUType() const { return m_nPDUType; }

    // Resets the PDU to its state after construction.
    virtual void FreeMemory() = 0;
    // Writes the whole PDU, header included. False, with the reason in the log, for
    // content that cannot form a valid PDU; what was written before a failing write
    // of the file itself stays in the file.
    virtual bool Write(IFile& file, ErrorLog& errorlog) const = 0;
    // Reads the PDU body that follows the received header (see the top of this file).
    virtual bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) = 0;

protected:
    PDUBase(const PDUBase& pdu) = default;
    PDUBase& operator=(const PDUBase& pdu) = default;

private:
    uint8_t m_nPDUType;
};

// The name of a PDU type or of an item type (the low 8 bits of the code), for
// messages: "A-Associate-RQ", ..., "User Identity Extended Negotiation AC", or
// "<Unknown Type>".
DcsString GetPDUTypeName(uint32_t nTypeCode);

// A-ASSOCIATE-RJ (type 3): result, source and reason of a rejected association.
class RejectAssociatePDU : public PDUBase {
public:
    enum RESULT { enumResultUnknown = 0, enumRejectedPermanent = 1, enumRejectedTransient = 2 };
    enum SOURCE {
        enumSourceUnknown = 0,
        enumSourceServiceUser = 1,
        enumSourceServiceProviderACSE = 2,
        enumSourceServiceProviderPresentation = 3
    };
    // Reasons, by source: of the service user (1) ...
    enum REASON {
        enumReasonNone = 0,
        enumUserNoReasonGiven = 1,
        enumUserApplicationContextNameNotSupported = 2,
        enumUserCallingAETitleNotRecognized = 3,
        enumUserCalledAETitleNotRecognized = 7,
        // ... of the service provider, ACSE related function (2) ...
        enumACSENoReasonGiven = 1,
        enumACSEProtocolVersionNotSupported = 2,
        // ... and of the service provider, presentation related function (3).
        enumPresentationTemporaryCongestion = 1,
        enumPresentationLocalLimitExceeded = 2
    };

    RejectAssociatePDU();
    ~RejectAssociatePDU() override;

    // Sets result, source and reason. False, nothing changed, unless the reason is one
    // that the source gives (its named values, not the reserved ones).
    bool SetRejection(int32_t nResult, int32_t nSource, int32_t nReason);
    // 0 while unset.
    uint8_t GetResult() const { return m_nResult; }
    uint8_t GetSource() const { return m_nSource; }
    uint8_t GetReason() const { return m_nReason; }

    // "Rejection: Source = %s, Reason = %s, Result = %s" with the names of the DICOM
    // upper layer ("DICOM UL service-user", "application-context-name-not-supported",
    // "rejected-permanent", ...; a reserved reason value reads "reserved"). False, text
    // emptied, when a value has no name (unset, or outside the values of its source).
    bool ToString(DcsString& text) const;

    void FreeMemory() override;
    // Fails while unset.
    bool Write(IFile& file, ErrorLog& errorlog) const override;
    // Body of exactly 4 bytes (reserved, result, source, reason): result 1 or 2, source
    // 1 to 3; the reason is kept as it came.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) override;

private:
    uint8_t m_nResult;
    uint8_t m_nSource;
    uint8_t m_nReason;
};

// A-RELEASE-RQ and A-RELEASE-RP: a header and 4 reserved bytes.
class ReleasePDUBase : public PDUBase {
public:
    ~ReleasePDUBase() override;

    void FreeMemory() override;
    bool Write(IFile& file, ErrorLog& errorlog) const override;
    // Body of exactly 4 bytes, not tested.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) override;

protected:
    explicit ReleasePDUBase(uint8_t nPDUType);
};

// A-RELEASE-RQ (type 5).
class ReleaseRQ : public ReleasePDUBase {
public:
    ReleaseRQ();
};

// A-RELEASE-RP (type 6).
class ReleaseRP : public ReleasePDUBase {
public:
    ReleaseRP();
};

// A-ABORT (type 7): source and reason of an aborted association, unset after
// construction.
class Abort : public PDUBase {
public:
    enum SOURCE { enumSourceServiceUser = 0, enumSourceReserved = 1, enumSourceServiceProvider = 2 };
    enum REASON {
        enumReasonNotSpecified = 0,
        enumUnrecognizedPDU = 1,
        enumUnexpectedPDU = 2,
        enumUnrecognizedPDUParameter = 4,
        enumUnexpectedPDUParameter = 5,
        enumInvalidPDUParameterValue = 6
    };

    Abort();
    ~Abort() override;

    // Source 0 (service user), 1 or 2 (service provider; 1 is written as 2) and reason
    // 0, 1, 2, 4, 5 or 6. False, nothing changed, for other values. A service-user
    // abort is written with reason 0 whatever reason was set.
    bool SetSourceAndReason(int32_t nSource, int32_t nReason);
    bool IsSet() const { return m_bSet; }
    // As set or read (0 while unset).
    uint8_t GetSource() const { return m_nSource; }
    uint8_t GetReason() const { return m_nReason; }

    // "Abort: Source = %s, Reason = %s": "DICOM UL User" for source 0, "DICOM UL
    // Provider" for 1 and 2; "No Reason" for reason 0, "Unrecognized PDU" for 1 and 4,
    // "Unexpected PDU" for 2 and 5, "Invalid PDU Parameter" for 6. False, text emptied,
    // while unset or when a value has no text.
    bool ToString(DcsString& text) const;

    void FreeMemory() override;
    // Fails while unset.
    bool Write(IFile& file, ErrorLog& errorlog) const override;
    // Body of exactly 4 bytes (reserved, reserved, source, reason): source 0, 1 or 2;
    // the reason of a provider abort must be one of the six, that of a user abort is
    // not significant and reads as 0.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) override;

private:
    bool m_bSet;
    uint8_t m_nSource;
    uint8_t m_nReason;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_PDU_H
