// CTModule: the trigger table of its two optional modules, the release before a
// strict read, the SOP class table of pixel format and data type, the SOP Class UID
// message, copy, assignment and comparison with and without optional modules,
// GetValidatedAttributes and the state after a failed read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CTModuleTestUtil.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "core/Utils.h"
#include "dicosfile/DicosFile.h"
#include "memory/IMemoryManager.h"
#include "memory/Volume.h"
#include "modules/PeerUtil.h"
#include "attributes/AttributePixelData.h"

using namespace AggregateTest;

namespace {

typedef CTTypes::CTSeries Series;

void Written(const CTModule& ct, AttributeManager& manager)
{
    CTModule copy(ct);
    ErrorLog log;
    EXPECT_TRUE(copy.GetAttributes(manager, log)) << Text(log.GetErrorLog());
}

// The data set of the valid CT with the dimension module's sequence of the given tag
// only.
void AddDimensionSequence(AttributeManager& manager, uint16_t nElement)
{
    AttributeManager both;
    MultiframeDimensionModule dimension = Dimension();
    ErrorLog log;
    dimension.GetAttributes(both, log);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(both.FindAttribute(Tag(0x0020, nElement), pSequence, false) && pSequence);
    manager.AddAttribute(*pSequence);
}

// Hands out blocks it keeps until it goes, and tells whether a pointer lies in one.
class BlockManager : public IMemoryManager {
public:
    BlockManager() = default;
    BlockManager(const BlockManager&) = delete;
    BlockManager& operator=(const BlockManager&) = delete;
    ~BlockManager()
    {
        for (const std::pair<unsigned char*, uint64_t>& block : m_blocks)
            delete[] block.first;
    }
    bool OnAllocate(MemoryBuffer& mb, uint64_t nSize) override
    {
        unsigned char* p = new unsigned char[nSize];
        m_blocks.push_back({p, nSize});
        mb.SetBuffer(p, nSize);
        return true;
    }
    bool OnDeallocate(MemoryBuffer&) override { return true; }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_DoesNotOwnData; }

    bool Holds(const void* p, uint64_t nSize) const
    {
        const unsigned char* q = static_cast<const unsigned char*>(p);
        for (const std::pair<unsigned char*, uint64_t>& block : m_blocks)
            if (q >= block.first && q + nSize <= block.first + block.second)
                return true;
        return false;
    }

private:
    std::vector<std::pair<unsigned char*, uint64_t>> m_blocks;
};

// The first pixel of each frame the CT image holds.
std::vector<const unsigned short*> FramesOf(CTModule& ct)
{
    Volume volume;
    std::vector<const unsigned short*> frames;
    if (!ct.GetImage().GetPixelData(volume) || !volume.GetUnsigned16())
        return frames;
    for (uint32_t f = 0; f < volume.GetUnsigned16()->GetDepth(); ++f)
        frames.push_back(volume.GetUnsigned16()->GetSlice(f)->GetBuffer());
    return frames;
}

}  // namespace

TEST(CTModule, PixelsMoveNotCopied)
{
    ModulesTest::PeerFolder folder;
    const std::string strFile = folder.Path() + "ct.dcs";
    CTModule source = ValidCT();
    ErrorLog log;
    ASSERT_TRUE(source.Write(Filename(strFile), DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());

    // A file read decodes the frames into the caller's memory manager and the image
    // keeps those very blocks.
    BlockManager blocks;
    {
        CTModule ct;
        ASSERT_TRUE(ct.Read(Filename(strFile), log, &blocks)) << Text(log.GetErrorLog());
        EXPECT_EQ(ct, source);
        const std::vector<const unsigned short*> frames = FramesOf(ct);
        ASSERT_EQ(frames.size(), 3u);
        for (const unsigned short* p : frames)
            EXPECT_TRUE(blocks.Holds(p, 3 * 4 * sizeof(unsigned short)));
    }

    // A read from a manager in move mode takes the manager's frames over.
    AttributeManager manager;
    ASSERT_TRUE(source.GetValidatedAttributes(manager, log)) << Text(log.GetErrorLog());
    manager.SetMoveDataOnRead(true);
    AttributePixelData* pPixels = nullptr;
    ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels && pPixels->GetUnsigned16());
    const unsigned short* pFirst = pPixels->GetUnsigned16()->GetSlice(0)->GetBuffer();
    CTModule moved;
    ASSERT_TRUE(moved.Read(manager, log)) << Text(log.GetErrorLog());
    ASSERT_FALSE(FramesOf(moved).empty());
    EXPECT_EQ(FramesOf(moved)[0], pFirst);

    // A write by reference hands the image's own frames to the manager.
    AttributeManager byReference;
    byReference.SetAddByReference(true);
    ASSERT_TRUE(moved.GetAttributes(byReference, log)) << Text(log.GetErrorLog());
    pPixels = nullptr;
    ASSERT_TRUE(byReference.FindAttribute(pPixels) && pPixels && pPixels->GetUnsigned16());
    EXPECT_EQ(pPixels->GetUnsigned16()->GetSlice(0)->GetBuffer(), pFirst);
}

