// The transfer-syntax table: exact lookup and the properties every reader and
// writer decision is taken from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DcsString.h"
#include "core/TransferSyntaxTable.h"

using namespace ZORVA;

TEST(TransferSyntaxTable, EveryRowIsFoundByItsTextOnly)
{
    ASSERT_EQ(TransferSyntaxInfo::Count(), 32u);
    for (std::uint32_t i = 0; i < TransferSyntaxInfo::Count(); ++i) {
        const TransferSyntaxInfo& row = TransferSyntaxInfo::Table()[i];
        EXPECT_EQ(static_cast<std::uint32_t>(row.id), i);
        EXPECT_EQ(row.nUIDLength, std::strlen(row.uid)) << row.uid;
        EXPECT_EQ(TransferSyntaxInfo::Find(row.uid), &row) << row.uid;
        EXPECT_EQ(TransferSyntaxInfo::Find(DcsString(row.uid)), &row) << row.uid;
        const std::wstring wide(row.uid, row.uid + std::strlen(row.uid));
        EXPECT_EQ(TransferSyntaxInfo::Find(DcsString(wide.c_str())), &row) << row.uid;
        EXPECT_EQ(&TransferSyntaxInfo::Get(row.id), &row);
        EXPECT_TRUE(IsTransferSyntax(DcsString(row.uid), row.id));
        // Padded, cut or extended texts are other UIDs.
        EXPECT_EQ(TransferSyntaxInfo::Find((std::string(row.uid) + " ").c_str()), nullptr) << row.uid;
        EXPECT_EQ(TransferSyntaxInfo::Find((std::string(row.uid) + "0").c_str()), nullptr) << row.uid;
        const std::string strCut(row.uid, row.nUIDLength - 1);
        const TransferSyntaxInfo* pCut = TransferSyntaxInfo::Find(strCut.c_str());
        if (pCut) { EXPECT_EQ(std::string(pCut->uid), strCut); }
        // A value with an embedded NUL after the UID is not the UID.
        EXPECT_EQ(TransferSyntaxInfo::Find(row.uid, row.nUIDLength + 1u), nullptr) << row.uid;
    }
    const char* unknown[] = {"", "1.2.840.10008.1.2.4", "1.2.840.10008.1.2.4.100", "1.2.840.10008.1.2.4.201",
                             "1.2.840.10008.1.20", "1.2.3.4", "1.2.840.10008.1.1"};
    for (const char* p : unknown) EXPECT_EQ(TransferSyntaxInfo::Find(p), nullptr) << p;
    EXPECT_EQ(TransferSyntaxInfo::Find(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(TransferSyntaxInfo::Find(DcsString()), nullptr);
}

TEST(TransferSyntaxTable, PropertiesOfTheFamilies)
{
    using Id = TransferSyntaxId;
    using Codec = TransferSyntaxCodec;
    const struct {
        const char* uid;
        Id id;
        bool bExplicitVR, bBigEndian, bDeflated, bWritable, bLength64;
        Codec codec;
    } cases[] = {
        {"1.2.840.10008.1.2", Id::LittleEndianImplicit, false, false, false, true, false, Codec::None},
        {"1.2.840.10008.1.2.1", Id::LittleEndianExplicit, true, false, false, true, false, Codec::None},
        {"1.2.840.10008.1.2.1.64", Id::LittleEndianExplicitExtended, true, false, false, true, true, Codec::None},
        {"1.2.840.10008.1.2.1.99", Id::DeflatedLittleEndianExplicit, true, false, true, false, false, Codec::None},
        {"1.2.840.10008.1.2.2", Id::BigEndianExplicit, true, true, false, false, false, Codec::None},
        {"1.2.840.10008.1.2.4.50", Id::JPEGBaseline, true, false, false, false, false, Codec::JPEG},
        {"1.2.840.10008.1.2.4.66", Id::JPEGLosslessHierarchical29, true, false, false, false, false, Codec::JPEG},
        {"1.2.840.10008.1.2.4.70", Id::LosslessJPEG, true, false, false, true, false, Codec::JPEG},
        {"1.2.840.10008.1.2.4.80", Id::JPEGLSLossless, true, false, false, false, false, Codec::JPEGLS},
        {"1.2.840.10008.1.2.4.81", Id::JPEGLSNearLossless, true, false, false, false, false, Codec::JPEGLS},
        {"1.2.840.10008.1.2.4.90", Id::JPEG2000Lossless, true, false, false, false, false, Codec::JPEG2000},
        {"1.2.840.10008.1.2.4.93", Id::JPEG2000Part2, true, false, false, false, false, Codec::JPEG2000},
        {"1.2.840.10008.1.2.4.94", Id::JPIPReferenced, true, false, false, false, false, Codec::JPIP},
        {"1.2.840.10008.1.2.4.95", Id::JPIPReferencedDeflate, true, false, true, false, false, Codec::JPIP},
        {"1.2.840.10008.1.2.5", Id::LosslessRLE, true, false, false, true, false, Codec::RLE},
    };
    for (const auto& c : cases) {
        const TransferSyntaxInfo* p = TransferSyntaxInfo::Find(c.uid);
        ASSERT_NE(p, nullptr) << c.uid;
        EXPECT_EQ(p->id, c.id) << c.uid;
        EXPECT_EQ(p->bExplicitVR, c.bExplicitVR) << c.uid;
        EXPECT_EQ(p->bBigEndian, c.bBigEndian) << c.uid;
        EXPECT_EQ(p->bDeflated, c.bDeflated) << c.uid;
        EXPECT_EQ(p->bWritable, c.bWritable) << c.uid;
        EXPECT_EQ(p->bLength64, c.bLength64) << c.uid;
        EXPECT_EQ(p->codec, c.codec) << c.uid;
        EXPECT_EQ(p->IsEncapsulated(), c.codec != Codec::None) << c.uid;
        EXPECT_EQ(p->IsNative(), c.codec == Codec::None && !c.bDeflated) << c.uid;
    }
    // Exactly five syntaxes can be written, as many as the network writer offers.
    std::uint32_t nWritable = 0;
    for (std::uint32_t i = 0; i < TransferSyntaxInfo::Count(); ++i) nWritable += TransferSyntaxInfo::Table()[i].bWritable;
    EXPECT_EQ(nWritable, 5u);
}
