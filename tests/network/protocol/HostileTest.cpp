// Hostile PDUs: lengths of 0xFFFFFFFF, lengths past the received body, item and
// sub-item lengths past their parents, 300 presentation contexts, even and repeated
// IDs, values outside their ranges. Each read fails with its message and leaves the
// PDU reset; a valid request cut at every byte is refused or read, never overread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PDUTestUtil.h"

using namespace ZORVA;
using namespace ZORVA::Network;
using namespace PDUTest;

namespace HostileTest {

Bytes Association(uint8_t nType, const Bytes& items)
{
    return Pdu(nType, Cat({AssociateFixed("CALLED", "CALLING"), items}));
}

const Bytes kApplication = Item(0x10, Ascii(kDicosContext));
const Bytes kUser = Item(0x50, Item(0x51, U32(16384)));

Bytes Request(const Bytes& contextsAndUser) { return Association(0x01, Cat({kApplication, contextsAndUser})); }

Bytes WithLength(Bytes bytes, uint32_t nLength)
{
    const Bytes length = U32(nLength);
    std::copy(length.begin(), length.end(), bytes.begin() + 2);
    return bytes;
}

std::unique_ptr<PDUBase> Make(uint8_t nType)
{
    switch (nType) {
        case 1: return std::make_unique<RequestAssociatePDU>();
        case 2: return std::make_unique<AcceptAssociatePDU>();
        case 3: return std::make_unique<RejectAssociatePDU>();
        case 5: return std::make_unique<ReleaseRQ>();
        case 6: return std::make_unique<ReleaseRP>();
        default: return std::make_unique<Abort>();
    }
}

}  // namespace HostileTest

