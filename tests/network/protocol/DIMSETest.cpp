// The DIMSE commands and P-DATA-TF: command sets byte for byte against the DICOM
// message tables, round trips of every message class, hostile command sets, the
// cutting of a C-STORE into PDUs of a maximum length (reassembled to the same
// bytes), the single C-STORE-RQ front and data parts, the response look-ups, and
// the status texts and classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PDUTestUtil.h"
#include "network/protocol/DIMSE.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDataTF.h"

using namespace ZORVA;
using namespace ZORVA::Network;
using namespace PDUTest;

namespace DIMSETest {

// Little-endian numbers and a command element in implicit VR little endian.
Bytes LE16(uint16_t n) { return Bytes{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)}; }
Bytes LE32(uint32_t n) { return Cat({LE16(static_cast<uint16_t>(n)), LE16(static_cast<uint16_t>(n >> 16))}); }
Bytes Element(uint16_t nElement, const Bytes& value)
{
    return Cat({LE16(0), LE16(nElement), LE32(static_cast<uint32_t>(value.size())), value});
}
Bytes Number(uint16_t nElement, uint16_t n) { return Element(nElement, LE16(n)); }
// A command set: group length, then the elements.
Bytes CommandSet(const Bytes& elements)
{
    return Cat({Element(0x0000, LE32(static_cast<uint32_t>(elements.size()))), elements});
}
Bytes PdvItem(uint8_t nContext, uint8_t nControl, const Bytes& fragment)
{
    return Cat({U32(static_cast<uint32_t>(fragment.size() + 2)), U8(nContext), U8(nControl), fragment});
}

const char* const kCT = "1.2.840.10008.5.1.4.1.1.2";
const char* const kInstance = "1.2.3.4.5";

std::unique_ptr<CStoreRQ> StoreRequest(uint8_t nContext = 3)
{
    auto rq = std::make_unique<CStoreRQ>();
    rq->SetAffectedSopClassUID(DcsUniqueIdentifier(kCT));
    rq->SetAffectedSopInstanceUID(DcsUniqueIdentifier(kInstance));
    rq->SetMessageID(7);
    rq->SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity("CLIENT"));
    rq->SetMoveOriginatorMessageID(7);
    rq->SetPresentationContextID(nContext);
    return rq;
}

Bytes Pattern(std::size_t n)
{
    Bytes v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + 7);
    return v;
}

void FillFile(MemoryFile& file, const Bytes& bytes)
{
    file.OpenReadingWriting("data");
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
}

}  // namespace DIMSETest

using namespace DIMSETest;

// C-ECHO-RQ in a P-DATA-TF and a C-STORE-RQ with its Move Originator fields, field
// by field as the DICOM command tables lay them out.
TEST(DIMSEGolden, EchoAndStoreRequestsByteForByte)
{
    CEchoRQ echo;
    echo.SetMessageID(5);
    ASSERT_TRUE(echo.SetPresentationContextID(1));
    PDataTF pdu;
    ASSERT_TRUE(pdu.AddCommand(echo));
    const Bytes echoSet = CommandSet(Cat({Element(0x0002, Ascii(std::string("1.2.840.10008.1.1") + '\0')),
                                          Number(0x0100, 0x0030), Number(0x0110, 5), Number(0x0800, 0x0101)}));
    EXPECT_EQ(echoSet.size(), 68u);
    EXPECT_EQ(Write(pdu), Pdu(4, PdvItem(1, 0x03, echoSet)));

    std::unique_ptr<CStoreRQ> store = StoreRequest();
    FillFile(store->GetDataFile(), Ascii("DATA"));
    PDataTF storePDU;
    ASSERT_TRUE(storePDU.AddCStoreRQ(*store, true, false));
    const Bytes storeSet = CommandSet(Cat({
        Element(0x0002, Ascii(std::string(kCT) + '\0')),  // 25 characters, NUL padded
        Number(0x0100, 0x0001), Number(0x0110, 7), Number(0x0700, 0), Number(0x0800, 0x0000),
        Element(0x1000, Ascii(std::string(kInstance) + '\0')),
        Element(0x1030, Ascii("CLIENT")), Number(0x1031, 7)}));
    EXPECT_EQ(Write(storePDU), Pdu(4, Cat({PdvItem(3, 0x03, storeSet), PdvItem(3, 0x02, Ascii("DATA"))})));
    // The data set was moved into the PDU.
    EXPECT_EQ(store->GetDataFile().GetSize(), 0u);
    // The length figure of the request counts its command elements and its data.
    std::unique_ptr<CStoreRQ> counted = StoreRequest();
    FillFile(counted->GetDataFile(), Ascii("DATA"));
    EXPECT_EQ(counted->GetCommandGroupLength(), storeSet.size() - 12 + 4);

    // A response: bit 15 of the command field, no data set.
    CEchoRSP rsp;
    rsp.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.1.1"));
    rsp.SetMessageIDBeingRespondedTo(5);
    rsp.SetStatus(0);
    rsp.SetPresentationContextID(1);
    PDataTF rspPDU;
    ASSERT_TRUE(rspPDU.AddCommand(rsp));
    const Bytes rspSet = CommandSet(Cat({Element(0x0002, Ascii(std::string("1.2.840.10008.1.1") + '\0')),
                                         Number(0x0100, 0x8030), Number(0x0120, 5), Number(0x0800, 0x0101),
                                         Number(0x0900, 0)}));
    EXPECT_EQ(Write(rspPDU), Pdu(4, PdvItem(1, 0x03, rspSet)));
}

