// The object-of-inspection and owner modules against independent peers: written
// through DicosFile::Write and read by pydicom and dcmdump with their VRs and values
// (every item kept), and a data set made by pydicom read back to the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "OOITestUtil.h"
#include "attributes/Attributes.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/OOIModule.h"
#include "modules/OOIOwnerModule.h"

namespace ooi_peer_test {

using namespace ZORVA;
using namespace OOITest;

namespace {

std::string RunCommand(const std::string& command, int& nStatus)
{
    std::string output;
    FILE* pPipe = ::popen(("timeout 120 " + command + " 2>&1").c_str(), "r");
    if (!pPipe) {
        nStatus = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
        output.append(buffer, n);
    nStatus = ::pclose(pPipe);
    return output;
}

// The lines printed for one file.
std::vector<std::string> SectionOf(const std::string& output, const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    bool bInside = false;
    while (std::getline(in, line)) {
        if (line.rfind("file=", 0) == 0) {
            bInside = line == "file=" + path;
            continue;
        }
        if (bInside)
            lines.push_back(line);
    }
    return lines;
}

struct Scratch {
    Scratch()
    {
        char name[] = "/tmp/zorva_ooiowner_XXXXXX";
        if (::mkdtemp(name))
            path = std::string(name) + "/";
    }
    ~Scratch()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

ObjectOfInspectionModule MakeOOI()
{
    ObjectOfInspectionModule ooi;
    ObjectOfInspectionModule::IdInfo id;
    id.SetID(DcsLongString("BAG-42"));
    id.SetIDAssigningAuthority(DcsLongString("Airport 7"));
    id.SetIDType(ObjectOfInspectionModule::IdInfo::enumBarcode);
    ooi.SetIdInfo(id);
    Array1D<ObjectOfInspectionModule::IdInfo> others(2);
    others[0].SetID(DcsLongString("P-1"));
    others[0].SetIDAssigningAuthority(DcsLongString("Passport Office"));
    others[0].SetIDType(ObjectOfInspectionModule::IdInfo::enumText);
    others[1].SetID(DcsLongString("T-2"));
    others[1].SetIDAssigningAuthority(DcsLongString("Airline"));
    others[1].SetIDType(ObjectOfInspectionModule::IdInfo::enumRFID);
    ooi.SetOtherOOIIDs(others);
    ooi.SetOOIType(ObjectOfInspectionModule::enumTypePerson);
    ooi.SetGender(ObjectOfInspectionModule::enumGenderFemale);
    ooi.SetOOISize(1.5f, 2.25f, 3.0f);
    ooi.SetOOIMass(72.5f);
    ooi.SetAlgorithmRoutingCode(Code("R1", "DICOS", "Route One"));
    ooi.SetOOITypeDescriptor(DcsLongText("carry-on"));
    return ooi;
}

ObjectOfInspectionOwnerModule MakeOwner()
{
    ObjectOfInspectionOwnerModule owner;
    owner.SetOOIOwnerType(ObjectOfInspectionOwnerModule::enumOwnerBusiness);
    owner.SetRiskScore(-3);
    owner.SetPersonId(DcsShortString("AIRLINE"), DcsShortString("ID-7"), DcsLongString("Doe^Jane"));
    owner.SetIdType(IdentificationEncodingType::enumEncodingMRP);
    owner.AddCountryOfResidence(DcsShortString("US"), DcsString("United States"));
    owner.SetGender(ObjectOfInspectionModule::enumGenderFemale);
    Array1D<DcsLongString> numbers;
    numbers.Add(DcsLongString("555-0100"));
    numbers.Add(DcsLongString("555-0199"));
    owner.SetPersonsTelephoneNumbers(numbers);
    owner.SetOrganizationName(DcsLongString("Acme Freight"));
    DcsDateTime created;
    created.Set(DcsString("20240301101500"));
    owner.SetOOIOwnerCreationTime(created);
    owner.SetIdentityRemoved(true);
    Array1D<DcsLongString> methods;
    methods.Add(DcsLongString("BASIC"));
    methods.Add(DcsLongString("RETAIN DATES"));
    owner.SetDeidentificationMethod(methods);
    owner.SetTransportClassification(ObjectOfInspectionOwnerModule::enumHazmat);
    return owner;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(OOIPeer, PydicomAndDcmdumpAgreeWithTheModules)
{
    int nStatus = 0;
    RunCommand(std::string(ZORVA_PYTHON) + " -c 'import pydicom'", nStatus);
    if (nStatus != 0)
        GTEST_SKIP() << "pydicom is not installed";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string ours = scratch.path + "toolkit.dcs";
    const std::string theirs = scratch.path + "pydicom.dcs";

    ObjectOfInspectionModule ooi = MakeOOI();
    ObjectOfInspectionOwnerModule owner = MakeOwner();
    {
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(ooi.IsValid(manager, log)) << All(log);
        ASSERT_TRUE(owner.IsValid(manager, log)) << All(log);
        ASSERT_TRUE(ooi.GetAttributes(manager, log)) << All(log);
        ASSERT_TRUE(owner.GetAttributes(manager, log)) << All(log);
        Put(manager, 0x0008, 0x0016, AS::enumUI, {"1.2.840.10008.5.1.4.1.1.501.1"});
        Put(manager, 0x0008, 0x0018, AS::enumUI, {"1.2.826.0.1.3680043.10.1085.24.2"});
        ASSERT_TRUE(DicosFile::Write(Filename(ours.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << All(log);
    }

    const std::string output = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                              "/tests/modules/ooiowner/ooi_owner_pydicom.py write:" + theirs +
                                              " read:" + ours,
                                          nStatus);
    ASSERT_EQ(nStatus, 0) << output;
    const std::vector<std::string> lines = SectionOf(output, ours);
    for (const char* expected : {
             "0010,0020 LO BAG-42", "0010,0021 LO Airport 7", "0010,0022 CS BARCODE", "0010,0040 CS F",
             "0010,1002 SQ <2 items>", "0010,1002[1].0010,0020 LO T-2", "0010,1002[1].0010,0022 CS RFID",
             "0010,1030 DS 7.250000e+01", "4010,1042 CS PERSON", "4010,1043 FL 1.5\\2.25\\3.0", "4010,1064 SQ <1 items>",
             "4010,1064[0].0008,0104 LO Route One", "4010,1068 LT carry-on", "4010,1047 SQ <1 items>",
             "4010,1047[0].4010,1009 CS BUSINESS", "4010,1047[0].4010,1022 SS -3",
             "4010,1047[0].0040,1101 SQ <4 items>", "4010,1047[0].0040,1101[0].0008,0104 LO Doe^Jane",
             "4010,1047[0].0040,1101[1].0008,0100 SH 100004", "4010,1047[0].0040,1101[1].0008,0103 SH 01",
             "4010,1047[0].0040,1101[2].0008,0104 LO Country Of Residence United States",
             "4010,1047[0].0040,1101[3].0008,0104 LO FEMALE", "4010,1047[0].0040,1103 LO 555-0100\\555-0199",
             "4010,1047[0].0008,0080 LO Acme Freight", "4010,1047[0].4010,1041 DT 20240301101500",
             "4010,1047[0].0012,0062 CS YES", "4010,1047[0].0012,0063 LO BASIC\\RETAIN DATES",
             "4010,1047[0].4010,1067 CS HAZMAT"})
        EXPECT_TRUE(Has(lines, expected)) << expected << "\n" << output;

    // dcmdump, a second reader, sees the same nesting and values.
    RunCommand("dcmdump --version", nStatus);
    const bool bDcmdump = nStatus == 0;
    const std::string dump = bDcmdump ? RunCommand("dcmdump +L '" + ours + "'", nStatus) : std::string();
    if (bDcmdump) {
        EXPECT_EQ(nStatus, 0) << dump;
        for (const char* expected : {"(4010,1047) SQ", "(0040,1101) SQ", "[Doe^Jane]", "[100004]", "[HAZMAT]",
                                     "[BASIC\\RETAIN DATES]", "(0010,1002) SQ", "[T-2]", "[Route One]"})
            EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
        size_t nItems = 0;
        for (size_t at = dump.find("(fffe,e000)"); at != std::string::npos; at = dump.find("(fffe,e000)", at + 1))
            ++nItems;
        EXPECT_EQ(nItems, 2u + 1u + 1u + 4u) << dump;  // other IDs, routing code, owner, owner's codes
    }

    // The pydicom-made data set reads to the values the modules were given.
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(theirs.c_str()), log, manager)) << All(log);
    ObjectOfInspectionModule readOOI;
    EXPECT_TRUE(readOOI.SetAttributes(manager, log)) << All(log);
    // Mass: pydicom wrote "72.5", the module's own text of the number is "7.250000e+01".
    EXPECT_EQ(Text(readOOI.GetOOIMassAsString()), "72.5");
    EXPECT_FLOAT_EQ(readOOI.GetOOIMass(), 72.5f);
    readOOI.SetOOIMass(readOOI.GetOOIMass());
    EXPECT_TRUE(readOOI == ooi);
    ObjectOfInspectionOwnerModule readOwner;
    EXPECT_TRUE(readOwner.SetAttributes(manager, log)) << All(log);
    EXPECT_TRUE(readOwner == owner) << Dump(manager);
    EXPECT_EQ(readOwner.GetIdType(), IdentificationEncodingType::enumEncodingMRP);
    EXPECT_EQ(readOwner.GetGender(), ObjectOfInspectionModule::enumGenderFemale);
    DcsShortString country;
    DcsString name;
    ASSERT_TRUE(readOwner.GetCountryOfResidence(country, name));
    EXPECT_EQ(Text(name), "United States");
}

}  // namespace ooi_peer_test
