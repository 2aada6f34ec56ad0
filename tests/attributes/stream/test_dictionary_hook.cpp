// The dictionary the attribute layer asks for implicit VRs: the file layer's
// dictionary is installed in every program linking the library (this test uses
// no file-layer header), a replacement is asked instead, and without one an
// implicit-VR read fails cleanly at the first public tag.

#include <gtest/gtest.h>

#include "StreamTestUtil.h"
#include "attributes/AttributeDictionary.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

// Knows (0010,0010) only, as LO.
class OneTagDictionary : public AttributeDictionary {
public:
    bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager*) const override
    {
        if (!IsKnownTag(tag, nullptr)) return false;
        strVR = "LO";
        return true;
    }
    bool IsKnownTag(const Tag& tag, AttributeManager*) const override
    {
        return tag.GetGroup() == 0x0010 && tag.GetElement() == 0x0010;
    }
};

// Installs a dictionary for one test and puts the previous one back.
class ScopedDictionary {
public:
    explicit ScopedDictionary(const AttributeDictionary* p) : m_pPrevious(AttributeDictionary::SetDefault(p)) {}
    ~ScopedDictionary() { AttributeDictionary::SetDefault(m_pPrevious); }

private:
    const AttributeDictionary* m_pPrevious;
};

bool ReadImplicit(const Bytes& bytes, AttributeManager& m, ErrorLog& log)
{
    MemoryFile file;
    Load(file, bytes.Vector());
    return m.ReadDataSet(file, log, false);
}

const Bytes kPatientName = Bytes().Implicit(0x0010, 0x0010, Bytes().Text("Doe^Jane"));

}  // namespace

TEST(AttributeDictionaryHook, FileLayerDictionaryIsInstalled)
{
    const AttributeDictionary* pDefault = AttributeDictionary::GetDefault();
    ASSERT_NE(pDefault, nullptr);
    DcsString strVR;
    EXPECT_TRUE(DictionaryLookupVR(Tag(0x0010, 0x0010), strVR, nullptr));
    EXPECT_EQ(Utf8(strVR), "PN");
    EXPECT_TRUE(DictionaryKnowsTag(Tag(0x0028, 0x0010), nullptr));
    EXPECT_FALSE(DictionaryKnowsTag(Tag(0x0011, 0x0010), nullptr));

    AttributeManager m;
    ErrorLog log;
    EXPECT_TRUE(ReadImplicit(kPatientName, m, log)) << LogText(log);
    EXPECT_TRUE(m.HasAttribute(0x0010, 0x0010));
}

TEST(AttributeDictionaryHook, ReplacementIsAskedAndRemovalFailsCleanly)
{
    const AttributeDictionary* pDefault = AttributeDictionary::GetDefault();
    const OneTagDictionary dictionary;
    {
        ScopedDictionary scoped(&dictionary);
        EXPECT_EQ(AttributeDictionary::GetDefault(), &dictionary);
        AttributeManager m;
        ErrorLog log;
        EXPECT_TRUE(ReadImplicit(kPatientName, m, log)) << LogText(log);
        AttributeString* p = nullptr;
        ASSERT_TRUE(m.FindAttribute(0x0010, 0x0010, p));
        EXPECT_EQ(Utf8(p->GetVR()), "LO");
    }
    {
        ScopedDictionary scoped(nullptr);
        DcsString strVR("XX");
        EXPECT_FALSE(DictionaryLookupVR(Tag(0x0010, 0x0010), strVR, nullptr));
        EXPECT_TRUE(strVR.IsEmpty());
        EXPECT_FALSE(DictionaryKnowsTag(Tag(0x0010, 0x0010), nullptr));
        AttributeManager m;
        ErrorLog log;
        EXPECT_FALSE(ReadImplicit(kPatientName, m, log));
        EXPECT_FALSE(m.HasAttribute(0x0010, 0x0010));
        EXPECT_TRUE(LogHas(log, "Unable to determine VR due to implicit transfer syntax"));
    }
    EXPECT_EQ(AttributeDictionary::GetDefault(), pDefault);
}