// Every message class written and read back: the same class, fields and context; a
// C-MOVE-RQ keeps its destination and a C-GET-RSP its counts.
TEST(DIMSERoundTrip, EveryMessageClass)
{
    std::vector<std::unique_ptr<CommandFragmentItemBase>> commands;
    commands.push_back(std::make_unique<CEchoRQ>());
    commands.push_back(std::make_unique<CEchoRSP>());
    commands.push_back(StoreRequest());
    commands.push_back(std::make_unique<CStoreRSP>());
    commands.push_back(std::make_unique<CFindRQ>());
    commands.push_back(std::make_unique<CFindRSP>());
    commands.push_back(std::make_unique<CGetRQ>());
    commands.push_back(std::make_unique<CGetRSP>());
    auto move = std::make_unique<CMoveRQ>();
    ASSERT_TRUE(move->SetMoveDestination(DcsApplicationEntity("STORESCP")));
    commands.push_back(std::move(move));
    commands.push_back(std::make_unique<CMoveRSP>());
    commands.push_back(std::make_unique<CCancelRQ>());
    for (auto& command : commands) {
        command->SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.1"));
        command->SetMessageID(0x1234);
        command->SetMessageIDBeingRespondedTo(0x1233);
        command->SetPresentationContextID(5);
        if (auto* pRSP = dynamic_cast<ResponseBase*>(command.get())) pRSP->SetStatus(0xFF00);
        if (auto* pGet = dynamic_cast<RetrieveResponseBase*>(command.get())) pGet->SetSuboperations(3, 2, 1, 0);
        SCOPED_TRACE(command->GetCommandField());
        EXPECT_TRUE(command->IsValid());
        PDataTF pdu;
        ASSERT_TRUE(pdu.AddCommand(*command));
        ErrorLog errorlog;
        PDataTF back;
        ASSERT_TRUE(Read(Write(pdu), back, errorlog)) << Log(errorlog);
        ASSERT_EQ(back.GetNumberOfPDVs(), 1u);
        const auto* pBack = dynamic_cast<const CommandFragmentItemBase*>(back.GetPDV(0));
        ASSERT_NE(pBack, nullptr);
        const CommandFragmentItemBase& sent = *command;
        EXPECT_EQ(typeid(*pBack), typeid(sent));
        EXPECT_TRUE(pBack->IsEqual(*command));
        EXPECT_TRUE(pBack->IsLastFragment());
        EXPECT_EQ(Write(back), Write(pdu));
    }
}

