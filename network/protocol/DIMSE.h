// The presentation data values of a P-DATA-TF and the DIMSE commands they carry:
// C-ECHO, C-STORE, C-FIND, C-GET and C-MOVE requests and responses and the
// C-CANCEL request, with the texts and classes of the DIMSE status values.
//
// Wire form (DICOM message exchange): a command set is a list of group 0000
// elements in implicit VR little endian, ascending by element, led by the Command
// Group Length (0000,0000), which counts the bytes of the elements after it. The
// Command Data Set Type (0000,0800) reads 0x0101 when no data set follows; any other
// value means one follows (0x0000 is written). A response's command field is its
// request's with bit 15 set.
//
// A PDV item of a P-DATA-TF is its 32-bit big-endian length (the bytes after the
// length field), the presentation context ID (odd), the message control header
// (bit 0: command fragment; bit 1: last fragment of the command or data set) and the
// fragment bytes.
#ifndef ZORVA_NETWORK_PROTOCOL_DIMSE_H
#define ZORVA_NETWORK_PROTOCOL_DIMSE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/GatherFile.h"
#include "core/IFile.h"
#include "core/MemoryFile.h"

namespace ZORVA {
namespace Network {

// A presentation data value: presentation context ID (odd; 0 while unset), command
// flag and last-fragment flag.
class PDV {
public:
    // Bytes of a PDV item before its fragment: length, context ID, control header.
    static constexpr uint32_t kItemHeaderSize = 6;

    virtual ~PDV();
    virtual PDV* Clone() const = 0;

    // False, nothing changed, for an even ID.
    bool SetPresentationContextID(uint8_t nID);
    uint8_t GetPresentationContextID() const { return m_nContextID; }
    void SetLastFragment(bool bLast = true) { m_bLast = bLast; }
    bool IsLastFragment() const { return m_bLast; }
    bool IsCommand() const { return m_bCommand; }
    // Bit 0 the command flag, bit 1 the last-fragment flag.
    uint8_t GetMessageControlHeader() const
    {
        return static_cast<uint8_t>((m_bCommand ? 1 : 0) | (m_bLast ? 2 : 0));
    }

    // The bytes of the fragment (0 for a command that cannot be encoded).
    virtual uint64_t GetFragmentSize() const = 0;
    // The whole item: header and fragment.
    uint64_t GetItemSize() const { return kItemHeaderSize + GetFragmentSize(); }
    // Writes the item header (length, context ID, control header), big-endian.
    bool WriteItemHeader(IFile& file, ErrorLog& errorlog) const;
    // Writes the fragment bytes.
    virtual bool WriteFragment(IFile& file, ErrorLog& errorlog) const = 0;

protected:
    explicit PDV(bool bCommand);
    PDV(const PDV&) = default;
    PDV& operator=(const PDV&) = default;

private:
    uint8_t m_nContextID;
    bool m_bCommand;
    bool m_bLast;
};

// A fragment held as bytes that it refers to in place: a data fragment, or a part of
// a command that spans several PDVs. The bytes live as long as their owner, which
// every copy of the PDV shares.
class DataPDV : public PDV {
public:
    // nSize bytes at pData, kept alive by owner.
    DataPDV(std::shared_ptr<const void> owner, const uint8_t* pData, uint64_t nSize, bool bCommand = false);
    ~DataPDV() override;
    PDV* Clone() const override { return new DataPDV(*this); }

    const uint8_t* GetData() const { return m_pData; }
    uint64_t GetFragmentSize() const override { return m_nSize; }
    bool WriteFragment(IFile& file, ErrorLog& errorlog) const override;

private:
    std::shared_ptr<const void> m_owner;
    const uint8_t* m_pData;
    uint64_t m_nSize;
};

// A data fragment held as a range of a gathering stream (an encoded data set whose
// large values lie in their own buffers): sent as the stream's pieces, never copied.
// Every copy of the PDV shares the stream.
class GatheredDataPDV : public PDV {
public:
    // nSize bytes of the stream from nOffset, within its size.
    GatheredDataPDV(std::shared_ptr<const GatherFile> source, uint64_t nOffset, uint64_t nSize);
    ~GatheredDataPDV() override;
    PDV* Clone() const override { return new GatheredDataPDV(*this); }

