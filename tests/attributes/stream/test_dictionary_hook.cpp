// The dictionary the attribute layer asks for implicit VRs: the file layer's
// dictionary is installed in every program linking the library (this test uses
// no file-layer header), a replacement is asked instead (one that gives a tag OD,
// too), and without one an implicit-VR read fails cleanly at the first public tag.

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
        // Without a dictionary every implicit VR element keeps its bytes as UN.
        EXPECT_TRUE(ReadImplicit(kPatientName, m, log));
        EXPECT_TRUE(m.HasAttribute(0x0010, 0x0010));
        EXPECT_TRUE(LogHas(log, "VR is UN"));
    }
    EXPECT_EQ(AttributeDictionary::GetDefault(), pDefault);
}

namespace {

// Gives (0072,0073) the VR OD (the file layer's dictionary gives it UN) and leaves every
// other tag to the dictionary it replaces.
class OtherDoubleDictionary : public AttributeDictionary {
public:
    explicit OtherDoubleDictionary(const AttributeDictionary* pNext) : m_pNext(pNext) {}
    bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager) const override
    {
        if (IsOtherDoubleTag(tag)) {
            strVR = "OD";
            return true;
        }
        return m_pNext && m_pNext->LookupVR(tag, strVR, pManager);
    }
    bool IsKnownTag(const Tag& tag, AttributeManager* pManager) const override
    {
        return IsOtherDoubleTag(tag) || (m_pNext && m_pNext->IsKnownTag(tag, pManager));
    }

private:
    static bool IsOtherDoubleTag(const Tag& tag) { return tag.GetGroup() == 0x0072 && tag.GetElement() == 0x0073; }
    const AttributeDictionary* m_pNext;
};

}  // namespace

// An implicit VR element whose dictionary VR is OD reads with the 4-byte length of DICOM
// writers and with the toolkit's 8-byte length, followed by an element or ending the
// stream; the values' low four bytes are zero, as the high half of the 8-byte length.
TEST(AttributeDictionaryHook, ImplicitOtherDoubleOfEitherLength)
{
    const OtherDoubleDictionary dictionary(AttributeDictionary::GetDefault());
    ScopedDictionary scoped(&dictionary);
    const Bytes values = Bytes().U64(0x3FF0000000000000ull).U64(0xC004000000000000ull);  // 1.0, -2.5
    const Bytes after = Bytes().Implicit(0x0072, 0x0078, Bytes().U32(7));
    const struct
    {
        const char* pName;
        Bytes stream;
        bool bAfter;
    } cases[] = {
        {"4-byte length", Bytes().Implicit(0x0072, 0x0073, values).Append(after), true},
        {"4-byte length, last", Bytes().Implicit(0x0072, 0x0073, values), false},
        {"8-byte length", Bytes().Tag(0x0072, 0x0073).U64(values.Size()).Append(values).Append(after), true},
        {"8-byte length, last", Bytes().Tag(0x0072, 0x0073).U64(values.Size()).Append(values), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        ErrorLog log;
        ASSERT_TRUE(ReadImplicit(c.stream, m, log)) << LogText(log);
        AttributeOther* pOther = nullptr;
        ASSERT_TRUE(m.FindAttribute(0x0072, 0x0073, pOther) && pOther && pOther->IsOD());
        EXPECT_EQ(std::vector<std::uint8_t>(pOther->GetBuffer().GetData(),
                                            pOther->GetBuffer().GetData() + pOther->GetBuffer().GetSize()),
                  values.Vector());
        AttributeUnsignedInt32Bit* pAfter = nullptr;
        EXPECT_EQ(m.FindAttribute(0x0072, 0x0078, pAfter) && pAfter && (*pAfter)[0] == 7, c.bAfter);
    }
}
