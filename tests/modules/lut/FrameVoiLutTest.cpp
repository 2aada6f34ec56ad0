// The Frame VOI LUT macro: reads of the single-item sequence, the write, validation,
// the VOI LUT Function texts and comparison.
#include <gtest/gtest.h>

#include <limits>

#include "LutTestUtil.h"
#include "modules/FrameVoiLut.h"

using namespace ZORVA;
using namespace LutTest;

namespace {

const Tag kSequence(0x0028, 0x9132);

// A functional-group item holding the sequence with the given items.
void PutSequence(AttributeManager& group, const std::vector<std::vector<Elem>>& items)
{
    AttributeSequence* pSequence = nullptr;
    group.FindOrCreateAttribute(kSequence, pSequence, true);
    for (const std::vector<Elem>& item : items)
        ModulesTest::Fill(*pSequence->AppendItem(&group), item);
}

std::string Window(const FrameVoiLut& lut)
{
    std::string s;
    for (uint32_t i = 0; i < lut.GetWindowCenter().GetSize(); ++i)
        s += (i ? "," : "") + ModulesTest::NumberText(lut.GetWindowCenter()[i]);
    s += "/";
    for (uint32_t i = 0; i < lut.GetWindowWidth().GetSize(); ++i)
        s += (i ? "," : "") + ModulesTest::NumberText(lut.GetWindowWidth()[i]);
    return s;
}

const Elem kCenter{0x0028, 0x1050, "DS", {"40"}};
const Elem kWidth{0x0028, 0x1051, "DS", {"400"}};

}  // namespace

TEST(FrameVoiLut, ReadsOverDataSets)
{
    struct Case {
        const char* pName;
        bool bSequence;
        std::vector<std::vector<Elem>> items;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::string window;
        const char* pFunction;
    };
    const char* const kPath = " [Path: SQ (0028, 9132) -> ";
    const std::vector<Case> cases = {
        {"window, no function (strict)", true, {{kCenter, kWidth}}, true, true, {}, "40/400", "LINEAR"},
        {"window, no function (lenient)", true, {{kCenter, kWidth}}, false, true, {}, "40/400", "SIGMOID"},
        {"absent (strict)", false, {}, true, false,
         {"Error: Missing required attribute Frame VOI LUT Sequence [SQ (0028, 9132)]"}, "/", "LINEAR"},
        {"absent (lenient)", false, {}, false, false, {}, "1/2", "SIGMOID"},
        {"no item", true, {}, true, false,
         {"Error: Frame VOI LUT Sequence must have a single sequence item [SQ (0028, 9132)]"}, "/", "LINEAR"},
        {"two items (lenient)", true, {{kCenter, kWidth}, {kCenter, kWidth}}, false, false,
         {"Error: Frame VOI LUT Sequence must have a single sequence item [SQ (0028, 9132)]"}, "1/2", "SIGMOID"},
        {"width absent", true, {{kCenter}}, true, false,
         {std::string("Error: Missing required attribute Window Width") + kPath + "DS (0028, 1051)]"}, "40/",
         "LINEAR"},
        {"center empty", true, {{{0x0028, 0x1050, "DS", {}}, kWidth}}, true, false,
         {std::string("Error: Window Center must have at least 1 value") + kPath + "DS (0028, 1050)]"}, "/400",
         "LINEAR"},
        {"center empty (lenient)", true, {{{0x0028, 0x1050, "DS", {}}, kWidth}}, false, true, {}, "1/400", "SIGMOID"},
        // A wrong count of functions is logged; the text is not taken and the result stays.
        {"two functions", true, {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"LINEAR", "SIGMOID"}}}}, true, true,
         {std::string("Error: VOI LUT Function must have 1 value") + kPath + "CS (0028, 1056)]"}, "40/400",
         "LINEAR"},
        {"three functions (lenient)", true,
         {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"LINEAR", "SIGMOID", "LINEAR"}}}}, false, true,
         {std::string("Error: VOI LUT Function must have 1 value") + kPath + "CS (0028, 1056)]"}, "40/400",
         "SIGMOID"},
        // An empty window value is no number: held as NaN, logged, and the read fails.
        {"empty center value", true, {{{0x0028, 0x1050, "DS", {"", "3"}}, {0x0028, 0x1051, "DS", {"400", "500"}}}},
         true, false, {std::string("Error: Window Center has an empty value") + kPath + "DS (0028, 1050)]"},
         "nan,3/400,500", "LINEAR"},
        {"empty width value (lenient)", true, {{kCenter, {0x0028, 0x1051, "DS", {"400", ""}}}}, false, false,
         {std::string("Error: Window Width has an empty value") + kPath + "DS (0028, 1051)]"}, "40/400,nan",
         "SIGMOID"},
        {"empty center and width values", true,
         {{{0x0028, 0x1050, "DS", {"3", ""}}, {0x0028, 0x1051, "DS", {"", "400"}}}}, true, false,
         {std::string("Error: Window Center has an empty value") + kPath + "DS (0028, 1050)]",
          std::string("Error: Window Width has an empty value") + kPath + "DS (0028, 1051)]"},
         "3,nan/nan,400", "LINEAR"},
        {"unknown function kept", true, {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"LINEAR_EXACT"}}}}, true, true, {},
         "40/400", "LINEAR_EXACT"},
        {"several windows", true,
         {{{0x0028, 0x1050, "DS", {"40", "-600"}}, {0x0028, 0x1051, "DS", {"400", "1500.5"}},
           {0x0028, 0x1055, "LO", {"SOFT", "LUNG"}}}},
         true, true, {}, "40,-600/400,1500.5", "LINEAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group;
        if (c.bSequence)
            PutSequence(group, c.items);
        FrameVoiLut lut;
        lut.SetWindowCenterAndWidth(1.0f, 2.0f);
        lut.SetVoiLutFunction(FrameVoiLut::enumSigmoid);
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? lut.SetAttributes(group, log) : lut.UpdateAttributes(group, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Window(lut), c.window);
        EXPECT_EQ(Text(lut.GetVoiLutFunctionAsString()), c.pFunction);
    }
}