// Command sets a peer may send that must not read: each is refused with a message.
TEST(DIMSEHostile, CommandSetsThatDoNotRead)
{
    const Bytes echoElements = Cat({Element(0x0002, Ascii(std::string("1.2.840.10008.1.1") + '\0')),
                                    Number(0x0100, 0x0030), Number(0x0110, 5), Number(0x0800, 0x0101)});
    struct Case {
        const char* pName;
        Bytes set;
    };
    Bytes wrongLength = CommandSet(echoElements);
    wrongLength[8] = 0x10;
    Bytes pastEnd = CommandSet(echoElements);
    pastEnd[pastEnd.size() - 6] = 0x40;  // the last element's length
    const std::vector<Case> cases = {
        {"group length does not match", wrongLength},
        {"element runs past the set", pastEnd},
        {"no group length", echoElements},
        {"truncated element", Cat({CommandSet(echoElements), Bytes{0, 0, 0x10}})},
        {"element of another group", CommandSet(Cat({echoElements, Bytes{8, 0, 0x16, 0, 0, 0, 0, 0}}))},
        {"elements out of order", CommandSet(Cat({Number(0x0100, 0x0030), Element(0x0002, Ascii("1.2\0"))}))},
        {"unknown command field", CommandSet(Cat({Number(0x0100, 0x0031), Number(0x0110, 1), Number(0x0800, 0x0101)}))},
        {"no command field", CommandSet(Number(0x0110, 1))},
        {"number of 4 bytes", CommandSet(Cat({Element(0x0100, LE32(0x30))}))},
        {"echo without message ID",
         CommandSet(Cat({Element(0x0002, Ascii("1.2\0")), Number(0x0100, 0x0030), Number(0x0800, 0x0101)}))},
        {"store without data set", CommandSet(Cat({Element(0x0002, Ascii("1.2\0")), Number(0x0100, 0x0001),
                                                   Number(0x0110, 1), Number(0x0700, 0), Number(0x0800, 0x0101),
                                                   Element(0x1000, Ascii("1.3\0"))}))},
        {"larger than 64 KiB", CommandSet(Cat({echoElements, Element(0x0902, Bytes(65536, 'A'))}))},
        // The text before the NUL would read as the verification class.
        {"NUL inside a UID", CommandSet(Cat({Element(0x0002, Ascii(std::string("1.2.840.10008.1.1\0.9", 20))),
                                             Number(0x0100, 0x0030), Number(0x0110, 5), Number(0x0800, 0x0101)}))},
        {"NUL inside a title",
         CommandSet(Cat({Element(0x0002, Ascii(std::string("1.2\0", 4))), Number(0x0100, 0x0001), Number(0x0110, 1),
                         Number(0x0700, 0), Number(0x0800, 0x0000), Element(0x1000, Ascii(std::string("1.3\0", 4))),
                         Element(0x1030, Ascii(std::string("AE\0X", 4)))}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ErrorLog errorlog;
        EXPECT_EQ(CommandFragmentItemBase::Decode(c.set.data(), c.set.size(), errorlog), nullptr);
        EXPECT_FALSE(Log(errorlog).empty());
        // Inside a P-DATA-TF the read fails as well.
        PDataTF pdu;
        ErrorLog pduLog;
        EXPECT_FALSE(Read(Pdu(4, PdvItem(1, 3, c.set)), pdu, pduLog));
        EXPECT_EQ(pdu.GetNumberOfPDVs(), 0u);
    }
    // A data set type other than 0x0101 reads as present; an unknown element is kept.
    const Bytes find = CommandSet(Cat({Element(0x0002, Ascii("1.2\0")), Number(0x0100, 0x0020), Number(0x0110, 1),
                                       Number(0x0700, 0), Number(0x0800, 0x0102), Element(0x4000, Ascii("AB"))}));
    ErrorLog errorlog;
    std::unique_ptr<CommandFragmentItemBase> command = CommandFragmentItemBase::Decode(find.data(), find.size(), errorlog);
    ASSERT_NE(command, nullptr) << Log(errorlog);
    EXPECT_TRUE(command->HasDataSet());
    EXPECT_TRUE(command->HasField(0x4000));
}

// P-DATA-TF bodies that do not read: PDV items outside the PDU, even contexts,
// reserved control bits, no items.
TEST(DIMSEHostile, PDataTFBodiesThatDoNotRead)
{
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"item past the PDU", Pdu(4, Cat({U32(20), U8(1), U8(2), Bytes(4, 0)}))},
        {"item of 1 byte", Pdu(4, Cat({U32(1), U8(1), Bytes(1, 0)}))},
        {"even context", Pdu(4, PdvItem(2, 2, Bytes(4, 0)))},
        {"reserved control bits", Pdu(4, PdvItem(1, 6, Bytes(4, 0)))},
        {"truncated item length", Pdu(4, Cat({PdvItem(1, 2, Bytes(4, 0)), Bytes{0, 0}}))},
        {"wrong PDU type", Pdu(5, PdvItem(1, 2, Bytes(4, 0)))},
        {"more PDV items than one PDU may hold", Pdu(4, [] {
             Bytes body;
             const Bytes item = PdvItem(1, 0, Bytes());
             for (std::size_t i = 0; i <= kMaxPDVItemsPerPDU; ++i) body.insert(body.end(), item.begin(), item.end());
             return body;
         }())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PDataTF pdu;
        ErrorLog errorlog;
        EXPECT_FALSE(Read(c.second, pdu, errorlog));
        EXPECT_FALSE(Log(errorlog).empty());
    }
    // Data fragments and the front of a split command read as fragments.
    PDataTF pdu;
    ErrorLog errorlog;
    ASSERT_TRUE(Read(Pdu(4, Cat({PdvItem(1, 1, Ascii("AB")), PdvItem(1, 0, Ascii("CDE"))})), pdu, errorlog));
    ASSERT_EQ(pdu.GetNumberOfPDVs(), 2u);
    const auto* pFront = dynamic_cast<const DataPDV*>(pdu.GetPDV(0));
    ASSERT_NE(pFront, nullptr);
    EXPECT_TRUE(pFront->IsCommand());
    EXPECT_FALSE(pFront->IsLastFragment());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pFront->GetData()), 2), "AB");
}