TEST(PDUHostile, ReadsFailCleanly)
{
    using namespace HostileTest;
    const Bytes context = RequestContext(1, kVerification, {kExplicitLE});
    Bytes many;
    for (int i = 0; i < 300; ++i)
        many = Cat({many, RequestContext(static_cast<uint8_t>((2 * i + 1) & 0xFF), kVerification, {kExplicitLE})});
    const Bytes valid = Request(Cat({context, kUser}));

    const struct {
        const char* pName;
        uint8_t nReader;  // PDU type of the reader
        Bytes bytes;
        std::string strMessage;
    } cases[] = {
        {"request length 0xFFFFFFFF", 1, WithLength(valid, 0xFFFFFFFF),
         "RequestAssociatePDU::Read - PDU length 4294967295 outside the limits 68 to 65536"},
        {"request length past the body", 1, WithLength(valid, static_cast<uint32_t>(valid.size())),
         "exceeds the " + std::to_string(valid.size() - 6) + " bytes of the received body"},
        {"request shorter than its fixed part", 1, Pdu(0x01, Zeros(67)), "PDU length 67 outside the limits 68 to 65536"},
        {"accept to the request reader", 1, WithLength(Association(0x02, kApplication), 95),
         "Received PDU type 0x02 (A-Associate-AC), expected 0x01 (A-Associate-RQ)"},
        {"item past the body", 1, Request(Cat({context, Item(0x50, Bytes()), U8(0x50), U8(0), U16(9), Zeros(4)})),
         "User Information item length 9 runs past the PDU body (4 bytes left)"},
        {"three bytes after the last item", 1, Request(Cat({context, kUser, Zeros(3)})),
         "3 bytes left in the PDU body, too few for an item header"},
        {"abstract syntax past its context", 1,
         Request(Cat({Item(0x20, Cat({U8(1), Zeros(3), U8(0x30), U8(0), U16(200), Ascii("1.2")})), kUser})),
         "Abstract Syntax RQ item length 200 runs past the presentation context item (3 bytes left)"},
        {"sub-item past the user information", 1,
         Request(Cat({context, Item(0x50, Cat({U8(0x52), U8(0), U16(0xFFFF), Ascii("1.2.3")}))})),
         "Implementation Class UID RQ item length 65535 runs past the User Information item (5 bytes left)"},
        {"300 presentation contexts", 1, Request(Cat({many, kUser})), "Presentation context ID 1 repeated"},
        {"even ID", 1, Request(Cat({RequestContext(2, kVerification, {kExplicitLE}), kUser})),
         "Presentation context ID 2 is even"},
        {"ID 0", 1, Request(Cat({RequestContext(0, kVerification, {kExplicitLE}), kUser})),
         "Presentation context ID 0 is even"},
        {"context item of 3 bytes", 1, Request(Cat({Item(0x20, Zeros(3)), kUser})),
         "Presentation Context RQ item of 3 bytes, too short"},
        {"context without abstract syntax", 1, Request(Cat({Item(0x20, Cat({U8(1), Zeros(3), Item(0x40, Ascii(kExplicitLE))})), kUser})),
         "Presentation context ID 1 without abstract syntax"},
        {"context without transfer syntax", 1, Request(Cat({Item(0x20, Cat({U8(1), Zeros(3), Item(0x30, Ascii(kVerification))})), kUser})),
         "Presentation context ID 1 without transfer syntax"},
        {"two abstract syntaxes", 1,
         Request(Cat({Item(0x20, Cat({U8(1), Zeros(3), Item(0x30, Ascii(kVerification)), Item(0x30, Ascii(kVerification)),
                                      Item(0x40, Ascii(kExplicitLE))})),
                      kUser})),
         "Presentation context ID 1: abstract syntax repeated"},
        {"empty transfer syntax", 1, Request(Cat({RequestContext(1, kVerification, {""}), kUser})),
         "Presentation context ID 1: empty transfer syntax"},
        {"NUL inside a UID", 1, Request(Cat({RequestContext(1, std::string("1.2\0.3", 6), {kExplicitLE}), kUser})),
         "Abstract Syntax RQ item holds a NUL byte inside its text"},
        {"NUL inside a title", 1,
         Pdu(0x01, Cat({U16(1), U16(0), Ascii(std::string("CAL\0LED", 7)), Zeros(9), Padded("CALLING"), Zeros(32)})),
         "The called AE title holds a NUL byte"},
        {"two user information items", 1, Request(Cat({context, kUser, kUser})), "User Information item repeated"},
        {"maximum length of 3 bytes", 1, Request(Cat({context, Item(0x50, Item(0x51, Zeros(3)))})),
         "Maximum Length sub-item of 3 bytes, expected 4"},
        {"maximum length repeated", 1, Request(Cat({context, Item(0x50, Cat({Item(0x51, U32(1)), Item(0x51, U32(2))}))})),
         "Maximum Length sub-item repeated"},
        {"asynchronous window of 5 bytes", 1, Request(Cat({context, Item(0x50, Item(0x53, Zeros(5)))})),
         "Asynchronous Operations sub-item of 5 bytes, expected 4"},
        {"role UID past its sub-item", 1,
         Request(Cat({context, Item(0x50, Item(0x54, Cat({U16(0xFFFF), Ascii("1.2"), U8(1), U8(0)})))})),
         "Role Selection Negotiation sub-item: SOP class UID length 65535 does not fit the sub-item"},
        {"role value 2", 1, Request(Cat({context, Item(0x50, Item(0x54, Cat({U16(3), Ascii("1.2"), U8(2), U8(0)})))})),
         "Role Selection Negotiation sub-item: invalid roles SCU 2, SCP 0"},
        {"identity primary field past its sub-item", 1,
         Request(Cat({context, Item(0x50, Item(0x58, Cat({U8(2), U8(0), U16(0xFFFF), Ascii("user"), U16(0)})))})),
         "User Identity Extended Negotiation RQ sub-item: field lengths do not fit the sub-item"},
        {"identity with bytes after its fields", 1,
         Request(Cat({context, Item(0x50, Item(0x58, Cat({U8(1), U8(0), U16(1), Ascii("u"), U16(0), U8(7)})))})),
         "User Identity Extended Negotiation RQ sub-item: field lengths do not fit the sub-item"},
        {"identity repeated", 1,
         Request(Cat({context, Item(0x50, Cat({Item(0x58, Cat({U8(1), U8(0), U16(1), Ascii("u"), U16(0)})),
                                               Item(0x58, Cat({U8(1), U8(0), U16(1), Ascii("v"), U16(0)}))}))})),
         "User Identity Extended Negotiation RQ sub-item repeated"},
        {"server response past its sub-item", 2,
         Association(0x02, Cat({kApplication, AcceptContext(1, 0, kExplicitLE), Item(0x50, Item(0x59, U16(9)))})),
         "User Identity Extended Negotiation AC sub-item: response length does not fit the sub-item"},
        {"accept result 5", 2, Association(0x02, Cat({kApplication, AcceptContext(1, 5, kExplicitLE), kUser})),
         "Presentation context ID 1: invalid result 5"},
        {"accepted context without transfer syntax", 2,
         Association(0x02, Cat({kApplication, Item(0x21, Cat({U8(1), Zeros(3)})), kUser})),
         "Accepted presentation context ID 1 without transfer syntax"},
        {"accepted context with an empty one", 2, Association(0x02, Cat({kApplication, AcceptContext(1, 0, ""), kUser})),
         "Accepted presentation context ID 1 without transfer syntax"},
        {"accept with two transfer syntaxes", 2,
         Association(0x02, Cat({kApplication,
                                Item(0x21, Cat({U8(1), Zeros(3), Item(0x40, Ascii(kExplicitLE)), Item(0x40, Ascii(kImplicitLE))})),
                                kUser})),
         "Presentation context ID 1 with 2 transfer syntaxes"},
        {"accept even ID", 2, Association(0x02, Cat({kApplication, AcceptContext(4, 0, kExplicitLE), kUser})),
         "Presentation context ID 4 is even"},
        {"accept repeated ID", 2,
         Association(0x02, Cat({kApplication, AcceptContext(3, 0, kExplicitLE), AcceptContext(3, 0, kExplicitLE), kUser})),
         "Presentation context ID 3 repeated"},
        {"reject length 0xFFFFFFFF", 3, WithLength(Pdu(0x03, Cat({U8(0), U8(1), U8(1), U8(1)})), 0xFFFFFFFF),
         "RejectAssociatePDU::Read - PDU length 4294967295, expected 4"},
        {"reject of 5 bytes", 3, Pdu(0x03, Zeros(5)), "RejectAssociatePDU::Read - PDU length 5, expected 4"},
        {"reject result 3", 3, Pdu(0x03, Cat({U8(0), U8(3), U8(1), U8(1)})), "RejectAssociatePDU::Read - Invalid result 3"},
        {"reject source 0", 3, Pdu(0x03, Cat({U8(0), U8(1), U8(0), U8(1)})), "RejectAssociatePDU::Read - Invalid source 0"},
        {"reject as an abort", 3, Pdu(0x07, Zeros(4)),
         "RejectAssociatePDU::Read - Received PDU type 0x07 (A-Abort), expected 0x03 (A-Associate-RJ)"},
        {"release length 0xFFFFFFFF", 5, WithLength(Write(ReleaseRQ()), 0xFFFFFFFF),
         "ReleasePDUBase::Read - PDU length 4294967295, expected 4"},
        {"release body cut short", 6, Cat({U8(6), U8(0), U32(4), Zeros(2)}),
         "ReleasePDUBase::Read - PDU length 4 exceeds the 2 bytes of the received body"},
        {"release of the other kind", 6, Write(ReleaseRQ()),
         "ReleasePDUBase::Read - Received PDU type 0x05 (A-Release-RQ), expected 0x06 (A-Release-RP)"},
        {"abort length 0xFFFFFFFF", 7, Cat({U8(7), U8(0), U32(0xFFFFFFFF), Zeros(4)}),
         "Abort::Read - PDU length 4294967295, expected 4"},
        {"abort of 3 bytes", 7, Pdu(0x07, Zeros(3)), "Abort::Read - PDU length 3, expected 4"},
        {"abort source 3", 7, Pdu(0x07, Cat({U8(0), U8(0), U8(3), U8(0)})), "Abort::Read - Invalid source 3"},
        {"abort reason 3", 7, Pdu(0x07, Cat({U8(0), U8(0), U8(2), U8(3)})), "Abort::Read - Invalid reason 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        std::unique_ptr<PDUBase> pdu = Make(c.nReader);
        // A request reader that held a request before: the failed read resets it.
        auto* pRequest = dynamic_cast<RequestAssociatePDU*>(pdu.get());
        if (pRequest != nullptr) {
            ASSERT_TRUE(Read(valid, *pRequest));
            ASSERT_EQ(pRequest->GetNumberOfPresentationContextItems(), 1u);
        }
        ErrorLog errorlog;
        int32_t nFlags = 0;
        EXPECT_FALSE(Read(c.bytes, *pdu, errorlog, &nFlags));
        EXPECT_EQ(errorlog.NumErrors(), 1) << Log(errorlog);
        EXPECT_NE(Log(errorlog).find(c.strMessage), std::string::npos) << Log(errorlog);
        if (pRequest != nullptr) {
            EXPECT_EQ(pRequest->GetNumberOfPresentationContextItems(), 0u);
            EXPECT_EQ(Text(pRequest->GetCalledApplicationEntity()), "");
        }
    }
}

// A request with every field, cut at every byte: with its header's length kept the
// read is refused for the missing bytes; with the length of what is left it is
// refused or read, never past the bytes given (the body is an exact-size copy).
TEST(PDUHostile, RequestCutAtEveryByte)
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
    ASSERT_TRUE(BuildClientRequest(request, kSopEcho | kSopQR, "SCANNER_01", "DICOS_SERVER", "user", "secret"));
    ASSERT_TRUE(request.AddRoleSelection(DcsUniqueIdentifier(kVerification), 1, 1));
    request.SetAsynchronousOperationsWindow(1, 1);
    const Bytes bytes = Write(request);
    int nRead = 0;
    for (std::size_t n = 6; n < bytes.size(); ++n) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        RequestAssociatePDU back;
        ErrorLog errorlog;
        ASSERT_FALSE(Read(cut, back, errorlog)) << n;
        ASSERT_NE(Log(errorlog).find("bytes of the received body"), std::string::npos) << n;

        ErrorLog shortLog;
        if (Read(HostileTest::WithLength(cut, static_cast<uint32_t>(n - 6)), back, shortLog))
            ++nRead;
        else
            ASSERT_EQ(shortLog.NumErrors(), 1) << n;
    }
    // Only cuts at the ends of items read (without what followed).
    EXPECT_GT(nRead, 0);
    EXPECT_LT(nRead, 10);
}
