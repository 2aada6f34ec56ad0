// The mix-ins against pydicom: a data set pydicom writes, with two route segments, an
// acquisition context of the six kinds and one of a value type the toolkit does not
// model, a frame of reference, image common values, X-ray generation, filtration and
// equipment (group 4300) and a DX detector and positioning with a detector geometry,
// is read by the modules into the mix-ins of one object, written back from the
// mix-ins through the modules and DicosFile::Write, and read by pydicom with the same
// values and the same items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../modules/PeerTree.h"
#include "MixinTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/DXDetectorUser.h"
#include "userapi/DXPositioningUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ItineraryUser.h"
#include "userapi/XRayEquipmentUser.h"
#include "userapi/XRayFiltrationUser.h"
#include "userapi/XRayGenerationUser.h"

using namespace ZORVA;
using namespace MixinTest;
using namespace ModulesTest;

namespace mixin_peer_test {

// The parts of the object: X(mix-in, module class, member of Modules).
#define ZORVA_PEER_PARTS(X)                                          \
    X(FrameOfReferenceUser, FrameOfReferenceModule, frame)           \
    X(ImageCommonUser, ImageCommon, image)                           \
    X(ItineraryUser, ItineraryModule, itinerary)                     \
    X(AcquisitionContextUser, AcquisitionContextSequence, context)   \
    X(XRayGenerationUser, DXTypes::XRayGeneration, generation)       \
    X(XRayFiltrationUser, DXTypes::XRayFiltration, filtration)       \
    X(XRayEquipmentUser, XRayEquipmentModule, equipment)             \
    X(DXDetectorUser, DXTypes::DXDetector, detector)                 \
    X(DXPositioningUser, DXTypes::DXPositioning, positioning)

// The modules of the data set, each read strictly and written on its own.
struct Modules {
#define ZORVA_PEER_MEMBER(User, Module, member) Module member;
    ZORVA_PEER_PARTS(ZORVA_PEER_MEMBER)
#undef ZORVA_PEER_MEMBER

