// The AIT2D functional-group macros: the three macros always visited, the real world
// value mapping's presence flag through reads, accessors, write, validation, copying
// and comparison.
#include <gtest/gtest.h>

#include "../ct/CtTestUtil.h"
#include "AitTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ait/AIT2DFunctionalGroupMacros.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/MeasurementUnitsCodeSequence.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"

using namespace ZORVA;
using namespace CtTest;
using AIT2DTypes::AIT2DFunctionalGroupMacros;
typedef RealWorldValueMappingSequence::RealWorldValueItem MappingItem;

namespace {

// The three macros of a single AIT2D image.
AttributeManager Macros()
{
    AttributeManager manager = Manager({{0x4010, 0x103A, "CS", {"V03"}},
                                        {0x0008, 0x9206, "CS", {"VOLUME"}},
                                        {0x4010, 0x107E, "DS", {"0", "0", "-1", "1", "0", "0"}}});
    AddSequence(manager, 0x0028, 0x9110,
                {{{0x0028, 0x0030, "DS", {"0.5", "0.5"}}, {0x0018, 0x0050, "DS", {"1.25"}}}});
    AddSequence(manager, 0x0020, 0x9113, {{{0x0020, 0x0032, "DS", {"-120.5", "64", "0"}}}});
    AddSequence(manager, 0x0020, 0x9116, {{{0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}}}});
    return manager;
}

MappingItem ValidItem(const char* pLabel)
{
    MappingItem item;
    item.SetFirstAndLastValueMapped(static_cast<unsigned short>(0), static_cast<unsigned short>(4095));
    item.SetSlopeAndIntercept(0.5, -1024.0);
    item.SetLUTExplanation(DcsString("density"));
    item.SetLUTLabel(DcsString(pLabel));
    MeasurementUnitsCodeSequence units;
    units.SetCodeValue(DcsShortString("mm"));
    units.SetCodeMeaning(DcsLongString("millimeter"));
    item.SetMeasurementUnits(units);
    return item;
}

RealWorldValueMappingSequence Mapping(const char* pLabel)
{
    Array1D<MappingItem> items;
    items.Add(ValidItem(pLabel));
    RealWorldValueMappingSequence mapping;
    mapping.SetRealWorldValueItems(items);
    return mapping;
}

}  // namespace

TEST(AIT2DFunctionalGroupMacros, ReadWithoutMapping)
{
    AttributeManager manager = Macros();
    for (bool bStrict : {true, false}) {
        SCOPED_TRACE(bStrict);
        AIT2DFunctionalGroupMacros macros;
        ErrorLog log;
        EXPECT_TRUE(bStrict ? macros.SetAttributes(manager, log) : macros.UpdateAttributes(manager, log))
            << AitTest::Lines(Errors(log));
        EXPECT_FALSE(macros.HasRealWorldValueMapping());
        AttributeManager out;
        EXPECT_TRUE(macros.GetAttributes(out, log)) << AitTest::Lines(Errors(log));
        EXPECT_FALSE(out.HasAttribute(Tag(0x0040, 0x9096)));
        EXPECT_EQ(ItemCount(out, 0x0020, 0x9113), 1u);
        EXPECT_EQ(ItemCount(out, 0x0028, 0x9110), 1u);
        EXPECT_EQ(Values(out, 0x4010, 0x107E).size(), 6u);
    }
}

