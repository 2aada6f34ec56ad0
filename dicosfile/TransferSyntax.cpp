// Transfer-syntax, SOP class and command-group constants and the family predicates;
// the transfer-syntax parts are views of the table in core/TransferSyntaxTable.
#include "dicosfile/TransferSyntax.h"

#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/Tag.h"
#include "core/TransferSyntaxTable.h"

namespace ZORVA {

namespace {

using TransferSyntaxOrder = TransferSyntaxId;
static_assert(TransferSyntaxInfo::Count() == static_cast<uint32_t>(TransferSyntaxUIDCount), "32 transfer syntaxes");

// The constants, built on first use (thread-safe) from the transfer-syntax
// table and kept until exit.
struct TransferSyntaxTable {
    TransferSyntaxTable()
    {
        for (uint32_t i = 0; i < TransferSyntaxUIDCount; ++i)
            uids[i] = TransferSyntaxInfo::Table()[i].uid;
    }
    DcsUniqueIdentifier uids[TransferSyntaxUIDCount];
};

const TransferSyntaxTable& Table()
{
    static const TransferSyntaxTable table;
    return table;
}

const DcsUniqueIdentifier& Uid(TransferSyntaxOrder order)
{
    return Table().uids[static_cast<uint32_t>(order)];
}

enum SopClassOrder : uint32_t {
    scVerification, scPatientRootFind, scStudyRootFind, scPatientRootGet, scStudyRootGet,
    scPatientRootMove, scStudyRootMove, scPatientStudyOnlyFind, scCount
};

const DcsUniqueIdentifier& SopClass(SopClassOrder order)
{
    static const struct SopClassTable {
        SopClassTable()
        {
            static constexpr const char* texts[scCount] = {
                "1.2.840.10008.1.1",           "1.2.840.10008.5.1.4.1.2.1.1", "1.2.840.10008.5.1.4.1.2.2.1",
                "1.2.840.10008.5.1.4.1.2.1.3", "1.2.840.10008.5.1.4.1.2.2.3", "1.2.840.10008.5.1.4.1.2.1.2",
                "1.2.840.10008.5.1.4.1.2.2.2", "1.2.840.10008.5.1.4.1.2.3.1",
            };
            for (uint32_t i = 0; i < scCount; ++i)
                uids[i] = texts[i];
        }
        DcsUniqueIdentifier uids[scCount];
    } table;
    return table.uids[order];
}

}  // namespace

const char* TransferSyntaxUIDText(uint32_t nOrder)
{
    return nOrder < TransferSyntaxUIDCount ? TransferSyntaxInfo::Table()[nOrder].uid : nullptr;
}

const DcsUniqueIdentifier* TransferSyntaxUIDTable()
{
    return Table().uids;
}

#define ZORVA_TRANSFER_SYNTAX(name)            \
    const DcsUniqueIdentifier& uid##name()     \
    {                                          \
        return Uid(TransferSyntaxId::name);                  \
    }
ZORVA_TRANSFER_SYNTAX(LittleEndianExplicit)
ZORVA_TRANSFER_SYNTAX(LittleEndianImplicit)
ZORVA_TRANSFER_SYNTAX(DeflatedLittleEndianExplicit)
ZORVA_TRANSFER_SYNTAX(BigEndianExplicit)
ZORVA_TRANSFER_SYNTAX(LittleEndianExplicitExtended)
ZORVA_TRANSFER_SYNTAX(JPEGBaseline)
ZORVA_TRANSFER_SYNTAX(JPEGExtended2And4)
ZORVA_TRANSFER_SYNTAX(JPEGExtended3And5)
ZORVA_TRANSFER_SYNTAX(JPEGSpectralSelection6And8)
ZORVA_TRANSFER_SYNTAX(JPEGSpectralSelection7And9)
ZORVA_TRANSFER_SYNTAX(JPEGFullProgression10And12)
ZORVA_TRANSFER_SYNTAX(JPEGFullProgression11And13)
ZORVA_TRANSFER_SYNTAX(JPEGLossless14)
ZORVA_TRANSFER_SYNTAX(JPEGLossless15)
ZORVA_TRANSFER_SYNTAX(JPEGExtendedHierarchical16And18)
ZORVA_TRANSFER_SYNTAX(JPEGExtendedHierarchical17And19)
ZORVA_TRANSFER_SYNTAX(JPEGSpectralSelectionHierarchical20And22)
ZORVA_TRANSFER_SYNTAX(JPEGSpectralSelectionHierarchical21And23)
ZORVA_TRANSFER_SYNTAX(JPEGFullProgressionHierarchical24And26)
ZORVA_TRANSFER_SYNTAX(JPEGFullProgressionHierarchical25And27)
ZORVA_TRANSFER_SYNTAX(JPEGLosslessHierarchical28)
ZORVA_TRANSFER_SYNTAX(JPEGLosslessHierarchical29)
ZORVA_TRANSFER_SYNTAX(LosslessJPEG)
ZORVA_TRANSFER_SYNTAX(JPEGLSLossless)
ZORVA_TRANSFER_SYNTAX(JPEGLSNearLossless)
ZORVA_TRANSFER_SYNTAX(JPEG2000Lossless)
ZORVA_TRANSFER_SYNTAX(JPEG2000)
ZORVA_TRANSFER_SYNTAX(JPEG2000Part2Lossless)
ZORVA_TRANSFER_SYNTAX(JPEG2000Part2)
ZORVA_TRANSFER_SYNTAX(JPIPReferenced)
ZORVA_TRANSFER_SYNTAX(JPIPReferencedDeflate)
ZORVA_TRANSFER_SYNTAX(LosslessRLE)
#undef ZORVA_TRANSFER_SYNTAX

bool IsUncompressedTransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->codec == TransferSyntaxCodec::None;
}

bool IsLittleEndianExplicitExtendedTransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->bLength64;
}

bool IsDeflatedTransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->bDeflated;
}

bool IsJPEGTransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && (pInfo->codec == TransferSyntaxCodec::JPEG || pInfo->codec == TransferSyntaxCodec::JPEGLS);
}

bool IsJPEGLSTransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->codec == TransferSyntaxCodec::JPEGLS;
}

bool IsJPEG2000TransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && (pInfo->codec == TransferSyntaxCodec::JPEG2000 || pInfo->codec == TransferSyntaxCodec::JPIP);
}

bool IsRLETransferSyntax(const DcsString& uid)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    return pInfo && pInfo->codec == TransferSyntaxCodec::RLE;
}

// ---- Command-group tags -----------------------------------------------------------

#define ZORVA_COMMAND_TAG(name, element)       \
    const Tag& tag##name()                     \
    {                                          \
        static const Tag tag(0x0000, element); \
        return tag;                            \
    }
ZORVA_COMMAND_TAG(CommandGroupLength, 0x0000)
ZORVA_COMMAND_TAG(AffectedSopClassUID, 0x0002)
ZORVA_COMMAND_TAG(CommandField, 0x0100)
ZORVA_COMMAND_TAG(MessageID, 0x0110)
ZORVA_COMMAND_TAG(MessageIDBeingRespondedTo, 0x0120)
ZORVA_COMMAND_TAG(CommandDataSetType, 0x0800)
ZORVA_COMMAND_TAG(MoveDestination, 0x0600)
ZORVA_COMMAND_TAG(Priority, 0x0700)
ZORVA_COMMAND_TAG(AffectedSopInstanceUID, 0x1000)
ZORVA_COMMAND_TAG(MoveOriginatorApplicationEntityTitle, 0x1030)
ZORVA_COMMAND_TAG(MoveOriginatorMessageID, 0x1031)
ZORVA_COMMAND_TAG(Status, 0x0900)
ZORVA_COMMAND_TAG(OffendingElement, 0x0901)
ZORVA_COMMAND_TAG(ErrorComment, 0x0902)
ZORVA_COMMAND_TAG(AttributeIdentifierList, 0x1005)
ZORVA_COMMAND_TAG(ErrorID, 0x0903)
ZORVA_COMMAND_TAG(NumberOfRemainingSuboperations, 0x1020)
ZORVA_COMMAND_TAG(NumberOfCompletedSuboperations, 0x1021)
ZORVA_COMMAND_TAG(NumberOfFailedSuboperations, 0x1022)
ZORVA_COMMAND_TAG(NumberOfWarningSuboperations, 0x1023)
#undef ZORVA_COMMAND_TAG

// ---- Verification and query/retrieve SOP classes ----------------------------------

const DcsUniqueIdentifier& uidVerificationSopClass() { return SopClass(scVerification); }
const DcsUniqueIdentifier& uidPatientRootFindSopClass() { return SopClass(scPatientRootFind); }
const DcsUniqueIdentifier& uidStudyRootFindSopClass() { return SopClass(scStudyRootFind); }
const DcsUniqueIdentifier& uidPatientRootGetSopClass() { return SopClass(scPatientRootGet); }
const DcsUniqueIdentifier& uidStudyRootGetSopClass() { return SopClass(scStudyRootGet); }
const DcsUniqueIdentifier& uidPatientRootMoveSopClass() { return SopClass(scPatientRootMove); }
const DcsUniqueIdentifier& uidStudyRootMoveSopClass() { return SopClass(scStudyRootMove); }
const DcsUniqueIdentifier& uidPatientStudyOnlyFindSopClass() { return SopClass(scPatientStudyOnlyFind); }

}  // namespace ZORVA