    uint64_t GetFragmentSize() const override { return m_nSize; }
    bool WriteFragment(IFile& file, ErrorLog& errorlog) const override;
    // The pieces that hold the fragment, appended in order.
    bool GetPieces(std::vector<GatherFile::Piece>& vPieces) const;

private:
    std::shared_ptr<const GatherFile> m_source;
    uint64_t m_nOffset;
    uint64_t m_nSize;
};

// The common base of the DIMSE commands: a command PDV whose fields are group 0000
// elements by element number.
class CommandFragmentItemBase : public PDV {
public:
    enum COMMAND_FIELD {
        enumCStoreRQ = 0x0001,
        enumCStoreRSP = 0x8001,
        enumCGetRQ = 0x0010,
        enumCGetRSP = 0x8010,
        enumCFindRQ = 0x0020,
        enumCFindRSP = 0x8020,
        enumCMoveRQ = 0x0021,
        enumCMoveRSP = 0x8021,
        enumCEchoRQ = 0x0030,
        enumCEchoRSP = 0x8030,
        enumCCancelRQ = 0x0FFF
    };
    enum PRIORITY { enumPriorityMedium = 0, enumPriorityHigh = 1, enumPriorityLow = 2 };
    // Element numbers of the command fields.
    enum ELEMENT {
        enumAffectedSopClassUID = 0x0002,
        enumCommandField = 0x0100,
        enumMessageID = 0x0110,
        enumMessageIDBeingRespondedTo = 0x0120,
        enumMoveDestination = 0x0600,
        enumPriority = 0x0700,
        enumCommandDataSetType = 0x0800,
        enumStatus = 0x0900,
        enumOffendingElement = 0x0901,
        enumErrorComment = 0x0902,
        enumErrorID = 0x0903,
        enumAffectedSopInstanceUID = 0x1000,
        enumAttributeIdentifierList = 0x1005,
        enumNumberOfRemainingSuboperations = 0x1020,
        enumNumberOfCompletedSuboperations = 0x1021,
        enumNumberOfFailedSuboperations = 0x1022,
        enumNumberOfWarningSuboperations = 0x1023,
        enumMoveOriginatorApplicationEntityTitle = 0x1030,
        enumMoveOriginatorMessageID = 0x1031
    };
    // Command Data Set Type when no data set follows.
    static constexpr uint16_t kNoDataSet = 0x0101;
    // The largest command set that is written or read.
    static constexpr uint32_t kCommandLimit = 65536;

    ~CommandFragmentItemBase() override;

    uint16_t GetCommandField() const { return m_nCommandField; }

    // False, nothing changed, for an empty or invalid UID.
    bool SetAffectedSopClassUID(const DcsUniqueIdentifier& uid);
    // False, uid emptied, while unset.
    bool GetAffectedSopClassUID(DcsUniqueIdentifier& uid) const;
    void SetMessageID(uint16_t nID) { SetNumber(enumMessageID, nID); }
    // 0 while unset.
    uint16_t GetMessageID() const;
    void SetMessageIDBeingRespondedTo(uint16_t nID) { SetNumber(enumMessageIDBeingRespondedTo, nID); }
    uint16_t GetMessageIDBeingRespondedTo() const;
    // Whether a data set follows the command (Command Data Set Type not 0x0101).
    bool HasDataSet() const;
    void SetDataSetPresent(bool bPresent) { SetNumber(enumCommandDataSetType, bPresent ? 0x0000 : kNoDataSet); }

    // Any field: a number (US, 2 bytes) or a text (UI, AE or LO, without padding).
    bool HasField(uint16_t nElement) const { return m_fields.count(nElement) != 0; }
    bool GetNumber(uint16_t nElement, uint16_t& nValue) const;
    bool GetText(uint16_t nElement, std::string& strValue) const;
    void SetNumber(uint16_t nElement, uint16_t nValue);
    void RemoveField(uint16_t nElement) { m_fields.erase(nElement); }

