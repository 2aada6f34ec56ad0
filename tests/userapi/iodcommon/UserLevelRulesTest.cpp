// The rules every user-level class follows, as one table of classes (a typed test): the
// hooks run on every read, write, Validate and module initialisation, and a false one
// acts as its class's rule says (rule 1); a read and a module
// initialisation start from FreeMemory, where the class's rule says so (rule 2);
// Validate is true exactly when Write would encode, with the write's messages (rule 3),
// an error of WriteToModules among them (rule 4); every send form fails with the error
// of the missing network layer while none is installed (rule 5).
//
// Each user-level class adds its row: a RuleTraits specialization and its name in
// RuleTypes. Until the toolkit has one, CTOverIODCommon stands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../modules/PeerUtil.h"
#include "../ait/AIT2DTestUtil.h"
#include "../ait/AIT3DTestUtil.h"
#include "../ct/CTTestUtil.h"
#include "../dx/DXTestUtil.h"
#include "../qr/QRTestUtil.h"
#include "../tdr/TDRTestUtil.h"
#include "UserObjectTestUtil.h"
#include "core/MemoryFile.h"
#include "userapi/UserNetworkSend.h"

using namespace ZORVA;
using namespace UserTest;

namespace user_level_rules_test {

// What a false ReadDerived_internal does to a read and to a module initialisation:
// both fail after every other step (Fails: CT, AIT3D); both go on as if it had
// returned true (Ignored: AIT2D, DX); the read fails before the shared values and the
// class's own members while the initialisation fills them and fails (StopsRead, TDR);
// the read stops so, while the initialisation goes on as if true (StopsReadOnly, QR).
// kReadHookMessage is what the class logs then (null: nothing).
enum class ReadHookRule { Fails, Ignored, StopsRead, StopsReadOnly };

// What a false WriteDerived_internal does to a write and to Validate: both fail with
// kWriteHookMessage (Fails: QR, TDR); the message is logged and both go on as if the
// hook had returned true (Logged: CT); nothing is logged and both go on (Ignored:
// AIT3D, AIT2D, DX).
enum class WriteHookRule { Fails, Logged, Ignored };

// What the table needs of one class.
template <class Object>
struct RuleTraits;

template <>
struct RuleTraits<CTOverIODCommon> {
    typedef CTModule Module;
    // The parameter of the class's ReadDerived_internal.
    typedef const CTModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = CTOverIODCommon::kWriteHookMessage;
    static constexpr const char* kReadHookMessage = CTOverIODCommon::kReadHookMessage;
    // Rule 2 holds for DX, TDR, QR and AIT2D; CT and AIT3D reset by their own rules.
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = false;
    static constexpr ReadHookRule kReadHook = ReadHookRule::Fails;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Fails;

    // An object that Write encodes.
    static void MakeValid(CTOverIODCommon& object) { MakeWritable(object); }
    // Values of the class's own that its aggregate refuses, by name.
    static std::vector<std::pair<std::string, std::function<void(CTOverIODCommon&)>>> OwnRefusals()
    {
        return {{"frame of reference without UID",
                 [](CTOverIODCommon& o) { o.CTPart().GetFrameOfReference().FreeMemory(); }},
                {"image of no pixel format",
                 [](CTOverIODCommon& o) { o.CTPart().SetImage(AggregateTest::CTImageOf<unsigned short>(12)); }}};
    }
    static bool Initialize(CTOverIODCommon& object, const CTModule& module, ErrorLog& errorlog)
    {
        return object.Initialize(module, errorlog);
    }
};

template <>
struct RuleTraits<CT> {
    typedef CTModule Module;
    typedef const CTModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = "WriteDerived_internal returned false";
    static constexpr const char* kReadHookMessage = nullptr;
    // A CT read resets the CT values and sections; the shared values are replaced.
    static constexpr bool kReadStartsFromFreeMemory = false;
    static constexpr bool kUnreadableKeepsObject = false;
    static constexpr ReadHookRule kReadHook = ReadHookRule::Fails;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Logged;