// BuildSizeRestrictedCStoreRQ over maxima, data sizes and both layouts: every PDU body
// within the maximum, the command first (alone when asked), data PDVs in order with
// only the last one flagged, and the written PDUs read back to the same data bytes.
TEST(DIMSEFragments, SizeRestrictedStoreReassembles)
{
    for (const uint32_t nMax : {1000u, 4096u, 16384u, 0u}) {
        const std::size_t nPiece = nMax == 0 ? 5000 : nMax - 6;
        for (const std::size_t nData : {std::size_t(0), std::size_t(1), nPiece, 3 * nPiece, nPiece + 1, 3 * nPiece + 1}) {
            for (const bool bCommandAlone : {false, true}) {
                SCOPED_TRACE(testing::Message() << "max " << nMax << " data " << nData << " alone " << bCommandAlone);
                const Bytes data = Pattern(nData);
                MemoryFile file;
                FillFile(file, data);
                std::unique_ptr<CStoreRQ> rq = StoreRequest();
                std::vector<PDataTF> pdus;
                ASSERT_TRUE(PDataTF::BuildSizeRestrictedCStoreRQ(file, *rq, pdus, nMax, true, bCommandAlone));
                if (nMax == 0) {
                    EXPECT_EQ(pdus.size(), bCommandAlone ? 2u : 1u);
                }
                Bytes joined;
                std::size_t nLastFlags = 0;
                bool bFirst = true;
                for (const PDataTF& pdu : pdus) {
                    const Bytes bytes = Write(pdu);
                    ASSERT_FALSE(bytes.empty());
                    if (nMax != 0) {
                        EXPECT_LE(bytes.size() - 6, nMax);
                    }
                    PDataTF back;
                    ErrorLog errorlog;
                    ASSERT_TRUE(Read(bytes, back, errorlog)) << Log(errorlog);
                    for (uint32_t i = 0; i < back.GetNumberOfPDVs(); ++i) {
                        const PDV* pPDV = back.GetPDV(i);
                        EXPECT_EQ(pPDV->GetPresentationContextID(), 3);
                        if (bFirst && i == 0) {
                            const auto* pCommand = dynamic_cast<const CStoreRQ*>(pPDV);
                            ASSERT_NE(pCommand, nullptr);
                            EXPECT_TRUE(pCommand->IsEqual(*rq));
                            if (bCommandAlone) {
                                EXPECT_EQ(back.GetNumberOfPDVs(), 1u);
                            }
                            continue;
                        }
                        const auto* pData = dynamic_cast<const DataPDV*>(pPDV);
                        ASSERT_NE(pData, nullptr);
                        EXPECT_FALSE(pData->IsCommand());
                        EXPECT_EQ(nLastFlags, 0u) << "data after the last fragment";
                        if (pData->IsLastFragment()) ++nLastFlags;
                        joined.insert(joined.end(), pData->GetData(), pData->GetData() + pData->GetFragmentSize());
                    }
                    bFirst = false;
                }
                EXPECT_EQ(nLastFlags, 1u);
                EXPECT_EQ(joined, data);
                if (nMax != 0 && nData > 0) {
                    // The fewest PDUs the maximum allows.
                    const std::size_t nDataPDUs = (nData + nPiece - 1) / nPiece;
                    EXPECT_LE(pdus.size(), nDataPDUs + 1);
                }
            }
        }
    }
}

// What the builder refuses: no room for a data PDV, a command larger than the
// maximum, a request that already holds data, an invalid request.
TEST(DIMSEFragments, Refusals)
{
    MemoryFile file;
    FillFile(file, Pattern(10));
    std::unique_ptr<CStoreRQ> rq = StoreRequest();
    std::vector<PDataTF> pdus;
    EXPECT_FALSE(PDataTF::BuildSizeRestrictedCStoreRQ(file, *rq, pdus, 106, false, false));
    EXPECT_FALSE(PDataTF::BuildSizeRestrictedCStoreRQ(file, *rq, pdus, static_cast<uint32_t>(rq->GetItemSize() - 1),
                                                      false, false));
    EXPECT_TRUE(PDataTF::BuildSizeRestrictedCStoreRQ(file, *rq, pdus, static_cast<uint32_t>(rq->GetItemSize()),
                                                     false, false));
    EXPECT_EQ(pdus.size(), 2u);  // the command fills the first PDU
    EXPECT_EQ(file.GetSize(), 10u) << "copied, not moved";
    pdus.clear();
    FillFile(rq->GetDataFile(), Pattern(3));
    EXPECT_FALSE(PDataTF::BuildSizeRestrictedCStoreRQ(file, *rq, pdus, 4096, false, false));
    CStoreRQ incomplete;
    incomplete.SetPresentationContextID(1);
    EXPECT_FALSE(PDataTF::BuildSizeRestrictedCStoreRQ(file, incomplete, pdus, 4096, false, false));
    EXPECT_TRUE(pdus.empty());
}

