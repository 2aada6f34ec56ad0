// SopInstanceReference: reads, writes, validation, value semantics and a round
// trip through an encoded data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "modules/SopInstanceReference.h"

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

const Tag kClassTag(0x0008, 0x1150);
const Tag kInstanceTag(0x0008, 0x1155);

const char* const kMissingClass = "Error: Missing required attribute Referenced SOP Class UID [UI (0008, 1150)]";
const char* const kMissingInstance =
    "Error: Missing required attribute Referenced SOP Instance UID [UI (0008, 1155)]";
const char* const kSaveClass = "Error: Unable to save Referenced SOP Class UID in manager [UI (0008, 1150)]";
const char* const kSaveInstance = "Error: Unable to save Referenced SOP Instance UID in manager [UI (0008, 1155)]";
const char* const kClassNoValue = "Error: Referenced SOP class UID must have a value [UI (0008, 1150)]";
const char* const kClassInvalid = "Error: Referenced SOP class UID must be valid [UI (0008, 1150)]";
const char* const kInstanceNoValue = "Error: Referenced SOP instance UID must have a value [UI (0008, 1155)]";
const char* const kInstanceInvalid = "Error: Referenced SOP instance UID must be valid [UI (0008, 1155)]";

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.1.42";

// How a test manager holds one of the two attributes.
enum Holding {
    enumAbsent,
    enumOneValue,    // the first given text
    enumTwoValues,   // both texts
    enumNoValue,     // a UI attribute without values
    enumWideValue,   // one value held as wide text
    enumOtherClass,  // a US attribute with the tag
};

void Put(AttributeManager& manager, const Tag& tag, Holding holding, const char* pFirst, const char* pSecond)
{
    if (holding == enumAbsent)
        return;
    if (holding == enumOtherClass) {
        AttributeUnsignedInt16Bit attribute;
        attribute.SetTag(tag);
        attribute.SetValue(static_cast<unsigned short>(7));
        ASSERT_TRUE(manager.AddAttribute(attribute));
        return;
    }
    Array1D<DcsString> values;
    if (holding == enumOneValue || holding == enumTwoValues)
        values.Add(DcsString(pFirst));
    if (holding == enumTwoValues)
        values.Add(DcsString(pSecond));
    if (holding == enumWideValue)
        values.Add(DcsString(L"1.2.3"));
    AttributeString attribute;
    attribute.SetTag(tag);
    ASSERT_TRUE(attribute.SetValue(values, AttributeString::enumUI));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

SopInstanceReference Make(const char* pClass, const char* pInstance)
{
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    return reference;
}

// The values of a UI attribute of the manager; "<absent>" or "<other class>" when there is none.
std::vector<std::string> ValuesOf(AttributeManager& manager, const Tag& tag)
{
    if (!manager.HasAttribute(tag))
        return {"<absent>"};
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(tag, pAttribute) || !pAttribute)
        return {"<other class>"};
    std::vector<std::string> values;
    for (uint32_t i = 0; i < pAttribute->GetSize(); ++i)
        values.push_back(Text(*(*pAttribute)[i]));
    return values;
}

// ---- Reading -------------------------------------------------------------------------

struct ReadCase {
    const char* pName;
    Holding nClass;
    Holding nInstance;
    bool bStrictResult;
    std::vector<std::string> strictErrors;
    const char* pClassAfter;     // after either read; the reference held "9.8.7" / "6.5.4" before
    const char* pInstanceAfter;
};

}  // namespace

