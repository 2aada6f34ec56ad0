// The PDUs byte for byte against the DICOM upper-layer tables: the client's
// A-ASSOCIATE-RQ for Verification and for every DICOS class, with user identity types
// 1 and 2; accepts; each reject and abort; the release PDUs; the sizes a DummyFile
// counts; the names of the PDU and item types and the texts of rejects and aborts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDUTestUtil.h"

using namespace ZORVA;
using namespace ZORVA::Network;
using namespace PDUTest;

namespace GoldenTest {

// Hex text ("01 00 ..."), spaces ignored.
Bytes Hex(const std::string& str)
{
    Bytes bytes;
    std::string digits;
    for (char c : str)
        if (c != ' ' && c != '\n') digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace GoldenTest

// The Verification request of a client with a user name, written out field by field.
TEST(PDUGolden, EchoRequestWithUserNameByteForByte)
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
    ASSERT_TRUE(BuildClientRequest(request, kSopEcho, "CLIENT", "SERVER", "user"));
    const Bytes expected = Cat({
        GoldenTest::Hex("01 00 00000117"),                      // A-ASSOCIATE-RQ, body 279 bytes
        GoldenTest::Hex("0001 0000"),                           // protocol version 1, reserved
        Ascii("SERVER          "), Ascii("CLIENT          "),   // called, calling AE titles
        Zeros(32),                                              // reserved
        GoldenTest::Hex("10 00 0017"), Ascii(kDicosContext),    // application context
        GoldenTest::Hex("20 00 005F 01 00 00 00"),              // presentation context 1
        GoldenTest::Hex("30 00 0011"), Ascii(kVerification),    //   abstract syntax
        GoldenTest::Hex("40 00 0013"), Ascii(kExplicitLE),      //   transfer syntaxes
        GoldenTest::Hex("40 00 0016"), Ascii(kExplicitExtended),
        GoldenTest::Hex("40 00 0011"), Ascii(kImplicitLE),
        GoldenTest::Hex("50 00 0051"),                          // user information
        GoldenTest::Hex("51 00 0004 00100000"),                 //   maximum length 1,048,576
        GoldenTest::Hex("52 00 002E"), Ascii(kImplementationClassUID),
        GoldenTest::Hex("55 00 0005"), Ascii("1.0.1"),          //   implementation version name
        GoldenTest::Hex("58 00 000A 01 00 0004"), Ascii("user"), GoldenTest::Hex("0000"),  // identity type 1
    });
    EXPECT_EQ(Write(request), expected);
    EXPECT_EQ(DummySize(request), expected.size());
}

// The client's requests for Verification and for every class (31 contexts, IDs 1 to
// 61, JPEG lossless only for the classes of at most 16 bits), with identity types 1
// and 2, against the composer of the tables; each reads back to what was built.
TEST(PDUGolden, ClientRequestsAgainstTheTables)
{
    const struct {
        int nFlags;
        std::string strUser, strPasscode;
        std::size_t nContexts;
    } cases[] = {
        {kSopEcho, "user", "", 1},
        {kSopEcho, "operator", "secret", 1},
        {kSopAll, "user", "", 31},
        {kSopAll, "operator", "secret", 31},
        {kSopAll, "", "", 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nFlags) + " " + c.strUser + "/" + c.strPasscode);
        RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
        ASSERT_TRUE(BuildClientRequest(request, c.nFlags, "SCANNER_01", "DICOS_SERVER", c.strUser, c.strPasscode));
        Bytes body = Cat({AssociateFixed("DICOS_SERVER", "SCANNER_01"), Item(0x10, Ascii(kDicosContext))});
        uint8_t nID = 1;
        const std::vector<std::string> classes = ClientSopClasses(c.nFlags);
        ASSERT_EQ(classes.size(), c.nContexts);
        for (const std::string& uid : classes) {
            body = Cat({body, RequestContext(nID, uid, ClientTransferSyntaxes(uid))});
            nID = static_cast<uint8_t>(nID + 2);
        }
        body = Cat({body, ClientUserInformation(c.strUser, c.strPasscode)});
        const Bytes bytes = Write(request);
        EXPECT_EQ(bytes, Pdu(0x01, body));
        EXPECT_EQ(DummySize(request), bytes.size());

        RequestAssociatePDU back;
        int32_t nFlags = -1;
        ErrorLog errorlog;
        ASSERT_TRUE(Read(bytes, back, errorlog, &nFlags)) << Log(errorlog);
        EXPECT_EQ(nFlags, 0);
        EXPECT_EQ(Text(back.GetApplicationContextName()), kDicosContext);
        EXPECT_EQ(Text(back.GetCallingApplicationEntity()), "SCANNER_01");
        EXPECT_EQ(Text(back.GetCalledApplicationEntity()), "DICOS_SERVER");
        ASSERT_EQ(back.GetNumberOfPresentationContextItems(), c.nContexts);
        uint8_t nLastID = 0;
        DcsUniqueIdentifier uidAbstract;
        Array1D<DcsUniqueIdentifier> syntaxes;
        ASSERT_TRUE(back.GetPresentationContext(static_cast<uint32_t>(c.nContexts - 1), nLastID, uidAbstract, syntaxes));
        EXPECT_EQ(nLastID, 2 * c.nContexts - 1);
        EXPECT_EQ(Strings(syntaxes), ClientTransferSyntaxes(classes.back()));
        EXPECT_EQ(back.GetUserIdentityType(), c.strUser.empty() ? 0 : (c.strPasscode.empty() ? 1 : 2));
        DcsString dsUser, dsPasscode;
        EXPECT_EQ(back.GetUserIdentityUserName(dsUser), !c.strUser.empty());
        EXPECT_EQ(back.GetUserIdentityPasscode(dsPasscode), !c.strPasscode.empty());
        if (!c.strPasscode.empty()) {
            EXPECT_EQ(Text(dsUser), c.strUser);
            EXPECT_EQ(Text(dsPasscode), c.strPasscode);
        }
        EXPECT_EQ(back.GetMaximumLength(), 1048576u);
        EXPECT_EQ(Text(back.GetImplementationClassUID()), kImplementationClassUID);
        EXPECT_EQ(Text(back.GetImplementationVersionName()), "1.0.1");
        EXPECT_EQ(Write(back), bytes);
    }
}