    static void MakeValid(CT& object)
    {
        CTTest::MakeValidCT(object);
        CTTest::AddPatternSection(object, 4, 3, 2, 0.0f);
    }
    static std::vector<std::pair<std::string, std::function<void(CT&)>>> OwnRefusals()
    {
        return {{"RGB", [](CT& o) { o.SetPhotometricInterpretation(ImagePixelMacro::enumRGB); }},
                {"pixel presentation 0",
                 [](CT& o) {
                     o.GetSectionByIndex(0)->SetImagePixelPresentation(
                         CommonImageDescription::enumUnknownPixelPresentation);
                 }},
                {"no frame of reference", [](CT& o) { o.SetFrameOfReferenceUID(DcsUniqueIdentifier()); }}};
    }
    static bool Initialize(CT& object, const CTModule& module, ErrorLog& errorlog)
    {
        CTModule copy(module);
        std::vector<CTModule*> vSeries(1, &copy);
        return object.Initialize(vSeries, errorlog, true);
    }
};

template <>
struct RuleTraits<AIT3D> {
    typedef AIT3DModule Module;
    typedef const AIT3DModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = nullptr;
    static constexpr const char* kReadHookMessage = nullptr;
    // Initialize, and through it every read, starts from FreeMemory.
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = true;
    static constexpr ReadHookRule kReadHook = ReadHookRule::Fails;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Ignored;

    static void MakeValid(AIT3D& object)
    {
        AIT3DTest::MakeValidAIT3D(object);
        AIT3DTest::AddPatternSection(object, 4, 3, 2, 0.0f);
    }
    static std::vector<std::pair<std::string, std::function<void(AIT3D&)>>> OwnRefusals()
    {
        return {{"AIT device type 0", [](AIT3D& o) { o.SetAITDeviceType(0); }},
                {"pixel presentation 0", [](AIT3D& o) { o.GetSectionByIndex(0)->SetImagePixelPresentation(0); }},
                {"sections of two pixel types",
                 [](AIT3D& o) { o.AddSection(4, 3, 1, ImageDataBase::enumFloat); }}};
    }
    static bool Initialize(AIT3D& object, const AIT3DModule& module, ErrorLog& errorlog)
    {
        AIT3DModule copy(module);
        std::vector<AIT3DModule*> vSeries(1, &copy);
        return object.Initialize(vSeries, errorlog, true);
    }
};

template <>
struct RuleTraits<AIT2D> {
    typedef AIT2DModule Module;
    typedef const AIT2DModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = nullptr;
    static constexpr const char* kReadHookMessage = nullptr;
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = true;
    static constexpr ReadHookRule kReadHook = ReadHookRule::Ignored;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Ignored;

    static void MakeValid(AIT2D& object) { AIT2DTest::MakeValidAIT2D(object); }
    static std::vector<std::pair<std::string, std::function<void(AIT2D&)>>> OwnRefusals()
    {
        return {{"signed pixel data",
                 [](AIT2D& o) {
                     Image2D image;
                     image = Array2D<short>(4, 4);
                     o.SetPixelData(image);
                 }},
                {"palettes of different sizes",
                 [](AIT2D& o) {
                     o.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor);
                     o.GetRedLUT().SetSize(4, false);
                 }},
                {"presentation intent 0", [](AIT2D& o) { o.SetPresentationIntentType(0); }}};
    }
    static bool Initialize(AIT2D& object, const AIT2DModule& module, ErrorLog& errorlog)
    {
        AIT2DModule copy(module);
        return object.Initialize(copy, errorlog, true);
    }
};

template <>
struct RuleTraits<DX> {
    typedef DXModule Module;
    typedef const DXModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = nullptr;
    static constexpr const char* kReadHookMessage = nullptr;
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = true;
    static constexpr ReadHookRule kReadHook = ReadHookRule::Ignored;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Ignored;

    static void MakeValid(DX& object) { DXTest::MakeValidDX(object); }
    static std::vector<std::pair<std::string, std::function<void(DX&)>>> OwnRefusals()
    {
        return {{"signed pixel data",
                 [](DX& o) {
                     Image2D image;
                     image = Array2D<short>(4, 4);
                     o.SetXRayData(image);
                 }},
                {"palettes of different sizes",
                 [](DX& o) {
                     o.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor);
                     o.GetRedLUT().SetSize(4, false);
                 }},
                {"pixel spacing without description",
                 [](DX& o) { o.SetPixelSpacing(0.5f, 0.25f, DcsLongString()); }},
                {"frame of reference without UID",
                 [](DX& o) {
                     o.UseFrameOfReference();
                     o.SetFrameOfReferenceUID(DcsUniqueIdentifier());
                 }}};
    }
    static bool Initialize(DX& object, const DXModule& module, ErrorLog& errorlog)
    {
        DXModule copy(module);
        return object.Initialize(copy, errorlog, true);
    }
};

