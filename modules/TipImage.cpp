// The TIP image module. Its fields are described on a table (comparison, release); the
// reads, the write and the checks keep the module's own messages and are written out.
#include "modules/TipImage.h"

#include <ostream>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class TipImage::TipImageImpl {
public:
    TipImage::TIP_TYPE m_nImageType = TipImage::enumUnknownTipType;  // (4010,1039)
    DcsShortText m_strLibraryName;                                   // (4010,2041)
    bool m_bHasLibraryName = false;
    DcsShortText m_strImageIdentifier;  // (4010,2045)
    bool m_bHasImageIdentifier = false;
    DcsDateTime m_libraryDate;  // (4010,2043)
    bool m_bHasLibraryDate = false;
};

namespace {

using namespace ModuleFields;
using ModuleFields::enumType1;
using ModuleFields::enumType3;
typedef TipImage::TipImageImpl Impl;

const char* TypeText(TipImage::TIP_TYPE nType)
{
    switch (nType) {
    case TipImage::enumFTI:
        return "FTI";
    case TipImage::enumCTI:
        return "CTI";
    default:
        return "";
    }
}

// The type is kept as its number and moved as its CS text.
struct TipTypeText {
    typedef DcsCodeString ReadAs;
    typedef DcsCodeString WriteAs;
    static void Load(const DcsCodeString& wire, TipImage::TIP_TYPE& held)
    {
        if (wire == "FTI")
            held = TipImage::enumFTI;
        else if (wire == "CTI")
            held = TipImage::enumCTI;
    }
    static void Save(TipImage::TIP_TYPE held, DcsCodeString& wire) { wire = DcsCodeString(TypeText(held)); }
};

constexpr FieldOf<Impl, TipImage::TIP_TYPE, TipTypeText> kImageType(
    &Impl::m_nImageType,
    {0x4010, 0x1039, "TIP Type", "CS", enumType1, enumReadNone, enumWriteNone, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsShortText> kLibraryName(
    &Impl::m_strLibraryName,
    {0x4010, 0x2041, "TIP Library Name", "ST", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    {&Impl::m_bHasLibraryName});
constexpr FieldOf<Impl, DcsDateTime> kLibraryDate(
    &Impl::m_libraryDate,
    {0x4010, 0x2043, "TIP Library Date", "DT", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    {&Impl::m_bHasLibraryDate});
constexpr FieldOf<Impl, DcsShortText> kImageIdentifier(
    &Impl::m_strImageIdentifier,
    {0x4010, 0x2045, "TIP Image Identifier", "ST", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    {&Impl::m_bHasImageIdentifier});
constexpr const Field<Impl>* kFields[] = {&kImageType, &kLibraryName, &kLibraryDate, &kImageIdentifier};
constexpr FieldTable<Impl> kTable(kFields);

void LogError(ErrorLog& errorlog, const Field<Impl>& field, const std::string& text)
{
    errorlog.AddError(DcsString(field.Spec().pVR), field.GetTag(), DcsString(text.c_str()));
}

std::string Formatted(const char* pFormat, const DcsString& value)
{
    std::string text;
    FormatString(text, pFormat, value.Get() ? value.Get() : "");
    return text;
}

// One optional text: taken from the first value of the attribute when it passes its
// own check; no value, or a text that is no ST text, clears the flag.
void ReadOptionalText(const Field<Impl>& field, DcsShortText& value, bool& bHas, AttributeManager& manager,
                      ErrorLog& errorlog, const char* pNoData, const char* pInvalid)
{
    AttributeString* pAttribute = nullptr;
    if (!FindValidAttribute<AttributeString>(field.GetTag(), manager, pAttribute, nullptr, errorlog))
        return;
    bHas = true;
    if (!pAttribute->GetValue(static_cast<DcsString&>(value))) {
        bHas = false;
        LogError(errorlog, field, pNoData);
    }
    if (!value.IsValid()) {
        bHas = false;
        LogError(errorlog, field, Formatted(pInvalid, value));
    }
}

// Finds or creates the attribute and stores the value; false when either fails.
template <class V>
void WriteValue(const Field<Impl>& field, const V& value, AttributeManager& manager, ErrorLog& errorlog,
                const char* pUnableToCreate, const char* pRefused)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(field.GetTag(), pAttribute, true, false) || !pAttribute) {
        LogError(errorlog, field, pUnableToCreate);
        return;
    }
    if (!pAttribute->SetValue(value))
        errorlog.AddError(DcsString(pRefused));
}

}  // namespace

TipImage::TipImage() = default;

TipImage::TipImage(const TipImage& tip) = default;

TipImage::~TipImage() = default;

TipImage& TipImage::operator=(const TipImage& tip)
{
    if (this != &tip)
        m_pImpl = tip.m_pImpl;
    return *this;
}

bool TipImage::operator==(const TipImage& tip) const
{
    return kTable.Equal(*m_pImpl, *tip.m_pImpl);
}

bool TipImage::operator!=(const TipImage& tip) const
{
    return !(*this == tip);
}

void TipImage::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

// ---- Module operations --------------------------------------------------------------

bool TipImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, true);
}

bool TipImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool TipImage::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();