// The front and data parts of a single C-STORE-RQ make the whole PDU; the front's
// size is what GetHeaderSizeForSingleCStoreRQ gives; other PDUs are refused.
TEST(DIMSESingleStore, HeaderAndDataParts)
{
    for (const char* pAE : {"A", "CLIENT", "SIXTEEN_CHARS_AE"}) {
        SCOPED_TRACE(pAE);
        std::unique_ptr<CStoreRQ> rq = StoreRequest();
        ASSERT_TRUE(rq->SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity(pAE)));
        FillFile(rq->GetDataFile(), Pattern(777));
        PDataTF pdu;
        ASSERT_TRUE(pdu.AddCStoreRQ(*rq, false, false));
        // Copied: the request keeps its data set; the command PDV holds none.
        ASSERT_EQ(rq->GetDataFile().GetSize(), 777u);
        EXPECT_EQ(Bytes(rq->GetDataFile().GetBuffer(), rq->GetDataFile().GetBuffer() + 777), Pattern(777));
        const auto* pHeld = dynamic_cast<const CStoreRQ*>(pdu.GetPDV(0));
        ASSERT_NE(pHeld, nullptr);
        EXPECT_EQ(pHeld->GetCommandGroupLength() + 12, pHeld->GetFragmentSize()) << "no data counted";
        MemoryFile front, data;
        front.OpenReadingWriting("front");
        data.OpenReadingWriting("data");
        ErrorLog errorlog;
        ASSERT_TRUE(pdu.WriteHeaderForSingleCStoreRQ(front, errorlog));
        ASSERT_TRUE(pdu.WriteDataForSingleCStoreRQ(data, errorlog));
        EXPECT_EQ(front.GetSize(), PDataTF::GetHeaderSizeForSingleCStoreRQ(DcsApplicationEntity(pAE),
                                                                           DcsUniqueIdentifier(kCT),
                                                                           DcsUniqueIdentifier(kInstance)));
        Bytes joined(front.GetBuffer(), front.GetBuffer() + front.GetSize());
        joined.insert(joined.end(), data.GetBuffer(), data.GetBuffer() + data.GetSize());
        EXPECT_EQ(joined, Write(pdu));
    }
    PDataTF echoOnly;
    CEchoRQ echo;
    echo.SetMessageID(1);
    echo.SetPresentationContextID(1);
    ASSERT_TRUE(echoOnly.AddCommand(echo));
    ASSERT_TRUE(echoOnly.AddCommand(echo));
    EXPECT_EQ(echoOnly.GetNumberOfPDVs(), 1u) << "an equal command is added once";
    MemoryFile file;
    file.OpenReadingWriting("x");
    ErrorLog errorlog;
    EXPECT_FALSE(echoOnly.WriteHeaderForSingleCStoreRQ(file, errorlog));
    EXPECT_FALSE(echoOnly.WriteDataForSingleCStoreRQ(file, errorlog));
    EXPECT_NE(Log(errorlog).find("PDataTF::WriteHeaderForSingleCStoreRQ - Must have exactly one C-Store-RQ PDV"),
              std::string::npos);
    EXPECT_NE(Log(errorlog).find("PDataTF::WriteDataForSingleCStoreRQ - Must have exactly one C-Store-RQ PDV"),
              std::string::npos);
    EXPECT_EQ(PDataTF::GetHeaderSizeForSingleCStoreRQ(DcsApplicationEntity(""), DcsUniqueIdentifier(kCT),
                                                      DcsUniqueIdentifier(kInstance)),
              0u);
}