template <>
struct RuleTraits<QR> {
    typedef QRModule Module;
    typedef const QRModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = "QR::WriteDerived_internal returned false";
    static constexpr const char* kReadHookMessage = "QR::ReadDerived_internal returned false";
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = true;
    static constexpr ReadHookRule kReadHook = ReadHookRule::StopsReadOnly;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Fails;

    static void MakeValid(QR& object) { QRTest::MakeValidQR(object); }
    static std::vector<std::pair<std::string, std::function<void(QR&)>>> OwnRefusals()
    {
        return {{"InChI key of 26 characters",
                 [](QR& o) {
                     QR::Measurement m;
                     ASSERT_TRUE(o.GetMeasurement(1, m));
                     m.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSAN");
                     o.SetMeasurement(1, m);
                 }},
                {"polygon of one point",
                 [](QR& o) {
                     o.SetMeasurement(0, QRTest::MakeMeasurement(QRTest::kTNTKey, QRTest::kTNT, 1, 0.0f, 1.0f, 1.0));
                 }},
                {"no measurements", [](QR& o) { QRTest::MakeValidQR(o, QRTest::kRoot, false); }}};
    }
    static bool Initialize(QR& object, const QRModule& module, ErrorLog& errorlog)
    {
        return object.Initialize(module, errorlog, true);
    }
};

template <>
struct RuleTraits<TDR> {
    typedef TDRModule Module;
    typedef const TDRModule& ReadHookModule;
    static constexpr const char* kWriteHookMessage = "WriteDerived_internal returned false";
    static constexpr const char* kReadHookMessage = "ReadDerived_internal returned false";
    static constexpr bool kReadStartsFromFreeMemory = true;
    static constexpr bool kUnreadableKeepsObject = true;
    static constexpr ReadHookRule kReadHook = ReadHookRule::StopsRead;
    static constexpr WriteHookRule kWriteHook = WriteHookRule::Fails;

    static void MakeValid(TDR& object) { TDRTest::MakeValidTDR(object); }
    static std::vector<std::pair<std::string, std::function<void(TDR&)>>> OwnRefusals()
    {
        return {{"TDR type 0", [](TDR& o) { o.SetTDRType(TDRTypes::ThreatDetectionReport::enumUnknownTDRType); }},
                {"machine PTO without region",
                 [](TDR& o) { o.AddPotentialThreatObject(2, TDR::enumThreatTypeBaggage, 1); }},
                {"ALARM without PTOs", [](TDR& o) { o.DeleteAllPTOs(); }}};
    }
    static bool Initialize(TDR& object, const TDRModule& module, ErrorLog& errorlog)
    {
        return object.Initialize(module, errorlog, true);
    }
};

typedef ::testing::Types<CTOverIODCommon, CT, AIT3D, AIT2D, DX, QR, TDR> RuleTypes;

// The class with hooks that count their calls and give the result asked for.
template <class Object>
class Hooked : public Object {
public:
    typedef RuleTraits<Object> Traits;

    bool WriteDerived_internal(typename Traits::Module& /*module*/, ErrorLog& /*errorlog*/) override
    {
        ++m_nWriteCalls;
        return m_bWriteResult;
    }
    bool ReadDerived_internal(typename Traits::ReadHookModule /*module*/, ErrorLog& /*errorlog*/) override
    {
        ++m_nReadCalls;
        return m_bReadResult;
    }

    int m_nWriteCalls = 0;
    int m_nReadCalls = 0;
    bool m_bWriteResult = true;
    bool m_bReadResult = true;
};

// The lines of a, in their order, among those of b.
bool IsSubsequence(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    size_t j = 0;
    for (size_t i = 0; i < b.size() && j < a.size(); ++i)
        if (b[i] == a[j])
            ++j;
    return j == a.size();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

// An aggregate's read of a memory file, with a memory manager where its reads take one.
template <class Module>
auto ReadModule(Module& module, MemoryFile& memfile, ErrorLog& log, int) -> decltype(module.Read(memfile, log, nullptr))
{
    return module.Read(memfile, log, nullptr);
}
template <class Module>
bool ReadModule(Module& module, MemoryFile& memfile, ErrorLog& log, long)
{
    return module.Read(memfile, log);
}

// Write into a new memory file, left at its beginning for a read.
template <class Object>
bool WriteToMemory(Object& object, MemoryFile& memfile, ErrorLog& log)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = object.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
    memfile.SeekToBeginning();
    return bWritten;
}

}  // namespace user_level_rules_test

