// The A-ASSOCIATE-RQ and -AC beyond the client's request: every user information
// field round trip, the values the setters and the writer refuse, the reset, the
// acceptor's side (a request read, answered by an accept that the requester reads),
// the error flags of a read, and what a reader takes leniently (padding, reserved
// bytes, unknown items).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDUTestUtil.h"

using namespace ZORVA;
using namespace ZORVA::Network;
using namespace PDUTest;

namespace AssociateTest {

// A request with every field set.
RequestAssociatePDU FullRequest()
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
    request.SetCallingApplicationEntity(DcsApplicationEntity("SCANNER_01"));
    request.SetCalledApplicationEntity(DcsApplicationEntity("DICOS_SERVER"));
    request.SetImplementationClassUID(DcsUniqueIdentifier(kImplementationClassUID));
    request.SetImplementationVersionName(DcsShortString("1.0.1"));
    request.SetMaximumLength(0);
    request.SetAsynchronousOperationsWindow(3, 0);
    request.AddPresentationContext(1, DcsUniqueIdentifier(kVerification), UIDs({kExplicitLE, kImplicitLE}));
    request.AddPresentationContext(7, DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"), UIDs({kJpegLossless}));
    request.AddRoleSelection(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"), 1, 1);
    request.AddRoleSelection(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.3"), 0, 1);
    request.AddExtendedNegotiation(0x56, ByteArray(std::string("\x00\x05" "1.2.3" "\x01\x00", 9)));
    request.AddExtendedNegotiation(0x57, ByteArray(std::string("\x00\x00\x00\x03" "1.2\x00\x00\x00\x00", 11)));
    return request;
}

}  // namespace AssociateTest

// Every field of the user information, with each identity type, written, read back
// and written again to the same bytes; the DummyFile counts what a file receives.
TEST(PDUAssociate, EveryFieldRoundTrips)
{
    const struct {
        uint8_t nType;
        std::string strPrimary, strSecondary;
        bool bPositive;
    } identities[] = {
        {1, "user", "", true},
        {2, "user", "pass word", false},
        {3, std::string("\x60\x82\x01\x00kerberos", 12), "", true},
        {4, "<saml:Assertion/>", "", false},
        {5, "eyJhbGciOiJIUzI1NiJ9.e30.sig", "", true},
    };
    for (const auto& identity : identities) {
        SCOPED_TRACE(int(identity.nType));
        RequestAssociatePDU request = AssociateTest::FullRequest();
        ASSERT_TRUE(request.SetUserIdentity(identity.nType, ByteArray(identity.strPrimary), ByteArray(identity.strSecondary)));
        request.SetUserIdentityPositiveResponseRequested(identity.bPositive);
        const Bytes bytes = Write(request);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(DummySize(request), bytes.size());

        RequestAssociatePDU back;
        ErrorLog errorlog;
        ASSERT_TRUE(Read(bytes, back, errorlog)) << Log(errorlog);
        EXPECT_EQ(Write(back), bytes);
        EXPECT_EQ(back.GetMaximumLength(), 0u);
        EXPECT_TRUE(back.HasMaximumLength());
        uint16_t nInvoked = 0, nPerformed = 9;
        EXPECT_TRUE(back.GetAsynchronousOperationsWindow(nInvoked, nPerformed));
        EXPECT_EQ(nInvoked, 3);
        EXPECT_EQ(nPerformed, 0);
        ASSERT_EQ(back.GetNumberOfRoleSelections(), 2u);
        DcsUniqueIdentifier uid;
        uint8_t nSCU = 9, nSCP = 9;
        ASSERT_TRUE(back.GetRoleSelection(1, uid, nSCU, nSCP));
        EXPECT_EQ(Text(uid), "1.2.840.10008.5.1.4.1.1.501.3");
        EXPECT_EQ(nSCU, 0);
        EXPECT_EQ(nSCP, 1);
        EXPECT_FALSE(back.GetRoleSelection(2, uid, nSCU, nSCP));
        EXPECT_FALSE(back.FindRoleSelection(DcsUniqueIdentifier("1.2.3"), nSCU, nSCP));
        ASSERT_EQ(back.GetNumberOfExtendedNegotiations(), 2u);
        uint8_t nItemType = 0;
        Array1D<uint8_t> value;
        ASSERT_TRUE(back.GetExtendedNegotiation(1, nItemType, value));
        EXPECT_EQ(nItemType, 0x57);
        EXPECT_EQ(StringOf(value), std::string("\x00\x00\x00\x03" "1.2\x00\x00\x00\x00", 11));
        EXPECT_EQ(back.GetUserIdentityType(), identity.nType);
        EXPECT_EQ(back.IsUserIdentityPositiveResponseRequested(), identity.bPositive);
        Array1D<uint8_t> primary, secondary;
        ASSERT_TRUE(back.GetUserIdentityPrimaryField(primary));
        ASSERT_TRUE(back.GetUserIdentitySecondaryField(secondary));
        EXPECT_EQ(StringOf(primary), identity.strPrimary);
        EXPECT_EQ(StringOf(secondary), identity.strSecondary);
        DcsString dsUser;
        EXPECT_EQ(back.GetUserIdentityUserName(dsUser), identity.nType <= 2);

        // A copy is a PDU of its own.
        RequestAssociatePDU copy(back);
        back.FreeMemory();
        EXPECT_EQ(Write(copy), bytes);
    }
}

// What the setters refuse leaves the PDU as it was.
TEST(PDUAssociate, SettersRefuseInvalidValues)
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
    for (const char* pTitle : {"", "   ", "SEVENTEEN_CHARS_X", "A\\B", "TAB\tX", "\xC3\xA9T\xC3\xA9"})
        EXPECT_FALSE(request.SetCallingApplicationEntity(DcsApplicationEntity(pTitle))) << pTitle;
    EXPECT_FALSE(request.SetCalledApplicationEntity(DcsApplicationEntity("")));
    EXPECT_TRUE(request.SetCallingApplicationEntity(DcsApplicationEntity(" SIXTEEN_CHARS_X")));
    EXPECT_EQ(Text(request.GetCallingApplicationEntity()), "SIXTEEN_CHARS_X");
    EXPECT_TRUE(request.SetCalledApplicationEntity(DcsApplicationEntity(L"AE1")));
    EXPECT_EQ(Text(request.GetCalledApplicationEntity()), "AE1");

    for (const char* pUID : {"", "1.2.a", "1.2.840.10008.1.2.1.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.20.21"}) {
        EXPECT_FALSE(request.SetImplementationClassUID(DcsUniqueIdentifier(pUID))) << pUID;
        EXPECT_FALSE(request.SetApplicationContextName(DcsUniqueIdentifier(pUID))) << pUID;
        EXPECT_FALSE(request.AddPresentationContext(1, DcsUniqueIdentifier(pUID), UIDs({kExplicitLE}))) << pUID;
        EXPECT_FALSE(request.AddPresentationContext(1, DcsUniqueIdentifier(kVerification), UIDs({kExplicitLE, pUID})))
            << pUID;
        EXPECT_FALSE(request.AddRoleSelection(DcsUniqueIdentifier(pUID), 1, 0)) << pUID;
    }
    EXPECT_EQ(Text(request.GetApplicationContextName()), kDicosContext);
    for (int nID : {0, 2, 254})
        EXPECT_FALSE(request.AddPresentationContext(static_cast<uint8_t>(nID), DcsUniqueIdentifier(kVerification),
                                                    UIDs({kExplicitLE})));
    EXPECT_FALSE(request.AddPresentationContext(1, DcsUniqueIdentifier(kVerification), UIDs({})));
    EXPECT_EQ(request.GetNumberOfPresentationContextItems(), 0u);
    EXPECT_TRUE(request.AddPresentationContext(255, DcsUniqueIdentifier(kVerification), UIDs({kExplicitLE})));

    EXPECT_FALSE(request.SetImplementationVersionName(DcsShortString("SEVENTEEN_CHARS_X")));
    EXPECT_FALSE(request.SetImplementationVersionName(DcsShortString("A\\B")));
    EXPECT_FALSE(request.AddRoleSelection(DcsUniqueIdentifier(kVerification), 2, 0));
    EXPECT_FALSE(request.AddRoleSelection(DcsUniqueIdentifier(kVerification), 0, 2));
    EXPECT_EQ(request.GetNumberOfRoleSelections(), 0u);
    EXPECT_FALSE(request.AddExtendedNegotiation(0x55, ByteArray("x")));
    EXPECT_FALSE(request.AddExtendedNegotiation(0x56, ByteArray(std::string(65536, 'x'))));
    EXPECT_EQ(request.GetNumberOfExtendedNegotiations(), 0u);

    EXPECT_FALSE(request.SetUserIdentityUserName(DcsString("")));
    EXPECT_FALSE(request.SetUserIdentityUserName(DcsString(std::string(65536, 'u').c_str())));
    EXPECT_FALSE(request.SetUserIdentityUserNameAndPasscode(DcsString("user"), DcsString("")));
    EXPECT_FALSE(request.SetUserIdentityUserNameAndPasscode(DcsString(""), DcsString("pass")));
    const struct {
        int nType;
        std::string strPrimary, strSecondary;
    } identities[] = {{0, "x", ""}, {6, "x", ""}, {1, "", ""}, {1, "user", "pass"}, {2, "user", ""}, {5, "token", "x"}};
    for (const auto& i : identities)
        EXPECT_FALSE(request.SetUserIdentity(static_cast<uint8_t>(i.nType), ByteArray(i.strPrimary), ByteArray(i.strSecondary)))
            << i.nType;
    EXPECT_FALSE(request.HasUserIdentity());
    EXPECT_FALSE(request.SetUserIdentityServerResponse(ByteArray(std::string(65536, 'r'))));
    EXPECT_FALSE(request.HasUserIdentityServerResponse());

    // A wide user name goes out as UTF-8.
    ASSERT_TRUE(request.SetUserIdentityUserName(DcsString(L"J\u00F6rg")));
    Array1D<uint8_t> primary;
    ASSERT_TRUE(request.GetUserIdentityPrimaryField(primary));
    EXPECT_EQ(StringOf(primary), "J\xC3\xB6rg");

    AcceptAssociatePDU accept;
    EXPECT_FALSE(accept.AddPresentationContext(2, 0, DcsUniqueIdentifier(kExplicitLE)));
    EXPECT_FALSE(accept.AddPresentationContext(1, 5, DcsUniqueIdentifier(kExplicitLE)));
    EXPECT_FALSE(accept.AddPresentationContext(1, 0, DcsUniqueIdentifier("")));
    EXPECT_FALSE(accept.AddPresentationContext(1, 3, DcsUniqueIdentifier("1.2.a")));
    EXPECT_TRUE(accept.AddPresentationContext(1, 3, DcsUniqueIdentifier("")));
    EXPECT_EQ(accept.GetNumberOfPresentationContextItems(), 1u);
}

// The writer refuses what cannot form a valid PDU, with its reason.
TEST(PDUAssociate, WriterRefusesIncompletePDUs)
{
    const struct {
        const char* pName;
        void (*pSpoil)(RequestAssociatePDU&);
        const char* pMessage;
    } cases[] = {
        {"no called title", [](RequestAssociatePDU& r) { r = RequestAssociatePDU(DcsUniqueIdentifier(kDicosContext)); },
         "Called and calling AE titles must be set"},
        {"no context name", [](RequestAssociatePDU& r) { r = RequestAssociatePDU(); }, "Application context name not set"},
        {"no context",
         [](RequestAssociatePDU& r) {
             RequestAssociatePDU fresh{DcsUniqueIdentifier(kDicosContext)};
             fresh.SetCallingApplicationEntity(DcsApplicationEntity("A"));
             fresh.SetCalledApplicationEntity(DcsApplicationEntity("B"));
             r = fresh;
         },
         "No presentation context item"},
        {"no implementation class",
         [](RequestAssociatePDU& r) {
             RequestAssociatePDU fresh{DcsUniqueIdentifier(kDicosContext)};
             fresh.SetCallingApplicationEntity(DcsApplicationEntity("A"));
             fresh.SetCalledApplicationEntity(DcsApplicationEntity("B"));
             fresh.AddPresentationContext(1, DcsUniqueIdentifier(kVerification), UIDs({kExplicitLE}));
             r = fresh;
         },
         "Implementation class UID not set"},
        {"user information beyond an item",
         [](RequestAssociatePDU& r) {
             r.AddExtendedNegotiation(0x56, ByteArray(std::string(40000, 'x')));
             r.AddExtendedNegotiation(0x56, ByteArray(std::string(40000, 'y')));
         },
         "exceeds the item limit of 65535 bytes"},
        {"body beyond 64 KiB",
         [](RequestAssociatePDU& r) {
             for (int i = 0; i < 128; ++i) {
                 std::vector<std::string> syntaxes(20, std::string(kExplicitExtended) + ".1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1");
                 r.AddPresentationContext(static_cast<uint8_t>(2 * i + 1), DcsUniqueIdentifier(kVerification), UIDs(syntaxes));
             }
         },
         "exceeds the limit of 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        RequestAssociatePDU request = AssociateTest::FullRequest();
        c.pSpoil(request);
        ErrorLog errorlog;
        DummyFile dummy;
        dummy.OpenWriting("");
        EXPECT_FALSE(request.Write(dummy, errorlog));
        EXPECT_EQ(dummy.GetSize(), 0u);
        EXPECT_NE(Log(errorlog).find(std::string("AssociatePDUCommon::Write - ")), std::string::npos) << Log(errorlog);
        EXPECT_NE(Log(errorlog).find(c.pMessage), std::string::npos) << Log(errorlog);
    }
    // An accept needs no titles: it writes spaces.
    AcceptAssociatePDU accept{DcsUniqueIdentifier(kDicosContext)};
    accept.AddPresentationContext(1, 0, DcsUniqueIdentifier(kExplicitLE));
    accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3"));
    const Bytes bytes = Write(accept);
    ASSERT_GT(bytes.size(), 42u);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 42), std::string(32, ' '));
}

