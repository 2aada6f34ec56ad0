// The image references against pydicom: the referenced image and derivation macros of
// a functional-group item and the general image module's reference items, written
// through DicosFile::Write, read by pydicom with their VRs, values and nesting; and the
// same data sets written by pydicom (explicit and implicit VR) read back into equal
// objects that pass their checks against the file's frame count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "ImageRefTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/DerivationImageSequence.h"
#include "modules/GeneralImageModuleSequenceItems.h"
#include "modules/ReferencedImageSequence.h"

namespace image_ref_peer_test {

using namespace ZORVA;
using namespace ImageRefTest;
using namespace ModulesTest;

namespace {

typedef ReferencedImageSequence::ReferencedImageMacro Macro;
typedef DerivationImageSequence::DerivationImageMacro Derived;
typedef GeneralImageModuleSequenceItems::ImageSequenceItem ImageItem;
typedef GeneralImageModuleSequenceItems::ReferencedInstanceSequenceItem InstanceItem;

const char* const kSopInstance = "1.2.826.0.1.3680043.2.1125.20.9";
const char* const kSource1 = "1.2.826.0.1.3680043.2.1125.20.11";
const char* const kSource2 = "1.2.826.0.1.3680043.2.1125.20.12";
const Tag kGroupsTag(0x5200, 0x9229);
const TagInfo kImageSequence(Tag(0x0008, 0x1140), "Referenced Image Sequence", "SQ");
const TagInfo kInstanceSequence(Tag(0x0008, 0x114A), "Referenced Instance Sequence", "SQ");

// What the test writes and expects back.
struct Objects {
    ReferencedImageSequence references;
    DerivationImageSequence derivations;
    Array1D<ImageItem> images;
    Array1D<InstanceItem> instances;
};

ImageSopInstanceReference FullReference(const char* pInstance, const std::vector<int>& frames,
                                        const std::vector<unsigned short>& segments)
{
    ImageSopInstanceReference reference = Reference(pInstance, frames);
    Array1D<unsigned short> values;
    for (unsigned short s : segments)
        values.Add(s);
    reference.SetReferencedSegmentNumbers(values);
    return reference;
}

Objects MakeObjects()
{
    Objects o;
    Macro first;
    first.SetSopInstanceReference(FullReference(kSource1, {2, 3}, {1}));
    first.SetPurposeOfReference(Localizer());
    Macro second;
    second.SetSopInstanceReference(Reference(kSource2));
    PurposeOfReferenceReferencedImage biopsy;
    biopsy.SetPurpose(PurposeOfReferenceReferencedImage::enumBiopsyLocalizer);
    second.SetPurposeOfReference(biopsy);
    o.references.GetReferencedImages().Add(first);
    o.references.GetReferencedImages().Add(second);

    Derived derived;
    derived.SetDerivationDescription(DcsShortText("smoothed and resampled"));
    derived.GetDerivationCodes().Add(Derivation(PurposeOfReferenceImageDerivation::enumSmoothing));
    derived.GetDerivationCodes().Add(Derivation(PurposeOfReferenceImageDerivation::enumSpatialResampling));
    Macro source;
    source.SetSopInstanceReference(Reference(kSource1, {4}));
    source.SetPurposeOfReference(Localizer());
    derived.GetSourceImages().Add(source);
    o.derivations.GetDerivationImages().Add(derived);

    ImageItem image;
    image.SetImageSopInstanceReference(Reference(kSource2, {1}));
    CodeSequence plain;
    plain.SetSchemeDesignator(DcsShortString("DCM"));
    plain.SetCodeValue(DcsShortString("121311"));
    plain.SetCodeMeaning(DcsLongString("Localizer"));
    image.SetPurposeOfReferenceCodeSequence(plain);
    o.images.Add(image);

    InstanceItem instance;
    instance.SetSopInstanceReference(Reference(kSource1));
    instance.SetPurposeOfReferenceCodeSequence(Localizer());
    instance.SetSpatialLocationsPreserved(InstanceItem::enumReorientedOnly);
    o.instances.Add(instance);
    return o;
}

std::vector<Elem> TopElements()
{
    return {{0x0008, 0x0016, "UI", {kCT}},
            {0x0008, 0x0018, "UI", {kSopInstance}},
            {0x0028, 0x0008, "IS", {"4"}},
            {0x4010, 0x103A, "CS", {"V03"}}};
}

// Elements of a pydicom write job: the value elements, then the given sequences.
std::vector<std::string> Items(const std::vector<Elem>& elements, std::vector<std::string> more = {})
{
    std::vector<std::string> all;
    for (const Elem& e : elements)
        all.push_back(JsonElement(e));
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::string Purpose(const std::vector<Elem>& code)
{
    return JsonSequence(0x0040, 0xA170, {Items(code)});
}

std::vector<std::string> PeerElements()
{
    const std::vector<Elem> biopsy = CodeElements("121312", "Biopsy localizer", "7201");
    const std::vector<std::string> references = {
        JsonSequence(0x0008, 0x1140,
                     {Items({ClassUID(), InstanceUID(kSource1), {0x0008, 0x1160, "IS", {"2", "3"}},
                             {0x0062, 0x000B, "US", {"1"}}},
                            {Purpose(LocalizerElements())}),
                      Items({ClassUID(), InstanceUID(kSource2)}, {Purpose(biopsy)})})};
    const std::string derivation = JsonSequence(
        0x0008, 0x9124,
        {Items({{0x0008, 0x2111, "ST", {"smoothed and resampled"}}},
               {JsonSequence(0x0008, 0x9215,
                             {Items(CodeElements("113087", "Smoothing", "7203")),
                              Items(CodeElements("113085", "Spatial resampling", "7203"))}),
                JsonSequence(0x0008, 0x2112,
                             {Items({ClassUID(), InstanceUID(kSource1), {0x0008, 0x1160, "IS", {"4"}}},
                                    {Purpose(LocalizerElements())})})})});
    std::vector<std::string> group = references;
    group.push_back(derivation);
    std::vector<std::string> top = Items(TopElements());
    top.push_back(JsonSequence(0x5200, 0x9229, {group}));
    top.push_back(JsonSequence(
        0x0008, 0x1140,
        {Items({ClassUID(), InstanceUID(kSource2), {0x0008, 0x1160, "IS", {"1"}}},
               {Purpose({{0x0008, 0x0100, "SH", {"121311"}}, {0x0008, 0x0102, "SH", {"DCM"}},
                         {0x0008, 0x0104, "LO", {"Localizer"}}})})}));
    top.push_back(JsonSequence(0x0008, 0x114A,
                               {Items({ClassUID(), InstanceUID(kSource1), {0x0028, 0x135A, "CS", {"REORIENTED_ONLY"}}},
                                      {Purpose(LocalizerElements())})}));
    return top;
}

// Reads the four objects from a data set; false when a read or a check fails.
bool ReadObjects(AttributeManager& manager, Objects& o, ErrorLog& log)
{
    AttributeManager* pGroup = Item(manager, kGroupsTag, 0);
    if (!pGroup)
        return false;
    bool bOk = o.references.SetAttributes(*pGroup, log) && o.derivations.SetAttributes(*pGroup, log);
    bOk = o.references.IsValid(*pGroup, log) && o.derivations.IsValid(*pGroup, log) && bOk;
    AttributeSequence* pImages = nullptr;
    AttributeSequence* pInstances = nullptr;
    if (!manager.FindAttribute(kImageSequence.GetTag(), pImages, false) ||
        !manager.FindAttribute(kInstanceSequence.GetTag(), pInstances, false))
        return false;
    bOk = GeneralImageModuleSequenceItems::ReadImageSequence(kImageSequence, o.images, *pImages, log, true) && bOk;
    bOk = GeneralImageModuleSequenceItems::ReadReferencedInstanceSequence(kInstanceSequence, o.instances, *pInstances,
                                                                           log, true) &&
          bOk;
    for (uint32_t i = 0; i < o.images.GetSize(); ++i)
        bOk = o.images[i].IsValid(manager, log) && bOk;
    for (uint32_t i = 0; i < o.instances.GetSize(); ++i)
        bOk = o.instances[i].IsValid(manager, log) && bOk;
    return bOk;
}

}  // namespace

TEST(ImageRefPeer, PydicomReadsWhatIsWrittenAndWritesWhatIsRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // Our file.
    Objects objects = MakeObjects();
    AttributeManager manager;
    Fill(manager, TopElements());
    ErrorLog log;
    AttributeSequence* pGroups = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(kGroupsTag, pGroups, true, false));
    ASSERT_TRUE(pGroups->Allocate(1, &manager));
    AttributeManager& group = *(*pGroups)[0];
    ASSERT_TRUE(objects.references.IsValid(group, log)) << Text(log.GetError(0));
    ASSERT_TRUE(objects.derivations.IsValid(group, log)) << Text(log.GetError(0));
    ASSERT_TRUE(objects.references.GetAttributes(group, log)) << Text(log.GetError(0));
    ASSERT_TRUE(objects.derivations.GetAttributes(group, log)) << Text(log.GetError(0));
    ASSERT_TRUE(GeneralImageModuleSequenceItems::WriteImageSequence(kImageSequence, objects.images, manager, log));
    ASSERT_TRUE(
        GeneralImageModuleSequenceItems::WriteReferencedInstanceSequence(kInstanceSequence, objects.instances, manager, log));
    const std::string strOurs = folder.Path() + "ours.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strOurs.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetError(0));