TEST(CTModule, TriggerTable)
{
    enum { kDimension, kTip, kNone };
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> add;
        int nModule;
        bool bStrictRead;  // the strict read's result
    };
    const Case cases[] = {
        {"nothing", [](AttributeManager&) {}, kNone, true},
        {"Dimension Organization Sequence only", [](AttributeManager& m) { AddDimensionSequence(m, 0x9221); },
         kDimension, false},
        {"Dimension Index Sequence only", [](AttributeManager& m) { AddDimensionSequence(m, 0x9222); }, kDimension,
         false},
        {"both dimension sequences",
         [](AttributeManager& m) {
             AddDimensionSequence(m, 0x9221);
             AddDimensionSequence(m, 0x9222);
         },
         kDimension, true},
        {"Dimension Index Values only", [](AttributeManager& m) { AddText(m, 0x0020, 0x9157, "UL", "1"); }, kNone,
         true},
        {"TIP Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "FTI"); }, kTip, true},
        // The module stays although its own read fails.
        {"TIP Type of no value", [](AttributeManager& m) { ModulesTest::Put(m, {0x4010, 0x1039, "CS", {}}); }, kTip,
         false},
        {"TIP Library Name only", [](AttributeManager& m) { AddText(m, 0x4010, 0x2041, "ST", "L"); }, kNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            AttributeManager manager;
            Written(ValidCT(), manager);
            c.add(manager);
            CTModule ct;
            ErrorLog log;
            const bool bRead = bStrict ? ct.SetAttributes(manager, log) : ct.UpdateAttributes(manager, log);
            if (bStrict) {
                EXPECT_EQ(bRead, c.bStrictRead) << Text(log.GetErrorLog());
            }
            EXPECT_EQ(ct.GetMultiframeDimension() != nullptr, c.nModule == kDimension);
            EXPECT_EQ(ct.GetTipImage() != nullptr, c.nModule == kTip);
        }
    }
}

