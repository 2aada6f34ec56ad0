// The X-ray filtration module: reads, write and validation over tables of data sets,
// the enumeration mappings and the list accessors, copying and equality.
#include <gtest/gtest.h>

#include <climits>

#include "XRayTestUtil.h"
#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modality/dx/XRayFiltration.h"

using namespace ZORVA;
using namespace XRayTest;
using DXTypes::XRayFiltration;

namespace {

const std::vector<Elem>& FiltrationFull()
{
    static const std::vector<Elem> elements = {
        {0x0018, 0x1160, "SH", {"WEDGE"}},
        {0x0018, 0x7050, "CS", {"ALUMINUM", "COPPER"}},
        {0x0018, 0x7052, "DS", {"0.5", "1"}},
        {0x0018, 0x7054, "DS", {"2.5"}},
    };
    return elements;
}

}  // namespace

TEST(XRayFiltration, ReadsTable)
{
    struct ReadCase {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> errors;
        const char* pType;  // the stored type after a strict read
        uint32_t nMaterials;
    };
    const std::vector<ReadCase> cases = {
        {"full", FiltrationFull(), {}, "WEDGE", 2},
        {"nothing", {}, {}, "", 0},
        {"type with two values", With(FiltrationFull(), {0x0018, 0x1160, "SH", {"WEDGE", "STRIP"}}),
         {"Filter Type must have 1 value"}, "", 2},
        {"lists without values",
         With(With(FiltrationFull(), {0x0018, 0x7050, "CS", {}}), {0x0018, 0x7052, "DS", {}}), {}, "WEDGE", 0},
        {"lower-case type", With(FiltrationFull(), {0x0018, 0x1160, "SH", {"wedge"}}), {}, "wedge", 2},
        {"17-character type", With(FiltrationFull(), {0x0018, 0x1160, "SH", {"ABCDEFGHIJKLMNOPQ"}}), {}, "ABCDEFGHIJKLMNOPQ", 2},
        {"seven materials", With(FiltrationFull(), {0x0018, 0x7050, "CS", {"A", "B", "C", "D", "E", "F", "G"}}), {}, "WEDGE", 7},
    };
    for (const ReadCase& c : cases) {
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(std::string(c.pName) + (bStrict ? " strict" : " lenient"));
            AttributeManager manager = Manager(c.elements);
            XRayFiltration module;
            // What a lenient read keeps: a type and one material set before.
            module.SetFilterType(XRayFiltration::enumNone);
            module.SetFilterMaterial(XRayFiltration::enumLead);
            ErrorLog log;
            EXPECT_TRUE(bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log));
            ExpectMessages(Errors(log), c.errors);
            Array1D<DcsString> materials;
            EXPECT_TRUE(module.GetFilterMaterials(materials));
            const bool bTypeRead = std::string(c.pType) != "";
            const bool bMaterialsRead = c.nMaterials != 0;
            EXPECT_EQ(Text(module.GetFilterTypeAsString()), bStrict || bTypeRead ? c.pType : "NONE");
            EXPECT_EQ(materials.GetSize(), bStrict || bMaterialsRead ? c.nMaterials : 1u);
        }
    }
}

