// The threat sequence against pydicom and numpy: a baggage TDR and a person TDR
// written by DicosFile::Write (explicit VR little endian) read in pydicom with the
// nesting, VRs and values expected (group 6100 not private; the mask equal to numpy's
// packbits of the same voxels), read back by the modules; and the same data sets made
// by pydicom (the mask packed by numpy) read by the modules into the same values.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ThreatTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modality/tdr/ThreatSequence.h"
#include "modules/PeerUtil.h"

using namespace ZORVA;
using namespace ThreatTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace threat_peer_test {
namespace {

typedef TDRTypes::ThreatSequence Sequence;
typedef Sequence::ThreatItem Item;
typedef TDRTypes::BaggageSpecificTDR Baggage;
typedef TDRTypes::PersonSpecificTDR Person;

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.31.10";
const char* const kScan = "1.2.826.0.1.3680043.2.1125.31.11";
const uint64_t kW = 13, kH = 5, kD = 3;  // 195 bits: 25 bytes, an odd count

bool Voxel(uint64_t x, uint64_t y, uint64_t z)
{
    return (x * x + 3 * y + 5 * z) % 7 < 3;
}

SopInstanceReference Reference(const char* pClass)
{
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(kScan));
    return reference;
}

Item Common(unsigned short nID)
{
    Item item;
    item.SetPotentialThreatObjectID(nID);
    DcsDateTime start, end;
    start.Set(DcsString("20261214061500"));
    end.Set(DcsString("20261214061502.5"));
    item.SetProcessingStartTime(start);
    item.SetProcessingEndTime(end);
    item.SetTotalProcessingTimeInMS(2500);
    item.SetDynamicScreeningFlag(Item::enumDynamicScreeningSTIP);
    item.AddSignalGenerationSoftwareVersion(DcsLongString("recon 4.1"));
    TDRTypes::AssessmentSequence::AssessmentItem assessment;
    assessment.SetThreatCategory(TDRTypes::AssessmentSequence::AssessmentItem::enumExplosive);
    assessment.SetAbilityAssessment(TDRTypes::AssessmentSequence::AssessmentItem::enumNoInterference);
    assessment.SetAssessmentFlag(TDRTypes::AssessmentSequence::AssessmentItem::enumThreat);
    assessment.SetAssessmentProbability(0.5f);
    item.GetAssessment().AddAssessment(assessment);
    return item;
}

Sequence MakeBaggage()
{
    Sequence sequence;
    Baggage::PTORepresentationSequenceItem representation;
    Array1D<SopInstanceReference> references;
    references.Add(Reference(kCT));
    representation.SetSopInstanceReferences(references);
    representation.GetThreatROI().SetBase(10, 20, 30);
    representation.GetThreatROI().SetExtents(float(kW), float(kH), float(kD));
    Bitmap& mask = representation.GetThreatROI().GetBitmap();
    mask.SetDims(kW, kH, kD, false);
    for (uint64_t z = 0; z < kD; ++z)
        for (uint64_t y = 0; y < kH; ++y)
            for (uint64_t x = 0; x < kW; ++x)
                mask.SetBit(x, y, z, Voxel(x, y, z));
    representation.SetMass(1250.5f);
    representation.SetDensity(1.5f);
    representation.SetRho(1.25f);
    representation.SetZeffAlternative(8.5f);
    representation.SetBoundingBoxResolution(Baggage::enumSummation);
    representation.SetROIResolution(Baggage::enumLargestBB);
    representation.SetCenterOfPTO(1, 2, 3);
    Baggage baggage;
    baggage.GetPTORepresentationSequence().Add(representation);
    for (unsigned short nID : {1, 2}) {
        Item item = Common(nID);
        item.SetBaggageSpecificTDR(baggage);
        sequence.GetThreatItems().Add(item);
    }
    return sequence;
}

Sequence MakePerson()
{
    Sequence sequence;
    Person::PTORepresentationSequenceItem representation;
    Array1D<SopInstanceReference> references;
    references.Add(Reference(kAIT));
    representation.SetSopInstanceReferences(references);
    Array1D<Person::AnomalyLocatorIndicator> indicators;
    indicators.Add(Person::AnomalyLocatorIndicator(1, 2, 3));
    indicators.Add(Person::AnomalyLocatorIndicator(4.5f, 5, 6));
    representation.SetAnomalyLocatorIndicators(indicators);
    AitBodyZones zone;
    zone.SetCodeValue(DcsShortString("BZ01"));
    zone.SetCodeMeaning(DcsLongString("Head"));
    Array1D<AitBodyZones> zones;
    zones.Add(zone);
    representation.SetBodyZones(zones);
    Person person;
    person.GetPTORepresentationSequence().Add(representation);
    Item item = Common(3);
    item.SetPersonSpecificTDR(person);
    sequence.GetThreatItems().Add(item);
    return sequence;
}

void TopLevel(AttributeManager& top, const char* pOOI)
{
    Fill(top, {{0x0008, 0x0016, "UI", {kTDR}},
               {0x0008, 0x0018, "UI", {kInstance}},
               {0x4010, 0x103A, "CS", {"V03"}},
               {0x4010, 0x1027, "CS", {"MACHINE"}},
               {0x4010, 0x1031, "CS", {"ALARM"}},
               {0x4010, 0x1042, "CS", {pOOI}}});
}

std::string Hex(const unsigned char* p, uint64_t n)
{
    std::string s;
    char buffer[4];
    for (uint64_t i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%02x", p[i]);
        s += buffer;
    }
    return s;
}

std::string FloatText(double f)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.9g", f);
    return buffer;
}