    const std::vector<std::string> elements = PeerElements();
    const std::string strExplicit = folder.Path() + "explicit.dcs";
    const std::string strImplicit = folder.Path() + "implicit.dcs";
    const std::vector<std::string> jobs = {ReadJob(strOurs), WriteJob(strExplicit, false, kCT, kSopInstance, elements),
                                           WriteJob(strImplicit, true, kCT, kSopInstance, elements)};
    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);

    // pydicom reads our file with the VRs, values and nesting written.
    const std::string g = "52009229/0/";
    const std::string r0 = g + "00081140/0/";
    const std::string r1 = g + "00081140/1/";
    const std::string d0 = g + "00089124/0/";
    const std::string s0 = d0 + "00082112/0/";
    const std::vector<std::string> expected = {
        "52009229 SQ 1",
        g + "00081140 SQ 2",
        r0 + "00081150 UI " + kCT,
        r0 + "00081155 UI " + kSource1,
        r0 + "00081160 IS 2\\3",
        r0 + "0040A170 SQ 1",
        r0 + "0040A170/0/00080100 SH 121311",
        r0 + "0040A170/0/00080102 SH DCM",
        r0 + "0040A170/0/00080104 LO Localizer",
        r0 + "0040A170/0/0008010F CS 7201",
        r0 + "0062000B US 1",
        r1 + "00081155 UI " + kSource2,
        r1 + "0040A170/0/00080100 SH 121312",
        g + "00089124 SQ 1",
        d0 + "00082111 ST smoothed and resampled",
        d0 + "00089215 SQ 2",
        d0 + "00089215/0/00080100 SH 113087",
        d0 + "00089215/1/00080104 LO Spatial resampling",
        d0 + "00089215/1/0008010F CS 7203",
        d0 + "00082112 SQ 1",
        s0 + "00081155 UI " + kSource1,
        s0 + "00081160 IS 4",
        s0 + "0040A170 SQ 1",
        s0 + "0040A170/0/00080100 SH 121311",
        "00081140 SQ 1",
        "00081140/0/00081160 IS 1",
        "00081140/0/0040A170/0/00080102 SH DCM",
        "0008114A SQ 1",
        "0008114A/0/0028135A CS REORIENTED_ONLY",
        "0008114A/0/0040A170/0/0008010F CS 7201",
    };
    for (const std::string& line : expected)
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;

    // pydicom's files read back into equal objects that pass their checks.
    for (const std::string& path : {strOurs, strExplicit, strImplicit}) {
        SCOPED_TRACE(path);
        AttributeManager read;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), readLog, read)) << Text(readLog.GetError(0)) << strAll;
        Objects back;
        EXPECT_TRUE(ReadObjects(read, back, readLog)) << Errors(readLog).size() << " "
                                                      << (readLog.NumErrors() ? Text(readLog.GetError(0)) : "");
        EXPECT_TRUE(back.references == objects.references);
        EXPECT_TRUE(back.derivations == objects.derivations);
        EXPECT_TRUE(back.images == objects.images);
        EXPECT_TRUE(back.instances == objects.instances);
    }
}

}  // namespace image_ref_peer_test