TEST(XRayFiltration, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bWritten;
        std::vector<std::string> writeErrors;
        bool bValid;
        std::vector<std::string> validateErrors;
    };
    const std::vector<Case> cases = {
        {"full", FiltrationFull(), true, {}, true, {}},
        {"nothing", {}, true, {}, true, {}},
        {"lower-case type", With(FiltrationFull(), {0x0018, 0x1160, "SH", {"wedge"}}), true, {}, false, {"Filter Type is invalid"}},
        {"17-character type", With(FiltrationFull(), {0x0018, 0x1160, "SH", {"ABCDEFGHIJKLMNOPQ"}}), false,
         {"Filter Type is invalid"}, false, {"Filter Type is invalid"}},
        {"copper and tin", With(FiltrationFull(), {0x0018, 0x7050, "CS", {"COPPER", "TIN"}}), true, {}, false,
         {"Filter Material value 2 is invalid"}},
        {"lower-case material", With(FiltrationFull(), {0x0018, 0x7050, "CS", {"lead"}}), false, {"Filter Material is invalid"},
         false, {"Filter Material value 1 is invalid"}},
        {"minimum abc first", With(FiltrationFull(), {0x0018, 0x7052, "DS", {"abc", "1"}}), false,
         {"Filter Thickness Minimum is invalid"}, false, {"Filter Thickness Minimum value 1 is invalid"}},
        {"maximum invalid second", With(FiltrationFull(), {0x0018, 0x7054, "DS", {"1", "1..2"}}), false,
         {"Filter Thickness Maximum is invalid"}, false, {"Filter Thickness Maximum value 2 is invalid"}},
        {"minimum 5 and maximum 2",
         With(With(FiltrationFull(), {0x0018, 0x7052, "DS", {"5"}}), {0x0018, 0x7054, "DS", {"2"}}), true, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = Manager(c.elements);
        XRayFiltration module;
        ErrorLog readLog;
        ASSERT_TRUE(module.SetAttributes(source, readLog));
        ErrorLog writeLog;
        AttributeManager target;
        EXPECT_EQ(module.GetAttributes(target, writeLog), c.bWritten);
        ExpectMessages(Errors(writeLog), c.writeErrors);
        for (const Elem& e : c.elements) {
            EXPECT_TRUE(target.HasAttribute(Tag(e.nGroup, e.nElement)));
            if (c.bWritten) {
                EXPECT_EQ(Values(target, e.nGroup, e.nElement), e.values);
            }
        }
        if (c.elements.empty()) {
            EXPECT_EQ(target.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
        }
        ErrorLog validateLog;
        EXPECT_EQ(module.IsValid(source, validateLog), c.bValid);
        ExpectMessages(Errors(validateLog), c.validateErrors);
    }
    // An empty element of a thickness list passes.
    XRayFiltration module;
    AttributeManager withEmpty = Manager({{0x0018, 0x7052, "DS", {"", "1"}}});
    ErrorLog log;
    module.SetAttributes(withEmpty, log);
    EXPECT_TRUE(module.IsValid(withEmpty, log));
}

TEST(XRayFiltration, EnumerationMappings)
{
    const char* const kTypes[] = {"STRIP", "WEDGE", "BUTTERFLY", "MULTIPLE", "NONE"};
    const char* const kMaterials[] = {"MOLYBDENUM", "ALUMINUM", "COPPER", "RHODIUM", "NIOBIUM", "EUROPIUM", "LEAD"};
    for (int n : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, INT_MAX}) {
        SCOPED_TRACE(n);
        XRayFiltration module;
        module.SetFilterType(XRayFiltration::enumStrip);
        module.SetFilterMaterial(XRayFiltration::enumCopper);
        const bool bType = n >= 1 && n <= 5;
        const bool bMaterial = n >= 1 && n <= 7;
        EXPECT_EQ(module.SetFilterType(static_cast<XRayFiltration::FILTER_TYPE>(n)), bType);
        EXPECT_EQ(Text(module.GetFilterTypeAsString()), bType ? kTypes[n - 1] : "STRIP");
        EXPECT_EQ(module.GetFilterType(), bType ? n : 1);

        // A material out of range is stored as an empty text, and validation reports it.
        Array1D<XRayFiltration::FILTER_MATERIAL> materials;
        materials.Add(XRayFiltration::enumLead);
        materials.Add(static_cast<XRayFiltration::FILTER_MATERIAL>(n));
        EXPECT_TRUE(module.SetFilterMaterials(materials));
        Array1D<DcsString> texts;
        module.GetFilterMaterials(texts);
        ASSERT_EQ(texts.GetSize(), 2u);
        EXPECT_EQ(Text(texts[0]), "LEAD");
        EXPECT_EQ(Text(texts[1]), bMaterial ? kMaterials[n - 1] : "");
        Array1D<XRayFiltration::FILTER_MATERIAL> back;
        EXPECT_TRUE(module.GetFilterMaterials(back));
        EXPECT_EQ(back[1], bMaterial ? n : 0);
        AttributeManager unused;
        ErrorLog log;
        EXPECT_EQ(module.IsValid(unused, log), bMaterial);
        if (!bMaterial)
            ExpectMessages(Errors(log), {"Filter Material value 2 is invalid"});
        EXPECT_TRUE(module.SetFilterMaterial(static_cast<XRayFiltration::FILTER_MATERIAL>(n)));
        DcsString first;
        EXPECT_TRUE(module.GetFilterMaterial(first));
        EXPECT_EQ(Text(first), bMaterial ? kMaterials[n - 1] : "");
        EXPECT_EQ(module.GetFilterMaterials(texts) ? texts.GetSize() : 0u, 1u);
    }
    // Texts outside the tables convert to 0.
    AttributeManager manager =
        Manager({{0x0018, 0x1160, "SH", {"wedge"}}, {0x0018, 0x7050, "CS", {"COPPER", "TIN", "LEAD "}}});
    XRayFiltration module;
    ErrorLog log;
    module.SetAttributes(manager, log);
    EXPECT_EQ(module.GetFilterType(), XRayFiltration::enumUnknownFilterType);
    Array1D<XRayFiltration::FILTER_MATERIAL> materials;
    ASSERT_TRUE(module.GetFilterMaterials(materials));
    ASSERT_EQ(materials.GetSize(), 3u);
    EXPECT_EQ(materials[0], XRayFiltration::enumCopper);
    EXPECT_EQ(materials[1], XRayFiltration::enumUnknownFilterMaterial);
    EXPECT_EQ(materials[2], XRayFiltration::enumUnknownFilterMaterial);
}