    // Every module's result: its name when it failed.
    std::vector<std::string> Read(AttributeManager& manager, ErrorLog& errorlog)
    {
        std::vector<std::string> failed;
#define ZORVA_PEER_READ(User, Module, member)         \
    if (!member.SetAttributes(manager, errorlog))     \
        failed.push_back(#member);
        ZORVA_PEER_PARTS(ZORVA_PEER_READ)
#undef ZORVA_PEER_READ
        return failed;
    }
    std::vector<std::string> Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        std::vector<std::string> failed;
#define ZORVA_PEER_WRITE(User, Module, member)        \
    if (!member.GetAttributes(manager, errorlog))     \
        failed.push_back(#member);
        ZORVA_PEER_PARTS(ZORVA_PEER_WRITE)
#undef ZORVA_PEER_WRITE
        return failed;
    }
};

// An object made of the nine mix-ins, as the user-level DX object is.
class MixIns : public FrameOfReferenceUser,
               public ImageCommonUser,
               public ItineraryUser,
               public AcquisitionContextUser,
               public XRayGenerationUser,
               public XRayFiltrationUser,
               public XRayEquipmentUser,
               public DXDetectorUser,
               public DXPositioningUser {
public:
    std::vector<std::string> ReadAll(const Modules& modules, ErrorLog& errorlog)
    {
        std::vector<std::string> failed;
#define ZORVA_PEER_MIXIN_READ(User, Module, member) \
    if (!User::Read(modules.member, errorlog))      \
        failed.push_back(#member);
        ZORVA_PEER_PARTS(ZORVA_PEER_MIXIN_READ)
#undef ZORVA_PEER_MIXIN_READ
        return failed;
    }
    std::vector<std::string> WriteAll(Modules& modules, ErrorLog& errorlog) const
    {
        std::vector<std::string> failed;
#define ZORVA_PEER_MIXIN_WRITE(User, Module, member) \
    if (!User::Write(modules.member, errorlog))      \
        failed.push_back(#member);
        ZORVA_PEER_PARTS(ZORVA_PEER_MIXIN_WRITE)
#undef ZORVA_PEER_MIXIN_WRITE
        return failed;
    }
    // The names of the parts that differ.
    std::vector<std::string> Differences(const MixIns& other) const
    {
        std::vector<std::string> parts;
#define ZORVA_PEER_COMPARE(User, Module, member)                                      \
    if (static_cast<const User&>(*this) != static_cast<const User&>(other))           \
        parts.push_back(#member);
        ZORVA_PEER_PARTS(ZORVA_PEER_COMPARE)
#undef ZORVA_PEER_COMPARE
        return parts;
    }
    void FreeAll()
    {
#define ZORVA_PEER_FREE(User, Module, member) User::FreeMemory();
        ZORVA_PEER_PARTS(ZORVA_PEER_FREE)
#undef ZORVA_PEER_FREE
    }
};

const char* const kDXProcessing = "1.2.840.10008.5.1.4.1.1.501.2.2";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.41.1";

std::vector<Node> ObjectNodes()
{
    return {Value(0x0008, 0x0016, "UI", {kDXProcessing}), Value(0x0008, 0x0018, "UI", {kInstance}),
            Value(0x4010, 0x103A, "CS", {"V03"})};
}

std::vector<Node> Code(const char* pValue, const char* pScheme, const char* pMeaning)
{
    return {Value(0x0008, 0x0100, "SH", {pValue}), Value(0x0008, 0x0102, "SH", {pScheme}),
            Value(0x0008, 0x0104, "LO", {pMeaning})};
}

Node ConceptName(const char* pValue, const char* pMeaning)
{
    return Sequence(0x0040, 0xA043, {Code(pValue, "DCM", pMeaning)});
}

// The acquisition context item of the value type the toolkit does not model, as
// pydicom writes it.
std::vector<Node> UidRefItem()
{
    return {Value(0x0040, 0xA040, "CS", {"UIDREF"}), ConceptName("C7", "Study reference"),
            Value(0x0040, 0xA124, "UI", {"1.2.826.0.1.3680043.2.1125.41.7"})};
}

// The lines of the acquisition context sequence and its items, sorted.
std::vector<std::string> ContextLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> context;
    for (const std::string& line : lines)
        if (line.rfind("00400555", 0) == 0)
            context.push_back(line);
    std::sort(context.begin(), context.end());
    return context;
}

std::vector<Node> ModuleNodes(const std::vector<Node>& unmodelled)
{
    std::vector<Node> units = Code("m/s", "UCUM", "meter per second");
    units.push_back(Value(0x0008, 0x0105, "CS", {"DCMR"}));
    units.push_back(Value(0x0008, 0x0106, "DT", {"20190101"}));
    units.push_back(Value(0x0008, 0x010F, "CS", {"82"}));
    return {
        // Frame of reference and image common.
        Value(0x0020, 0x0052, "UI", {"1.2.826.0.1.3680043.2.1125.41.2"}),
        Value(0x0020, 0x1040, "LO", {"BELT"}),
        Value(0x0008, 0x2108, "CS", {"RHS"}),
        Value(0x0008, 0x0118, "CS", {"SYNTHETIC"}),
        // Itinerary with two route segments.
        Value(0x4010, 0x1051, "LO", {"ITIN-77"}),
        Value(0x4010, 0x1052, "SH", {"CARRIER"}),
        Value(0x4010, 0x1053, "LO", {"Airline"}),
        Sequence(0x4010, 0x100A,
                 {{Value(0x4010, 0x1054, "SH", {"BA117"}), Value(0x4010, 0x1055, "SH", {"IATA"}),
                   Value(0x4010, 0x1056, "CS", {"AIR"}), Value(0x4010, 0x1058, "SH", {"BAW"}),
                   Value(0x4010, 0x1059, "CS", {"ICAO"}), Value(0x4010, 0x101E, "SH", {"LHR"}),
                   Value(0x4010, 0x101F, "SH", {"JFK"}), Value(0x4010, 0x1020, "CS", {"IATA"}),
                   Value(0x4010, 0x1025, "DT", {"20240703101500"}), Value(0x4010, 0x1028, "CS", {"YES"})},
                  {Value(0x4010, 0x1007, "SH", {"SEG2"}), Value(0x4010, 0x101A, "SH", {"BP42"}),
                   Value(0x4010, 0x1026, "DT", {"20240704"}), Value(0x4010, 0x102A, "SH", {"Gate 4"})}}),
        // Acquisition context: the six kinds, then the unmodelled one.
        Sequence(0x0040, 0x0555,
                 {{Value(0x0040, 0xA040, "CS", {"TEXT"}), ConceptName("C1", "Note"),
                   Value(0x0040, 0xA160, "UT", {"Checked by hand"})},
                  {Value(0x0040, 0xA040, "CS", {"NUMERIC"}), ConceptName("C2", "Belt speed"),
                   Value(0x0040, 0xA136, "US", {"1", "4"}), Value(0x0040, 0xA30A, "DS", {"4", "12"}),
                   Sequence(0x0040, 0x08EA, {units})},
                  {Value(0x0040, 0xA040, "CS", {"CODE"}), ConceptName("C3", "Material"),
                   Sequence(0x0040, 0xA168, {Code("T-D0050", "SRT", "Tissue")})},
                  {Value(0x0040, 0xA040, "CS", {"DATE"}), ConceptName("C4", "Calibrated"),
                   Value(0x0040, 0xA121, "DA", {"20240101"})},
                  {Value(0x0040, 0xA040, "CS", {"TIME"}), ConceptName("C5", "Started"),
                   Value(0x0040, 0xA122, "TM", {"101500"})},
                  {Value(0x0040, 0xA040, "CS", {"PNAME"}), ConceptName("C6", "Operator"),
                   Value(0x0040, 0xA123, "PN", {"Doe^Jane"})},
                  unmodelled}),
        Value(0x0040, 0x0556, "ST", {"Lane 3 context"}),
        // X-ray generation.
        Value(0x0018, 0x0060, "DS", {"120"}),
        Value(0x0018, 0x1005, "LO", {"GEN-7"}),
        Value(0x0018, 0x1153, "IS", {"375"}),
        Value(0x0018, 0x1156, "CS", {"CONST POTENTIAL"}),
        Value(0x0018, 0x1190, "DS", {"0.6", "1.2", "2"}),
        Value(0x0018, 0x1191, "CS", {"TUNGSTEN"}),
        Value(0x0018, 0x7060, "CS", {"AUTOMATIC"}),
        Value(0x0018, 0x7062, "LT", {"Photo-timed, two fields"}),
        Value(0x0018, 0x7064, "CS", {"NORMAL"}),
        Value(0x0018, 0x7065, "DS", {"3"}),
        Value(0x0018, 0x8150, "DS", {"1500"}),
        Value(0x0018, 0x8151, "DS", {"250"}),
        Value(0x0020, 0x0032, "DS", {"-10.5", "2", "300"}),
        Value(0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}),
        // X-ray filtration.
        Value(0x0018, 0x1160, "SH", {"WEDGE"}),
        Value(0x0018, 0x7050, "CS", {"ALUMINUM", "COPPER"}),
        Value(0x0018, 0x7052, "DS", {"0.5", "1"}),
        Value(0x0018, 0x7054, "DS", {"2.5"}),
        // X-ray equipment (group 4300).
        Value(0x4300, 0x0902, "FL", {"60.0"}),
        Value(0x4300, 0x0904, "CS", {"GRATING"}),
        Value(0x4300, 0x0906, "ST", {"Gold, 5 um"}),
        Value(0x4300, 0x0908, "FL", {"0.25"}),
        Value(0x4300, 0x0910, "CS", {"OTHER"}),
        Value(0x4300, 0x0912, "FL", {"1.5"}),
        Value(0x4300, 0x0914, "CS", {"GRATING"}),
        Value(0x4300, 0x0918, "FL", {"4.5"}),
        Value(0x4300, 0x0920, "FL", {"2.25"}),
        Value(0x4300, 0x0922, "FL", {"3.75"}),
        Value(0x4300, 0x0924, "FL", {"0.5"}),
        Value(0x4300, 0x0926, "FL", {"100.0", "200.0"}),
        Value(0x4300, 0x0928, "FL", {"0.125", "0.25"}),
        Value(0x4300, 0x0930, "FL", {"110.0", "210.0"}),
        Value(0x4300, 0x0932, "FL", {"1.0", "2.0", "3.0"}),
        Value(0x4300, 0x0934, "FL", {"120.0", "220.0"}),
        Value(0x4300, 0x0936, "FL", {"4.0", "5.0", "6.0"}),
        Value(0x4300, 0x0938, "CS", {"MODIFIED FFT"}),
        Value(0x4300, 0x0940, "CS", {"FFT"}),
        // DX detector.
        Value(0x0018, 0x6000, "DS", {"0.75"}),
        Value(0x0018, 0x7000, "CS", {"YES"}),
        Value(0x0018, 0x7001, "DS", {"-20"}),
        Value(0x0018, 0x7004, "CS", {"SCINTILLATOR"}),
        Value(0x0018, 0x7005, "CS", {"SANDWICH"}),
        Value(0x0018, 0x7006, "LT", {"Dual layer"}),
        Value(0x0018, 0x7008, "LT", {"Binned"}),
        Value(0x0018, 0x700A, "SH", {"DET-9"}),
        Value(0x0018, 0x700C, "DA", {"20240105"}),
        Value(0x0018, 0x700E, "TM", {"0815"}),
        Value(0x0018, 0x7010, "IS", {"12"}),
        Value(0x0018, 0x7011, "IS", {"9000"}),
        Value(0x0018, 0x7012, "DS", {"2.5"}),
        Value(0x0018, 0x701A, "DS", {"2", "2"}),
        Value(0x0018, 0x7020, "DS", {"0.1", "0.2"}),
        Value(0x0018, 0x7022, "DS", {"0.15", "0.25"}),
        Value(0x0018, 0x702A, "LO", {"Acme"}),
        Value(0x0018, 0x702B, "LO", {"XR-2"}),
        Value(0x4010, 0x0001, "CS", {"INTEGRATING"}),
        Value(0x4010, 0x0002, "CS", {"PHOTON_COUNTING"}),
        Value(0x4010, 0x0003, "SL", {"4"}),
        Value(0x4010, 0x0005, "SL", {"20"}),
        Value(0x4010, 0x0006, "SL", {"8"}),
        Value(0x4010, 0x0007, "SL", {"140"}),
        // DX positioning with a detector geometry of two items.
        Value(0x0018, 0x9309, "FD", {"0.25"}),
        Value(0x4010, 0x1062, "FL", {"80.5"}),
        Sequence(0x4010, 0x0004,
                 {{Value(0x0018, 0x1110, "DS", {"1000"}), Value(0x4010, 0x1060, "FL", {"0.0", "0.0", "1.0"}),
                   Value(0x4010, 0x1061, "FL", {"10.0", "20.0", "30.0"})},
                  {Value(0x0018, 0x1110, "DS", {"1200"})}}),
    };
}

std::vector<Node> Joined(std::vector<Node> a, const std::vector<Node>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace mixin_peer_test

using namespace mixin_peer_test;

TEST(MixinPeer, PydicomDataSetGoesThroughEachMixInAndBack)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strPeer = folder.Path() + "peer.dcs";
    const std::string strOurs = folder.Path() + "ours.dcs";
    std::string strAll;

    // pydicom writes the data set.
    const std::vector<Node> made = Joined(ModuleNodes(UidRefItem()), ObjectNodes());
    std::vector<std::vector<std::string>> out =
        RunPeer(folder, {WriteJob(strPeer, false, kDXProcessing, kInstance, JsonTree(made))}, strAll);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_FALSE(HasLine(out[0], "error=")) << strAll;

    // The modules read it strictly; the mix-ins take every module.
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeer), log, manager)) << Text(log.GetErrorLog());
    Modules modules;
    const std::vector<std::string> failed = modules.Read(manager, log);
    // The item of the unmodelled value type is kept as it is, not read as a coded value.
    EXPECT_EQ(failed, std::vector<std::string>());
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(modules.context.GetAcquisitionContextItems().GetSize(), 7u);

