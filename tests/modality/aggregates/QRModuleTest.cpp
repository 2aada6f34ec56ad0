// QRModule: the TIP image trigger, the SOP Class UID rule, the base part that
// stops the QR part, the release before a strict read, copy, assignment and
// comparison with and without the TIP image, GetValidatedAttributes.
#include <gtest/gtest.h>

#include "AggregateTestUtil.h"
#include "core/Utils.h"

using namespace AggregateTest;

namespace {

AttributeManager& Written(const QRModule& qr, AttributeManager& manager)
{
    QRModule copy(qr);
    ErrorLog log;
    copy.GetAttributes(manager, log);
    return manager;
}

TipImage Tip()
{
    TipImage tip;
    tip.SetImageType(TipImage::enumFTI);
    tip.SetLibraryName(DcsShortText("Library"));
    return tip;
}

}  // namespace

TEST(QRModule, NewAndReleased)
{
    QRModule qr;
    EXPECT_EQ(Text(qr.GetSopCommonModule().GetSopClassUID()), kQR);
    EXPECT_EQ(qr.GetTipImage(), nullptr);
    QRModule filled = ValidQR();
    filled.SetTipImage(Tip());
    filled.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kTDR));
    filled.FreeMemory();
    EXPECT_EQ(filled, QRModule());
    EXPECT_EQ(Text(filled.GetSopCommonModule().GetSopClassUID()), kQR);
}

TEST(QRModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> edit;
        bool bStrict;
        bool bTip;
        bool bMeasurementsRead;
        const char* pError;
    };
    const Case cases[] = {
        {"valid", [](AttributeManager&) {}, true, false, true, nullptr},
        {"TIP Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "FTI"); }, true, true, true, nullptr},
        {"TIP Type that fails its read", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "XYZ"); }, false,
         true, true, "(4010, 1039)"},
        {"other TIP attributes without TIP Type",
         [](AttributeManager& m) { AddText(m, 0x4010, 0x2041, "ST", "Library"); }, true, false, true, nullptr},
        {"base part fails: the QR part is not read",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0020, 0x000D)); }, false, false, false, "(0020, 000D)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Written(ValidQR(), manager);
        c.edit(manager);
        QRModule qr;
        ErrorLog log;
        EXPECT_EQ(qr.SetAttributes(manager, log), c.bStrict) << Text(log.GetErrorLog());
        EXPECT_EQ(qr.GetTipImage() != nullptr, c.bTip);
        EXPECT_EQ(qr.GetMeasurements().GetMeasurements().GetSize(), c.bMeasurementsRead ? 1u : 0u);
        if (c.pError)
            EXPECT_TRUE(Contains(Errors(log), c.pError)) << Text(log.GetErrorLog());
        else
            EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
}

TEST(QRModule, StrictReadStartsReleasedUpdateKeeps)
{
    AttributeManager manager;
    Written(ValidQR(), manager);
    QRModule qr = ValidQR();
    qr.SetTipImage(Tip());
    qr.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kTDR));
    ErrorLog log;
    EXPECT_TRUE(qr.UpdateAttributes(manager, log)) << Text(log.GetErrorLog());
    ASSERT_NE(qr.GetTipImage(), nullptr);
    EXPECT_EQ(*qr.GetTipImage(), Tip());
    EXPECT_TRUE(qr.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(qr.GetTipImage(), nullptr);
    EXPECT_EQ(qr, ValidQR());
}

TEST(QRModule, SopClassRule)
{
    struct Case {
        const char* pUID;
        bool bValid;
    };
    for (const Case& c : {Case{kQR, true}, Case{kTDR, false}, Case{kCT, false}}) {
        SCOPED_TRACE(c.pUID);
        QRModule qr = ValidQR();
        qr.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        AttributeManager manager;
        ErrorLog log;
        qr.GetAttributes(manager, log);
        EXPECT_EQ(qr.IsValid(manager, log), c.bValid) << Text(log.GetErrorLog());
        EXPECT_EQ(Contains(Errors(log), "UI (0008, 0016)") && Contains(Errors(log), "SOP Class UID must be QR"),
                  !c.bValid)
            << Text(log.GetErrorLog());
        AttributeManager validated;
        AddText(validated, 0x0009, 0x0010, "LO", "LEFT OVER");
        ErrorLog validatedLog;
        EXPECT_EQ(qr.GetValidatedAttributes(validated, validatedLog), c.bValid);
        EXPECT_FALSE(validated.HasAttribute(Tag(0x0009, 0x0010)));
        EXPECT_EQ(validated.HasAttribute(Tag(0x4010, 0x1071)), c.bValid);
    }
}

TEST(QRModule, CopyAssignmentAndComparison)
{
    const QRModule plain = ValidQR();
    QRModule withTip = ValidQR();
    withTip.AllocateTipImage();
    QRModule otherTip = ValidQR();
    otherTip.SetTipImage(Tip());

    struct Case {
        const char* pName;
        const QRModule& a;
        const QRModule& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", plain, ValidQR(), true},
        {"default TIP against none", withTip, plain, false},
        {"none against default TIP", plain, withTip, false},
        {"different TIP values", withTip, otherTip, false},
        {"new against valid", QRModule(), plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }

    QRModule copy(otherTip);
    EXPECT_EQ(copy, otherTip);
    ASSERT_NE(copy.GetTipImage(), nullptr);
    EXPECT_NE(copy.GetTipImage(), otherTip.GetTipImage());

    // A copy carries its source's SOP Class UID.
    QRModule foreign = ValidQR();
    foreign.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kCT));
    EXPECT_EQ(Text(QRModule(foreign).GetSopCommonModule().GetSopClassUID()), kCT);

    QRModule target(otherTip);
    target = plain;
    EXPECT_EQ(target.GetTipImage(), nullptr);
    EXPECT_EQ(target, plain);
    QRModule& self = target;
    target.SetTipImage(Tip());
    target = self;
    ASSERT_NE(target.GetTipImage(), nullptr);
    EXPECT_EQ(*target.GetTipImage(), Tip());

    // Copy-out of an absent TIP image: false, argument untouched; Delete of an absent
    // one does nothing.
    TipImage out = Tip();
    EXPECT_FALSE(plain.GetTipImage(out));
    EXPECT_EQ(out, Tip());
    QRModule noTip = ValidQR();
    noTip.DeleteTipImage();
    EXPECT_EQ(noTip, plain);
    EXPECT_TRUE(otherTip.GetTipImage(out));

    // Copy in and copy out of the always-present members.
    QRModule filled;
    EXPECT_TRUE(filled.SetSeries(plain.GetSeries()));
    EXPECT_TRUE(filled.SetInspectionSelectionCriteria(plain.GetInspectionSelectionCriteria()));
    EXPECT_TRUE(filled.SetMeasurements(plain.GetMeasurements()));
    EXPECT_TRUE(filled.SetAcquisitionContext(plain.GetAcquisitionContext()));
    QRTypes::QRMeasurements measurements;
    EXPECT_TRUE(filled.GetMeasurements(measurements));
    EXPECT_EQ(measurements, plain.GetMeasurements());
}

TEST(QRModule, ServerAllocatorConstructs)
{
    Utils::APIAllocators allocators;
    QRModule* pQR = allocators.AllocateQRModule();
    ASSERT_NE(pQR, nullptr);
    EXPECT_EQ(*pQR, QRModule());
    delete pQR;
    TDRModule* pTDR = allocators.AllocateTDRModule();
    ASSERT_NE(pTDR, nullptr);
    EXPECT_EQ(*pTDR, TDRModule());
    delete pTDR;
}