// The data set as a write job's element list; the mask as numpy is to pack it.
std::vector<std::string> ToJson(AttributeManager& manager)
{
    std::vector<std::string> out;
    Array1D<AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        const Tag tag = list[i].m_Tag;
        if (tag.GetGroup() == 0x0002)
            continue;  // the meta group is pydicom's to write
        const std::string vr = Text(list[i].m_strVR);
        AttributeCommon* p = list[i].m_pAttribute;
        if (AttributeSequence* pSequence = dynamic_cast<AttributeSequence*>(p)) {
            std::string s = "[\"" + FormatString("%04X%04X", tag.GetGroup(), tag.GetElement()) + "\", \"SQ\", [";
            for (uint64_t n = 0; n < pSequence->GetNumberOfItems(); ++n) {
                const std::vector<std::string> item = ToJson(*(*pSequence)[n]);
                s += n ? ", [" : "[";
                for (size_t j = 0; j < item.size(); ++j)
                    s += (j ? ", " : "") + item[j];
                s += "]";
            }
            out.push_back(s + "]]");
            continue;
        }
        Elem e{tag.GetGroup(), tag.GetElement(), vr, {}};
        if (AttributeString* pText = dynamic_cast<AttributeString*>(p)) {
            for (uint32_t v = 0; v < pText->GetSize(); ++v)
                e.values.push_back(Text(*(*pText)[v]));
        } else if (AttributeFloat* pFloat = dynamic_cast<AttributeFloat*>(p)) {
            for (uint32_t v = 0; v < pFloat->GetSize(); ++v)
                e.values.push_back(FloatText((*pFloat)[v]));
        } else if (AttributeUnsignedInt16Bit* pUS = dynamic_cast<AttributeUnsignedInt16Bit*>(p)) {
            for (uint32_t v = 0; v < pUS->GetSize(); ++v)
                e.values.push_back(std::to_string((*pUS)[v]));
        } else if (AttributeOther* pOther = dynamic_cast<AttributeOther*>(p)) {
            // The one mask of these data sets comes from numpy; an empty one stays empty.
            e.values.push_back(pOther->GetBuffer().GetSize() == 0
                                   ? std::string()
                                   : FormatString("mask:%u:%u:%u", unsigned(kW), unsigned(kH), unsigned(kD)));
            out.push_back("[\"40101006\", \"OB\", [" + JsonText(e.values[0]) + "]]");
            continue;
        }
        out.push_back(JsonElement(e));
    }
    return out;
}

std::string ValueOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size());
    return "<none>";
}

}  // namespace