TEST(AIT2DFunctionalGroupMacros, MappingRoundTrip)
{
    AIT2DFunctionalGroupMacros macros;
    AttributeManager manager = Macros();
    ErrorLog log;
    ASSERT_TRUE(macros.SetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_TRUE(macros.SetRealWorldValueMapping(Mapping("HU")));
    EXPECT_TRUE(macros.HasRealWorldValueMapping());
    AttributeManager out = Manager({{0x4010, 0x103A, "CS", {"V03"}}, {0x0008, 0x9206, "CS", {"VOLUME"}}});
    EXPECT_TRUE(macros.GetAttributes(out, log)) << AitTest::Lines(Errors(log));
    EXPECT_EQ(ItemCount(out, 0x0040, 0x9096), 1u);
    EXPECT_TRUE(macros.IsValid(out, log)) << AitTest::Lines(Errors(log));

    AIT2DFunctionalGroupMacros back;
    EXPECT_TRUE(back.SetAttributes(out, log)) << AitTest::Lines(Errors(log));
    EXPECT_TRUE(back.HasRealWorldValueMapping());
    EXPECT_TRUE(back == macros);
    RealWorldValueMappingSequence copy;
    EXPECT_TRUE(back.GetRealWorldValueMapping(copy));
    EXPECT_TRUE(copy == Mapping("HU"));

    back.DeleteRealWorldValueMapping();
    EXPECT_FALSE(back.HasRealWorldValueMapping());
    EXPECT_FALSE(back.GetRealWorldValueMapping(copy));
    EXPECT_EQ(back.GetRealWorldValueMapping()->GetRealWorldValueItems().GetSize(), 0u);
}

TEST(AIT2DFunctionalGroupMacros, MappingWhoseReadLogsAnError)
{
    // One mapping item without its required values: the mapping's strict read logs
    // errors, so the group's read fails; what the mapping holds stays present.
    AttributeManager manager = Macros();
    AddSequence(manager, 0x0040, 0x9096, {{{0x0040, 0x9210, "SH", {"HU"}}}});
    {
        AIT2DFunctionalGroupMacros macros;
        ErrorLog log;
        EXPECT_FALSE(macros.SetAttributes(manager, log));
        EXPECT_GT(log.NumErrors(), 0);
        const bool bItems = macros.GetRealWorldValueMapping()->GetRealWorldValueItems().GetSize() != 0;
        EXPECT_EQ(static_cast<const AIT2DFunctionalGroupMacros&>(macros).HasRealWorldValueMapping(), bItems);
    }
}

TEST(AIT2DFunctionalGroupMacros, PointerAccessorMarksMappingPresent)
{
    AIT2DFunctionalGroupMacros macros;
    const AIT2DFunctionalGroupMacros& constMacros = macros;
    EXPECT_NE(constMacros.GetRealWorldValueMapping(), nullptr);
    EXPECT_FALSE(macros.HasRealWorldValueMapping());
    RealWorldValueMappingSequence* pMapping = macros.GetRealWorldValueMapping();
    ASSERT_NE(pMapping, nullptr);
    EXPECT_TRUE(macros.HasRealWorldValueMapping());
    // Filled in place, then written.
    pMapping->SetRealWorldValueItems(Mapping("MU").GetRealWorldValueItems());
    AttributeManager out = Manager({{0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    macros.GetAttributes(out, log);
    EXPECT_EQ(ItemCount(out, 0x0040, 0x9096), 1u);
}

TEST(AIT2DFunctionalGroupMacros, CopyAndCompare)
{
    AIT2DFunctionalGroupMacros a;
    AIT2DFunctionalGroupMacros b;
    EXPECT_TRUE(a == b);
    // Both flags false, mapping items different: unequal.
    a.GetRealWorldValueMapping()->SetRealWorldValueItems(Mapping("A").GetRealWorldValueItems());
    a.DeleteRealWorldValueMapping();
    *a.GetRealWorldValueMapping() = Mapping("A");
    b.GetRealWorldValueMapping();
    *b.GetRealWorldValueMapping() = Mapping("B");
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    const AIT2DFunctionalGroupMacros c(a);
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(c.HasRealWorldValueMapping());

    PlanePosition position;
    ASSERT_TRUE(position.SetImagePosition(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(b.SetPlanePosition(position));
    EXPECT_TRUE(b != a);
    PlanePosition out;
    EXPECT_TRUE(b.GetPlanePosition(out));
    EXPECT_TRUE(out == position);
    PixelMeasurement measurement;
    measurement.SetPixelSpacing(0.5f, 0.5f);
    EXPECT_TRUE(a.SetPixelMeasurement(measurement));
    EXPECT_TRUE(*a.GetPixelMeasurement() == measurement);
    AitPlaneOrientation orientation;
    orientation.SetPRCSToRCSOrientation(1, 0, 0, 0, 1, 0);
    EXPECT_TRUE(a.SetPlaneOrientation(orientation));
    AitPlaneOrientation orientationOut;
    EXPECT_TRUE(a.GetPlaneOrientation(orientationOut));
    EXPECT_TRUE(orientationOut == orientation);

    a.FreeMemory();
    EXPECT_FALSE(a.HasRealWorldValueMapping());
    EXPECT_TRUE(a == AIT2DFunctionalGroupMacros());
}