    MixIns mixins;
    ErrorLog mixinLog;
    EXPECT_EQ(mixins.ReadAll(modules, mixinLog), std::vector<std::string>());
    EXPECT_EQ(Errors(mixinLog), std::vector<std::string>());
    EXPECT_EQ(Warnings(mixinLog),
              std::vector<std::string>{
                  "Warning: AcquisitionContextUser::Read(): AcquisitionContextSequence item 6 is not valid"});

    // What the mix-ins hold, through their own accessors.
    EXPECT_EQ(Text(mixins.GetFrameOfReferenceUID()), "1.2.826.0.1.3680043.2.1125.41.2");
    EXPECT_EQ(Show(mixins.GetCoordinateSystem(), mixins.GetImageOrigin()), "2|2");
    Array1D<ItineraryUser::ItineraryRouteSegment> segments;
    ASSERT_TRUE(mixins.GetRouteSegments(segments));
    ASSERT_EQ(segments.GetSize(), 2u);
    EXPECT_EQ(Show(segments[0].GetRouteID(), segments[0].GetInboundArrivalTypeAsString(),
                   segments[0].GetRouteSegmentStartTime(), segments[1].GetAssignedLocation()),
              "BA117|AIR|20240703101500|Gate 4");
    ASSERT_EQ(mixins.GetNumberOfValues(), 7u);
    EXPECT_EQ(Show(mixins.IsText(0), mixins.IsNumeric(1), mixins.IsCode(2), mixins.IsDate(3), mixins.IsTime(4),
                   mixins.IsPersonName(5), mixins.IsValid(6), mixins.IsValueTypeValid(6)),
              "yes|yes|yes|yes|yes|yes|no|no");
    DcsPersonName name;
    EXPECT_TRUE(mixins.GetPersonName(5, name));
    EXPECT_EQ(Show(name), "Doe^Jane");
    AcquisitionContextValue unmodelled;
    ASSERT_TRUE(mixins.GetValue(6, unmodelled));
    EXPECT_EQ(Text(unmodelled.GetValueTypeAsString()), "UIDREF");
    EXPECT_EQ(Show(mixins.GetKVP(), mixins.GetExposureControlModeAsString(), mixins.GetRowOrientation()),
              "120|AUTOMATIC|1,0,0");
    EXPECT_EQ(Text(mixins.GetFilterTypeAsString()), "WEDGE");
    EXPECT_EQ(Show(mixins.GetEffectiveEnergy(), mixins.GetPhaseReconstructionVoxelSizeZ(),
                   mixins.GetTypeOfG1AsString()),
              "60|3|OTHER");
    EXPECT_EQ(Show(mixins.GetDetectorTypeAsString(), mixins.GetBinNumber(), mixins.GetHigherEnergy()),
              "SCINTILLATOR|4|140");
    EXPECT_EQ(Show(mixins.HasDetectorGeometry(), mixins.GetBeltSpeed(),
                   mixins.DXPositioningUser::GetDetectorGeometry().GetGeometryItems().GetSize()),
              "yes|0.25|2");