using namespace user_level_rules_test;

template <class Object>
class UserLevelRules : public ::testing::Test {
protected:
    typedef RuleTraits<Object> Traits;

    // A valid object written to memory, to read back.
    void WriteValid(MemoryFile& memfile)
    {
        Object object;
        Traits::MakeValid(object);
        object.SetScanID(DcsShortString("FROM-FILE"));
        ErrorLog log;
        ASSERT_TRUE(WriteToMemory(object, memfile, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(memfile.SeekToBeginning());
    }
};

TYPED_TEST_SUITE(UserLevelRules, RuleTypes);

TYPED_TEST(UserLevelRules, HooksRunOnEveryOperation)
{
    typedef RuleTraits<TypeParam> Traits;
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Hooked<TypeParam> object;
    Traits::MakeValid(object);
    ErrorLog log;
    MemoryFile memfile;
    EXPECT_TRUE(WriteToMemory(object, memfile, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(object.Validate(log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(object.Write(Filename(folder.Path() + "hooks.dcs"), log, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetErrorLog());
    EXPECT_EQ(object.m_nWriteCalls, 3);
    EXPECT_EQ(object.m_nReadCalls, 0);

    ASSERT_TRUE(memfile.SeekToBeginning());
    EXPECT_TRUE(object.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(object.Read(Filename(folder.Path() + "hooks.dcs"), log, nullptr)) << Text(log.GetErrorLog());
    typename Traits::Module module;
    ASSERT_TRUE(memfile.SeekToBeginning());
    ASSERT_TRUE(ReadModule(module, memfile, log, 0));
    EXPECT_TRUE(Traits::Initialize(object, module, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(object.m_nReadCalls, 3);
    EXPECT_EQ(object.m_nWriteCalls, 3);
    EXPECT_EQ(log.NumErrors(), 0);
}

TYPED_TEST(UserLevelRules, AFalseHookActsAsItsClassSays)
{
    typedef RuleTraits<TypeParam> Traits;
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The lines a false hook adds to the log of an operation that has nothing else to say.
    auto hookLines = [](const char* pMessage) {
        return pMessage ? std::vector<std::string>{ErrorLine(pMessage)} : std::vector<std::string>{};
    };
    const std::vector<std::string> writeHook = hookLines(Traits::kWriteHookMessage);
    const std::vector<std::string> readHook = hookLines(Traits::kReadHookMessage);

    Hooked<TypeParam> writer;
    Traits::MakeValid(writer);
    writer.m_bWriteResult = false;
    const bool bWriteFails = Traits::kWriteHook == WriteHookRule::Fails;
    auto expectWrite = [&](bool bResult, const ErrorLog& log) {
        EXPECT_EQ(bResult, !bWriteFails) << Text(log.GetErrorLog());
        if (bWriteFails)
            EXPECT_TRUE(IsSubsequence(writeHook, Errors(log))) << Text(log.GetErrorLog());
        else
            EXPECT_EQ(Errors(log), writeHook);
    };
    {
        ErrorLog log;
        MemoryFile memfile;
        expectWrite(WriteToMemory(writer, memfile, log), log);
    }
    {
        ErrorLog log;
        const std::string strPath = folder.Path() + "hooked.dcs";
        expectWrite(writer.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit), log);
        EXPECT_EQ(::access(strPath.c_str(), F_OK) == 0, !bWriteFails);
    }
    {
        ErrorLog log;
        expectWrite(writer.Validate(log), log);
    }

    MemoryFile memfile;
    this->WriteValid(memfile);
    Hooked<TypeParam> reader;
    reader.m_bReadResult = false;
    const bool bReadGoesOn = Traits::kReadHook == ReadHookRule::Ignored;
    const bool bReadStops =
        Traits::kReadHook == ReadHookRule::StopsRead || Traits::kReadHook == ReadHookRule::StopsReadOnly;
    const bool bInitializeGoesOn = bReadGoesOn || Traits::kReadHook == ReadHookRule::StopsReadOnly;
    {
        ErrorLog log;
        EXPECT_EQ(reader.Read(memfile, log, nullptr), bReadGoesOn) << Text(log.GetErrorLog());
        EXPECT_EQ(Errors(log), bReadGoesOn ? std::vector<std::string>{} : readHook);
        // The read's other steps ran, unless the hook stops it.
        EXPECT_EQ(Text(reader.GetScanID()) == "FROM-FILE", !bReadStops);
    }
    {
        ErrorLog log;
        typename Traits::Module module;
        ASSERT_TRUE(memfile.SeekToBeginning());
        ASSERT_TRUE(ReadModule(module, memfile, log, 0));
        Hooked<TypeParam> initialized;
        initialized.m_bReadResult = false;
        EXPECT_EQ(Traits::Initialize(initialized, module, log), bInitializeGoesOn);
        EXPECT_EQ(Errors(log), bInitializeGoesOn ? std::vector<std::string>{} : readHook);
        EXPECT_EQ(Text(initialized.GetScanID()), "FROM-FILE");
    }
}

// A data set that cannot be read leaves the object as it was, whatever it held (a CT
// resets its own values and sections first).
TYPED_TEST(UserLevelRules, AnUnreadableDataSetLeavesTheObject)
{
    typedef RuleTraits<TypeParam> Traits;
    if (!Traits::kUnreadableKeepsObject)
        GTEST_SKIP() << "this class resets as its own rule says";
    TypeParam object;
    Traits::MakeValid(object);
    object.SetScanID(DcsShortString("KEPT"));
    const TypeParam before(object);
    MemoryFile garbage;
    garbage.OpenReadingWriting(std::string());
    const char bytes[] = "not a DICOS stream at all";
    garbage.Write(bytes, sizeof(bytes));
    garbage.SeekToBeginning();
    ErrorLog log;
    EXPECT_FALSE(object.Read(garbage, log, nullptr));
    EXPECT_GT(log.NumErrors(), 0);
    EXPECT_EQ(Text(object.GetScanID()), "KEPT");
    EXPECT_TRUE(object == before);
    ErrorLog missing;
    EXPECT_FALSE(object.Read(Filename("/nonexistent-folder/absent.dcs"), missing, nullptr));
    EXPECT_TRUE(object == before);
}

TYPED_TEST(UserLevelRules, AReadStartsFromFreeMemory)
{
    typedef RuleTraits<TypeParam> Traits;
    if (!Traits::kReadStartsFromFreeMemory)
        GTEST_SKIP() << "this class resets as its own rule says";
    MemoryFile memfile;
    this->WriteValid(memfile);

    // Values the file does not carry, some behind presences that the read clears, some
    // in parts that only FreeMemory empties.
    auto changed = [] {
        TypeParam object;
        object.EnableItinerary();
        object.SetItineraryID(DcsLongString("OLD-ITINERARY"));
        object.SetOOIOwnerType(ObjectOfInspectionOwnerModule::enumOwnerBusiness);
        object.SetSeriesNumber(DcsInteger("99"));
        object.SetMachineTimeout(4.0f);
        object.AddPrinterName(DcsLongString("Old printer"));
        return object;
    };
    TypeParam fresh;
    ErrorLog log;
    ASSERT_TRUE(memfile.SeekToBeginning());
    ASSERT_TRUE(fresh.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());

    TypeParam read = changed();
    ASSERT_TRUE(memfile.SeekToBeginning());
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(read == fresh);
    EXPECT_EQ(Text(read.GetItineraryID()), "");
    EXPECT_EQ(read.GetOOIOwnerType(), fresh.GetOOIOwnerType());

    typename Traits::Module module;
    ASSERT_TRUE(memfile.SeekToBeginning());
    ASSERT_TRUE(ReadModule(module, memfile, log, 0));
    TypeParam initialized = changed();
    ASSERT_TRUE(Traits::Initialize(initialized, module, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(initialized == fresh);
    EXPECT_EQ(Text(initialized.GetItineraryID()), "");
}

TYPED_TEST(UserLevelRules, ValidateIsTrueExactlyWhenWriteEncodes)
{
    typedef RuleTraits<TypeParam> Traits;
    std::vector<std::pair<std::string, std::function<void(TypeParam&)>>> states = {
        {"valid", [](TypeParam& o) { Traits::MakeValid(o); }},
        {"new object (no OOI type)", [](TypeParam&) {}},
        {"refused shared value (written by WriteToModules)",
         [](TypeParam& o) {
             Traits::MakeValid(o);
             o.SetSeriesAcquisitionStatus(static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(9));
         }},
        {"empty OOI ID (refused by the aggregate only)",
         [](TypeParam& o) {
             Traits::MakeValid(o);
             o.SetOOIID(DcsLongString(""));
         }},
        {"write hook false",
         [](TypeParam& o) {
             Traits::MakeValid(o);
             static_cast<Hooked<TypeParam>&>(o).m_bWriteResult = false;
         }},
    };
    for (const auto& refusal : Traits::OwnRefusals())
        states.push_back({refusal.first, [refusal](TypeParam& o) {
                              Traits::MakeValid(o);
                              refusal.second(o);
                          }});
    for (const auto& state : states) {
        SCOPED_TRACE(state.first);
        Hooked<TypeParam> object;
        state.second(object);
        ErrorLog writeLog;
        MemoryFile memfile;
        const bool bWritten = WriteToMemory(object, memfile, writeLog);
        ErrorLog validateLog;
        EXPECT_EQ(object.Validate(validateLog), bWritten) << Text(validateLog.GetErrorLog());
        // Every message of the write, in its order; Validate goes on to the aggregate's
        // checks where a write stops before them.
        // (The memory road's own refusal of a scan without one group is not Validate's.)
        std::vector<std::string> written = Errors(writeLog);
        written.erase(std::remove_if(written.begin(), written.end(),
                                     [](const std::string& s) {
                                         return s.find("when writing to memory buffer") != std::string::npos;
                                     }),
                      written.end());
        const std::vector<std::string> validated = Errors(validateLog);
        EXPECT_TRUE(IsSubsequence(written, validated))
            << Text(writeLog.GetErrorLog()) << "\n" << Text(validateLog.GetErrorLog());
        EXPECT_FALSE(validated.empty() && !bWritten);
        const bool bEncodes = state.first == "valid" ||
                              (state.first == "write hook false" && Traits::kWriteHook != WriteHookRule::Fails);
        EXPECT_EQ(bWritten, bEncodes) << Text(writeLog.GetErrorLog());
    }
}

TYPED_TEST(UserLevelRules, EverySendFailsWithoutTheNetworkLayer)
{
    typedef RuleTraits<TypeParam> Traits;
    // The network layer that this program links installs itself at start: taken out
    // for the test, put back afterwards.
    struct Uninstalled {
        const UserNetworkSend* pInstalled = UserNetworkSend::Install(nullptr);
        ~Uninstalled() { UserNetworkSend::Install(pInstalled); }
    } uninstalled;
    ASSERT_EQ(UserNetworkSend::GetInstalled(), nullptr);
    TypeParam object;
    Traits::MakeValid(object);
    const std::vector<std::string> expected = {ErrorLine(UserNetworkSend::kMissingNetworkLayer)};
    {
        ErrorLog log;
        EXPECT_FALSE(object.SendOverNetwork(104, DcsString("127.0.0.1"), DcsApplicationEntity("US"),
                                            DcsApplicationEntity("THEM"), log, DcsString("user"), DcsString("pass")));
        EXPECT_EQ(Errors(log), expected);
    }
    // No client or manager can be made without the network layer: the sends never
    // touch the one they are given.
    alignas(std::max_align_t) unsigned char storage[256] = {};
    {
        ErrorLog log;
        EXPECT_FALSE(object.SendOverNetwork(*reinterpret_cast<Network::DcsClient*>(storage), log));
        EXPECT_EQ(Errors(log), expected);
    }
    {
        ErrorLog log;
        std::vector<ClientMetrics> times(2);
        EXPECT_EQ(object.SendOverNetwork(*reinterpret_cast<Network::DcsClientManager*>(storage), log, times), 0);
        EXPECT_EQ(Errors(log), expected);
    }
}

// What the send forms hand to an installed network layer.
namespace user_level_rules_test {

class RecordingSend : public UserNetworkSend {
public:
    bool SendToHost(IODCommon& object, int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                    const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
                    const DcsString& dsPasscode) const override
    {
        m_pObject = &object;
        m_strCall = std::to_string(nPort) + "|" + Text(dsIP) + "|" + Text(aeSrcAppName) + "|" + Text(aeDstAppName) +
                    "|" + Text(dsUserID) + "|" + Text(dsPasscode);
        errorlog.AddWarning(DcsString("sent"));
        return true;
    }
    // The client and manager operations: none is reached by the default forms.
    bool IsConnectedToServer(const Network::DcsClient&) const override { return Reached(); }
    bool IsInDicosSession(const Network::DcsClient&) const override { return Reached(); }
    bool StartDicosSession(Network::DcsClient&, int, ErrorLog&) const override { return Reached(); }
    void StopDicosSession(Network::DcsClient&) const override { Reached(); }
    bool Store(Network::DcsClient&, AttributeManager&, ErrorLog&) const override { return Reached(); }
    int GetNumberOfConnectedClients(const Network::DcsClientManager&) const override { return Reached(); }
    int GetNumberOfClientsInDicosSession(const Network::DcsClientManager&) const override { return Reached(); }
    int ConnectToServers(Network::DcsClientManager&, ErrorLog&) const override { return Reached(); }
    void DisconnectFromServers(Network::DcsClientManager&) const override { Reached(); }
    int StartDicosSessions(Network::DcsClientManager&, int, ErrorLog&) const override { return Reached(); }
    void StopDicosSessions(Network::DcsClientManager&) const override { Reached(); }
    int Store(Network::DcsClientManager&, AttributeManager&, ErrorLog&, std::vector<ClientMetrics>&) const override
    {
        return Reached();
    }
    bool Reached() const
    {
        ++m_nReached;
        return false;
    }
    mutable const IODCommon* m_pObject = nullptr;
    mutable std::string m_strCall;
    mutable int m_nReached = 0;
};

}  // namespace user_level_rules_test

TEST(UserLevelSend, TheSendsHandTheirWorkToTheInstalledNetworkLayer)
{
    const RecordingSend send;
    const UserNetworkSend* pInstalled = UserNetworkSend::Install(&send);
    CTOverIODCommon object;
    ErrorLog log;
    EXPECT_TRUE(object.SendOverNetwork(11112, DcsString("10.0.0.5"), DcsApplicationEntity("SRC"),
                                       DcsApplicationEntity("DST"), log, DcsString("user"), DcsString("")));
    EXPECT_EQ(send.m_pObject, &object);
    EXPECT_EQ(send.m_strCall, "11112|10.0.0.5|SRC|DST|user|");
    EXPECT_EQ(Warnings(log), std::vector<std::string>{"Warning: sent"});

    // The default client and manager forms send nothing, now without an error.
    alignas(std::max_align_t) unsigned char storage[256] = {};
    std::vector<ClientMetrics> times;
    EXPECT_FALSE(object.SendOverNetwork(*reinterpret_cast<Network::DcsClient*>(storage), log));
    EXPECT_EQ(object.SendOverNetwork(*reinterpret_cast<Network::DcsClientManager*>(storage), log, times), 0);
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(send.m_nReached, 0);

    EXPECT_EQ(UserNetworkSend::Install(nullptr), &send);
    EXPECT_FALSE(IODCommon::SendToHost(object, 11112, DcsString("10.0.0.5"), DcsApplicationEntity("SRC"),
                                       DcsApplicationEntity("DST"), log, DcsString(), DcsString()));
    EXPECT_EQ(Errors(log), std::vector<std::string>{ErrorLine(UserNetworkSend::kMissingNetworkLayer)});
    UserNetworkSend::Install(pInstalled);

    // A new client-manager record is empty.
    const ClientMetrics metrics;
    EXPECT_EQ(metrics.m_nMilliseconds, 0);
    EXPECT_EQ(metrics.m_timeStart.nYear + metrics.m_timeStart.nMillisecond, 0);
    EXPECT_TRUE(metrics.m_dsServerIPPort.IsEmpty());
}

TEST(UserLevelValidate, NamesTheSopClassUIDThatNoPixelFormatGives)
{
    CTOverIODCommon object;
    MakeWritable(object);
    object.CTPart().SetImage(AggregateTest::CTImageOf<unsigned short>(12));
    ErrorLog log;
    EXPECT_FALSE(object.Validate(log));
    const std::vector<std::string> errors = Errors(log);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], ErrorLine("No SOP Class UID fits the pixel data (Bits Allocated must be 8, 16, 32 or 64)"));
}