TEST(CTModule, StrictReadStartsReleasedUpdateKeeps)
{
    CTModule withOptional = ValidCT();
    withOptional.SetTipImage(Tip("first library"));
    withOptional.SetMultiframeDimension(Dimension());
    AttributeManager triggered;
    Written(withOptional, triggered);
    AttributeManager plain;
    Written(ValidCT(), plain);

    CTModule ct;
    ErrorLog log;
    ASSERT_TRUE(ct.SetAttributes(triggered, log)) << Text(log.GetErrorLog());
    ASSERT_NE(ct.GetTipImage(), nullptr);
    EXPECT_EQ(*ct.GetTipImage(), Tip("first library"));
    ASSERT_NE(ct.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(*ct.GetMultiframeDimension(), Dimension());
    EXPECT_EQ(ct, withOptional);

    // The lenient read keeps both, with their values.
    EXPECT_TRUE(ct.UpdateAttributes(plain, log)) << Text(log.GetErrorLog());
    ASSERT_NE(ct.GetTipImage(), nullptr);
    EXPECT_EQ(*ct.GetTipImage(), Tip("first library"));
    EXPECT_NE(ct.GetMultiframeDimension(), nullptr);

    // The strict read starts from a new object: neither survives, and an OOI owner
    // of the earlier object does not either.
    ct.AllocateOOIOwnerModule();
    EXPECT_TRUE(ct.SetAttributes(plain, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(ct.GetTipImage(), nullptr);
    EXPECT_EQ(ct.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(ct.GetOOIOwnerModule(), nullptr);
    EXPECT_EQ(ct, ValidCT());
}

TEST(CTModule, SopClassTable)
{
    struct Case {
        const char* pName;
        CTTypes::CTImage image;
        Series::SDI_CDI_DATA_TYPE nDataType;
        const char* pUID;  // null: nothing fits, the UID stays
    };
    const Case cases[] = {
        {"8 SDI", CTImageOf<unsigned char>(), Series::enumSDI, "1.2.840.10008.5.1.4.1.1.501.7.1"},
        {"8 CDI", CTImageOf<unsigned char>(), Series::enumCDI, "1.2.840.10008.5.1.4.1.1.501.8.1"},
        {"8 none", CTImageOf<unsigned char>(), Series::enumUnknownSdiCdiDataType, "1.2.840.10008.5.1.4.1.1.501.1"},
        {"16 SDI", CTImageOf<unsigned short>(), Series::enumSDI, "1.2.840.10008.5.1.4.1.1.501.7.1"},
        {"16 CDI", CTImageOf<unsigned short>(), Series::enumCDI, "1.2.840.10008.5.1.4.1.1.501.8.1"},
        {"16 none", CTImageOf<unsigned short>(), Series::enumUnknownSdiCdiDataType, "1.2.840.10008.5.1.4.1.1.501.1"},
        {"32 SDI", CTImageOf<unsigned int>(), Series::enumSDI, "1.2.840.10008.5.1.4.1.1.501.7.2"},
        {"32 CDI", CTImageOf<unsigned int>(), Series::enumCDI, "1.2.840.10008.5.1.4.1.1.501.8.2"},
        {"32 none", CTImageOf<unsigned int>(), Series::enumUnknownSdiCdiDataType, "1.2.840.10008.5.1.4.1.1.501.1.1"},
        {"64 SDI", CTImageOf<unsigned long>(), Series::enumSDI, "1.2.840.10008.5.1.4.1.1.501.7.3"},
        {"64 CDI", CTImageOf<unsigned long>(), Series::enumCDI, "1.2.840.10008.5.1.4.1.1.501.8.3"},
        {"64 none", CTImageOf<unsigned long>(), Series::enumUnknownSdiCdiDataType, "1.2.840.10008.5.1.4.1.1.501.1.2"},
        {"float SDI", CTImageOf<float>(), Series::enumSDI, "1.2.840.10008.5.1.4.1.1.501.7.4"},
        {"float CDI", CTImageOf<float>(), Series::enumCDI, "1.2.840.10008.5.1.4.1.1.501.8.4"},
        {"float none", CTImageOf<float>(), Series::enumUnknownSdiCdiDataType, "1.2.840.10008.5.1.4.1.1.501.1.3"},
        {"12 bits SDI", CTImageOf<unsigned short>(12), Series::enumSDI, nullptr},
        {"12 bits none", CTImageOf<unsigned short>(12), Series::enumUnknownSdiCdiDataType, nullptr},
    };
    const char* const kEarlier = "1.2.840.10008.5.1.4.1.1.501.8.2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTModule ct = ValidCT();
        ct.SetImage(c.image);
        ct.GetSeries().DeleteDataType();
        if (c.nDataType != Series::enumUnknownSdiCdiDataType)
            ct.GetSeries().SetDataType(c.nDataType);
        ct.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kEarlier));
        AttributeManager manager;
        ErrorLog log;
        ct.GetAttributes(manager, log);
        EXPECT_EQ(Text(ct.GetSopCommonModule().GetSopClassUID()), c.pUID ? c.pUID : kEarlier);
        // Every module is written whatever the selection gave.
        EXPECT_TRUE(manager.HasAttribute(Tag(0x0008, 0x0016)));
        EXPECT_TRUE(manager.HasAttribute(Tag(0x0020, 0x0052)));  // frame of reference
        EXPECT_TRUE(manager.HasAttribute(Tag(0x5200, 0x9229)));  // functional groups
        EXPECT_TRUE(manager.HasAttribute(Tag(0x0008, 0x0008)));  // CT image
        EXPECT_EQ(manager.HasAttribute(Tag(0x4010, 0x0012)), c.nDataType != Series::enumUnknownSdiCdiDataType);

        // A write counts the selection: nothing fits, nothing is encoded.
        MemoryBuffer buffer;
        ErrorLog writeLog;
        EXPECT_EQ(ct.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog), c.pUID != nullptr)
            << Text(writeLog.GetErrorLog());
        EXPECT_EQ(buffer.GetSize() != 0, c.pUID != nullptr);
    }
}

