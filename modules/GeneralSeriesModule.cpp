// The General Series module: its values on a field table, the version rules, the
// Series Number's two encodings and the three enumerations by hand.
#include "modules/GeneralSeriesModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/DefinedTerms.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class GeneralSeriesModule::ImplGeneralSeries {
public:
    DcsString m_strSeriesInstanceUID;         // (0020,000E)
    DcsString m_strSeriesDate;                // (0008,0021)
    DcsString m_strSeriesTime;                // (0008,0031)
    DcsString m_strModality;                  // (0008,0060)
    DcsString m_strAcquisitionStatus;         // (4010,1044)
    DcsString m_strSeriesDescription;         // (0008,103E)
    bool m_bHasSeriesDescription = false;
    DcsString m_strTestArticleType;           // (4010,1046)
    bool m_bHasTestArticleType = false;
    DcsInteger m_nSeriesNumber;               // (0020,0011)
    bool m_bHasSeriesNumber = false;
    uint16_t m_nSeriesView = 0;               // (6100,0024)
    bool m_bHasSeriesView = false;
    DcsString m_strSeriesViewDescription;     // (6100,0026)
    bool m_bHasSeriesViewDescription = false;
    uint16_t m_nSeriesEnergy = 0;             // (6100,0030)
    bool m_bHasSeriesEnergy = false;
    DcsString m_strSeriesEnergyDescription;   // (6100,0031)
    bool m_bHasSeriesEnergyDescription = false;
};

