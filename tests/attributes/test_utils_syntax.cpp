#include <gtest/gtest.h>

#include "TestHelpers.h"

using namespace ZORVA;
using namespace ZORVA::AttributeUtils;
using namespace ZorvaTest;

TEST(AttributeNBitTest, ReadFromManagerPicksTheForm)
{
    AttributeManager m;
    m.AddAttribute(MakeNumbers<AttributeSignedInt16Bit, short>(0x0028, 0x0106, {-7}));
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0107, {9}));
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt32Bit, unsigned int>(0x0028, 0x0108, {1}));
    m.AddAttribute(MakeNumbers<AttributeDouble, double>(0x0028, 0x0109, {2.5}));
    const DcsString missing("Missing required attribute Smallest Image Pixel Value");
    ErrorLog log;

    Attribute16Bit a;
    ASSERT_TRUE(a.ReadFromManager(TagInfo(Tag(0x0028, 0x0106), "Smallest Image Pixel Value", "US/SS"), m, log, missing));
    ASSERT_NE(a.GetSigned(), nullptr);
    EXPECT_EQ(a.GetUnsigned(), nullptr);
    EXPECT_EQ((*a.GetSigned())[0], -7);
    EXPECT_EQ(a.GetSigned()->GetTag(), Tag(0x0028, 0x0106));
    EXPECT_EQ(Text(a.GetVR()), "SS");

    ASSERT_TRUE(a.ReadFromManager(TagInfo(Tag(0x0028, 0x0107), "Largest", "US/SS"), m, log, missing));
    ASSERT_NE(a.GetUnsigned(), nullptr);
    EXPECT_EQ(a.GetSigned(), nullptr);

    EXPECT_FALSE(a.ReadFromManager(TagInfo(Tag(0x0028, 0x0108), "X", "US/SS"), m, log, missing));
    EXPECT_NE(Text(log.GetErrorLog()).find("Invalid VR. Expected SS or US."), std::string::npos);
    EXPECT_FALSE(a.ReadFromManager(TagInfo(Tag(0x0028, 0x0199), "X", "US/SS"), m, log, missing));
    EXPECT_NE(Text(log.GetErrorLog()).find("Missing required attribute Smallest Image Pixel Value"), std::string::npos);
    EXPECT_EQ(Text(a.GetVR()), "--");

    AttributeFloatBit f;
    ASSERT_TRUE(f.ReadFromManager(TagInfo(Tag(0x0028, 0x0109), "F", "FL/FD"), m, log, missing));
    ASSERT_NE(f.GetSigned(), nullptr);
    EXPECT_EQ((*f.GetSigned())[0], 2.5);
}

TEST(AttributeNBitTest, FormSwitchingAndEquality)
{
    Attribute16Bit a;
    a.SetSigned();
    a.GetSigned()->SetTag(0x0028, 0x0106);
    a.SetUnsigned();
    ASSERT_NE(a.GetUnsigned(), nullptr);
    EXPECT_EQ(a.GetSigned(), nullptr);
    EXPECT_EQ(a.GetUnsigned()->GetTag(), Tag(0x0028, 0x0106));
    EXPECT_EQ(a.GetUnsigned()->GetSize(), 0u);
    a.GetUnsigned()->SetValue(static_cast<unsigned short>(5));
    a.SetUnsigned();
    EXPECT_EQ((*a.GetUnsigned())[0], 5);

    Attribute16Bit e1, e2;
    EXPECT_TRUE(e1 == e2);
    EXPECT_FALSE(e1 == a);
    EXPECT_FALSE(a == e1);
    Attribute16Bit copy(a);
    EXPECT_TRUE(copy == a);
    copy = e1;
    EXPECT_TRUE(copy == e1);
    Attribute64Bit w;
    EXPECT_EQ(Text(w.GetSignedVR()), "SD");
    EXPECT_EQ(Text(w.GetUnsignedVR()), "UD");
}