TEST(FrameVoiLut, WriteAndReadBack)
{
    // A fresh object writes one item holding only the function.
    FrameVoiLut fresh;
    AttributeManager group;
    ErrorLog log;
    EXPECT_TRUE(fresh.GetAttributes(group, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(group.FindAttribute(kSequence, pSequence) && pSequence);
    ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
    EXPECT_EQ(ModulesTest::Dump(*(*pSequence)[0]), "(0028,1056) CS LINEAR");

    // Values round-trip; an earlier item is replaced.
    FrameVoiLut lut;
    Array1D<float> centers, widths;
    centers.Add(40.0f);
    centers.Add(-600.0f);
    widths.Add(400.0f);
    widths.Add(1500.5f);
    lut.SetWindowCenterAndWidth(centers, widths);
    Array1D<DcsLongString> explanation;
    explanation.Add(DcsLongString("SOFT"));
    explanation.Add(DcsLongString("LUNG"));
    lut.SetWindowCenterAndWidthExplanation(explanation);
    lut.SetVoiLutFunction(FrameVoiLut::enumSigmoid);
    ASSERT_TRUE(lut.GetAttributes(group, log)) << ::testing::PrintToString(Errors(log));
    ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
    EXPECT_EQ(ModulesTest::Dump(*(*pSequence)[0]),
              "(0028,1050) DS 40\\-600|(0028,1051) DS 400\\1.500500e+03|(0028,1055) LO SOFT\\LUNG|(0028,1056) CS SIGMOID");
    FrameVoiLut back;
    ASSERT_TRUE(back.SetAttributes(group, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == lut);
    EXPECT_TRUE(back.IsValid(group, log));

    // Values that fail their own check are not written, and the write says so.
    FrameVoiLut bad;
    bad.SetWindowCenterAndWidth(std::numeric_limits<float>::infinity(), 400.0f);
    explanation.Add(DcsLongString(std::string(65, 'x').c_str()));  // longer than LO allows
    bad.SetWindowCenterAndWidthExplanation(explanation);
    AttributeManager badGroup;
    ErrorLog blog;
    EXPECT_FALSE(bad.GetAttributes(badGroup, blog));
    EXPECT_EQ(Errors(blog),
              (std::vector<std::string>{
                  "Error: Unable to save Window Center to manager [Path: SQ (0028, 9132) -> DS (0028, 1050)]",
                  "Error: Unable to save Window Center And Width Explanation to manager [Path: SQ (0028, 9132) -> LO "
                  "(0028, 1055)]"}));
    // An unknown function text read from a file is written back unchanged.
    AttributeManager exact;
    PutSequence(exact, {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"LINEAR_EXACT"}}}});
    FrameVoiLut kept;
    ASSERT_TRUE(kept.SetAttributes(exact, log));
    EXPECT_EQ(kept.GetVoiLutFunction(), FrameVoiLut::enumUnknownVoiLutFunction);
    AttributeManager rewritten;
    ASSERT_TRUE(kept.GetAttributes(rewritten, log));
    ASSERT_TRUE(rewritten.FindAttribute(kSequence, pSequence) && pSequence);
    EXPECT_EQ(ModulesTest::Dump(*(*pSequence)[0]), "(0028,1050) DS 40|(0028,1051) DS 400|(0028,1056) CS LINEAR_EXACT");
    // A text that fails the CS check is read, and refused by the write.
    AttributeManager lower;
    PutSequence(lower, {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"linear"}}}});
    FrameVoiLut lowered;
    ErrorLog llog;
    lowered.SetAttributes(lower, llog);
    EXPECT_EQ(Text(lowered.GetVoiLutFunctionAsString()), "linear");
    AttributeManager out;
    EXPECT_FALSE(lowered.GetAttributes(out, llog));
}