// An accept with an accepted and a rejected context, a role selection, an
// asynchronous window and a server response, against the tables.
TEST(PDUGolden, AcceptByteForByte)
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
    ASSERT_TRUE(BuildClientRequest(request, kSopEcho | kSopQR, "SCANNER_01", "DICOS_SERVER", "user"));

    AcceptAssociatePDU accept;
    accept.SetFromRequest(request);
    ASSERT_TRUE(accept.AddPresentationContext(1, AssociatePDUCommon::enumAcceptance, DcsUniqueIdentifier(kExplicitLE)));
    ASSERT_TRUE(accept.AddPresentationContext(3, AssociatePDUCommon::enumAbstractSyntaxNotSupported,
                                              DcsUniqueIdentifier(kImplicitLE)));
    ASSERT_TRUE(accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4")));
    ASSERT_TRUE(accept.SetImplementationVersionName(DcsShortString("SRV_2")));
    accept.SetMaximumLength(16384);
    accept.SetAsynchronousOperationsWindow(1, 1);
    ASSERT_TRUE(accept.AddRoleSelection(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.6"), 0, 1));
    ASSERT_TRUE(accept.SetUserIdentityServerResponse(Array1D<uint8_t>()));

    const Bytes expected = Pdu(
        0x02, Cat({AssociateFixed("DICOS_SERVER", "SCANNER_01"), Item(0x10, Ascii(kDicosContext)),
                   AcceptContext(1, 0, kExplicitLE), AcceptContext(3, 3, kImplicitLE),
                   Item(0x50, Cat({Item(0x51, U32(16384)), Item(0x52, Ascii("1.2.3.4")), Item(0x53, Cat({U16(1), U16(1)})),
                                   Item(0x54, Cat({U16(29), Ascii("1.2.840.10008.5.1.4.1.1.501.6"), U8(0), U8(1)})),
                                   Item(0x55, Ascii("SRV_2")), Item(0x59, U16(0))}))}));
    EXPECT_EQ(Write(accept), expected);
    EXPECT_EQ(DummySize(accept), expected.size());

    AcceptAssociatePDU back;
    ErrorLog errorlog;
    ASSERT_TRUE(Read(expected, back, errorlog)) << Log(errorlog);
    ASSERT_EQ(back.GetNumberOfPresentationContextItems(), 2u);
    uint8_t nResult = 9, nID = 0;
    DcsUniqueIdentifier uidSyntax;
    ASSERT_TRUE(back.GetPresentationContext(1, nResult, nID, uidSyntax));
    EXPECT_EQ(nResult, 3);
    EXPECT_EQ(nID, 3);
    EXPECT_FALSE(back.GetPresentationContext(2, nResult, nID, uidSyntax));
    EXPECT_EQ(back.GetMaximumLength(), 16384u);
    EXPECT_TRUE(back.HasUserIdentityServerResponse());
    EXPECT_EQ(Write(back), expected);
}

// Every reject the table names, every abort source and reason, and the releases, with
// their texts.
TEST(PDUGolden, RejectsAbortsAndReleases)
{
    const struct {
        int nResult, nSource, nReason;
        const char* pText;
    } rejects[] = {
        {1, 1, 1, "Rejection: Source = DICOM UL service-user, Reason = no-reason-given, Result = rejected-permanent"},
        {1, 1, 2, "Rejection: Source = DICOM UL service-user, Reason = application-context-name-not-supported, "
                  "Result = rejected-permanent"},
        {2, 1, 3, "Rejection: Source = DICOM UL service-user, Reason = calling-AE-title-not-recognized, "
                  "Result = rejected-transient"},
        {1, 1, 7, "Rejection: Source = DICOM UL service-user, Reason = called-AE-title-not-recognized, "
                  "Result = rejected-permanent"},
        {1, 2, 1, "Rejection: Source = DICOM UL service-provider (ACSE related function), Reason = no-reason-given, "
                  "Result = rejected-permanent"},
        {1, 2, 2, "Rejection: Source = DICOM UL service-provider (ACSE related function), "
                  "Reason = protocol-version-not-supported, Result = rejected-permanent"},
        {2, 3, 1, "Rejection: Source = DICOM UL service-provider (Presentation related function), "
                  "Reason = temporary-congestion, Result = rejected-transient"},
        {2, 3, 2, "Rejection: Source = DICOM UL service-provider (Presentation related function), "
                  "Reason = local-limit-exceeded, Result = rejected-transient"},
    };
    for (const auto& r : rejects) {
        SCOPED_TRACE(r.pText);
        RejectAssociatePDU reject;
        ASSERT_TRUE(reject.SetRejection(r.nResult, r.nSource, r.nReason));
        const Bytes expected = Pdu(0x03, Cat({U8(0), U8(static_cast<uint8_t>(r.nResult)),
                                              U8(static_cast<uint8_t>(r.nSource)), U8(static_cast<uint8_t>(r.nReason))}));
        EXPECT_EQ(Write(reject), expected);
        EXPECT_EQ(DummySize(reject), 10u);
        RejectAssociatePDU back;
        ASSERT_TRUE(Read(expected, back));
        DcsString text;
        ASSERT_TRUE(back.ToString(text));
        EXPECT_EQ(Text(text), r.pText);
    }

    // Set, written and read back: source 1 is written as 2, a user abort with reason 0.
    const struct {
        int nSource, nReason;
        uint8_t nWireSource, nWireReason;
        const char* pText;
    } aborts[] = {
        {0, 0, 0, 0, "Abort: Source = DICOM UL User, Reason = No Reason"},
        {0, 5, 0, 0, "Abort: Source = DICOM UL User, Reason = No Reason"},
        {1, 2, 2, 2, "Abort: Source = DICOM UL Provider, Reason = Unexpected PDU"},
        {2, 0, 2, 0, "Abort: Source = DICOM UL Provider, Reason = No Reason"},
        {2, 1, 2, 1, "Abort: Source = DICOM UL Provider, Reason = Unrecognized PDU"},
        {2, 4, 2, 4, "Abort: Source = DICOM UL Provider, Reason = Unrecognized PDU"},
        {2, 5, 2, 5, "Abort: Source = DICOM UL Provider, Reason = Unexpected PDU"},
        {2, 6, 2, 6, "Abort: Source = DICOM UL Provider, Reason = Invalid PDU Parameter"},
    };
    for (const auto& a : aborts) {
        SCOPED_TRACE(a.pText);
        Abort abort;
        ASSERT_TRUE(abort.SetSourceAndReason(a.nSource, a.nReason));
        const Bytes expected = Pdu(0x07, Cat({U8(0), U8(0), U8(a.nWireSource), U8(a.nWireReason)}));
        EXPECT_EQ(Write(abort), expected);
        EXPECT_EQ(DummySize(abort), 10u);
        Abort back;
        ASSERT_TRUE(Read(expected, back));
        DcsString text;
        ASSERT_TRUE(back.ToString(text));
        EXPECT_EQ(Text(text), a.pText);
    }
    // A received abort of source 1 (reserved) reads as the provider's.
    Abort reserved;
    ASSERT_TRUE(Read(GoldenTest::Hex("07 00 00000004 00 00 01 06"), reserved));
    DcsString text;
    ASSERT_TRUE(reserved.ToString(text));
    EXPECT_EQ(Text(text), "Abort: Source = DICOM UL Provider, Reason = Invalid PDU Parameter");

    EXPECT_EQ(Write(ReleaseRQ()), GoldenTest::Hex("05 00 00000004 00000000"));
    EXPECT_EQ(Write(ReleaseRP()), GoldenTest::Hex("06 00 00000004 00000000"));
    EXPECT_EQ(DummySize(ReleaseRQ()), 10u);
    ReleaseRP rp;
    EXPECT_TRUE(Read(GoldenTest::Hex("06 00 00000004 00000000"), rp));
}

// Values outside the tables are refused when set, and an unset or unnamed value has no
// text.
TEST(PDUGolden, RejectAndAbortValuesOutsideTheTables)
{
    RejectAssociatePDU reject;
    DcsString text("old");
    EXPECT_FALSE(reject.ToString(text));
    EXPECT_EQ(Text(text), "");
    const int refused[][3] = {{0, 1, 1}, {3, 1, 1}, {1, 0, 1}, {1, 4, 1}, {1, 1, 0}, {1, 1, 4}, {1, 1, 8},
                              {1, 1, 11}, {1, 2, 3}, {1, 3, 0}, {1, 3, 3}, {1, 1, 256 + 1}};
    for (const auto& r : refused) EXPECT_FALSE(reject.SetRejection(r[0], r[1], r[2])) << r[0] << r[1] << r[2];
    ErrorLog errorlog;
    DummyFile dummy;
    EXPECT_FALSE(reject.Write(dummy, errorlog));
    EXPECT_EQ(Log(errorlog), "Error: RejectAssociatePDU::Write - Result, source and reason not set\r\n");
    // A received reason that the source reserves reads as "reserved".
    ASSERT_TRUE(Read(GoldenTest::Hex("03 00 00000004 00 01 01 05"), reject));
    ASSERT_TRUE(reject.ToString(text));
    EXPECT_EQ(Text(text), "Rejection: Source = DICOM UL service-user, Reason = reserved, Result = rejected-permanent");

    Abort abort;
    EXPECT_FALSE(abort.ToString(text));
    for (const auto& v : std::vector<std::pair<int, int>>{{3, 0}, {-1, 0}, {0, 3}, {2, 7}, {2, -1}})
        EXPECT_FALSE(abort.SetSourceAndReason(v.first, v.second)) << v.first << " " << v.second;
    EXPECT_FALSE(abort.IsSet());
    ErrorLog abortLog;
    EXPECT_TRUE(Write(abort, abortLog).empty());
    EXPECT_EQ(Log(abortLog), "Error: Abort::Write - Source and reason not set\r\n");
}

TEST(PDUGolden, TypeNames)
{
    const std::vector<std::pair<uint32_t, const char*>> names = {
        {1, "A-Associate-RQ"}, {2, "A-Associate-AC"}, {3, "A-Associate-RJ"}, {4, "P-DATA-TF"},
        {5, "A-Release-RQ"}, {6, "A-Release-RP"}, {7, "A-Abort"}, {16, "Application Context"},
        {32, "Presentation Context RQ"}, {33, "Presentation Context AC"}, {48, "Abstract Syntax RQ"},
        {64, "Transfer Syntax"}, {80, "User Information"}, {81, "Maximum Length"},
        {82, "Implementation Class UID RQ"}, {83, "Asynchronous Operations"}, {84, "Role Selection Negotiation"},
        {85, "Implementation Version Name RQ"}, {86, "Class Extended Negotiation"},
        {87, "Class Common Extended Negotiation RQ"}, {88, "User Identity Extended Negotiation RQ"},
        {89, "User Identity Extended Negotiation AC"}, {0, "<Unknown Type>"}, {8, "<Unknown Type>"},
        {49, "<Unknown Type>"}, {90, "<Unknown Type>"}, {255, "<Unknown Type>"},
        {0x101, "A-Associate-RQ"},  // the low 8 bits count
        {0xFFFFFF58, "User Identity Extended Negotiation RQ"},
    };
    for (const auto& n : names) EXPECT_EQ(Text(GetPDUTypeName(n.first)), n.second) << n.first;
    EXPECT_EQ(RequestAssociatePDU().GetPDUType(), 1);
    EXPECT_EQ(AcceptAssociatePDU().GetPDUType(), 2);
    EXPECT_EQ(RejectAssociatePDU().GetPDUType(), 3);
    EXPECT_EQ(ReleaseRQ().GetPDUType(), 5);
    EXPECT_EQ(ReleaseRP().GetPDUType(), 6);
    EXPECT_EQ(Abort().GetPDUType(), 7);
}