TEST(XRayFiltration, ListAccessors)
{
    XRayFiltration module;
    XRayFiltration::FILTER_MATERIAL material = XRayFiltration::enumNiobium;
    EXPECT_FALSE(module.GetFilterMaterial(material));
    EXPECT_EQ(material, XRayFiltration::enumNiobium);
    Array1D<XRayFiltration::FILTER_MATERIAL> materials(3);
    EXPECT_TRUE(module.GetFilterMaterials(materials));
    EXPECT_EQ(materials.GetSize(), 0u);
    float f = 4.0f;
    EXPECT_FALSE(module.GetFilterThicknessMinimum(f));
    EXPECT_FALSE(module.GetFilterThicknessMaximum(f));
    EXPECT_EQ(f, 4.0f);

    // Three materials replaced by LEAD alone.
    Array1D<XRayFiltration::FILTER_MATERIAL> three;
    three.Add(XRayFiltration::enumCopper);
    three.Add(XRayFiltration::enumAluminum);
    three.Add(XRayFiltration::enumRhodium);
    EXPECT_TRUE(module.SetFilterMaterials(three));
    EXPECT_TRUE(module.SetFilterMaterial(XRayFiltration::enumLead));
    Array1D<DcsString> texts;
    module.GetFilterMaterials(texts);
    ASSERT_EQ(texts.GetSize(), 1u);
    EXPECT_EQ(Text(texts[0]), "LEAD");

    Array1D<float> thickness;
    thickness.Add(0.25f);
    thickness.Add(1.5f);
    EXPECT_TRUE(module.SetFilterThicknessMinimum(thickness));
    EXPECT_TRUE(module.SetFilterThicknessMaximum(3.0f));
    Array1D<float> back(7);
    ASSERT_TRUE(module.GetFilterThicknessMinimum(back));
    ASSERT_EQ(back.GetSize(), 2u);
    EXPECT_FLOAT_EQ(back[1], 1.5f);
    ASSERT_TRUE(module.GetFilterThicknessMinimum(f));
    EXPECT_FLOAT_EQ(f, 0.25f);
    DcsString text;
    ASSERT_TRUE(module.GetFilterThicknessMaximum(text));
    EXPECT_EQ(Text(text), "3");
    ASSERT_TRUE(module.GetFilterThicknessMaximum(texts));
    EXPECT_EQ(texts.GetSize(), 1u);

    module.DeleteFilterThicknessMinimum();
    module.DeleteFilterMaterials();
    module.DeleteFilterType();
    AttributeManager target;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(target, log));
    EXPECT_EQ(target.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 1u);
    EXPECT_EQ(Values(target, 0x0018, 0x7054), std::vector<std::string>({"3"}));
}

TEST(XRayFiltration, CopyAndEquality)
{
    AttributeManager manager = Manager(FiltrationFull());
    XRayFiltration full;
    ErrorLog log;
    full.SetAttributes(manager, log);
    XRayFiltration copy(full);
    EXPECT_TRUE(copy == full);
    XRayFiltration& self = copy;
    copy = self;
    EXPECT_TRUE(copy == full);
    XRayFiltration target;
    target.SetFilterMaterial(XRayFiltration::enumLead);
    target = full;
    EXPECT_TRUE(target == full);
    for (const Elem& e : std::vector<Elem>{{0x0018, 0x1160, "SH", {"STRIP"}},
                                           {0x0018, 0x7050, "CS", {"ALUMINUM"}},
                                           {0x0018, 0x7052, "DS", {"0.5", "1.0"}},
                                           {0x0018, 0x7054, "DS", {"2.5", "3"}}}) {
        SCOPED_TRACE(ModulesTest::PeerLine(e));
        XRayFiltration changed(full);
        AttributeManager change = Manager({e});
        changed.UpdateAttributes(change, log);
        EXPECT_TRUE(changed != full);
    }
    full.FreeMemory();
    EXPECT_TRUE(full == XRayFiltration());
}