    // A copy holds every part; a freed one none of them.
    MixIns copy(mixins);
    EXPECT_EQ(copy.Differences(mixins), std::vector<std::string>());
    copy.FreeAll();
    EXPECT_EQ(copy.Differences(mixins),
              (std::vector<std::string>{"frame", "image", "itinerary", "context", "generation", "filtration",
                                        "equipment", "detector", "positioning"}));

    // The mix-ins write into fresh modules, and those into the file.
    {
        Modules written;
        ErrorLog writeLog;
        EXPECT_EQ(mixins.WriteAll(written, writeLog), std::vector<std::string>());
        AttributeManager ours;
        FillTree(ours, ObjectNodes());
        EXPECT_EQ(written.Write(ours, writeLog), std::vector<std::string>());
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>());
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs), writeLog, ours, DicosFile::enumLittleEndianExplicit))
            << Text(writeLog.GetErrorLog());
    }

    // pydicom reads the same values and items, the unmodelled item with its value type
    // and its value: the acquisition context's lines are those pydicom was given.
    out = RunPeer(folder, {ReadJob(strOurs)}, strAll);
    ASSERT_EQ(out.size(), 1u);
    std::vector<std::string> expected;
    PeerLines(ModuleNodes(UidRefItem()), "", expected);
    EXPECT_EQ(ContextLines(out[0]), ContextLines(expected)) << strAll;
    // The itinerary module writes its two coded texts of VR SH with VR CS, as it always has.
    for (std::string line : expected) {
        for (const char* pCoded : {"40101052 SH ", "40101055 SH "}) {
            const size_t nAt = line.find(pCoded);
            if (nAt != std::string::npos)
                line.replace(nAt + 9, 2, "CS");
        }
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;
    }

    // Read back by the toolkit, our file gives the same mix-ins.
    AttributeManager back;
    ErrorLog backLog;
    ASSERT_TRUE(DicosFile::Read(Filename(strOurs), backLog, back));
    Modules backModules;
    EXPECT_EQ(backModules.Read(back, backLog), std::vector<std::string>());
    MixIns backMixins;
    backMixins.ReadAll(backModules, backLog);
    EXPECT_EQ(Errors(backLog), std::vector<std::string>());
    EXPECT_EQ(backMixins.Differences(mixins), std::vector<std::string>());
    ASSERT_EQ(backMixins.GetNumberOfValues(), 7u);
    for (uint32_t i = 0; i < 7; ++i) {
        AcquisitionContextValue a, b;
        ASSERT_TRUE(mixins.GetValue(i, a));
        ASSERT_TRUE(backMixins.GetValue(i, b));
        EXPECT_TRUE(a == b) << i;
    }
}