    // Whether the fields the message needs are present with values of their form,
    // and the data set flag is as the message requires.
    virtual bool IsValid() const;
    // The bytes of the command elements after the group length, plus the bytes of a
    // data set the command holds (a C-STORE-RQ's data file); for messages only.
    uint32_t GetCommandGroupLength() const;
    // The size of the encoded command set, group length included.
    uint64_t GetFragmentSize() const override;
    bool WriteFragment(IFile& file, ErrorLog& errorlog) const override;
    // The encoded command set; false, with a message, for an invalid command.
    bool Encode(std::vector<uint8_t>& bytes, ErrorLog& errorlog) const;
    // The command of an encoded command set (the class its command field names), with
    // its checks; null, with a message, for anything else.
    static std::unique_ptr<CommandFragmentItemBase> Decode(const uint8_t* pData, std::size_t nSize,
                                                           ErrorLog& errorlog);
    // Same command field, presentation context and fields.
    bool IsEqual(const CommandFragmentItemBase& other) const;

protected:
    CommandFragmentItemBase(uint16_t nCommandField, std::vector<uint16_t> vRequired, int32_t nDataSet);
    CommandFragmentItemBase(const CommandFragmentItemBase&) = default;

    bool SetUID(uint16_t nElement, const DcsUniqueIdentifier& uid);
    bool GetUID(uint16_t nElement, DcsUniqueIdentifier& uid) const;
    bool SetTitle(uint16_t nElement, const DcsApplicationEntity& ae);
    bool GetTitle(uint16_t nElement, DcsApplicationEntity& ae) const;
    // The data bytes counted by GetCommandGroupLength.
    virtual uint64_t GetHeldDataSize() const { return 0; }

private:
    // The encoded elements after the group length.
    void EncodeElements(std::string& bytes) const;

    uint16_t m_nCommandField;
    std::vector<uint16_t> m_vRequired;
    int32_t m_nDataSet;  // 1: a data set must follow, 0: none may, -1: either
    std::map<uint16_t, std::string> m_fields;  // element -> value bytes as on the wire
};

// C-ECHO-RQ: Affected SOP Class UID the Verification SOP class; no data set.
class CEchoRQ : public CommandFragmentItemBase {
public:
    CEchoRQ();
    ~CEchoRQ() override;
    PDV* Clone() const override { return new CEchoRQ(*this); }
};

// The common base of the responses: Message ID Being Responded To and Status.
class ResponseBase : public CommandFragmentItemBase {
public:
    ~ResponseBase() override;
    void SetStatus(uint16_t nStatus) { SetNumber(enumStatus, nStatus); }
    // 0 while unset (the response is then not valid).
    uint16_t GetStatus() const;

protected:
    ResponseBase(uint16_t nCommandField, int32_t nDataSet);
    ResponseBase(const ResponseBase&) = default;
};

// C-ECHO-RSP.
class CEchoRSP : public ResponseBase {
public:
    CEchoRSP();
    ~CEchoRSP() override;
    PDV* Clone() const override { return new CEchoRSP(*this); }
};

// C-STORE-RQ: with Affected SOP Instance UID and Priority; a data set follows, which
// the request may hold in its data file.
class CStoreRQ : public CommandFragmentItemBase {
public:
    CStoreRQ();
    CStoreRQ(const CStoreRQ& rq);
    ~CStoreRQ() override;
    PDV* Clone() const override { return new CStoreRQ(*this); }

    bool SetAffectedSopInstanceUID(const DcsUniqueIdentifier& uid) { return SetUID(enumAffectedSopInstanceUID, uid); }
    bool GetAffectedSopInstanceUID(DcsUniqueIdentifier& uid) const { return GetUID(enumAffectedSopInstanceUID, uid); }
    // False, nothing changed, for an invalid title.
    bool SetMoveOriginatorApplicationEntityTitle(const DcsApplicationEntity& ae)
    {
        return SetTitle(enumMoveOriginatorApplicationEntityTitle, ae);
    }
    bool GetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity& ae) const
    {
        return GetTitle(enumMoveOriginatorApplicationEntityTitle, ae);
    }
    void SetMoveOriginatorMessageID(uint16_t nID) { SetNumber(enumMoveOriginatorMessageID, nID); }
    bool HasMoveOriginatorMessageID() const { return HasField(enumMoveOriginatorMessageID); }
    void SetPriority(uint16_t nPriority) { SetNumber(enumPriority, nPriority); }

