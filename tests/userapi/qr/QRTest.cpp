// The user-level QR: a new report and its accessors, the measurement comparison (the
// tolerances, any point order, each point paired with a distinct one, both ways alike),
// the report comparison, copies and FreeMemory, the write refusals with their messages,
// reads that give the list the file's length, and writes read and written again byte
// for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "QRTestUtil.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using namespace UserTest;
using namespace QRTest;

namespace qr_test {

// The bytes a memory-file write gives (none when it fails).
std::vector<unsigned char> WrittenBytes(QR& qr, ErrorLog& log, bool& bWritten,
                                        DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit)
{
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    bWritten = qr.Write(memfile, log, nSyntax);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(memfile.GetSize()));
    memfile.SeekToBeginning();
    if (!bytes.empty() && !memfile.Read(bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}

std::vector<unsigned char> FileBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool HasError(const ErrorLog& log, const std::string& strPart)
{
    for (const std::string& line : Errors(log))
        if (line.find(strPart) != std::string::npos)
            return true;
    return false;
}

// A QR whose write hook refuses when asked.
class RefusingQR : public QR {
public:
    bool WriteDerived_internal(QRModule& module, ErrorLog& errorlog) override
    {
        return !m_bRefuse && QR::WriteDerived_internal(module, errorlog);
    }
    bool m_bRefuse = false;
};

QR::Measurement WithPolygon(std::vector<Point3D<float>> points)
{
    QR::Measurement m = MakeMeasurement(kTNTKey, kTNT, 0, 0.0f, 1.0f, 2.0);
    for (const Point3D<float>& p : points)
        m.vBoundingPolygon.Add(p);
    return m;
}

}  // namespace qr_test

using namespace qr_test;

TEST(QR, NewReportAndItsAccessors)
{
    QR qr;
    EXPECT_FALSE(qr.GetContentDate().IsEmpty());
    EXPECT_TRUE(qr.GetContentDate().IsValid());
    EXPECT_FALSE(qr.GetContentTime().IsEmpty());
    EXPECT_EQ(qr.GetInstanceNumber(), 0);
    EXPECT_FALSE(qr.IsInspectionSelectionRandom() || qr.IsInspectionSelectionBehavioral() ||
                 qr.IsInspectionSelectionAll());
    EXPECT_EQ(qr.GetNumberOfMeasurements(), 0u);
    EXPECT_EQ(qr.GetModality(), IODCommon::enumQR);
    EXPECT_EQ(qr.GetModality(), 4);
    EXPECT_EQ(Text(qr.GetSopClassUID()), "1.2.840.10008.5.1.4.1.1.501.6");

    struct Criteria {
        std::function<void(QR&)> set;
        bool bRandom, bBehavioral, bAll;
    };
    const Criteria criteria[] = {{[](QR& o) { o.SetInspectionSelectionRandom(); }, true, false, false},
                                 {[](QR& o) { o.SetInspectionSelectionBehavioral(); }, false, true, false},
                                 {[](QR& o) { o.SetInspectionSelectionAll(); }, false, false, true}};
    for (const Criteria& c : criteria) {
        c.set(qr);
        EXPECT_EQ(qr.IsInspectionSelectionRandom(), c.bRandom);
        EXPECT_EQ(qr.IsInspectionSelectionBehavioral(), c.bBehavioral);
        EXPECT_EQ(qr.IsInspectionSelectionAll(), c.bAll);
    }

    qr.SetInstanceNumber(-3);
    EXPECT_EQ(qr.GetInstanceNumber(), -3);
    qr.SetContentDateAndTime(DcsDate("20250102"), DcsTime("030405"));
    EXPECT_EQ(Text(qr.GetContentDate()), "20250102");
    EXPECT_EQ(Text(qr.GetContentTime()), "030405");

    // The list: appended copies, reads and replacements below its length only.
    const QR::Measurement tnt = MakeMeasurement(kTNTKey, kTNT, 4, 1.0f, 3.0f, 1.0);
    const QR::Measurement water = MakeMeasurement(kWaterKey, kWater, 2, 7.0f, 5.0f, 2.0);
    QR::Measurement out = water;
    EXPECT_FALSE(qr.GetMeasurement(0, out));
    EXPECT_FALSE(qr.SetMeasurement(0, tnt));
    qr.AddMeasurement(tnt);
    qr.AddMeasurement(tnt);
    ASSERT_EQ(qr.GetNumberOfMeasurements(), 2u);
    EXPECT_FALSE(qr.GetMeasurement(2, out));
    EXPECT_TRUE(out == water);
    EXPECT_FALSE(qr.SetMeasurement(2, water));
    EXPECT_TRUE(qr.SetMeasurement(1, water));
    ASSERT_TRUE(qr.GetMeasurement(0, out));
    EXPECT_TRUE(out == tnt);
    ASSERT_TRUE(qr.GetMeasurement(1, out));
    EXPECT_TRUE(out == water);
    EXPECT_EQ(out.vBoundingPolygon.GetSize(), 2u);
    EXPECT_EQ(Text(out.strInChIKey), kWaterKey);
    EXPECT_EQ(Text(out.strCompound), kWater);
}

TEST(QR, MeasurementComparisonTable)
{
    typedef Point3D<float> P;
    const QR::Measurement base = MakeMeasurement(kTNTKey, kTNT, 4, 1.0f, 10.0f, 5.0);
    auto edited = [&base](std::function<void(QR::Measurement&)> edit) {
        QR::Measurement m = base;
        edit(m);
        return m;
    };
    struct Case {
        const char* pName;
        QR::Measurement left;
        QR::Measurement right;
        bool bEqual;
    };
    const Case cases[] = {
        {"the same", base, base, true},
        {"default records", QR::Measurement(), QR::Measurement(), true},
        {"ratio 5e-6 apart", base, edited([](QR::Measurement& m) { m.fSignalToNoiseRatio += 5e-6f; }), true},
        {"ratio 2e-5 apart", base, edited([](QR::Measurement& m) { m.fSignalToNoiseRatio += 2e-5f; }), false},
        {"threshold 1e-9 apart", base, edited([](QR::Measurement& m) { m.dSNRThreshold += 1e-9; }), true},
        {"threshold 1e-7 apart", base, edited([](QR::Measurement& m) { m.dSNRThreshold += 1e-7; }), false},
        {"other key", base, edited([](QR::Measurement& m) { m.strInChIKey = DcsLongString(kWaterKey); }), false},
        {"other compound", base, edited([](QR::Measurement& m) { m.strCompound = DcsLongString(kWater); }), false},
        {"points reversed", base,
         edited([](QR::Measurement& m) {
             const Array1D<P> points = m.vBoundingPolygon;
             for (uint32_t i = 0; i < points.GetSize(); ++i)
                 m.vBoundingPolygon[i] = points[points.GetSize() - 1 - i];
         }),
         true},
        {"one point 5e-6 off in z", base, edited([](QR::Measurement& m) { m.vBoundingPolygon[2].z += 5e-6f; }), true},
        {"one point 2e-5 off in y", base, edited([](QR::Measurement& m) { m.vBoundingPolygon[2].y += 2e-5f; }), false},
        {"one point fewer", base, MakeMeasurement(kTNTKey, kTNT, 3, 1.0f, 10.0f, 5.0), false},
        {"one polygon empty", base, edited([](QR::Measurement& m) { m.vBoundingPolygon.FreeMemory(); }), false},
        // Two points near one partner: each must take its own.
        {"a point near two partners leaves the other one its own",
         WithPolygon({P(1.0f, 0, 0), P(1.000018f, 0, 0)}), WithPolygon({P(0.999995f, 0, 0), P(1.000009f, 0, 0)}),
         true},
        {"the first near partner taken by an earlier point", WithPolygon({P(1.000005f, 0, 0), P(1.0f, 0, 0)}),
         WithPolygon({P(1.0f, 0, 0), P(1.000012f, 0, 0)}), true},
        {"a repeated point against two near ones", WithPolygon({P(1.0f, 2, 3), P(1.0f, 2, 3)}),
         WithPolygon({P(1.0f, 2, 3), P(1.000009f, 2, 3)}), true},
        {"near-duplicate points against one far point", WithPolygon({P(1.0f, 0, 0), P(1.000002f, 0, 0)}),
         WithPolygon({P(1.0f, 0, 0), P(2.0f, 0, 0)}), false},
        {"a point near none", WithPolygon({P(1.0f, 0, 0), P(5.0f, 0, 0)}),
         WithPolygon({P(5.0f, 0, 0), P(1.0f, 0, 0.5f)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.left == c.right, c.bEqual);
        EXPECT_EQ(c.right == c.left, c.bEqual);
        EXPECT_EQ(c.left != c.right, !c.bEqual);
        EXPECT_EQ(c.right != c.left, !c.bEqual);
    }
}

TEST(QR, MeasurementsOfManyPointsInAnyOrderCompare)
{
    // A polygon of many points, shuffled and nudged within the tolerance: each point
    // finds its partner among those in its x window.
    QR::Measurement left = MakeMeasurement(kTNTKey, kTNT, 0, 0.0f, 1.0f, 1.0);
    QR::Measurement right = left;
    const uint32_t nPoints = 20000;
    for (uint32_t i = 0; i < nPoints; ++i)
        left.vBoundingPolygon.Add(Point3D<float>(float(i % 97), float(i / 97), float(i % 5)));
    for (uint32_t i = 0; i < nPoints; ++i) {
        const uint32_t j = (i * 7919u) % nPoints;  // 7919 is prime to 20000: a permutation
        Point3D<float> p = left.vBoundingPolygon[j];
        p.y += 4e-6f;
        right.vBoundingPolygon.Add(p);
    }
    EXPECT_TRUE(left == right);
    EXPECT_TRUE(right == left);
    right.vBoundingPolygon[nPoints / 2].x += 0.5f;
    EXPECT_FALSE(left == right);
    EXPECT_FALSE(right == left);
}

TEST(QR, ReportComparisonCopiesAndFreeMemory)
{
    QR valid;
    MakeValidQR(valid);
    struct Case {
        const char* pName;
        std::function<void(QR&)> edit;
        bool bEqual;
    };
    const Case cases[] = {
        {"nothing", [](QR&) {}, true},
        {"instance number", [](QR& o) { o.SetInstanceNumber(8); }, false},
        {"criteria", [](QR& o) { o.SetInspectionSelectionRandom(); }, false},
        {"content date", [](QR& o) { o.SetContentDateAndTime(DcsDate("20261215"), o.GetContentTime()); }, false},
        {"content time", [](QR& o) { o.SetContentDateAndTime(o.GetContentDate(), DcsTime("101601")); }, false},
        {"measurements swapped",
         [](QR& o) {
             QR::Measurement first, second;
             o.GetMeasurement(0, first);
             o.GetMeasurement(1, second);
             o.SetMeasurement(0, second);
             o.SetMeasurement(1, first);
         },
         false},
        {"one measurement more", [](QR& o) { o.AddMeasurement(MakeMeasurement(kWaterKey, kWater, 2, 0, 1, 1)); },
         false},
        {"a polygon's points rotated",
         [](QR& o) {
             QR::Measurement m;
             o.GetMeasurement(0, m);
             const Point3D<float> first = m.vBoundingPolygon[0];
             for (uint32_t i = 0; i + 1 < m.vBoundingPolygon.GetSize(); ++i)
                 m.vBoundingPolygon[i] = m.vBoundingPolygon[i + 1];
             m.vBoundingPolygon[m.vBoundingPolygon.GetSize() - 1] = first;
             o.SetMeasurement(0, m);
         },
         true},
        {"a shared value", [](QR& o) { o.SetScanID(DcsShortString("OTHER")); }, false},
        {"TIP data", [](QR& o) { o.SetTIPTypeFTI(); }, false},
        {"acquisition context",
         [](QR& o) {
             o.AddTextValue(DcsShortString("113705"), DcsLongString("Scan Speed"), DcsShortString("DCM"),
                            DcsUnlimitedText("fast"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        QR edited(valid);
        EXPECT_TRUE(edited == valid);
        c.edit(edited);
        EXPECT_EQ(edited == valid, c.bEqual);
        EXPECT_EQ(valid == edited, c.bEqual);
        EXPECT_EQ(edited != valid, !c.bEqual);

        // Assignment copies every part; the copy is its own.
        QR assigned;
        assigned = edited;
        EXPECT_TRUE(assigned == edited);
        assigned.SetInstanceNumber(99);
        EXPECT_NE(edited.GetInstanceNumber(), 99);
    }

    QR freed(valid);
    freed.SetTIPTypeCTI();
    freed.FreeMemory();
    EXPECT_EQ(freed.GetNumberOfMeasurements(), 0u);
    EXPECT_EQ(freed.GetInstanceNumber(), 0);
    EXPECT_FALSE(freed.IsInspectionSelectionAll());
    EXPECT_FALSE(freed.HasTIP());
    EXPECT_EQ(freed.GetOOIType(), QR().GetOOIType());
    EXPECT_TRUE(freed.GetContentDate().IsValid());
}

TEST(QR, WriteRefusalTable)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    auto setMeasurement = [](unsigned nIndex, std::function<void(QR::Measurement&)> edit) {
        return std::function<void(RefusingQR&)>([nIndex, edit](RefusingQR& o) {
            QR::Measurement m;
            o.GetMeasurement(nIndex, m);
            edit(m);
            o.SetMeasurement(nIndex, m);
        });
    };
    struct Case {
        const char* pName;
        std::function<void(RefusingQR&)> edit;
        std::vector<std::string> ownErrors;  // the QR's own messages, exactly, in this order
        const char* pAggregateError;         // a part of the aggregate's message, or null
    };
    const Case cases[] = {
        {"InChI key of 26 characters",
         setMeasurement(1, [](QR::Measurement& m) { m.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSAN"); }),
         {"Error: Measurement (index 1) - Invalid InChI Key and Compound"},
         nullptr},
        {"a compound without the prefix and a key of 28 characters, each reported",
         [setMeasurement](RefusingQR& o) {
             setMeasurement(0, [](QR::Measurement& m) { m.strCompound = DcsLongString("1S/H2O/h1H2"); })(o);
             setMeasurement(1, [](QR::Measurement& m) {
                 m.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSA-NX");
             })(o);
         },
         {"Error: Measurement (index 0) - Invalid InChI Key and Compound",
          "Error: Measurement (index 1) - Invalid InChI Key and Compound"},
         nullptr},
        {"compound whose text before the first = is not InChI",
         setMeasurement(0, [](QR::Measurement& m) { m.strCompound = DcsLongString("inchi=1S/H2O/h1H2"); }),
         {"Error: Measurement (index 0) - Invalid InChI Key and Compound"},
         nullptr},
        {"empty key and compound", setMeasurement(1, [](QR::Measurement& m) { m = QR::Measurement(); }),
         {"Error: Measurement (index 1) - Invalid InChI Key and Compound"},
         nullptr},
        {"polygon of one point",
         setMeasurement(0, [](QR::Measurement& m) { m.vBoundingPolygon.SetSize(1, false); }),
         {},
         "Bounding Polygon must have at least 2 (x,y,z) points"},
        {"no measurements", [](RefusingQR& o) { MakeValidQR(o, kRoot, false); }, {},
         "QR Measurements Sequence is required"},
        {"invalid content date",
         [](RefusingQR& o) { o.SetContentDateAndTime(DcsDate("20261399"), o.GetContentTime()); },
         {},
         "Content Date is invalid"},
        {"no inspection selection criteria",
         [](RefusingQR& o) {
             o.FreeMemory();
             o.SetOOIType(ObjectOfInspectionModule::enumTypeBaggage);
             o.AddMeasurement(MakeMeasurement(kWaterKey, kWater, 3, 0.0f, 1.0f, 1.0));
         },
         {},
         "'Inspection Selection Criteria' cannot be unknown"},
        {"write hook false", [](RefusingQR& o) { o.m_bRefuse = true; },
         {"Error: QR::WriteDerived_internal returned false"},
         nullptr},
        // The steps stop at the first that fails: the measurements after it are not
        // looked at.
        {"write hook false and a key of 26 characters",
         [setMeasurement](RefusingQR& o) {
             o.m_bRefuse = true;
             setMeasurement(1, [](QR::Measurement& m) { m.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSAN"); })(o);
         },
         {"Error: QR::WriteDerived_internal returned false"},
         nullptr},
        {"refused shared value and a key of 26 characters",
         [setMeasurement](RefusingQR& o) {
             o.SetSeriesAcquisitionStatus(static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(9));
             setMeasurement(1, [](QR::Measurement& m) { m.strInChIKey = DcsLongString("XLYOFNOQVPJJNP-UHFFFAOYSAN"); })(o);
         },
         {"Error: Acquisition Status is invalid"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        RefusingQR qr;
        MakeValidQR(qr);
        c.edit(qr);
        std::vector<std::string> expected = c.ownErrors;

        ErrorLog memoryLog;
        bool bWritten = true;
        EXPECT_TRUE(WrittenBytes(qr, memoryLog, bWritten).empty());
        EXPECT_FALSE(bWritten);
        // The aggregate's messages end with their tag ("... [SQ (4010, 1071)]").
        std::vector<std::string> own;
        for (const std::string& line : Errors(memoryLog))
            if (line.empty() || line.back() != ']')
                own.push_back(line);
        EXPECT_EQ(own, expected) << Text(memoryLog.GetErrorLog());
        if (c.pAggregateError) {
            EXPECT_TRUE(HasError(memoryLog, c.pAggregateError)) << Text(memoryLog.GetErrorLog());
        }

        // The file form adds its own line at the end and leaves no file.
        ErrorLog fileLog;
        const std::string strPath = folder.Path() + "refused.dcs";
        EXPECT_FALSE(qr.Write(Filename(strPath), fileLog, DicosFile::enumLittleEndianExplicit));
        std::vector<std::string> fileErrors = Errors(fileLog);
        ASSERT_FALSE(fileErrors.empty());
        EXPECT_EQ(fileErrors.back(), "Error: QR unable to write to file");
        fileErrors.pop_back();
        EXPECT_EQ(fileErrors, Errors(memoryLog));
        EXPECT_NE(::access(strPath.c_str(), F_OK), 0);
    }
}

TEST(QR, ReadGivesTheListTheFilesLength)
{
    struct Case {
        unsigned nInFile;
        unsigned nHeld;
    };
    const Case cases[] = {{2, 5}, {4, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nInFile) + " in the file, " + std::to_string(c.nHeld) + " held");
        QR written;
        MakeValidQR(written, kRoot, false);
        for (unsigned i = 0; i < c.nInFile; ++i)
            written.AddMeasurement(MakeMeasurement(kTNTKey, kTNT, 2 + i, float(i), 1.0f + float(i), 0.5 * i));
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        ASSERT_TRUE(written.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());

        for (bool bInitialize : {false, true}) {
            QR read;
            for (unsigned i = 0; i < c.nHeld; ++i)
                read.AddMeasurement(MakeMeasurement(kWaterKey, kWater, 7, 100.0f, 9.0f, 9.0));
            memfile.SeekToBeginning();
            if (bInitialize) {
                QRModule module;
                ASSERT_TRUE(module.Read(memfile, log));
                const QRModule kept(module);
                EXPECT_TRUE(read.Initialize(module, log, false)) << Text(log.GetErrorLog());
                EXPECT_TRUE(module == kept);
            } else {
                EXPECT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
            }
            ASSERT_EQ(read.GetNumberOfMeasurements(), c.nInFile);
            for (unsigned i = 0; i < c.nInFile; ++i) {
                QR::Measurement fromFile, expected;
                ASSERT_TRUE(read.GetMeasurement(i, fromFile));
                ASSERT_TRUE(written.GetMeasurement(i, expected));
                EXPECT_TRUE(fromFile == expected) << i;
                EXPECT_EQ(fromFile.vBoundingPolygon.GetSize(), 2 + i);
            }
            EXPECT_TRUE(read == written);
        }
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
}

TEST(QR, WrittenFilesReadAndWrittenAgainAreByteIdentical)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    QR qr;
    MakeValidQR(qr);
    qr.SetInspectionSelectionBehavioral();
    qr.SetTIPTypeFTI();
    qr.SetTIPLibraryName(DcsShortText("Library"));
    qr.AddTextValue(DcsShortString("113705"), DcsLongString("Scan Speed"), DcsShortString("DCM"),
                    DcsUnlimitedText("fast"));
    qr.AddMeasurement(MakeMeasurement(kTNTKey, kTNT, 6, -2.5f, 0.125f, 1e-3));
    for (DicosFile::TRANSFER_SYNTAX nSyntax : {DicosFile::enumLittleEndianExplicit, DicosFile::enumLittleEndianImplicit}) {
        SCOPED_TRACE(int(nSyntax));
        const std::string strFirst = folder.Path() + "first.dcs", strSecond = folder.Path() + "second.dcs";
        ErrorLog log;
        ASSERT_TRUE(qr.Write(Filename(strFirst), log, nSyntax)) << Text(log.GetErrorLog());
        QR read;
        ASSERT_TRUE(read.Read(Filename(strFirst), log, nullptr)) << Text(log.GetErrorLog());
        EXPECT_TRUE(read == qr);
        EXPECT_TRUE(read.IsInspectionSelectionBehavioral());
        EXPECT_TRUE(read.IsTIPTypeFTI());
        ASSERT_TRUE(read.Write(Filename(strSecond), log, nSyntax)) << Text(log.GetErrorLog());
        const std::vector<unsigned char> first = FileBytes(strFirst);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == FileBytes(strSecond));

        // The memory-file roads give the same bytes.
        bool bWritten = false;
        const std::vector<unsigned char> memory = WrittenBytes(read, log, bWritten, nSyntax);
        EXPECT_TRUE(bWritten);
        EXPECT_TRUE(memory == first);
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
}

TEST(QR, ReadsThatFail)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strPath = folder.Path() + "not-dicos.dcs";
    {
        std::ofstream file(strPath, std::ios::binary);
        file << std::string(300, 'x');
    }
    QR qr;
    MakeValidQR(qr);
    const unsigned nMeasurements = qr.GetNumberOfMeasurements();
    ASSERT_GT(nMeasurements, 0u);
    ErrorLog log;
    EXPECT_FALSE(qr.Read(Filename(strPath), log, nullptr));
    EXPECT_GT(log.NumErrors(), 0);
    // A data set that cannot be read leaves the report as it was.
    EXPECT_EQ(qr.GetNumberOfMeasurements(), nMeasurements);
    ErrorLog missing;
    EXPECT_FALSE(qr.Read(Filename(folder.Path() + "absent.dcs"), missing, nullptr));
    EXPECT_GT(missing.NumErrors(), 0);
}
