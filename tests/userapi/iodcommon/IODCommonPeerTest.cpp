// IODCommon against pydicom: a data set pydicom writes with every module the objects
// share (object of inspection with other OOI IDs, routing code, size and mass, OOI
// owner, itinerary with route segments, general scan with referenced scans, series
// with its optional values, equipment with every option, SOP common, and both lists
// of the common instance reference module) is read by the modules, moved into a user-
// level object by ReadFromModules, written by the object through WriteToModules into a
// fresh CT aggregate and a file, and read by pydicom with the same values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../modules/PeerTree.h"
#include "UserObjectTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace UserTest;
using ModulesTest::Node;
using ModulesTest::Sequence;
using ModulesTest::Value;

namespace iodcommon_peer_test {

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.43.50";
const char* const kSeriesUID = "1.2.826.0.1.3680043.2.1125.43.51";
const char* const kScanUID = "1.2.826.0.1.3680043.2.1125.43.52";

std::vector<Node> Code(const char* pValue, const char* pScheme, const char* pMeaning)
{
    return {Value(0x0008, 0x0100, "SH", {pValue}), Value(0x0008, 0x0102, "SH", {pScheme}),
            Value(0x0008, 0x0104, "LO", {pMeaning})};
}

std::vector<Node> ReferencedSeries(const char* pSeries, const char* pInstance)
{
    return {Sequence(0x0008, 0x114A,
                     {{Value(0x0008, 0x1150, "UI", {"1.2.840.10008.5.1.4.1.1.501.1"}),
                       Value(0x0008, 0x1155, "UI", {pInstance})}}),
            Value(0x0020, 0x000E, "UI", {pSeries})};
}

// The shared modules, every optional part present.
std::vector<Node> SharedNodes()
{
    std::vector<Node> idType = Code("100004", "DICOS", "MRP");
    idType.insert(idType.begin() + 2, Value(0x0008, 0x0103, "SH", {"01"}));
    return {
        // SOP common, general scan, series.
        Value(0x0008, 0x0012, "DA", {"20240305"}),
        Value(0x0008, 0x0013, "TM", {"101600"}),
        Value(0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.1"}),
        Value(0x0008, 0x0018, "UI", {kInstance}),
        Value(0x0008, 0x0020, "DA", {"20240305"}),
        Value(0x0008, 0x0021, "DA", {"20240305"}),
        Value(0x0008, 0x0030, "TM", {"101500"}),
        Value(0x0008, 0x0031, "TM", {"101530"}),
        Value(0x0008, 0x0060, "CS", {"CT"}),
        Value(0x0008, 0x1030, "LO", {"Lane 3 scan"}),
        Sequence(0x0008, 0x1110,
                 {{Value(0x0008, 0x1150, "UI", {"1.2.840.10008.5.1.4.1.1.501.3"}),
                   Value(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.43.61"})}}),
        Value(0x0020, 0x000D, "UI", {kScanUID}),
        Value(0x0020, 0x000E, "UI", {kSeriesUID}),
        Value(0x0020, 0x0010, "SH", {"SCAN-44"}),
        Value(0x0020, 0x0011, "IS", {"5"}),
        Value(0x4010, 0x1044, "CS", {"JAM"}),
        Value(0x4010, 0x1048, "CS", {"NON_OPERATIONAL"}),
        Value(0x6100, 0x0024, "US", {"1"}),
        Value(0x6100, 0x0026, "LO", {"Top"}),
        Value(0x6100, 0x0028, "US", {"2"}),
        Value(0x6100, 0x0030, "US", {"3"}),
        Value(0x6100, 0x0031, "LO", {"High"}),
        Value(0x6100, 0x0032, "US", {"2"}),
        // Both lists of the common instance reference module.
        Sequence(0x0008, 0x1115,
                 {ReferencedSeries("1.2.826.0.1.3680043.2.1125.43.70", "1.2.826.0.1.3680043.2.1125.43.71"),
                  ReferencedSeries("1.2.826.0.1.3680043.2.1125.43.72", "1.2.826.0.1.3680043.2.1125.43.73")}),
        Sequence(0x0008, 0x1200,
                 {{Sequence(0x0008, 0x1115,
                            {ReferencedSeries("1.2.826.0.1.3680043.2.1125.43.81", "1.2.826.0.1.3680043.2.1125.43.82")}),
                   Value(0x0020, 0x000D, "UI", {"1.2.826.0.1.3680043.2.1125.43.80"})}}),
        // General equipment with every option.
        Value(0x0008, 0x0070, "LO", {"Zorva Labs"}),
        Value(0x0008, 0x0080, "LO", {"Gate 4"}),
        Value(0x0008, 0x0081, "ST", {"1 Terminal Road"}),
        Value(0x0008, 0x1010, "SH", {"M-1"}),
        Value(0x0008, 0x1040, "LO", {"Hall B"}),
        Value(0x0008, 0x1090, "LO", {"Z-100"}),
        Value(0x0018, 0x1000, "LO", {"SN-9"}),
        Value(0x0018, 0x1020, "LO", {"1.0"}),
        Value(0x0018, 0x1200, "DA", {"20240301"}),
        Value(0x0018, 0x1201, "TM", {"080000"}),
        Value(0x0060, 0x7012, "US", {"3"}),
        Value(0x0060, 0x7014, "SS", {"-1"}),
        Value(0x0060, 0x7016, "SS", {"2"}),
        Value(0x0060, 0x7018, "CS", {"AUTOMATIC"}),
        Value(0x0060, 0x7020, "CS", {"YES"}),
        Value(0x0060, 0x7022, "CS", {"NO"}),
        Value(0x0060, 0x7024, "CS", {"SCAN"}),
        Value(0x0060, 0x7026, "LO", {"ALWAYS"}),
        Value(0x0060, 0x7028, "CS", {"MACHINE"}),
        Value(0x0060, 0x7030, "US", {"30"}),
        Value(0x0060, 0x7032, "FL", {"12.5"}),
        Value(0x0060, 0x7034, "LO", {"Printer 1", "Printer 2"}),
        Value(0x0060, 0x7036, "LO", {"CODE128"}),
        Value(0x0060, 0x7038, "LO", {"10.0.0.1:104", "10.0.0.2:105"}),
        // Object of inspection with other IDs, owner, routing code, size, mass.
        Value(0x0010, 0x0020, "LO", {"BAG-0042"}),
        Value(0x0010, 0x0021, "LO", {"ZORVA AIRPORT"}),
        Value(0x0010, 0x0022, "CS", {"RFID"}),
        Value(0x0010, 0x0040, "CS", {"F"}),
        Sequence(0x0010, 0x1002,
                 {{Value(0x0010, 0x0020, "LO", {"P-1"}), Value(0x0010, 0x0021, "LO", {"Passport Office"}),
                   Value(0x0010, 0x0022, "CS", {"TEXT"})},
                  {Value(0x0010, 0x0020, "LO", {"T-2"}), Value(0x0010, 0x0021, "LO", {"Airline"}),
                   Value(0x0010, 0x0022, "CS", {"BARCODE"})}}),
        Value(0x0010, 0x1030, "DS", {"7.250000e+01"}),
        Value(0x0060, 0x0022, "LT", {"Blue hard case"}),
        Value(0x4010, 0x1042, "CS", {"PERSON"}),
        Value(0x4010, 0x1043, "FL", {"1.5", "2.25", "3.0"}),
        Sequence(0x4010, 0x1064, {Code("R1", "DICOS", "Route One")}),
        Value(0x4010, 0x1068, "LT", {"carry-on"}),
        Sequence(0x4010, 0x1047,
                 {{Value(0x0008, 0x0080, "LO", {"Acme Freight"}), Value(0x0012, 0x0062, "CS", {"NO"}),
                   Sequence(0x0040, 0x1101, {Code("ID-7", "AIRLINE", "Doe^Jane"), idType}),
                   Value(0x4010, 0x1009, "CS", {"BUSINESS"}), Value(0x4010, 0x1022, "SS", {"-3"}),
                   Value(0x4010, 0x1067, "CS", {"HAZMAT"})}}),
        // Itinerary with two route segments.
        Value(0x4010, 0x1051, "LO", {"ITIN-77"}),
        Value(0x4010, 0x1052, "CS", {"CARRIER"}),
        Value(0x4010, 0x1053, "LO", {"Airline"}),
        Sequence(0x4010, 0x100A,
                 {{Value(0x4010, 0x1054, "SH", {"BA117"}), Value(0x4010, 0x1055, "CS", {"IATA"}),
                   Value(0x4010, 0x1056, "CS", {"AIR"}), Value(0x4010, 0x1058, "SH", {"BAW"}),
                   Value(0x4010, 0x1059, "CS", {"ICAO"}), Value(0x4010, 0x101E, "SH", {"LHR"}),
                   Value(0x4010, 0x101F, "SH", {"JFK"}), Value(0x4010, 0x1020, "CS", {"IATA"}),
                   Value(0x4010, 0x1025, "DT", {"20240303101500"}), Value(0x4010, 0x1028, "CS", {"YES"})},
                  {Value(0x4010, 0x1007, "SH", {"SEG2"}), Value(0x4010, 0x101A, "SH", {"BP42"}),
                   Value(0x4010, 0x1026, "DT", {"20240304"}), Value(0x4010, 0x102A, "SH", {"Gate 4"})}}),
        Value(0x4010, 0x103A, "CS", {"V03"}),
    };
}

}  // namespace iodcommon_peer_test

using namespace iodcommon_peer_test;

TEST(IODCommonPeer, PydicomDataSetGoesThroughTheObjectAndBack)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strPeer = folder.Path() + "peer.dcs";
    const std::string strOurs = folder.Path() + "ours.dcs";
    std::string strAll;

    // pydicom writes the data set.
    const std::vector<Node> nodes = SharedNodes();
    std::vector<std::vector<std::string>> out = ModulesTest::RunPeer(
        folder, {ModulesTest::WriteJob(strPeer, false, Text(GetCT()), kInstance, ModulesTest::JsonTree(nodes))},
        strAll);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_FALSE(ModulesTest::HasLine(out[0], "error=")) << strAll;

    // The aggregate's common part and the series read it strictly; the object takes it.
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeer), log, manager)) << Text(log.GetErrorLog());
    ScannerCommon common;
    CTTypes::CTSeries series;
    EXPECT_TRUE(common.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(series.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    ASSERT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    CTOverIODCommon object;
    EXPECT_TRUE(object.ReadFromModules(common, series, log));

    // What the object holds, through its accessors.
    EXPECT_EQ(Text(object.GetOOIID()) + "|" + Text(object.GetScanID()) + "|" + Text(object.GetSeriesInstanceUID()),
              std::string("BAG-0042|SCAN-44|") + kSeriesUID);
    EXPECT_EQ(object.GetNumberOfOtherOOIIDs(), 2u);
    EXPECT_EQ(object.GetOOIType(), ObjectOfInspectionModule::enumTypePerson);
    EXPECT_EQ(object.GetOOIGender(), ObjectOfInspectionModule::enumGenderFemale);
    EXPECT_EQ(object.GetSeriesAcquisitionStatus(), GeneralSeriesModule::enumJam);
    EXPECT_EQ(object.GetScanType(), GeneralScanModule::enumNonOperational);
    EXPECT_TRUE(object.HasOOIOwner());
    EXPECT_EQ(object.GetOOIOwnerType(), ObjectOfInspectionOwnerModule::enumOwnerBusiness);
    EXPECT_TRUE(object.HasItinerary());
    EXPECT_EQ(Text(object.GetItineraryID()), "ITIN-77");
    EXPECT_EQ(object.GetNumberOfRouteSegments(), 2u);
    EXPECT_EQ(object.GetFeedMode(), GeneralEquipmentModule::enumFeedAutomatic);
    EXPECT_EQ(Text(object.GetScannerIP()) + ":" + Text(object.GetScannerPort()), "10.0.0.1:104");
    EXPECT_EQ(object.GetPrinterNames().GetSize(), 2u);
    Array1D<IODCommon::ReferencedSeriesAndInstances> referenced;
    object.GetReferencedSeries(referenced);
    EXPECT_EQ(referenced.GetSize(), 2u);
    Array1D<IODCommon::OtherScansReferencedInstances> others;
    object.GetOtherScansReferencedInstances(others);
    ASSERT_EQ(others.GetSize(), 1u);
    EXPECT_EQ(others[0].m_vReferencedSeries.GetSize(), 1u);
    Array1D<DcsUniqueIdentifier> instances;
    object.GetReferencedSopInstanceUIDs(instances);
    EXPECT_EQ(instances.GetSize(), 1u);

    // The object writes a CT file: WriteToModules into a fresh aggregate, the CT part
    // beside it.
    ASSERT_TRUE(object.Write(Filename(strOurs), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());

    // pydicom reads the same values and items.
    out = ModulesTest::RunPeer(folder, {ModulesTest::ReadJob(strOurs)}, strAll);
    ASSERT_EQ(out.size(), 1u);
    std::vector<std::string> expected;
    ModulesTest::PeerLines(nodes, "", expected);
    for (const std::string& line : expected)
        EXPECT_TRUE(ModulesTest::HasLine(out[0], line)) << line << "\n" << strAll;

    // Read back by the object, the file gives the same object.
    CTOverIODCommon back;
    ASSERT_TRUE(back.Read(Filename(strOurs), log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(back == object);
    Array1D<IODCommon::ReferencedSeriesAndInstances> backReferenced;
    back.GetReferencedSeries(backReferenced);
    EXPECT_TRUE(backReferenced == referenced);

    // A new object cannot be written: it has no OOI type.
    CTOverIODCommon fresh;
    ErrorLog freshLog;
    EXPECT_FALSE(fresh.Validate(freshLog));
    EXPECT_EQ(Errors(freshLog).at(0), "Error: OOI Type is invalid");
}