    // TIP Type: a strict read reports an absent or rejected one twice, the look-up's
    // message first.
    AttributeString* pType = nullptr;
    if (FindValidAttribute<AttributeString>(kImageType.GetTag(), manager, pType, bStrict ? "TIP Type" : nullptr,
                                            errorlog)) {
        DcsCodeString strType;
        if (!pType->GetValue(static_cast<DcsString&>(strType))) {
            LogError(errorlog, kImageType, "TipImage: Image Type attribute from AttributeManager has no data");
        } else if (strType == "FTI" || strType == "CTI") {
            TipTypeText::Load(strType, impl.m_nImageType);
        } else {
            LogError(errorlog, kImageType, Formatted("TipImage: Invalid Image Type %s", strType));
        }
    } else if (bStrict) {
        LogError(errorlog, kImageType, "TipImage: Missing required Image Type (0x4010,0x1039)");
    }

    ReadOptionalText(kLibraryName, impl.m_strLibraryName, impl.m_bHasLibraryName, manager, errorlog,
                     "TipImage: Library Name attribute from AttributeManager has no data",
                     "TipImage: Library name is invalid Value-%s");
    ReadOptionalText(kImageIdentifier, impl.m_strImageIdentifier, impl.m_bHasImageIdentifier, manager, errorlog,
                     "TipImage: Image Identifier attribute from AttributeManager has no data",
                     "TipImage: Image Identifier is invalid Value-%s");

    // TIP Library Date: parsed from the first value; an attribute without any value
    // is reported like the two texts.
    AttributeString* pDate = nullptr;
    if (FindValidAttribute<AttributeString>(kLibraryDate.GetTag(), manager, pDate, nullptr, errorlog)) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pDate);
        impl.m_bHasLibraryDate = true;
        if (!pFirst) {
            impl.m_bHasLibraryDate = false;
            LogError(errorlog, kLibraryDate, "TipImage: Library Date attribute from AttributeManager has no data");
        } else if (!impl.m_libraryDate.Set(*pFirst)) {
            impl.m_bHasLibraryDate = false;
            LogError(errorlog, kLibraryDate, Formatted("TipImage: Library Date is invalid: : \"%s\"", *pFirst));
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool TipImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    DcsCodeString strType;
    TipTypeText::Save(impl.m_nImageType, strType);
    WriteValue(kImageType, strType, manager, errorlog, "TipImage: Unable to create AttributeString for Image Type",
               "Tip Image Type must be valid");
    if (impl.m_bHasLibraryName)
        WriteValue(kLibraryName, impl.m_strLibraryName, manager, errorlog,
                   "TipImage: Unable to create AttributeString for Library Name", "Tip Library Name must be valid");
    if (impl.m_bHasImageIdentifier)
        WriteValue(kImageIdentifier, impl.m_strImageIdentifier, manager, errorlog,
                   "TipImage: Unable to create AttributeString for Image Identifier",
                   "Tip Image Identifier must be valid");
    if (impl.m_bHasLibraryDate)
        WriteValue(kLibraryDate, impl.m_libraryDate, manager, errorlog,
                   "TipImage: Unable to create AttributeString for Library Date", "Tip Library Date must be valid");
    return errorlog.NumErrors() == nErrors;
}