// The look-ups of the answers: each field that must match, changed in turn.
TEST(DIMSEResponses, StoreAndEchoAnswersMatchTheRequest)
{
    std::unique_ptr<CStoreRQ> rq = StoreRequest();
    struct Case {
        const char* pName;
        const char* pClass;
        const char* pInstance;
        uint16_t nMessage;
        uint8_t nContext;
        bool bMatch;
    };
    const Case cases[] = {
        {"match", kCT, kInstance, 7, 3, true},       {"other class", "1.2.3", kInstance, 7, 3, false},
        {"other instance", kCT, "1.2.3.4.6", 7, 3, false}, {"other message", kCT, kInstance, 8, 3, false},
        {"other context", kCT, kInstance, 7, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CStoreRSP rsp;
        rsp.SetAffectedSopClassUID(DcsUniqueIdentifier(c.pClass));
        rsp.SetAffectedSopInstanceUID(DcsUniqueIdentifier(c.pInstance));
        rsp.SetMessageIDBeingRespondedTo(c.nMessage);
        rsp.SetStatus(0xB000);
        rsp.SetPresentationContextID(c.nContext);
        PDataTF pdu;
        ASSERT_TRUE(pdu.AddCommand(rsp));
        PDataTF back;
        ErrorLog errorlog;
        ASSERT_TRUE(Read(Write(pdu), back, errorlog)) << Log(errorlog);
        CStoreRSP found;
        EXPECT_EQ(back.GetCStoreRSP(*rq, found), c.bMatch);
        if (c.bMatch) {
            EXPECT_EQ(found.GetStatus(), 0xB000);
        }
    }
    CEchoRQ echo;
    echo.SetMessageID(9);
    echo.SetPresentationContextID(1);
    for (const uint16_t nStatus : {0x0000, 0xC001}) {
        CEchoRSP rsp;
        rsp.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.1.1"));
        rsp.SetMessageIDBeingRespondedTo(9);
        rsp.SetStatus(nStatus);
        rsp.SetPresentationContextID(1);
        PDataTF pdu;
        ASSERT_TRUE(pdu.AddCommand(rsp));
        EXPECT_TRUE(pdu.HasCEchoRSP(echo));
        rsp.SetMessageIDBeingRespondedTo(10);
        PDataTF other;
        ASSERT_TRUE(other.AddCommand(rsp));
        EXPECT_FALSE(other.HasCEchoRSP(echo));
    }
}

// Every row of the status table, the 0xCxxx rule, an unknown value; the classes.
TEST(DIMSEStatus, TextsAndClasses)
{
    const std::vector<std::pair<uint32_t, std::string>> rows = {
        {0x0000, "Success"},
        {0x0105, "Attribute not found "},
        {0x0107, "Attribute list error"},
        {0x0110, "Processing Failure"},
        {0x0111, "Duplicate SOP Instance"},
        {0x0112, " SOP Instance UID not found"},
        {0x0117, "Invalid SOP Instance UID"},
        {0x0118, "SOP Class UID not found"},
        {0x0119, "Class-Instance conflict"},
        {0x0120, "Missing attribute"},
        {0x0121, "Mistyped argument"},
        {0x0122, "Refused: SOP Class not supported"},
        {0x0124, "Refused: Not authorized"},
        {0x0210, "Duplicate invocation"},
        {0x0211, "Unknown operation"},
        {0x0213, "Resource limitation"},
        {0xA700, "Refused: Out of resources"},
        {0xA701, "Refused: Out of resources - Unable to calculate number of matches"},
        {0xA702, "Refused: Out of resources - Unable to perform sub-operations"},
        {0xA900, "Data does not match SOP Class"},
        {0xB000, "Coercion of data elements"},
        {0xB006, "Data elements discarded"},
        {0xB007, "Data does not match SOP Class"},
        {0xC000, "Cannot understand"},
        {0xFE00, "Cancel"},
        {0xFF00, "Pending"},
        {0xFF01, "Pending with warning"},
        {0xC123, "Cannot understand (0xC123)"},
        {0xCFFF, "Cannot understand (0xCFFF)"},
        {0x0001, "<Unknown Status Enumeration>"},
        {0x1C000, "<Unknown Status Enumeration>"},
    };
    for (const auto& row : rows) {
        DcsString str("previous");
        EXPECT_EQ(Text(GetStatusText(str, row.first)), row.second) << std::hex << row.first;
    }
    EXPECT_EQ(GetStatusClass(0x0000), enumStatusSuccess);
    EXPECT_EQ(GetStatusClass(0xFF00), enumStatusPending);
    EXPECT_EQ(GetStatusClass(0xFF01), enumStatusPending);
    EXPECT_EQ(GetStatusClass(0xFE00), enumStatusCancel);
    for (const uint32_t n : {0x0001u, 0x0107u, 0x0116u, 0xB000u, 0xB007u}) EXPECT_EQ(GetStatusClass(n), enumStatusWarning) << n;
    for (const uint32_t n : {0x0110u, 0x0122u, 0xA700u, 0xA900u, 0xC000u, 0xC123u}) EXPECT_EQ(GetStatusClass(n), enumStatusFailure) << n;
}

namespace DIMSETest {

// A valid command set of the request, for the assembler tables.
Bytes StoreCommandSet()
{
    std::unique_ptr<CStoreRQ> rq = StoreRequest();
    std::vector<uint8_t> v;
    ErrorLog errorlog;
    rq->Encode(v, errorlog);
    return v;
}

Bytes EchoCommandSet()
{
    CEchoRQ echo;
    echo.SetMessageID(1);
    std::vector<uint8_t> v;
    ErrorLog errorlog;
    echo.Encode(v, errorlog);
    return v;
}

Bytes Slice(const Bytes& v, std::size_t nFrom, std::size_t nCount)
{
    return Bytes(v.begin() + static_cast<std::ptrdiff_t>(nFrom), v.begin() + static_cast<std::ptrdiff_t>(nFrom + nCount));
}

// Feeds P-DATA-TF bodies; false at the first refused one.
bool Feed(MessageAssembler& assembler, const std::vector<Bytes>& bodies, ErrorLog& errorlog)
{
    for (const Bytes& body : bodies) {
        // An exact-size heap copy, so that an overread shows under ASan.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[body.size() + 1]);
        if (!body.empty()) std::memcpy(copy.get(), body.data(), body.size());
        if (!assembler.AddBody(copy.get(), body.size(), errorlog)) return false;
    }
    return true;
}

}  // namespace DIMSETest

// A C-STORE whose command spans three PDVs and whose data set spans PDUs (through
// the PDU reader too), and a C-ECHO without data set; both complete only with their
// last fragments and hand out the same bytes.
TEST(DIMSEAssembler, PutsMessagesTogether)
{
    const Bytes command = StoreCommandSet();
    const Bytes data = Pattern(3 * 1024 * 1024 + 17);
    MessageAssembler assembler;
    assembler.SetAcceptedContexts({1, 3});
    ErrorLog errorlog;
    ASSERT_TRUE(Feed(assembler,
                     {Cat({PdvItem(3, 1, Slice(command, 0, 10)), PdvItem(3, 1, Slice(command, 10, 20))}),
                      PdvItem(3, 3, Slice(command, 30, command.size() - 30))},
                     errorlog))
        << Log(errorlog);
    EXPECT_FALSE(assembler.IsComplete());
    // Data in pieces of 64 KiB; the last piece flagged; the first body read as a PDU.
    const std::size_t nPiece = 65536;
    std::vector<Bytes> bodies;
    for (std::size_t n = 0; n < data.size(); n += nPiece) {
        const std::size_t nCount = std::min(nPiece, data.size() - n);
        bodies.push_back(PdvItem(3, n + nCount == data.size() ? 2 : 0, Slice(data, n, nCount)));
    }
    MemoryFile file;
    file.OpenReadingWriting("pdu");
    file.SetEndian(1);
    file.Write(bodies[0].data(), bodies[0].size());
    file.SeekToBeginning();
    PDUHeader header;
    header.SetPDUType(4);
    header.SetPDULength(static_cast<uint32_t>(bodies[0].size()));
    ASSERT_TRUE(assembler.AddPDataTF(file, header, errorlog)) << Log(errorlog);
    bodies.erase(bodies.begin());
    const Bytes last = bodies.back();
    bodies.pop_back();
    ASSERT_TRUE(Feed(assembler, bodies, errorlog)) << Log(errorlog);
    EXPECT_FALSE(assembler.IsComplete());
    std::unique_ptr<CommandFragmentItemBase> taken;
    uint8_t nContext = 0;
    MemoryBuffer buffer;
    EXPECT_FALSE(assembler.TakeMessage(taken, nContext, buffer));
    ASSERT_TRUE(Feed(assembler, {last}, errorlog)) << Log(errorlog);
    ASSERT_TRUE(assembler.IsComplete());
    ASSERT_TRUE(assembler.TakeMessage(taken, nContext, buffer));
    ASSERT_NE(dynamic_cast<CStoreRQ*>(taken.get()), nullptr);
    EXPECT_TRUE(taken->IsEqual(*StoreRequest()));
    EXPECT_EQ(nContext, 3);
    ASSERT_EQ(buffer.GetSize(), data.size());
    EXPECT_EQ(Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize()), data);

    // Next message on the same assembler: an echo, complete with its command.
    ASSERT_TRUE(Feed(assembler, {PdvItem(1, 3, EchoCommandSet())}, errorlog)) << Log(errorlog);
    ASSERT_TRUE(assembler.TakeMessage(taken, nContext, buffer));
    EXPECT_NE(dynamic_cast<CEchoRQ*>(taken.get()), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(assembler.GetAbortReason(), 0);
}

// What a peer must not send, each refused with its A-ABORT reason and a message.
TEST(DIMSEAssembler, HostileTable)
{
    const Bytes command = StoreCommandSet();
    const Bytes echo = EchoCommandSet();
    struct Case {
        const char* pName;
        std::vector<Bytes> bodies;
        uint8_t nReason;
    };
    const std::vector<Case> cases = {
        {"command set over 64 KiB", {PdvItem(3, 1, Bytes(40000, 0)), PdvItem(3, 1, Bytes(30000, 0))}, 6},
        {"PDV past its PDU", {Cat({U32(100), U8(3), U8(1), Bytes(10, 0)})}, 6},
        {"PDV of one byte", {Cat({U32(1), U8(3)})}, 6},
        {"context not accepted", {PdvItem(5, 3, echo)}, 6},
        {"even context", {PdvItem(2, 3, echo)}, 6},
        {"command that does not decode", {PdvItem(3, 3, Bytes(20, 0xFF))}, 6},
        {"data set over the limit", {PdvItem(3, 3, command), PdvItem(3, 0, Bytes(3000, 1)), PdvItem(3, 2, Bytes(2000, 1))}, 6},
        {"data before the command", {PdvItem(3, 2, Bytes(10, 0))}, 5},
        {"data before the command is complete", {PdvItem(3, 1, Slice(command, 0, 10)), PdvItem(3, 2, Bytes(10, 0))}, 5},
        {"command inside the data set", {PdvItem(3, 3, command), PdvItem(3, 0, Bytes(10, 0)), PdvItem(3, 3, command)}, 5},
        {"data after a command without data set", {PdvItem(1, 3, echo), PdvItem(1, 2, Bytes(4, 0))}, 5},
        {"other context inside a message", {PdvItem(3, 3, command), PdvItem(1, 2, Bytes(4, 0))}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        MessageAssembler assembler(4096);
        assembler.SetAcceptedContexts({1, 3});
        ErrorLog errorlog;
        EXPECT_FALSE(Feed(assembler, c.bodies, errorlog));
        EXPECT_EQ(assembler.GetAbortReason(), c.nReason);
        EXPECT_FALSE(Log(errorlog).empty());
        EXPECT_FALSE(assembler.IsComplete());
    }
}

// The command set of each query/retrieve message and the cancel, element by element
// as the DICOM command tables list them (group length first, elements ascending).
TEST(DIMSEGolden, QueryRetrieveCommandSetsByteForByte)
{
    const std::string strFind = std::string("1.2.840.10008.5.1.4.1.2.2.1") + '\0';  // 27 characters, padded
    const std::string strGet = std::string("1.2.840.10008.5.1.4.1.2.2.3") + '\0';
    const std::string strMove = std::string("1.2.840.10008.5.1.4.1.2.2.2") + '\0';
    CFindRQ find;
    find.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.1"));
    find.SetMessageID(3);
    CFindRSP findPending;
    findPending.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.1"));
    findPending.SetMessageIDBeingRespondedTo(3);
    findPending.SetStatus(0xFF00);
    findPending.SetDataSetPresent(true);
    CGetRQ get;
    get.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.3"));
    get.SetMessageID(4);
    get.SetPriority(CommandFragmentItemBase::enumPriorityHigh);
    CGetRSP getFinal;
    getFinal.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.3"));
    getFinal.SetMessageIDBeingRespondedTo(4);
    getFinal.SetStatus(0x0000);
    getFinal.SetSuboperations(0, 2, 0, 0);
    CMoveRQ move;
    move.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.2"));
    move.SetMessageID(5);
    move.SetMoveDestination(DcsApplicationEntity("STORESCP"));
    CMoveRSP moveFinal;
    moveFinal.SetMessageIDBeingRespondedTo(5);
    moveFinal.SetStatus(0xA702);
    CCancelRQ cancel;
    cancel.SetMessageIDBeingRespondedTo(3);
    struct Case {
        const CommandFragmentItemBase* pCommand;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {&find, CommandSet(Cat({Element(0x0002, Ascii(strFind)), Number(0x0100, 0x0020), Number(0x0110, 3),
                                Number(0x0700, 0), Number(0x0800, 0x0000)}))},
        {&findPending, CommandSet(Cat({Element(0x0002, Ascii(strFind)), Number(0x0100, 0x8020), Number(0x0120, 3),
                                       Number(0x0800, 0x0000), Number(0x0900, 0xFF00)}))},
        {&get, CommandSet(Cat({Element(0x0002, Ascii(strGet)), Number(0x0100, 0x0010), Number(0x0110, 4),
                               Number(0x0700, 1), Number(0x0800, 0x0000)}))},
        {&getFinal, CommandSet(Cat({Element(0x0002, Ascii(strGet)), Number(0x0100, 0x8010), Number(0x0120, 4),
                                    Number(0x0800, 0x0101), Number(0x0900, 0), Number(0x1020, 0), Number(0x1021, 2),
                                    Number(0x1022, 0), Number(0x1023, 0)}))},
        {&move, CommandSet(Cat({Element(0x0002, Ascii(strMove)), Number(0x0100, 0x0021), Number(0x0110, 5),
                                Element(0x0600, Ascii("STORESCP")), Number(0x0700, 0), Number(0x0800, 0x0000)}))},
        {&moveFinal, CommandSet(Cat({Number(0x0100, 0x8021), Number(0x0120, 5), Number(0x0800, 0x0101),
                                     Number(0x0900, 0xA702)}))},
        {&cancel, CommandSet(Cat({Number(0x0100, 0x0FFF), Number(0x0120, 3), Number(0x0800, 0x0101)}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pCommand->GetCommandField());
        std::vector<uint8_t> bytes;
        ErrorLog errorlog;
        ASSERT_TRUE(c.pCommand->Encode(bytes, errorlog)) << Log(errorlog);
        EXPECT_EQ(bytes, c.expected);
        EXPECT_EQ(c.pCommand->GetFragmentSize(), c.expected.size());
    }
}
