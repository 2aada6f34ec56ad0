// Utilities next to the paths: allocation callbacks, data records, clocks,
// text splitting and the tag-group predicate.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/Utils.h"
#include "modality/aggregates/CTModule.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

using namespace ZORVA;

namespace {

CT* NullCT() { return nullptr; }
CT* FakeCT() { return reinterpret_cast<CT*>(0x1000); }
CT* ThrowingCT() { throw std::runtime_error("no"); }
DX* FakeDX() { return reinterpret_cast<DX*>(0x2000); }
DX* ThrowingDX() { throw std::runtime_error("no"); }
CTModule* ThrowingCTModule() { throw std::runtime_error("no"); }
AIT3D* ThrowingAIT3D() { throw std::runtime_error("no"); }
AIT2D* ThrowingAIT2D() { throw std::runtime_error("no"); }
QR* ThrowingQR() { throw std::runtime_error("no"); }
TDR* ThrowingTDR() { throw std::runtime_error("no"); }

}  // namespace

TEST(APIAllocatorsTest, CallbacksCopiesAndFallback) {
    Utils::APIAllocators allocators;
    EXPECT_EQ(allocators.m_pfnCT, nullptr);
    allocators.m_pfnCT = &FakeCT;
    EXPECT_EQ(allocators.AllocateCT(), reinterpret_cast<CT*>(0x1000));
    allocators.m_pfnCT = &NullCT;
    EXPECT_EQ(allocators.AllocateCT(), nullptr);  // a callback's null is returned unchanged

    Utils::APIAllocators other;
    other.m_pfnCT = &FakeCT;
    allocators.m_pfnDX = &FakeDX;
    allocators.SetAllocators(other);  // only the CT callback is set there
    EXPECT_EQ(allocators.m_pfnCT, &FakeCT);
    EXPECT_EQ(allocators.m_pfnDX, &FakeDX);
    Utils::APIAllocators copy(allocators);
    EXPECT_EQ(copy.m_pfnDX, &FakeDX);
    const auto& self = copy;  // clang warns on a plain "copy = copy"
    copy = self;
    EXPECT_EQ(copy.m_pfnCT, &FakeCT);
    copy.FreeMemory();
    EXPECT_EQ(copy.m_pfnCT, nullptr);
    EXPECT_EQ(copy.m_pfnDX, nullptr);

    // The CT aggregate and the user-level CT, AIT3D, AIT2D, DX, QR and TDR construct: without a callback, and when
    // their callback throws.
    for (bool bThrowing : {false, true}) {
        Utils::APIAllocators allocators;
        if (bThrowing) {
            allocators.m_pfnCTModule = &ThrowingCTModule;
            allocators.m_pfnCT = &ThrowingCT;
            allocators.m_pfnAIT3D = &ThrowingAIT3D;
            allocators.m_pfnAIT2D = &ThrowingAIT2D;
            allocators.m_pfnDX = &ThrowingDX;
            allocators.m_pfnQR = &ThrowingQR;
            allocators.m_pfnTDR = &ThrowingTDR;
        }
        std::unique_ptr<CTModule> pModule(allocators.AllocateCTModule());
        ASSERT_NE(pModule, nullptr);
        EXPECT_STREQ(pModule->GetSopCommonModule().GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.1");
        std::unique_ptr<CT> pCT(allocators.AllocateCT());
        ASSERT_NE(pCT, nullptr);
        EXPECT_EQ(pCT->GetModality(), IODCommon::enumCT);
        EXPECT_EQ(pCT->GetNumberOfSections(), 0u);
        std::unique_ptr<AIT3D> pAIT3D(allocators.AllocateAIT3D());
        ASSERT_NE(pAIT3D, nullptr);
        EXPECT_EQ(pAIT3D->GetModality(), IODCommon::enumAIT3D);
        std::unique_ptr<AIT2D> pAIT2D(allocators.AllocateAIT2D());
        ASSERT_NE(pAIT2D, nullptr);
        EXPECT_EQ(pAIT2D->GetModality(), IODCommon::enumAIT2D);
        std::unique_ptr<DX> pDX(allocators.AllocateDX());
        ASSERT_NE(pDX, nullptr);
        EXPECT_EQ(pDX->GetModality(), IODCommon::enumDX);
        std::unique_ptr<QR> pQR(allocators.AllocateQR());
        ASSERT_NE(pQR, nullptr);
        EXPECT_EQ(pQR->GetModality(), IODCommon::enumQR);
        EXPECT_EQ(pQR->GetNumberOfMeasurements(), 0u);
        std::unique_ptr<TDR> pTDR(allocators.AllocateTDR());
        ASSERT_NE(pTDR, nullptr);
        EXPECT_EQ(pTDR->GetModality(), IODCommon::enumTDR);
    }
}

TEST(DicosDataBaseTest, FreeMemoryAndEquality) {
    Utils::DicosDataBase a;
    a.SetClientIP(DcsString("10.0.0.1"));
    a.SetServerIP(DcsString("10.0.0.2"));
    a.SetClientPort(1234);
    a.SetServerPort(104);
    a.SetSessionID(DcsString("S1"));
    a.SetClientApplicationName(DcsString("APP"));
    a.SetTransferDuration(5);
    a.SetDataSize(6);
    a.SetQueueDelay(7);
    a.GetDeliveryTime()->nYear = 2024;
    Utils::DicosDataBase b = a;
    b.SetSessionID(DcsString("S2"));
    b.GetTransferStartTime()->nSecond = 9;
    EXPECT_TRUE(a == b);  // session ID and times take no part
    b.SetDataSize(8);
    EXPECT_TRUE(a != b);
    a.FreeMemory();
    EXPECT_TRUE(a.GetClientIP().IsEmpty());
    EXPECT_TRUE(a.GetServerIP().IsEmpty());
    EXPECT_EQ(a.GetClientPort(), 0);
    EXPECT_EQ(a.GetServerPort(), 0u);
    EXPECT_EQ(a.GetTransferDuration(), 0u);
    EXPECT_EQ(a.GetDataSize(), 0u);
    EXPECT_EQ(a.GetQueueDelay(), 0u);
    EXPECT_TRUE(a.GetSessionID() == "S1");
    EXPECT_TRUE(a.GetClientApplicationName() == "APP");
    EXPECT_EQ(a.GetDeliveryTime()->nYear, 2024);
}

TEST(SessionDataTest, SixLines) {
    Utils::SessionData data;
    data.m_strClientApplicationName = "SCANNER";
    data.m_strClientIP = "127.0.0.1";
    data.m_nClientPort = 40000;
    data.m_strServerIP = "127.0.0.2";
    data.m_nServerPort = 104;
    data.m_strSessionID = "42";
    EXPECT_EQ(data.ToString(),
              "ClientAppName SCANNER\nClientIp 127.0.0.1\nClientPort 40000\nServerIP 127.0.0.2\n"
              "ServerPort 104\nSessionID 42\n");
}

TEST(ClockTest, CountersAndTimeStamps) {
    EXPECT_EQ(GetMillisecondCounter(), 0u);
    SleepMilliseconds(120);
    const uint64_t nCounter = GetMillisecondCounter();
    EXPECT_GE(nCounter, 115u);
    EXPECT_LT(nCounter, 2000u);
    const int64_t nMicro = Utils::GetElapsedMicroseconds();
    const uint64_t nMilli = Utils::GetElapsedMilliseconds();
    EXPECT_GE(nMicro, 0);
    EXPECT_GE(nMilli, static_cast<uint64_t>(nMicro / 1000));
    EXPECT_LE(nMilli, static_cast<uint64_t>(nMicro / 1000) + 50);
    EXPECT_GT(Utils::GetLoadTime(), 1600000000000000ull);

    Utils::TimeStamp time;
    Utils::GetCurrentUTCTime(time);
    EXPECT_GE(time.nYear, 2024);
    EXPECT_GE(time.nMonth, 1);
    EXPECT_LE(time.nMonth, 12);
    EXPECT_LE(time.nMillisecond, 999);
    Utils::ClearTime(time);
    EXPECT_EQ(time.nYear, 0);
    EXPECT_EQ(time.nMillisecond, 0);
}

TEST(TextTest, SplitAndTrim) {
    struct Case {
        const char* pText;
        char cLeading, cTrailing;
        std::vector<std::string> vTokens;
    };
    const Case aCases[] = {
        {"a:b", 0, 0, {"a", "b"}},
        {"a::b", 0, 0, {"a", "", "b"}},
        {"a:", 0, 0, {"a"}},
        {"", 0, 0, {}},
        {"a : b", ' ', ' ', {"a", "b"}},
        {"xxaxx:x", 'x', 0, {"axx", ""}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pText);
        std::vector<DcsString> vOut = {DcsString("stale")};
        SplitString(DcsString(c.pText), vOut, ':', c.cLeading, c.cTrailing);
        std::vector<std::string> vGot;
        for (const DcsString& s : vOut) vGot.push_back(s.Get());
        EXPECT_EQ(vGot, c.vTokens);
    }
    EXPECT_EQ(TrimLeft("..a..", '.'), "a..");
    EXPECT_EQ(TrimRight("..a..", '.'), "..a");
    EXPECT_EQ(Trim("..a..", '.'), "a");
    EXPECT_EQ(Trim("....", '.'), "");
}

TEST(TagGroupTest, CommandAndMetaGroups) {
    EXPECT_TRUE(Utils::IsCommandOrFileMetaGroup(Tag(0x0000, 0x0100)));
    EXPECT_TRUE(Utils::IsCommandOrFileMetaGroup(Tag(0x0002, 0x0010)));
    EXPECT_FALSE(Utils::IsCommandOrFileMetaGroup(Tag(0x0008, 0x0016)));
}

namespace {
AttributeManager* ThrowingManager() { throw std::bad_alloc(); }
}  // namespace

TEST(APIAllocatorsTest, AttributeManagerFallsBackOnConstruction) {
    Utils::APIAllocators allocators;
    AttributeManager* pManager = allocators.AllocateAttributeManager();
    EXPECT_NE(pManager, nullptr);
    delete pManager;
    allocators.m_pfnAttributeManager = &ThrowingManager;
    pManager = allocators.AllocateAttributeManager();
    EXPECT_NE(pManager, nullptr);
    delete pManager;
}