// A CT object whose validation always passes, so that a write fails on the SOP
// class selection alone.
class UncheckedCT : public CTModule {
public:
    bool IsValid(AttributeManager& manager, ErrorLog& /*errorlog*/) override
    {
        ErrorLog ignored;
        CTModule::IsValid(manager, ignored);
        return true;
    }
};

TEST(CTModule, TwelveBitsEncodeNothing)
{
    // The modules write a 12-bit image without pixel data; its validation asks for them
    // (the SOP class kept from before is a 16-bit one).
    CTModule ct = ValidCT();
    ct.SetImage(CTImageOf<unsigned short>(12));
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(ct.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(Text(ct.GetSopCommonModule().GetSopClassUID()), kCT);  // kept from before
    EXPECT_FALSE(ct.IsValid(manager, log));
    EXPECT_TRUE(Contains(Errors(log), "Pixel data (8-16bit) is required if Pixel Data Provider URL (0028, 7FE0) is "
                                      "not present"))
        << Text(log.GetErrorLog());

    // With writing and validation passing, the selection alone stops the encoding.
    UncheckedCT unchecked;
    static_cast<CTModule&>(unchecked) = ct;
    for (const std::string strWhere : {"buffer", "file"}) {
        SCOPED_TRACE(strWhere);
        ErrorLog writeLog;
        if (strWhere == "buffer") {
            MemoryBuffer buffer;
            EXPECT_FALSE(unchecked.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
            EXPECT_EQ(buffer.GetSize(), 0u);
        } else {
            ModulesTest::PeerFolder folder;
            const std::string strFile = folder.Path() + "twelve.dcs";
            EXPECT_FALSE(unchecked.Write(Filename(strFile), DicosFile::enumLittleEndianExplicit, writeLog));
            EXPECT_FALSE(std::ifstream(strFile).good());
        }
        EXPECT_EQ(writeLog.NumErrors(), 0) << Text(writeLog.GetErrorLog());
    }
    // The 16-bit object passes the same road.
    UncheckedCT sixteen;
    static_cast<CTModule&>(sixteen) = ValidCT();
    MemoryBuffer buffer;
    ErrorLog sixteenLog;
    EXPECT_TRUE(sixteen.Write(buffer, DicosFile::enumLittleEndianExplicit, sixteenLog)) << Text(sixteenLog.GetErrorLog());
}

TEST(CTModule, SopClassMessage)
{
    const std::string kNotCT = "SOP Class UID must be for CT: ";
    struct Case {
        const char* pUID;
        bool bValid;
    };
    const Case cases[] = {
        {"1.2.840.10008.5.1.4.1.1.501.1", true},     {"1.2.840.10008.5.1.4.1.1.501.7.1", true},
        {"1.2.840.10008.5.1.4.1.1.501.8.1", true},   {"1.2.840.10008.5.1.4.1.1.501.1.1", true},
        {"1.2.840.10008.5.1.4.1.1.501.7.2", true},   {"1.2.840.10008.5.1.4.1.1.501.8.2", true},
        {"1.2.840.10008.5.1.4.1.1.501.1.2", true},   {"1.2.840.10008.5.1.4.1.1.501.7.3", true},
        {"1.2.840.10008.5.1.4.1.1.501.8.3", true},   {"1.2.840.10008.5.1.4.1.1.501.1.3", true},
        {"1.2.840.10008.5.1.4.1.1.501.7.4", true},   {"1.2.840.10008.5.1.4.1.1.501.8.4", true},
        {"1.2.840.10008.5.1.4.1.1.501.2.1", false},  // DX
        {"1.2.840.10008.5.1.4.1.1.501.1.7", false},  // recognised, but no CT class
        {"1.2.840.10008.5.1.4.1.1.501.5", false},    // AIT 3D
        {"", false},
    };
    AttributeManager manager;
    Written(ValidCT(), manager);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pUID);
        CTModule ct = ValidCT();
        SopCommonModule sop = ct.GetSopCommonModule();
        sop.SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        ASSERT_TRUE(ct.SetSopCommon(sop));
        ErrorLog log;
        EXPECT_EQ(ct.IsValid(manager, log), c.bValid) << Text(log.GetErrorLog());
        const std::vector<std::string> errors = Errors(log);
        if (c.bValid) {
            EXPECT_TRUE(errors.empty()) << Joined(errors);
            continue;
        }
        // One line, with VR and tag of the SOP Class UID.
        int nCount = 0;
        for (const std::string& e : errors)
            nCount += e.find(kNotCT) != std::string::npos;
        EXPECT_EQ(nCount, 1) << Joined(errors);
        EXPECT_TRUE(Contains(errors, "UI (0008, 0016)")) << Joined(errors);
        EXPECT_TRUE(Contains(errors, kNotCT + c.pUID)) << Joined(errors);

        // The write selects a CT class again (16 bits), and the rule holds.
        AttributeManager written;
        ErrorLog writeLog;
        EXPECT_TRUE(ct.GetAttributes(written, writeLog)) << Text(writeLog.GetErrorLog());
        EXPECT_EQ(Text(ct.GetSopCommonModule().GetSopClassUID()), kCT);
        ErrorLog validLog;
        EXPECT_TRUE(ct.IsValid(written, validLog)) << Text(validLog.GetErrorLog());
    }
}