TEST(FrameVoiLut, Validation)
{
    struct Case {
        const char* pName;
        std::vector<float> centers, widths;
        std::vector<const char*> explanations;
        const char* pFunction;  // null: deleted
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid", {40}, {400}, {}, "LINEAR", {}},
        {"empty", {}, {}, {}, "LINEAR",
         {"Error: Window Center is invalid [DS (0028, 1050)]", "Error: Window Width is invalid [DS (0028, 1051)]"}},
        {"narrow and miscounted", {40}, {400, 0.5f}, {}, "LINEAR",
         {"Error: Window Width must be greater than or equal to 1.0 [DS (0028, 1051)]",
          "Error: Window Center must have the same number of values as Window Width [DS (0028, 1050)]",
          "Error: Window Width must have the same number of values as Window Center [DS (0028, 1051)]"}},
        {"width exactly 1 and NaN", {40, 50}, {1.0f, std::numeric_limits<float>::quiet_NaN()}, {}, "LINEAR", {}},
        {"two explanations for one window", {40}, {400}, {"A", "B"}, "LINEAR",
         {"Error: Window Center And Width Explanation must have the same number of values as Window Center and "
          "Window Width [LO (0028, 1055)]"}},
        {"invalid explanation", {40}, {400}, {"0123456789012345678901234567890123456789012345678901234567890123456789"},
         "LINEAR",
         {"Error: Window Center And Width Explanation is invalid [LO (0028, 1055)]"}},
        {"function deleted", {40}, {400}, {}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        FrameVoiLut lut;
        Array1D<float> vc, vw;
        for (float f : c.centers)
            vc.Add(f);
        for (float f : c.widths)
            vw.Add(f);
        lut.SetWindowCenterAndWidth(vc, vw);
        Array1D<DcsLongString> ex;
        for (const char* p : c.explanations)
            ex.Add(DcsLongString(p));
        lut.SetWindowCenterAndWidthExplanation(ex);
        if (!c.pFunction)
            lut.DeleteVoiLutFunction();
        AttributeManager unused;
        ErrorLog log;
        EXPECT_EQ(lut.IsValid(unused, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
    // A function text read from a file that is neither of the two.
    AttributeManager group;
    PutSequence(group, {{kCenter, kWidth, {0x0028, 0x1056, "CS", {"LINEAR_EXACT"}}}});
    FrameVoiLut lut;
    ErrorLog log;
    ASSERT_TRUE(lut.SetAttributes(group, log));
    EXPECT_FALSE(lut.IsValid(group, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: VOI LUT Function is invalid [CS (0028, 1056)]"});
}

TEST(FrameVoiLut, ValuesAndComparison)
{
    FrameVoiLut lut;
    EXPECT_EQ(lut.GetVoiLutFunction(), FrameVoiLut::enumLinear);
    EXPECT_FALSE(lut.SetVoiLutFunction(FrameVoiLut::enumUnknownVoiLutFunction));
    EXPECT_FALSE(lut.SetVoiLutFunction(FrameVoiLut::VOI_LUT_FUNCTION(3)));
    EXPECT_EQ(Text(lut.GetVoiLutFunctionAsString()), "LINEAR");
    Array1D<DcsString> explanation;
    explanation.Add(DcsString("kept"));
    EXPECT_FALSE(lut.GetWindowCenterAndWidthExplanation(explanation));
    ASSERT_EQ(explanation.GetSize(), 1u);
    EXPECT_EQ(Text(explanation[0]), "kept");
    lut.DeleteVoiLutFunction();
    EXPECT_EQ(lut.GetVoiLutFunction(), FrameVoiLut::enumUnknownVoiLutFunction);

    FrameVoiLut a;
    a.SetWindowCenterAndWidth(40.0f, 400.0f);
    FrameVoiLut b(a);
    EXPECT_TRUE(a == b);
    b.SetVoiLutFunction(FrameVoiLut::enumSigmoid);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    FrameVoiLut n;
    n.SetWindowCenterAndWidth(std::numeric_limits<float>::quiet_NaN(), 400.0f);
    FrameVoiLut m(n);
    EXPECT_FALSE(n == m);  // a NaN equals nothing
    a.FreeMemory();
    EXPECT_TRUE(a == FrameVoiLut());
}