TEST(AttributeUtilsTest, NumberOfFrames)
{
    struct Row {
        const char* name;
        int kind; // 0 absent, 1 US values, 2 IS text
        std::vector<unsigned short> us;
        const char* is;
        bool required;
        bool result;
        unsigned short frames;
        const char* message; // expected in the log, or null for an empty log
    } rows[] = {
        {"US 12", 1, {12}, nullptr, true, true, 12, nullptr},
        {"IS 12", 2, {}, "12", true, true, 12, nullptr},
        {"US two values", 1, {1, 2}, nullptr, false, false, 0, "Number of Frames must have 1 value"},
        {"US empty optional", 1, {}, nullptr, false, false, 0, nullptr},
        {"US empty required", 1, {}, nullptr, true, false, 0, "Number of Frames must have 1 value"},
        {"absent optional", 0, {}, nullptr, false, false, 0, nullptr},
        {"absent required", 0, {}, nullptr, true, false, 0, "Missing required attribute Number of Frames"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AttributeManager m;
        if (r.kind == 1) {
            Array1D<unsigned short> v(static_cast<std::uint32_t>(r.us.size()));
            for (std::uint32_t i = 0; i < v.GetSize(); ++i) v[i] = r.us[i];
            AttributeUnsignedInt16Bit a(v);
            a.SetTag(0x0028, 0x0008);
            m.AddAttribute(a);
        } else if (r.kind == 2) {
            m.AddAttribute(MakeString(0x0028, 0x0008, r.is, AttributeString::enumIS));
        }
        ErrorLog log;
        unsigned short nFrames = 99;
        EXPECT_EQ(GetNumberOfFrames(m, log, nFrames, r.required), r.result);
        EXPECT_EQ(nFrames, r.frames);
        if (r.message)
            EXPECT_NE(Text(log.GetErrorLog()).find(r.message), std::string::npos);
        else
            EXPECT_EQ(log.NumErrors(), 0);
    }
}

TEST(AttributeUtilsTest, TDRTypeAndDecimals)
{
    // The machine-report predicate: the top-level TDR Type holds exactly one value and
    // it is MACHINE (letter case counts). A missing TDR Type and a value count other
    // than 1 are logged. The first-value form answers from the first value and never logs.
    const char* const kMissing = "Missing required attribute TDR Type";
    const char* const kCount = "TDR Type must have 1 value";
    struct Row {
        const char* values[2];  // null: fewer values; both null with present: no values
        bool present;
        bool machine;
        const char* error;      // null: nothing logged
        bool firstMachine;
    } const rows[] = {
        {{nullptr, nullptr}, false, false, kMissing, false},  // absent
        {{nullptr, nullptr}, true, false, kCount, false},     // present without values
        {{"MACHINE", nullptr}, true, true, nullptr, true},
        {{"ATR", nullptr}, true, false, nullptr, false},
        {{"machine", nullptr}, true, false, nullptr, false},
        {{"OPERATOR", nullptr}, true, false, nullptr, false},
        {{"MACHINE", "OPERATOR"}, true, false, kCount, true},
        {{"OPERATOR", "MACHINE"}, true, false, kCount, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.values[0] ? r.values[0] : "(none)") + (r.values[1] ? "\\" : "") +
                     (r.values[1] ? r.values[1] : ""));
        AttributeManager m;
        if (r.present) {
            Array1D<DcsString> v;
            for (const char* p : r.values)
                if (p) v.Add(DcsString(p));
            AttributeString t;
            t.SetValue(v, AttributeString::enumCS);
            t.SetTag(0x4010, 0x1027);
            m.AddAttribute(t);
        }
        ErrorLog log;
        EXPECT_EQ(IsTDRTypeMachine(m, log), r.machine);
        EXPECT_EQ(log.NumErrors(), r.error ? 1 : 0);
        if (r.error) {
            const std::string text = Text(log.GetErrorLog());
            EXPECT_NE(text.find(r.error), std::string::npos) << text;
            EXPECT_NE(text.find("CS (4010, 1027)"), std::string::npos) << text;
        }
        EXPECT_EQ(log.NumWarnings(), 0);
        EXPECT_EQ(FirstTDRTypeIsMachine(m), r.firstMachine);
    }

    // From inside an item the top-level manager answers, never the item's own value
    // (a threat item's Originating TDR Type holds the same tag).
    for (const char* pTop : {"MACHINE", "OPERATOR"}) {
        AttributeManager top;
        top.AddAttribute(MakeString(0x4010, 0x1027, pTop, AttributeString::enumCS));
        AttributeSequence seq;
        AttributeSequence::SequenceItem* pItem = seq.AppendItem(&top);
        pItem->AddAttribute(MakeString(0x4010, 0x1027, std::string(pTop) == "MACHINE" ? "OPERATOR" : "MACHINE",
                                       AttributeString::enumCS));
        AttributeSequence inner;
        AttributeSequence::SequenceItem* pInner = inner.AppendItem(pItem);
        ErrorLog log;
        EXPECT_EQ(IsTDRTypeMachine(*pItem, log), std::string(pTop) == "MACHINE") << pTop;
        EXPECT_EQ(IsTDRTypeMachine(*pInner, log), std::string(pTop) == "MACHINE") << pTop;
        EXPECT_EQ(FirstTDRTypeIsMachine(*pInner), std::string(pTop) == "MACHINE") << pTop;
        EXPECT_EQ(log.NumErrors(), 0);
    }
    {
        // An item's MACHINE without a top-level TDR Type is not a machine report, and
        // the report's TDR Type is missing.
        AttributeManager top;
        AttributeSequence seq;
        AttributeSequence::SequenceItem* pItem = seq.AppendItem(&top);
        pItem->AddAttribute(MakeString(0x4010, 0x1027, "MACHINE", AttributeString::enumCS));
        ErrorLog log;
        EXPECT_FALSE(IsTDRTypeMachine(*pItem, log));
        EXPECT_EQ(log.NumErrors(), 1);
        EXPECT_FALSE(FirstTDRTypeIsMachine(*pItem));
    }

    AttributeString ds;
    Array1D<DcsString> texts(2);
    texts[0] = "1.5";
    texts[1] = "2";
    ds.SetValue(texts, AttributeString::enumDS);
    Array1D<float> floats;
    ASSERT_TRUE(GetDecimalValues(ds, floats));
    ASSERT_EQ(floats.GetSize(), 2u);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[1], 2.0f);

    Array1D<float> one(1);
    one[0] = 2.0f;
    AttributeString out;
    ASSERT_TRUE(SetDecimalValues(one, out));
    EXPECT_EQ(Text(out.GetVR()), "DS");
    ASSERT_EQ(out.GetSize(), 1u);
    EXPECT_EQ(Text(*out[0]), "2");
}