// A reset keeps the application context name and forgets the rest, the identity too.
TEST(PDUAssociate, FreeMemoryKeepsTheApplicationContextName)
{
    RequestAssociatePDU request = AssociateTest::FullRequest();
    ASSERT_TRUE(request.SetUserIdentityUserNameAndPasscode(DcsString("user"), DcsString("secret")));
    request.FreeMemory();
    EXPECT_EQ(Text(request.GetApplicationContextName()), kDicosContext);
    EXPECT_EQ(Text(request.GetCallingApplicationEntity()), "");
    EXPECT_EQ(request.GetNumberOfPresentationContextItems(), 0u);
    EXPECT_EQ(request.GetNumberOfRoleSelections(), 0u);
    EXPECT_EQ(request.GetNumberOfExtendedNegotiations(), 0u);
    EXPECT_FALSE(request.HasAsynchronousOperationsWindow());
    EXPECT_FALSE(request.HasUserIdentity());
    DcsString dsPasscode;
    EXPECT_FALSE(request.GetUserIdentityPasscode(dsPasscode));
    EXPECT_EQ(request.GetMaximumLength(), AssociatePDUCommon::kDefaultMaximumLength);
    EXPECT_EQ(Text(request.GetImplementationClassUID()), "");
}

// The acceptor's side: a client's request read, answered context by context with the
// titles returned, and the answer read by the requester.
TEST(PDUAssociate, AcceptorAnswersARequest)
{
    RequestAssociatePDU sent{DcsUniqueIdentifier(kDicosContext)};
    ASSERT_TRUE(BuildClientRequest(sent, kSopCT | kSopEcho, "SCANNER_01", "DICOS_SERVER", "operator", "secret"));
    ASSERT_TRUE(sent.AddRoleSelection(DcsUniqueIdentifier(kVerification), 1, 0));

    RequestAssociatePDU received;
    int32_t nFlags = -1;
    ErrorLog errorlog;
    ASSERT_TRUE(Read(Write(sent), received, errorlog, &nFlags)) << Log(errorlog);
    ASSERT_EQ(nFlags, 0);
    DcsString dsUser, dsPasscode;
    ASSERT_TRUE(received.GetUserIdentityUserName(dsUser));
    ASSERT_TRUE(received.GetUserIdentityPasscode(dsPasscode));
    EXPECT_EQ(Text(dsUser), "operator");
    EXPECT_EQ(Text(dsPasscode), "secret");
    uint8_t nSCU = 0, nSCP = 0;
    EXPECT_TRUE(received.FindRoleSelection(DcsUniqueIdentifier(kVerification), nSCU, nSCP));

    // The acceptor takes Verification and the 16-bit CT class (JPEG lossless), and
    // refuses the others.
    AcceptAssociatePDU accept;
    accept.SetFromRequest(received);
    for (uint32_t i = 0; i < received.GetNumberOfPresentationContextItems(); ++i) {
        uint8_t nID = 0;
        DcsUniqueIdentifier uidAbstract;
        Array1D<DcsUniqueIdentifier> syntaxes;
        ASSERT_TRUE(received.GetPresentationContext(i, nID, uidAbstract, syntaxes));
        const std::string strAbstract = Text(uidAbstract);
        if (strAbstract == kVerification || strAbstract == "1.2.840.10008.5.1.4.1.1.501.1")
            ASSERT_TRUE(accept.AddPresentationContext(nID, AssociatePDUCommon::enumAcceptance, syntaxes[0]));
        else
            ASSERT_TRUE(accept.AddPresentationContext(nID, AssociatePDUCommon::enumAbstractSyntaxNotSupported,
                                                      DcsUniqueIdentifier("")));
    }
    ASSERT_TRUE(accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.5")));
    accept.SetMaximumLength(32768);
    ASSERT_TRUE(accept.AddRoleSelection(DcsUniqueIdentifier(kVerification), 1, 0));
    ASSERT_TRUE(accept.SetUserIdentityServerResponse(Array1D<uint8_t>()));

    AcceptAssociatePDU answer{DcsUniqueIdentifier(kDicosContext)};
    ASSERT_TRUE(Read(Write(accept), answer, errorlog, &nFlags)) << Log(errorlog);
    EXPECT_EQ(nFlags, 0);
    EXPECT_EQ(Text(answer.GetCalledApplicationEntity()), "DICOS_SERVER");
    EXPECT_EQ(Text(answer.GetCallingApplicationEntity()), "SCANNER_01");
    EXPECT_EQ(Text(answer.GetApplicationContextName()), kDicosContext);
    EXPECT_EQ(answer.GetMaximumLength(), 32768u);
    EXPECT_TRUE(answer.HasUserIdentityServerResponse());
    EXPECT_FALSE(answer.HasUserIdentity());
    ASSERT_EQ(answer.GetNumberOfPresentationContextItems(), 13u);
    int nAccepted = 0;
    for (uint32_t i = 0; i < 13; ++i) {
        uint8_t nResult = 9, nID = 0;
        DcsUniqueIdentifier uidSyntax;
        ASSERT_TRUE(answer.GetPresentationContext(i, nResult, nID, uidSyntax));
        EXPECT_EQ(nID, 2 * i + 1);
        if (nResult == AssociatePDUCommon::enumAcceptance) {
            ++nAccepted;
            EXPECT_EQ(Text(uidSyntax), nID == 1 ? kJpegLossless : kExplicitLE);
        } else {
            EXPECT_EQ(Text(uidSyntax), "");
        }
    }
    EXPECT_EQ(nAccepted, 2);
}

// Well-formed associations that cannot be accepted as they are read with their flags.
TEST(PDUAssociate, ReadErrorFlags)
{
    const Bytes context = RequestContext(1, kVerification, {kExplicitLE});
    const Bytes maximum = Item(0x51, U32(16384));
    const Bytes implementation = Item(0x52, Ascii("1.2.3"));
    const Bytes application = Item(0x10, Ascii(kDicomContext));
    const struct {
        const char* pName;
        uint16_t nVersion;
        Bytes items;
        int32_t nFlags;
    } cases[] = {
        {"complete", 1, Cat({application, context, Item(0x50, Cat({maximum, implementation}))}), 0},
        {"versions 1 and 2", 3, Cat({application, context, Item(0x50, Cat({maximum, implementation}))}), 0},
        {"version 2 only", 2, Cat({application, context, Item(0x50, Cat({maximum, implementation}))}), 1},
        {"version 0", 0, Cat({application, context, Item(0x50, Cat({maximum, implementation}))}), 1},
        {"no application context", 1, Cat({context, Item(0x50, Cat({maximum, implementation}))}), 2},
        {"two application contexts", 1, Cat({application, application, context, Item(0x50, maximum)}), 2},
        {"no presentation context", 1, Cat({application, Item(0x50, Cat({maximum, implementation}))}), 4},
        {"no maximum length", 1, Cat({application, context, Item(0x50, implementation)}), 8},
        {"no user information", 1, Cat({application, context}), 8},
        {"nothing", 0, Bytes(), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const Bytes bytes = Pdu(0x01, Cat({U16(c.nVersion), U16(0), Padded("CALLED"), Padded("CALLING"), Zeros(32), c.items}));
        RequestAssociatePDU request;
        ErrorLog errorlog;
        int32_t nFlags = -1;
        ASSERT_TRUE(Read(bytes, request, errorlog, &nFlags)) << Log(errorlog);
        EXPECT_EQ(nFlags, c.nFlags);
        EXPECT_EQ(errorlog.NumErrors(), 0);
        EXPECT_EQ(request.GetProtocolVersion(), c.nVersion);
        EXPECT_EQ(request.HasMaximumLength(), (c.nFlags & 8) == 0);
        if (c.nFlags & 8) {
            EXPECT_EQ(request.GetMaximumLength(), 0u);
        }
        // Read without flags: the same success.
        RequestAssociatePDU plain;
        EXPECT_TRUE(Read(bytes, plain));
    }
}

// What a reader takes leniently: padded titles and UIDs (spaces, NULs), reserved
// bytes not zero, unknown items and sub-items, a rejected context of an accept
// without transfer syntax; the file is left after the body.
TEST(PDUAssociate, ReaderLeniency)
{
    const Bytes request = Pdu(
        0x01, Cat({U16(1), Ascii("xx"), Ascii(std::string("  CALLED\0\0\0\0\0\0\0\0", 16)), Ascii("CALLING         "), Bytes(32, 0xEE),
                   Item(0x10, Cat({Ascii(kDicomContext), U8(0)})), Item(0x77, Ascii("unknown item")),
                   Item(0x20, Cat({U8(1), U8(0xFF), U8(0xFF), U8(0xFF), Item(0x30, Ascii("1.2.840.10008.1.1 ")),
                                   Item(0x99, Ascii("?")), Item(0x40, Cat({Ascii(kExplicitLE), U8(0)}))})),
                   Item(0x50, Cat({Item(0x5A, Ascii("future")), Item(0x51, U32(0)), Item(0x52, Ascii(std::string("1.2.3\0", 6))),
                                   Item(0x59, U16(0))}))}));
    RequestAssociatePDU rq;
    ErrorLog errorlog;
    int32_t nFlags = -1;
    ASSERT_TRUE(Read(request, rq, errorlog, &nFlags)) << Log(errorlog);
    EXPECT_EQ(nFlags, 0);
    EXPECT_EQ(Text(rq.GetCalledApplicationEntity()), "CALLED");
    EXPECT_EQ(Text(rq.GetCallingApplicationEntity()), "CALLING");
    EXPECT_EQ(Text(rq.GetApplicationContextName()), kDicomContext);
    EXPECT_EQ(Text(rq.GetImplementationClassUID()), "1.2.3");
    EXPECT_FALSE(rq.HasUserIdentityServerResponse());  // an accept's sub-item in a request: skipped
    uint8_t nID = 0;
    DcsUniqueIdentifier uid;
    Array1D<DcsUniqueIdentifier> syntaxes;
    ASSERT_TRUE(rq.GetPresentationContext(0, nID, uid, syntaxes));
    EXPECT_EQ(Text(uid), kVerification);
    EXPECT_EQ(Strings(syntaxes), std::vector<std::string>{kExplicitLE});

    const Bytes accept = Pdu(0x02, Cat({AssociateFixed("", ""), Item(0x10, Ascii(kDicomContext)),
                                        Item(0x21, Cat({U8(1), U8(0), U8(4), U8(0)})), AcceptContext(3, 2, ""),
                                        Item(0x50, Cat({Item(0x51, U32(0)), Item(0x58, U8(1))}))}));
    AcceptAssociatePDU ac;
    ASSERT_TRUE(Read(accept, ac, errorlog, &nFlags)) << Log(errorlog);
    EXPECT_EQ(nFlags, 0);
    uint8_t nResult = 9;
    ASSERT_TRUE(ac.GetPresentationContext(0, nResult, nID, uid));
    EXPECT_EQ(nResult, 4);
    EXPECT_EQ(Text(uid), "");
    EXPECT_FALSE(ac.HasUserIdentity());  // a request's sub-item in an accept: skipped

    // The reader takes the body only: the bytes behind it stay for the next read.
    Abort abort;
    abort.SetSourceAndReason(0, 0);
    const Bytes twice = Cat({Write(abort), Write(abort)});
    MemoryFile file;
    file.OpenReadingWriting("two");
    file.SetEndian(1);
    file.Write(static_cast<const void*>(twice.data()), twice.size());
    file.SeekToBeginning();
    for (int i = 0; i < 2; ++i) {
        PDUHeader header;
        ASSERT_TRUE(header.Read(file));
        EXPECT_EQ(header.GetPDUType(), 7);
        EXPECT_EQ(header.GetPDULength(), 4u);
        Abort back;
        ASSERT_TRUE(back.Read(file, header, errorlog)) << Log(errorlog);
    }
    PDUHeader header;
    header.SetPDUType(9);
    EXPECT_FALSE(header.Read(file));
    EXPECT_EQ(header.GetPDUType(), 9);
}