namespace {

using namespace ModuleFields;
// The field types, not the attribute types of AttributeHelpers.h (the same numbers).
using ModuleFields::enumType1;
using ModuleFields::enumType3;
typedef GeneralSeriesModule::ImplGeneralSeries Impl;

// The five Type 1 values: exactly one value each when read.
constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kSeriesInstanceUID(
    &Impl::m_strSeriesInstanceUID,
    {0x0020, 0x000E, "Series Instance UID", "UI", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Instance UID", "Series Instance ID must have 1 value",
      "Unable to save Series Instance ID in manager",
      "Series Instance ID is invalid. Only [0-9] and '.' are allowed. %s",
      "Series Instance ID must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsDate>> kSeriesDate(
    &Impl::m_strSeriesDate,
    {0x0008, 0x0021, "Series Date", "DA", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Date", "Series Date must have 1 value",
      "Unable to save Series Date in manager", "Series Data is invalid. %s", "Series Date must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsTime>> kSeriesTime(
    &Impl::m_strSeriesTime,
    {0x0008, 0x0031, "Series Time", "TM", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Time", "Series Time must have 1 value",
      "Unable to save Series Time in manager", "Series Time is invalid", "Series Time must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsCodeString>> kModality(
    &Impl::m_strModality,
    {0x0008, 0x0060, "Modality", "CS", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Modality", "Series Modality must have 1 value",
      "Unable to save Series Modality in manager", "Series Modality is invalid",
      "Series Modality must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsCodeString>> kAcquisitionStatus(
    &Impl::m_strAcquisitionStatus,
    {0x4010, 0x1044, "Series Acquisition Status", "CS", enumType1, enumReadOneValue, enumWriteValue,
     enumValidateValue,
     {"Missing required attribute Series Acquisition Status", "Series Acquisition Status must have 1 value",
      "Unable to save Series Acquisition Status in manager", "Series Acquisition Status is invalid",
      "Series Acquisition Status must have a valid value"}});

// The optional values: read when they hold exactly one value, written and checked
// while present.
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kSeriesDescription(
    &Impl::m_strSeriesDescription,
    {0x0008, 0x103E, "Series Description", "LO", enumType3, enumReadOneValue, enumWriteValue, enumValidateValue,
     {nullptr, "Series Description must have 1 value", "Unable to save Series Description in manager",
      "Series Description is invalid", "Series Description must have a valid value"}},
    {&Impl::m_bHasSeriesDescription});
constexpr FieldOf<Impl, DcsString, AsVR<DcsCodeString>> kTestArticleType(
    &Impl::m_strTestArticleType,
    {0x4010, 0x1046, "Test Article", "CS", enumType3, enumReadOneValue, enumWriteValue, enumValidateValue,
     {nullptr, "Test Article Type must have 1 value", "Unable to save Test Article Type in manager",
      "Test Article Type is invalid", "Test Article Type must have a valid value"}},
    {&Impl::m_bHasTestArticleType});
// Read by hand (IS text or SL number); written as IS text without a check.
constexpr FieldOf<Impl, DcsInteger> kSeriesNumber(
    &Impl::m_nSeriesNumber,
    {0x0020, 0x0011, "Series Number", "IS", enumType3, enumReadNone, enumWriteUnchecked, enumValidateNone,
     {nullptr, "Series Number Type must have 1 value", "Unable to save Series Number in manager"}},
    {&Impl::m_bHasSeriesNumber});
constexpr FieldOf<Impl, uint16_t> kSeriesView(
    &Impl::m_nSeriesView,
    {0x6100, 0x0024, "Series View", "US", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Series View must have 1 value", "Unable to save Series View in manager"}},
    {&Impl::m_bHasSeriesView});
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kSeriesViewDescription(
    &Impl::m_strSeriesViewDescription,
    {0x6100, 0x0026, "Series View Description", "LO", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateValue,
     {nullptr, "Series View Description must have 1 value", "Unable to save Series View Description in manager",
      "Series View Description is invalid", "Series View Description must have a valid value"}},
    {&Impl::m_bHasSeriesViewDescription});
constexpr FieldOf<Impl, uint16_t> kSeriesEnergy(
    &Impl::m_nSeriesEnergy,
    {0x6100, 0x0030, "Series Energy", "US", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Series Energy must have 1 value", "Unable to save Series Energy in manager"}},
    {&Impl::m_bHasSeriesEnergy});
// Stored without a check, so the check asks for a non-empty valid text.
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kSeriesEnergyDescription(
    &Impl::m_strSeriesEnergyDescription,
    {0x6100, 0x0031, "Series Energy Description", "LO", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateFilled,
     {nullptr, "Series View Description Energy have 1 value", "Unable to save Series Energy Description in manager",
      "Series Energy Description is invalid", "Series Energy Description must have a valid value"}},
    {&Impl::m_bHasSeriesEnergyDescription});

// Written, checked, compared and released in this order.
constexpr const Field<Impl>* kFields[] = {&kSeriesInstanceUID, &kSeriesDate,      &kSeriesTime,
                                          &kModality,          &kAcquisitionStatus, &kSeriesDescription,
                                          &kTestArticleType,   &kSeriesNumber,    &kSeriesView,
                                          &kSeriesViewDescription, &kSeriesEnergy, &kSeriesEnergyDescription};
constexpr FieldTable<Impl> kTable(kFields);
// Read in three steps, the Series Number by hand between the second and the third.
constexpr const Field<Impl>* kTypeOneFields[] = {&kSeriesInstanceUID, &kSeriesDate, &kSeriesTime, &kModality,
                                                 &kAcquisitionStatus};
constexpr FieldTable<Impl> kTypeOne(kTypeOneFields);
constexpr const Field<Impl>* kDescriptionFields[] = {&kSeriesDescription, &kTestArticleType};
constexpr FieldTable<Impl> kDescription(kDescriptionFields);
constexpr const Field<Impl>* kViewAndEnergyFields[] = {&kSeriesView, &kSeriesViewDescription, &kSeriesEnergy,
                                                       &kSeriesEnergyDescription};
constexpr FieldTable<Impl> kViewAndEnergy(kViewAndEnergyFields);

// The enumerations: row n is number n; a text read beside the written one follows
// it. Built on first use, from the defined-term texts.
struct TermRow {
    const char* pWritten;
    const char* pAlsoRead;
};

struct TermTable {
    const TermRow* pRows;
    int nRows;

    bool HasRow(int nNumber) const { return nNumber >= 1 && nNumber < nRows; }
    int NumberOf(const DcsString& text, bool bAlsoRead) const
    {
        for (int n = 1; n < nRows; ++n)
            if (text == pRows[n].pWritten || (bAlsoRead && pRows[n].pAlsoRead && text == pRows[n].pAlsoRead))
                return n;
        return 0;
    }
    DcsString TextOf(int nNumber) const { return DcsString(HasRow(nNumber) ? pRows[nNumber].pWritten : ""); }
};

template <size_t N>
TermTable MakeTable(const TermRow (&rows)[N])
{
    return TermTable{rows, static_cast<int>(N)};
}

const TermTable& Modalities()
{
    static const TermRow rows[] = {{"", nullptr},
                                   {DefinedTerms::GetModalityCT(), nullptr},
                                   {DefinedTerms::GetModalityXRay(), DefinedTerms::GetModalityDX()},
                                   {DefinedTerms::GetModalityTDR(), nullptr},
                                   {DefinedTerms::GetModalityAIT(), nullptr},
                                   {DefinedTerms::GetModalityAIT2D(), nullptr},
                                   {DefinedTerms::GetModalityAIT3D(), nullptr},
                                   {DefinedTerms::GetModalityQR(), nullptr},
                                   {DefinedTerms::GetModalityHDAIT(), nullptr},
                                   {DefinedTerms::GetModalityWAIT(), nullptr},
                                   {DefinedTerms::GetModalityETD(), nullptr},
                                   {DefinedTerms::GetModalityDPC(), nullptr},
                                   {DefinedTerms::GetModalityXRD(), nullptr}};
    static const TermTable table = MakeTable(rows);
    return table;
}

const TermTable& AcquisitionStatuses()
{
    static const TermRow rows[] = {{"", nullptr},          {"SUCCESSFUL", "SUCCESSFULL"}, {"JAM", nullptr},
                                   {"OVERSIZE", nullptr},  {"SLIP", nullptr},             {"INCOMPLETE", nullptr},
                                   {"CUT", nullptr},       {"MERGED", nullptr},           {"STITCHED", nullptr}};
    static const TermTable table = MakeTable(rows);
    return table;
}

const TermTable& TestArticleTypes()
{
    static const TermRow rows[] = {{"", nullptr},
                                   {DefinedTerms::GetNistFat(), nullptr},
                                   {DefinedTerms::GetNistSat(), nullptr},
                                   {DefinedTerms::GetOTK(), nullptr},
                                   {DefinedTerms::GetCTIQ(), nullptr},
                                   {DefinedTerms::GetCalibration(), nullptr},
                                   {DefinedTerms::GetGIQ(), nullptr}};
    static const TermTable table = MakeTable(rows);
    return table;
}


}  // namespace

GeneralSeriesModule::GeneralSeriesModule() = default;
GeneralSeriesModule::GeneralSeriesModule(const GeneralSeriesModule& module) = default;
GeneralSeriesModule::~GeneralSeriesModule() = default;

GeneralSeriesModule& GeneralSeriesModule::operator=(const GeneralSeriesModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool GeneralSeriesModule::operator==(const GeneralSeriesModule& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool GeneralSeriesModule::operator!=(const GeneralSeriesModule& module) const
{
    return !(*this == module);
}

void GeneralSeriesModule::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool GeneralSeriesModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    // This module's own release: a series module that pins its modality in its
    // FreeMemory must still see the Modality the manager holds, or its absence.
    GeneralSeriesModule::FreeMemory();
    return ReadSeries(manager, errorlog, true);
}

bool GeneralSeriesModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadSeries(manager, errorlog, false);
}

bool GeneralSeriesModule::ReadSeries(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    Impl& impl = *m_pImpl;
    bool bOlderVersion = false;
    if (bRequired) {
        DcsString strVersion;
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOlderVersion = DicosVersionIsV02OrV02A(strVersion);
    }

    const bool bTypeOneRead = kTypeOne.Read(impl, manager, errorlog, bRequired).AllFieldsOk();
    if (ModalityFromString(impl.m_strModality) == enumDX)
        impl.m_strModality = DefinedTerms::GetModalityXRay();

    kDescription.Read(impl, manager, errorlog, bRequired);
    if (bOlderVersion && impl.m_bHasTestArticleType && impl.m_strTestArticleType == "NIST") {
        impl.m_strTestArticleType = DefinedTerms::GetNistSat();
        errorlog.AddWarning(DcsString("Test Article Type NIST removed in V03, set to NIST_SAT"));
    }

    // Series Number: IS text, or an SL number from writers that use that VR.
    DcsString strVR;
    if (manager.GetAttributeVR(kSeriesNumber.GetTag(), strVR)) {
        if (strVR != "SL") {
            DcsInteger number;
            bool bSet = false;
            GetSingleValueAttribute<DcsInteger>(kSeriesNumber.GetTagInfo(), DcsString("IS"), number, bSet, manager,
                                                errorlog, false, false, nullptr, kSeriesNumber.Spec().texts.pValueCount);
            if (bSet) {
                impl.m_nSeriesNumber = number;
                impl.m_bHasSeriesNumber = true;
            }
        } else {
            AttributeSignedInt32Bit* pNumber = nullptr;
            if (manager.FindAttribute(kSeriesNumber.GetTag(), pNumber, false) && pNumber) {
                const uint32_t nValues = pNumber->GetNumberOfValues();
                int nValue = 0;
                if (nValues == 1 && pNumber->GetValue(nValue)) {
                    impl.m_nSeriesNumber = DcsInteger(static_cast<int32_t>(nValue));
                    impl.m_bHasSeriesNumber = true;
                } else if (nValues > 1) {
                    errorlog.AddError(DcsString("SL"), kSeriesNumber.GetTag(),
                                      DcsString(kSeriesNumber.Spec().texts.pValueCount));
                }
            }
        }
    }

    kViewAndEnergy.Read(impl, manager, errorlog, bRequired);
    return !bRequired || bTypeOneRead;
}

bool GeneralSeriesModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool GeneralSeriesModule::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool GeneralSeriesModule::SetModality(MODALITY nModality)
{
    if (!IsValidModality(nModality))
        return false;
    m_pImpl->m_strModality = ModalityToString(nModality);
    return true;
}

// ---- Accessors ----------------------------------------------------------------------

bool GeneralSeriesModule::SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strSeriesInstanceUID = strUID;
    return true;
}

DcsString GeneralSeriesModule::GetSeriesInstanceUID() const
{
    return m_pImpl->m_strSeriesInstanceUID;
}

bool GeneralSeriesModule::SetSeriesDateAndTime(const DcsDate& date, const DcsTime& time)
{
    if (!date.IsValid() || !time.IsValid())
        return false;
    m_pImpl->m_strSeriesDate = date;
    m_pImpl->m_strSeriesTime = time;
    return true;
}

DcsDate GeneralSeriesModule::GetSeriesDate() const
{
    return DcsDate(m_pImpl->m_strSeriesDate);
}

DcsTime GeneralSeriesModule::GetSeriesTime() const
{
    return DcsTime(m_pImpl->m_strSeriesTime);
}

GeneralSeriesModule::MODALITY GeneralSeriesModule::GetModality() const
{
    return ModalityFromString(m_pImpl->m_strModality);
}

DcsString GeneralSeriesModule::GetModalityAsString() const
{
    return m_pImpl->m_strModality;
}

bool GeneralSeriesModule::SetAcquisitionStatus(ACQUISITION_STATUS nStatus)
{
    if (!IsValidAcquisitionStatus(nStatus))
        return false;
    m_pImpl->m_strAcquisitionStatus = AcquisitionStatusToString(nStatus);
    return true;
}

GeneralSeriesModule::ACQUISITION_STATUS GeneralSeriesModule::GetAcquisitionStatus() const
{
    return AcquisitionStatusFromString(m_pImpl->m_strAcquisitionStatus);
}

DcsString GeneralSeriesModule::GetAcquisitionStatusAsString() const
{
    return m_pImpl->m_strAcquisitionStatus;
}

bool GeneralSeriesModule::SetSeriesDescription(const DcsLongString& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strSeriesDescription = strDescription;
    m_pImpl->m_bHasSeriesDescription = true;
    return true;
}

DcsString GeneralSeriesModule::GetSeriesDescription() const
{
    return m_pImpl->m_bHasSeriesDescription ? m_pImpl->m_strSeriesDescription : DcsString("");
}

bool GeneralSeriesModule::HasSeriesDescription() const
{
    return m_pImpl->m_bHasSeriesDescription;
}

void GeneralSeriesModule::DeleteSeriesDescription()
{
    kSeriesDescription.Free(*m_pImpl);
}

bool GeneralSeriesModule::SetTestArticleType(TEST_ARTICLE_TYPE nType)
{
    if (!IsValidTestArticleType(nType))
        return false;
    m_pImpl->m_strTestArticleType = TestArticleTypeToString(nType);
    m_pImpl->m_bHasTestArticleType = true;
    return true;
}

GeneralSeriesModule::TEST_ARTICLE_TYPE GeneralSeriesModule::GetTestArticleType() const
{
    return m_pImpl->m_bHasTestArticleType ? TestArticleTypeFromString(m_pImpl->m_strTestArticleType)
                                          : enumUnknownTestArticleType;
}

DcsString GeneralSeriesModule::GetTestArticleTypeAsString() const
{
    return m_pImpl->m_bHasTestArticleType ? m_pImpl->m_strTestArticleType : DcsString("");
}

bool GeneralSeriesModule::HasTestArticleType() const
{
    return m_pImpl->m_bHasTestArticleType;
}

void GeneralSeriesModule::DeleteTestArticleType()
{
    kTestArticleType.Free(*m_pImpl);
}

bool GeneralSeriesModule::SetSeriesNumber(const DcsInteger& nNumber)
{
    if (!nNumber.IsValid())
        return false;
    m_pImpl->m_nSeriesNumber = nNumber;
    m_pImpl->m_bHasSeriesNumber = true;
    return true;
}

DcsInteger GeneralSeriesModule::GetSeriesNumber() const
{
    return m_pImpl->m_bHasSeriesNumber ? m_pImpl->m_nSeriesNumber : DcsInteger(static_cast<int32_t>(-1));
}

bool GeneralSeriesModule::HasSeriesNumber() const
{
    return m_pImpl->m_bHasSeriesNumber;
}

void GeneralSeriesModule::DeleteSeriesNumber()
{
    m_pImpl->m_bHasSeriesNumber = false;
}

bool GeneralSeriesModule::SetSeriesView(const uint16_t& nView)
{
    m_pImpl->m_nSeriesView = nView;
    m_pImpl->m_bHasSeriesView = true;
    return true;
}

int32_t GeneralSeriesModule::GetSeriesView() const
{
    return m_pImpl->m_bHasSeriesView ? int32_t(m_pImpl->m_nSeriesView) : -1;
}

bool GeneralSeriesModule::HasSeriesView() const
{
    return m_pImpl->m_bHasSeriesView;
}

void GeneralSeriesModule::DeleteSeriesView()
{
    m_pImpl->m_bHasSeriesView = false;
}

bool GeneralSeriesModule::SetSeriesViewDescription(const DcsLongString& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strSeriesViewDescription = strDescription;
    m_pImpl->m_bHasSeriesViewDescription = true;
    return true;
}

DcsString GeneralSeriesModule::GetSeriesViewDescription() const
{
    return m_pImpl->m_bHasSeriesViewDescription ? m_pImpl->m_strSeriesViewDescription : DcsString("");
}

bool GeneralSeriesModule::HasSeriesViewDescription() const
{
    return m_pImpl->m_bHasSeriesViewDescription;
}

void GeneralSeriesModule::DeleteSeriesViewDescription()
{
    kSeriesViewDescription.Free(*m_pImpl);
}

bool GeneralSeriesModule::SetSeriesEnergy(const uint16_t& nEnergy)
{
    m_pImpl->m_nSeriesEnergy = nEnergy;
    m_pImpl->m_bHasSeriesEnergy = true;
    return true;
}

int32_t GeneralSeriesModule::GetSeriesEnergy() const
{
    return m_pImpl->m_bHasSeriesEnergy ? int32_t(m_pImpl->m_nSeriesEnergy) : -1;
}

bool GeneralSeriesModule::HasSeriesEnergy() const
{
    return m_pImpl->m_bHasSeriesEnergy;
}

void GeneralSeriesModule::DeleteSeriesEnergy()
{
    m_pImpl->m_bHasSeriesEnergy = false;
}

bool GeneralSeriesModule::SetSeriesEnergyDescription(const DcsLongString& strDescription)
{
    m_pImpl->m_strSeriesEnergyDescription = strDescription;
    m_pImpl->m_bHasSeriesEnergyDescription = true;
    return true;
}

DcsString GeneralSeriesModule::GetSeriesEnergyDescription() const
{
    return m_pImpl->m_bHasSeriesEnergyDescription ? m_pImpl->m_strSeriesEnergyDescription : DcsString("");
}

bool GeneralSeriesModule::HasSeriesEnergyDescription() const
{
    return m_pImpl->m_bHasSeriesEnergyDescription;
}

void GeneralSeriesModule::DeleteSeriesEnergyDescription()
{
    kSeriesEnergyDescription.Free(*m_pImpl);
}

// ---- Conversions ----------------------------------------------------------------------

bool GeneralSeriesModule::IsValidModality(MODALITY nModality)
{
    return Modalities().HasRow(nModality);
}

bool GeneralSeriesModule::IsValidModality(const DcsString& strModality)
{
    return Modalities().NumberOf(strModality, false) != 0;
}

GeneralSeriesModule::MODALITY GeneralSeriesModule::ModalityFromString(const DcsString& strModality)
{
    return static_cast<MODALITY>(Modalities().NumberOf(strModality, true));
}

DcsString GeneralSeriesModule::ModalityToString(MODALITY nModality)
{
    return Modalities().TextOf(nModality);
}

bool GeneralSeriesModule::IsValidAcquisitionStatus(ACQUISITION_STATUS nStatus)
{
    return AcquisitionStatuses().HasRow(nStatus);
}

bool GeneralSeriesModule::IsValidAcquisitionStatus(const DcsString& strStatus)
{
    return AcquisitionStatuses().NumberOf(strStatus, true) != 0;
}

GeneralSeriesModule::ACQUISITION_STATUS GeneralSeriesModule::AcquisitionStatusFromString(const DcsString& strStatus)
{
    return static_cast<ACQUISITION_STATUS>(AcquisitionStatuses().NumberOf(strStatus, true));
}

DcsString GeneralSeriesModule::AcquisitionStatusToString(ACQUISITION_STATUS nStatus)
{
    return AcquisitionStatuses().TextOf(nStatus);
}

bool GeneralSeriesModule::IsValidTestArticleType(TEST_ARTICLE_TYPE nType)
{
    return TestArticleTypes().HasRow(nType);
}

bool GeneralSeriesModule::IsValidTestArticleType(const DcsString& strType)
{
    return TestArticleTypes().NumberOf(strType, false) != 0;
}

GeneralSeriesModule::TEST_ARTICLE_TYPE GeneralSeriesModule::TestArticleTypeFromString(const DcsString& strType)
{
    return static_cast<TEST_ARTICLE_TYPE>(TestArticleTypes().NumberOf(strType, true));
}

DcsString GeneralSeriesModule::TestArticleTypeToString(TEST_ARTICLE_TYPE nType)
{
    return TestArticleTypes().TextOf(nType);
}

}  // namespace ZORVA