TEST(SopInstanceReference, ReadTable)
{
    const ReadCase cases[] = {
        {"both present", enumOneValue, enumOneValue, true, {}, kCT, kInstance},
        {"only instance", enumAbsent, enumOneValue, false, {kMissingClass}, "9.8.7", kInstance},
        {"only class", enumOneValue, enumAbsent, false, {kMissingInstance}, kCT, "6.5.4"},
        {"empty manager", enumAbsent, enumAbsent, false, {kMissingClass, kMissingInstance}, "9.8.7", "6.5.4"},
        {"class without value", enumNoValue, enumOneValue, true, {}, "", kInstance},
        {"class with two values", enumTwoValues, enumOneValue, true, {}, kCT, kInstance},
        {"class as wide text", enumWideValue, enumOneValue, true, {}, "", kInstance},
        {"class of another attribute class", enumOtherClass, enumOneValue, true, {}, "", kInstance},
        {"instance of another attribute class", enumOneValue, enumOtherClass, true, {}, kCT, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Put(manager, kClassTag, c.nClass, kCT, "1.2.3");
        Put(manager, kInstanceTag, c.nInstance, kInstance, "4.5.6");

        // Strict read.
        {
            SopInstanceReference reference = Make("9.8.7", "6.5.4");
            ErrorLog log;
            EXPECT_EQ(reference.SetAttributes(manager, log), c.bStrictResult);
            EXPECT_EQ(Errors(log), c.strictErrors);
            EXPECT_EQ(log.NumWarnings(), 0);
            EXPECT_EQ(Text(reference.GetReferencedSopClassUID()), c.pClassAfter);
            EXPECT_EQ(Text(reference.GetReferencedSopInstanceUID()), c.pInstanceAfter);
        }
        // Lenient read: the same values, always true, nothing logged.
        {
            SopInstanceReference reference = Make("9.8.7", "6.5.4");
            ErrorLog log;
            EXPECT_TRUE(reference.UpdateAttributes(manager, log));
            EXPECT_EQ(log.NumErrors(), 0);
            EXPECT_EQ(log.NumWarnings(), 0);
            EXPECT_EQ(Text(reference.GetReferencedSopClassUID()), c.pClassAfter);
            EXPECT_EQ(Text(reference.GetReferencedSopInstanceUID()), c.pInstanceAfter);
        }
    }
}

TEST(SopInstanceReference, ReadDoesNotSearchTheTopLevelDataSet)
{
    AttributeManager root;
    Put(root, kClassTag, enumOneValue, kCT, nullptr);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(root.FindOrCreateAttribute(Tag(0x0008, 0x1199), pSequence, true));
    ASSERT_TRUE(pSequence->Allocate(1, &root));
    AttributeManager& item = *(*pSequence)[0];
    Put(item, kInstanceTag, enumOneValue, kInstance, nullptr);

    SopInstanceReference reference;
    ErrorLog log;
    log.PushPath(Tag(0x0008, 0x1199));
    EXPECT_FALSE(reference.SetAttributes(item, log));
    log.PopPath();
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"Error: Missing required attribute Referenced SOP Class UID [Path: SQ (0008, "
                                       "1199) -> UI (0008, 1150)]"});
    EXPECT_EQ(Text(reference.GetReferencedSopClassUID()), "");
}

// ---- Writing -------------------------------------------------------------------------

struct WriteCase {
    const char* pName;
    std::string strClass;
    std::string strInstance;
    bool bResult;
    std::vector<std::string> errors;
    std::vector<std::string> classValues;     // of (0008,1150) after the write
    std::vector<std::string> instanceValues;  // of (0008,1155)
};