TEST(TransferSyntaxTest, Predicates)
{
    struct Row {
        const char* uid;
        bool known, network, implicitLE, littleEndian;
    } rows[] = {
        {"1.2.840.10008.1.2", true, true, true, true},
        {"1.2.840.10008.1.2.1", true, true, false, true},
        {"1.2.840.10008.1.2.1.64", true, true, false, true},
        {"1.2.840.10008.1.2.1.99", true, false, false, true},
        {"1.2.840.10008.1.2.2", true, false, false, false},
        {"1.2.840.10008.1.2.4.66", true, false, false, true},
        {"1.2.840.10008.1.2.4.67", false, false, false, true},
        {"1.2.840.10008.1.2.4.70", true, true, false, true},
        {"1.2.840.10008.1.2.4.95", true, false, false, true},
        {"1.2.840.10008.1.2.5", true, true, false, true},
        {"1.2.840.10008.1.2 ", false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.uid);
        const DcsString uid(r.uid);
        EXPECT_EQ(IsKnownTransferSyntax(uid), r.known);
        EXPECT_EQ(IsNetworkTransferSyntax(uid), r.network);
        EXPECT_EQ(IsImplicitVRLittleEndian(uid), r.implicitLE);
        EXPECT_EQ(IsLittleEndianTransferSyntax(uid), r.littleEndian);
    }
    EXPECT_TRUE(IsKnownTransferSyntax(DcsString(L"1.2.840.10008.1.2.1")));
    for (int i = 50; i <= 66; ++i)
        EXPECT_TRUE(IsKnownTransferSyntax(DcsString(("1.2.840.10008.1.2.4." + std::to_string(i)).c_str())));
    EXPECT_FALSE(IsKnownTransferSyntax(DcsString("")));
}