    // The data set the request holds (encoded in the accepted transfer syntax).
    MemoryFile& GetDataFile() { return m_dataFile; }
    const MemoryFile& GetDataFile() const { return m_dataFile; }

protected:
    uint64_t GetHeldDataSize() const override;

private:
    MemoryFile m_dataFile;
};

// C-STORE-RSP.
class CStoreRSP : public ResponseBase {
public:
    CStoreRSP();
    ~CStoreRSP() override;
    PDV* Clone() const override { return new CStoreRSP(*this); }
    bool SetAffectedSopInstanceUID(const DcsUniqueIdentifier& uid) { return SetUID(enumAffectedSopInstanceUID, uid); }
    bool GetAffectedSopInstanceUID(DcsUniqueIdentifier& uid) const { return GetUID(enumAffectedSopInstanceUID, uid); }
};

// C-FIND-RQ: Priority; the identifier follows.
class CFindRQ : public CommandFragmentItemBase {
public:
    CFindRQ();
    ~CFindRQ() override;
    PDV* Clone() const override { return new CFindRQ(*this); }
    void SetPriority(uint16_t nPriority) { SetNumber(enumPriority, nPriority); }
};

// C-FIND-RSP: a pending response carries an identifier (SetDataSetPresent).
class CFindRSP : public ResponseBase {
public:
    CFindRSP();
    ~CFindRSP() override;
    PDV* Clone() const override { return new CFindRSP(*this); }
};

// C-GET-RQ: Priority; the identifier follows.
class CGetRQ : public CommandFragmentItemBase {
public:
    CGetRQ();
    ~CGetRQ() override;
    PDV* Clone() const override { return new CGetRQ(*this); }
    void SetPriority(uint16_t nPriority) { SetNumber(enumPriority, nPriority); }
};

// The sub-operation counts of C-GET-RSP and C-MOVE-RSP.
class RetrieveResponseBase : public ResponseBase {
public:
    ~RetrieveResponseBase() override;
    void SetSuboperations(uint16_t nRemaining, uint16_t nCompleted, uint16_t nFailed, uint16_t nWarning);

protected:
    explicit RetrieveResponseBase(uint16_t nCommandField);
    RetrieveResponseBase(const RetrieveResponseBase&) = default;
};

// C-GET-RSP.
class CGetRSP : public RetrieveResponseBase {
public:
    CGetRSP();
    ~CGetRSP() override;
    PDV* Clone() const override { return new CGetRSP(*this); }
};

// C-MOVE-RQ: Priority and Move Destination; the identifier follows.
class CMoveRQ : public CommandFragmentItemBase {
public:
    CMoveRQ();
    ~CMoveRQ() override;
    PDV* Clone() const override { return new CMoveRQ(*this); }
    void SetPriority(uint16_t nPriority) { SetNumber(enumPriority, nPriority); }
    bool SetMoveDestination(const DcsApplicationEntity& ae) { return SetTitle(enumMoveDestination, ae); }
    bool GetMoveDestination(DcsApplicationEntity& ae) const { return GetTitle(enumMoveDestination, ae); }
};

// C-MOVE-RSP.
class CMoveRSP : public RetrieveResponseBase {
public:
    CMoveRSP();
    ~CMoveRSP() override;
    PDV* Clone() const override { return new CMoveRSP(*this); }
};

// C-CANCEL-RQ: Message ID Being Responded To; no data set.
class CCancelRQ : public CommandFragmentItemBase {
public:
    CCancelRQ();
    ~CCancelRQ() override;
    PDV* Clone() const override { return new CCancelRQ(*this); }
};

// The classes of DIMSE status values.
enum STATUS_CLASS {
    enumStatusSuccess = 0,
    enumStatusWarning = 1,
    enumStatusPending = 2,
    enumStatusCancel = 3,
    enumStatusFailure = 4
};

// 0x0000 success; 0xFF00, 0xFF01 pending; 0xFE00 cancel; 0x0001, 0x0107, 0x0116 and
// 0xB000-0xBFFF warning; any other value failure.
STATUS_CLASS GetStatusClass(uint32_t nStatus);

}  // namespace Network

// The text of a DIMSE status ("Success", ..., "Cannot understand (0x%04X)" for other
// values 0xCxxx, "<Unknown Status Enumeration>"), into str, which is returned.
DcsString& GetStatusText(DcsString& str, uint32_t nStatus);

}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_DIMSE_H