TEST(SopInstanceReference, WriteTable)
{
    const std::string s64 = "1." + std::string(62, '2');
    const std::string s65 = s64 + "3";
    const WriteCase cases[] = {
        {"both valid", kCT, kInstance, true, {}, {kCT}, {kInstance}},
        {"letter in class", "1.2.a", kInstance, false, {kSaveClass}, {"<absent>"}, {kInstance}},
        {"both empty", "", "", true, {}, {""}, {""}},
        {"64 characters", s64, s64, true, {}, {s64}, {s64}},
        {"65 characters", kCT, s65, false, {kSaveInstance}, {kCT}, {"<absent>"}},
        {"both invalid", "1.2 ", "x", false, {kSaveClass, kSaveInstance}, {"<absent>"}, {"<absent>"}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        SopInstanceReference reference = Make(c.strClass.c_str(), c.strInstance.c_str());
        ErrorLog log;
        EXPECT_EQ(reference.GetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(ValuesOf(manager, kClassTag), c.classValues);
        EXPECT_EQ(ValuesOf(manager, kInstanceTag), c.instanceValues);
        DcsString vr;
        if (manager.GetAttributeVR(kInstanceTag, vr)) {
            EXPECT_EQ(Text(vr), "UI");
        }
    }
}

TEST(SopInstanceReference, WriteReplacesOldValuesAndLeavesForeignTagsAlone)
{
    AttributeManager manager;
    Put(manager, kClassTag, enumTwoValues, "1.1", "2.2");
    Put(manager, kInstanceTag, enumOtherClass, nullptr, nullptr);
    SopInstanceReference reference = Make(kCT, kInstance);
    ErrorLog log;
    EXPECT_FALSE(reference.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{kSaveInstance});
    EXPECT_EQ(ValuesOf(manager, kClassTag), std::vector<std::string>{kCT});
    EXPECT_EQ(ValuesOf(manager, kInstanceTag), std::vector<std::string>{"<other class>"});

    // A UID that fails the check leaves an existing attribute untouched.
    SopInstanceReference bad = Make("1.A", kInstance);
    ErrorLog log2;
    EXPECT_FALSE(bad.GetAttributes(manager, log2));
    EXPECT_EQ(ValuesOf(manager, kClassTag), std::vector<std::string>{kCT});
}

// ---- Validation ----------------------------------------------------------------------

TEST(SopInstanceReference, ValidationTable)
{
    const std::string s64 = std::string(63, '1') + ".";
    const std::string s65 = s64 + "1";
    struct Case {
        const char* pName;
        std::string strClass;
        std::string strInstance;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"both valid", kCT, kInstance, {}},
        {"both empty", "", "", {kClassNoValue, kInstanceNoValue}},
        {"letter in class", "1.2.a", kInstance, {kClassInvalid}},
        {"trailing blank in instance", kCT, std::string(kInstance) + " ", {kInstanceInvalid}},
        {"64 characters", s64, s64, {}},
        {"65 characters", s65, s65, {kClassInvalid, kInstanceInvalid}},
        {"empty class, bad instance", "", "1-2", {kClassNoValue, kInstanceInvalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SopInstanceReference reference = Make(c.strClass.c_str(), c.strInstance.c_str());
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(reference.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.NumWarnings(), 0);
    }
}

TEST(SopInstanceReference, ClassWithoutValueReadsAndThenFailsValidation)
{
    AttributeManager manager;
    Put(manager, kClassTag, enumNoValue, nullptr, nullptr);
    Put(manager, kInstanceTag, enumOneValue, kInstance, nullptr);
    SopInstanceReference reference = Make(kCT, "1.1");
    ErrorLog log;
    EXPECT_TRUE(reference.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_FALSE(reference.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{kClassNoValue});
}

TEST(SopInstanceReference, FreeMemoryEmptiesBothAndKeepsTheObjectUsable)
{
    SopInstanceReference reference = Make(kCT, kInstance);
    reference.FreeMemory();
    EXPECT_TRUE(reference.GetReferencedSopClassUID().IsEmpty());
    EXPECT_TRUE(reference.GetReferencedSopInstanceUID().IsEmpty());
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(reference.IsValid(manager, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{kClassNoValue, kInstanceNoValue}));

    // Two emptied UIDs are written as empty attributes.
    ErrorLog writeLog;
    EXPECT_TRUE(reference.GetAttributes(manager, writeLog));
    EXPECT_EQ(writeLog.NumErrors(), 0);
    EXPECT_TRUE(manager.HasAttribute(kClassTag));
    EXPECT_TRUE(manager.HasAttribute(kInstanceTag));

    EXPECT_TRUE(reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT)));
    EXPECT_EQ(Text(reference.GetReferencedSopClassUID()), kCT);
}

// ---- Value semantics -----------------------------------------------------------------

TEST(SopInstanceReference, EqualityTable)
{
    struct Case {
        const char* pName;
        const char* pClassA;
        const char* pInstanceA;
        const char* pClassB;
        const char* pInstanceB;
        bool bEqual;
    };
    const Case cases[] = {
        {"same texts", kCT, kInstance, kCT, kInstance, true},
        {"both empty", "", "", "", "", true},
        {"one character in class", kCT, kInstance, "1.2.840.10008.5.1.4.1.1.501.2", kInstance, false},
        {"one character in instance", kCT, "1.2.3", kCT, "1.2.4", false},
        {"letter case", "1.2.a", kInstance, "1.2.A", kInstance, false},
        {"trailing space", kCT, kInstance, kCT, "1.2.826.0.1.3680043.2.1125.1.42 ", false},
        {"swapped", kCT, kInstance, kInstance, kCT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const SopInstanceReference a = Make(c.pClassA, c.pInstanceA);
        const SopInstanceReference b = Make(c.pClassB, c.pInstanceB);
        EXPECT_EQ(a == b, c.bEqual);
        EXPECT_EQ(b == a, c.bEqual);
        EXPECT_EQ(a != b, !c.bEqual);
    }
}

TEST(SopInstanceReference, CopiesAreIndependent)
{
    SopInstanceReference source = Make(kCT, kInstance);
    SopInstanceReference copy(source);
    EXPECT_TRUE(copy == source);
    copy.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.3"));
    EXPECT_TRUE(copy != source);
    EXPECT_EQ(Text(source.GetReferencedSopInstanceUID()), kInstance);

    SopInstanceReference assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    assigned.SetReferencedSopClassUID(DcsUniqueIdentifier("1.2"));
    EXPECT_EQ(Text(source.GetReferencedSopClassUID()), kCT);

    SopInstanceReference& self = assigned;
    assigned = self;
    EXPECT_EQ(Text(assigned.GetReferencedSopClassUID()), "1.2");

    // The setters take a value as given, unchecked.
    EXPECT_TRUE(assigned.SetReferencedSopClassUID(DcsUniqueIdentifier("not a UID")));
    EXPECT_EQ(Text(assigned.GetReferencedSopClassUID()), "not a UID");
}

TEST(SopInstanceReference, ArrayGrowthKeepsEveryReference)
{
    Array1D<SopInstanceReference> references;
    for (int i = 0; i < 20; ++i) {
        const std::string instance = "1.2.3." + std::to_string(i);
        ASSERT_TRUE(references.Add(Make(kCT, instance.c_str())));
    }
    Array1D<SopInstanceReference> copy(references);
    ASSERT_EQ(copy.GetSize(), 20u);
    for (uint32_t i = 0; i < copy.GetSize(); ++i) {
        EXPECT_EQ(Text(copy[i].GetReferencedSopInstanceUID()), "1.2.3." + std::to_string(i));
        EXPECT_TRUE(copy[i] == references[i]);
    }
}

// ---- Round trip through an encoded data set ------------------------------------------

TEST(SopInstanceReference, RoundTripThroughSequenceItems)
{
    const Tag kSequenceTag(0x0008, 0x1199);  // Referenced SOP Sequence
    for (const bool bExplicitVR : {true, false}) {
        SCOPED_TRACE(bExplicitVR ? "explicit VR" : "implicit VR");
        Array1D<SopInstanceReference> written;
        written.Add(Make(kCT, kInstance));
        written.Add(Make("1.2.840.10008.5.1.4.1.1.501.3", "1.2.3.4.5"));

        AttributeManager manager;
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindOrCreateAttribute(kSequenceTag, pSequence, true));
        ASSERT_TRUE(pSequence->Allocate(written.GetSize(), &manager));
        ErrorLog log;
        for (uint32_t i = 0; i < written.GetSize(); ++i)
            ASSERT_TRUE(written[i].GetAttributes(*(*pSequence)[i], log));

        // The writer takes its encoding from the transfer syntax; WriteDataSet skips the meta group.
        AttributeString syntax(DcsString(bExplicitVR ? "1.2.840.10008.1.2.1" : "1.2.840.10008.1.2"),
                               AttributeString::enumUI);
        syntax.SetTag(Tag(0x0002, 0x0010));
        ASSERT_TRUE(manager.AddAttribute(syntax));

        MemoryFile file;
        ASSERT_TRUE(file.OpenReadingWriting(std::string()));
        ASSERT_TRUE(manager.WriteDataSet(file, log, bExplicitVR)) << Text(log.GetErrorLog());
        ASSERT_TRUE(file.SeekToBeginning());

        AttributeManager readBack;
        ASSERT_TRUE(readBack.ReadDataSet(file, log, bExplicitVR)) << Text(log.GetErrorLog());
        AttributeSequence* pRead = nullptr;
        ASSERT_TRUE(readBack.FindAttribute(kSequenceTag, pRead));
        ASSERT_EQ(pRead->GetNumberOfItems(), 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            SopInstanceReference reference;
            EXPECT_TRUE(reference.SetAttributes(*(*pRead)[i], log));
            EXPECT_TRUE(reference.IsValid(*(*pRead)[i], log));
            EXPECT_TRUE(reference == written[i]);
        }
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
}