TEST(CTModule, NewReleasedAndFailedReadState)
{
    const CTModule fresh;
    EXPECT_EQ(Text(fresh.GetSopCommonModule().GetSopClassUID()), kCT);
    EXPECT_EQ(fresh.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(fresh.GetTipImage(), nullptr);

    // A CT read from a file, then released.
    ModulesTest::PeerFolder folder;
    const std::string strFile = folder.Path() + "sdi.dcs";
    ErrorLog log;
    CTModule source = ValidCT(Series::enumSDI);
    source.SetTipImage(Tip("library"));
    ASSERT_TRUE(source.Write(Filename(strFile), DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());
    CTModule read;
    ASSERT_TRUE(read.Read(Filename(strFile), log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_EQ(Text(read.GetSopCommonModule().GetSopClassUID()), kCTRaw);
    EXPECT_EQ(read, source);
    read.FreeMemory();
    EXPECT_EQ(Text(read.GetSopCommonModule().GetSopClassUID()), kCT);
    EXPECT_EQ(read, fresh);

    // A failed read leaves a new object, with the plain CT class.
    CTModule failed(source);
    ErrorLog failLog;
    EXPECT_FALSE(failed.Read(Filename(folder.Path() + "missing.dcs"), failLog, nullptr));
    EXPECT_EQ(Text(failed.GetSopCommonModule().GetSopClassUID()), kCT);
    EXPECT_EQ(failed, fresh);

    // So does a file whose modules fail the strict read (no pixel data).
    AttributeManager manager;
    ASSERT_TRUE(source.GetValidatedAttributes(manager, log)) << Text(log.GetErrorLog());
    manager.DeleteAttribute(Tag(0x7FE0, 0x0010));
    const std::string strNoPixels = folder.Path() + "no_pixels.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strNoPixels), log, manager, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetErrorLog());
    CTModule partial(source);
    ErrorLog partialLog;
    EXPECT_FALSE(partial.Read(Filename(strNoPixels), partialLog, nullptr));
    EXPECT_GT(partialLog.NumErrors(), 0);
    EXPECT_EQ(partial, fresh);
}

TEST(CTModule, CopyAssignmentAndComparison)
{
    const CTModule plain = ValidCT();
    CTModule withTip = ValidCT();
    withTip.AllocateTipImage();
    CTModule withDimension = ValidCT();
    withDimension.AllocateMultiframeDimension();
    CTModule otherTip = ValidCT();
    otherTip.SetTipImage(Tip("other"));
    CTModule otherPixels = ValidCT();
    otherPixels.GetImage().SetPixelData(CTFrames<unsigned short>(3, 4, 3, 1));
    CTModule otherSopClass = ValidCT();
    otherSopClass.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kCTRaw));
    struct Case {
        const char* pName;
        const CTModule& a;
        const CTModule& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", plain, ValidCT(), true},
        {"default TIP image against none", withTip, plain, false},
        {"none against default TIP image", plain, withTip, false},
        {"default dimension against none", withDimension, plain, false},
        {"TIP image against dimension", withTip, withDimension, false},
        {"two TIP images differing", withTip, otherTip, false},
        {"pixels differing", plain, otherPixels, false},
        {"SOP Class UID differing", plain, otherSopClass, false},
        {"new against valid", CTModule(), plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }

    // Copies are deep and keep the SOP Class UID.
    CTModule copy(otherTip);
    EXPECT_EQ(copy, otherTip);
    EXPECT_NE(copy.GetTipImage(), otherTip.GetTipImage());
    CTModule copyRaw(otherSopClass);
    EXPECT_EQ(Text(copyRaw.GetSopCommonModule().GetSopClassUID()), kCTRaw);

    // Assignment: the optional modules follow the source.
    CTModule target(withTip);
    target.AllocateMultiframeDimension();
    target = plain;
    EXPECT_EQ(target.GetTipImage(), nullptr);
    EXPECT_EQ(target.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(target, plain);
    target = otherTip;
    EXPECT_EQ(target, otherTip);
    CTModule& self = target;
    target = self;
    EXPECT_EQ(target, otherTip);

    // Copy out and in; Delete.
    TipImage tip = Tip("untouched");
    EXPECT_FALSE(plain.GetTipImage(tip));
    EXPECT_EQ(tip, Tip("untouched"));
    MultiframeDimensionModule dimension;
    EXPECT_FALSE(plain.GetMultiframeDimension(dimension));
    EXPECT_TRUE(otherTip.GetTipImage(tip));
    EXPECT_EQ(tip, Tip("other"));
    CTModule set = ValidCT();
    EXPECT_TRUE(set.SetTipImage(tip));
    EXPECT_EQ(set, otherTip);
    set.AllocateTipImage();  // a present module is left alone
    EXPECT_EQ(set, otherTip);
    set.DeleteTipImage();
    set.DeleteTipImage();
    EXPECT_EQ(set, plain);
    EXPECT_TRUE(set.SetMultiframeDimension(Dimension()));
    ASSERT_TRUE(set.GetMultiframeDimension(dimension));
    EXPECT_EQ(dimension, Dimension());
    set.DeleteMultiframeDimension();
    EXPECT_EQ(set, plain);
    CTTypes::CTImage image;
    EXPECT_TRUE(plain.GetImage(image));
    EXPECT_EQ(image, plain.GetImage());

    Utils::APIAllocators allocators;
    CTModule* pCT = allocators.AllocateCTModule();
    ASSERT_NE(pCT, nullptr);
    EXPECT_EQ(*pCT, CTModule());
    delete pCT;
}

TEST(CTModule, GetValidatedAttributes)
{
    // A valid object: the manager is emptied first, then holds the validated object.
    CTModule valid = ValidCT(Series::enumCDI);
    AttributeManager manager;
    AddText(manager, 0x0009, 0x0010, "LO", "STALE");
    ErrorLog log;
    EXPECT_TRUE(valid.GetValidatedAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0009, 0x0010)));
    EXPECT_TRUE(manager.HasAttribute(Tag(0x7FE0, 0x0010)));
    EXPECT_TRUE(manager.HasAttribute(Tag(0x5200, 0x9230)));
    EXPECT_EQ(Text(valid.GetSopCommonModule().GetSopClassUID()), kCTCorrected);
    CTModule read;
    EXPECT_TRUE(read.Read(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(read, valid);

    // An invalid one: false, the manager empty, the validation messages logged.
    struct Case {
        const char* pName;
        std::function<void(CTModule&)> spoil;
        const char* pError;
    };
    const Case cases[] = {
        {"no SOP Instance UID",
         [](CTModule& ct) { ct.GetSopCommonModule().SetSopInstanceUID(DcsUniqueIdentifier("")); },
         "SOP Instance UID"},
        {"no frame of reference UID", [](CTModule& ct) { ct.GetFrameOfReference().FreeMemory(); },
         "Frame Of Reference UID"},
        {"no functional groups", [](CTModule& ct) { ct.GetMultiframeFunctionalGroups().FreeMemory(); }, ""},
        {"TIP image without type", [](CTModule& ct) { ct.AllocateTipImage(); }, "TipImage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTModule invalid = ValidCT();
        c.spoil(invalid);
        AttributeManager out;
        AddText(out, 0x0009, 0x0010, "LO", "STALE");
        ErrorLog invalidLog;
        EXPECT_FALSE(invalid.GetValidatedAttributes(out, invalidLog));
        EXPECT_EQ(out.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
        EXPECT_GT(invalidLog.NumErrors(), 0);
        EXPECT_TRUE(Contains(Errors(invalidLog), c.pError)) << Text(invalidLog.GetErrorLog());
    }
}