bool TipImage::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    if (impl.m_nImageType == enumUnknownTipType)
        LogError(errorlog, kImageType, "TipImage: Image Type is invalid");
    if (impl.m_bHasLibraryName && !impl.m_strLibraryName.IsValid())
        LogError(errorlog, kLibraryName, "TipImage: Library Name is invalid");
    if (impl.m_bHasImageIdentifier && !impl.m_strImageIdentifier.IsValid())
        LogError(errorlog, kImageIdentifier, "TipImage: Image Identifier is invalid");
    if (impl.m_bHasLibraryDate && !impl.m_libraryDate.IsValid())
        LogError(errorlog, kLibraryDate, "TipImage: Library Date is invalid");
    return errorlog.NumErrors() == nErrors;
}

// ---- Values -------------------------------------------------------------------------

bool TipImage::SetImageType(TIP_TYPE nType)
{
    m_pImpl->m_nImageType = nType;
    return true;
}

TipImage::TIP_TYPE TipImage::GetImageType() const
{
    return m_pImpl->m_nImageType;
}

DcsString TipImage::GetImageTypeAsString() const
{
    return DcsString(TypeText(m_pImpl->m_nImageType));
}

bool TipImage::SetLibraryName(const DcsShortText& strName)
{
    m_pImpl->m_strLibraryName = strName;
    m_pImpl->m_bHasLibraryName = true;
    return true;
}

DcsShortText TipImage::GetLibraryName() const
{
    return m_pImpl->m_bHasLibraryName ? m_pImpl->m_strLibraryName : DcsShortText();
}

bool TipImage::HasLibraryName() const
{
    return m_pImpl->m_bHasLibraryName;
}

void TipImage::DeleteLibraryName()
{
    kLibraryName.Free(*m_pImpl);
}

bool TipImage::SetImageIdentifier(const DcsShortText& strIdentifier)
{
    m_pImpl->m_strImageIdentifier = strIdentifier;
    m_pImpl->m_bHasImageIdentifier = true;
    return true;
}

DcsShortText TipImage::GetImageIdentifier() const
{
    return m_pImpl->m_bHasImageIdentifier ? m_pImpl->m_strImageIdentifier : DcsShortText();
}

bool TipImage::HasImageIdentifier() const
{
    return m_pImpl->m_bHasImageIdentifier;
}

void TipImage::DeleteImageIdentifier()
{
    kImageIdentifier.Free(*m_pImpl);
}

bool TipImage::SetLibraryDate(const DcsDateTime& date)
{
    m_pImpl->m_libraryDate = date;
    m_pImpl->m_bHasLibraryDate = true;
    return true;
}

DcsDateTime TipImage::GetLibraryDate() const
{
    return m_pImpl->m_bHasLibraryDate ? m_pImpl->m_libraryDate : DcsDateTime();
}

bool TipImage::HasLibraryDate() const
{
    return m_pImpl->m_bHasLibraryDate;
}

void TipImage::DeleteLibraryDate()
{
    kLibraryDate.Free(*m_pImpl);
}

TipImage::TipImageImpl* TipImage::GetImpl()
{
    return m_pImpl.Get();
}

const TipImage::TipImageImpl* TipImage::GetImpl() const
{
    return m_pImpl.Get();
}

std::ostream& operator<<(std::ostream& stream, const TipImage& tip)
{
    const TipImage::TIP_TYPE nType = tip.GetImageType();
    stream << "[TipImage: Type is "
           << (nType == TipImage::enumFTI ? "FTI" : nType == TipImage::enumCTI ? "CTI" : "not set") << "]";
    return stream;
}

}  // namespace ZORVA