TEST(ThreatPeer, PydicomAndNumpyAgreeBothWays)
{
    if (!PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom or numpy is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    struct File {
        const char* pName;
        const char* pOOI;
        Sequence sequence;
    };
    File files[] = {{"baggage", "BAGGAGE", MakeBaggage()}, {"person", "PERSON", MakePerson()}};
    std::vector<std::string> jobs = {"{\"op\": \"packbits\", \"w\": 13, \"h\": 5, \"d\": 3}"};
    for (File& f : files) {
        AttributeManager top;
        TopLevel(top, f.pOOI);
        ErrorLog log;
        ASSERT_TRUE(f.sequence.GetAttributes(top, log)) << Joined(Errors(log));
        ASSERT_TRUE(f.sequence.IsValid(top, log)) << Joined(Errors(log));
        const std::string ours = folder.Path() + f.pName + "_ours.dcs";
        ASSERT_TRUE(DicosFile::Write(Filename(ours.c_str()), log, top, DicosFile::enumLittleEndianExplicit))
            << Joined(Errors(log));
        jobs.push_back(ReadJob(ours));
        jobs.push_back(WriteJob(folder.Path() + f.pName + "_pydicom.dcs", false, kTDR, kInstance, ToJson(top)));
        jobs.push_back(ReadJob(folder.Path() + f.pName + "_pydicom.dcs"));
    }
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder, jobs, strAll, "tests/modality/threat/threat_peer.py");
    ASSERT_EQ(out.size(), jobs.size());

    // Our mask is numpy's packing of the same voxels (the last byte only pads).
    const std::string packed = ValueOf(out[0], "packbits=");
    ASSERT_EQ(packed.size(), 50u) << strAll;
    const Bitmap& mask = files[0]
                             .sequence.GetThreatItems()[0]
                             .GetBaggageSpecificTDR()
                             .GetPTORepresentationSequence()[0]
                             .GetThreatROI()
                             .GetBitmap();
    EXPECT_EQ(Hex(mask.GetBitmap().GetData(), 25), packed);

    const std::string b = "40101011/0/40101037/0/";
    const std::vector<std::string> baggageLines = {
        "40101011 SQ 2",
        "40101011/0/40101010 US 1",
        "40101011/0/00607010 CS STIP",
        "40101011/0/00607008 LO recon 4.1",
        "40101011/0/40101080 DT 20261214061500",
        "40101011/0/40101082 FL 2500.0",
        "40101011/0/40101038 SQ 1",
        "40101011/0/40101038/0/40101016 FL 0.5",
        "40101011/0/40101037 SQ 1",
        b + "0008114A SQ 1",
        b + "0008114A/0/00081150 UI " + kCT,
        b + "40101001 SQ 1",
        b + "40101001/0/40101004 FL 10.0\\20.0\\30.0",
        b + "40101001/0/40101005 FL 13.0\\5.0\\3.0",
        b + "40101001/0/40101006 OB " + packed + "00",
        b + "4010101C FL 1.0\\2.0\\3.0",
        b + "40101017 FL 1250.5",
        b + "40101018 FL 1.5",
        b + "61008000 FL 1.25",
        b + "61008002 FL 8.5",
        b + "40101147 CS SUMMATION",
        b + "40101247 CS LARGEST BB",
        "private=",
    };
    for (const std::string& line : baggageLines)
        EXPECT_TRUE(HasLine(out[1], line)) << line << "\n" << strAll;
    const std::vector<std::string> personLines = {
        "40101011 SQ 1",
        "40101011/0/40101010 US 3",
        "40101011/0/40101037/0/40101079 SQ 2",
        "40101011/0/40101037/0/40101079/0/4010107A FL 1.0\\2.0\\3.0",
        "40101011/0/40101037/0/40101079/1/4010107A FL 4.5\\5.0\\6.0",
        "40101011/0/40101037/0/4010107B SQ 1",
        "40101011/0/40101037/0/4010107B/0/00080100 SH BZ01",
        "40101011/0/40101037/0/4010107B/0/00080104 LO Head",
        std::string("40101011/0/40101037/0/0008114A/0/00081150 UI ") + kAIT,
        "private=",
    };
    for (const std::string& line : personLines)
        EXPECT_TRUE(HasLine(out[4], line)) << line << "\n" << strAll;
    // pydicom's files hold the mask numpy packed, padded to an even length as ours.
    EXPECT_TRUE(HasLine(out[3], b + "40101001/0/40101006 OB " + packed + "00")) << strAll;

    // Both kinds of file read back into the same values.
    for (File& f : files) {
        for (const char* pMaker : {"_ours.dcs", "_pydicom.dcs"}) {
            SCOPED_TRACE(std::string(f.pName) + pMaker);
            AttributeManager top;
            ErrorLog log;
            ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + f.pName + pMaker).c_str()), log, top))
                << Joined(Errors(log)) << strAll;
            Sequence back;
            EXPECT_TRUE(back.SetAttributes(top, log)) << Joined(Errors(log));
            EXPECT_TRUE(back == f.sequence);
            EXPECT_TRUE(back.IsValid(top, log)) << Joined(Errors(log));
            EXPECT_EQ(log.NumErrors(), 0);
            if (std::string(f.pOOI) == "BAGGAGE") {
                const Bitmap& read = back.GetThreatItems()[1]
                                         .GetBaggageSpecificTDR()
                                         .GetPTORepresentationSequence()[0]
                                         .GetThreatROI()
                                         .GetBitmap();
                EXPECT_EQ(read.GetWidth(), kW);
                EXPECT_EQ(read.GetDepth(), kD);
                for (uint64_t z = 0; z < kD; ++z)
                    for (uint64_t y = 0; y < kH; ++y)
                        for (uint64_t x = 0; x < kW; ++x)
                            ASSERT_EQ(read.GetBit(x, y, z), Voxel(x, y, z)) << x << "," << y << "," << z;
            }
        }
    }
}

}  // namespace threat_peer_test
