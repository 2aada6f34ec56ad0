// ScanCommon: the test article type and the TIP data; the TIP values are walked from
// the one list of the header.
#include "userapi/ScanCommon.h"

namespace ZORVA {

class ScanCommon::ScanCommonImpl {
public:
    // Copies, comparison and FreeMemory cover the TIP data only (see the header).
    void CopyTIP(const ScanCommonImpl& other)
    {
        m_nTIPType = other.m_nTIPType;
#define ZORVA_SCAN_COMMON_COPY(Stem, Type, ModuleStem) \
    m_##Stem = other.m_##Stem;                          \
    m_bHas##Stem = other.m_bHas##Stem;
        ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_COPY)
#undef ZORVA_SCAN_COMMON_COPY
    }
    bool EqualTIP(const ScanCommonImpl& other) const
    {
        if (m_nTIPType != other.m_nTIPType)
            return false;
#define ZORVA_SCAN_COMMON_EQUAL(Stem, Type, ModuleStem)                                \
    if (m_bHas##Stem != other.m_bHas##Stem || (m_bHas##Stem && m_##Stem != other.m_##Stem)) \
        return false;
        ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_EQUAL)
#undef ZORVA_SCAN_COMMON_EQUAL
        return true;
    }
    void FreeTIP()
    {
        m_nTIPType = TipImage::enumUnknownTipType;
#define ZORVA_SCAN_COMMON_FREE(Stem, Type, ModuleStem) \
    m_##Stem.FreeMemory();                              \
    m_bHas##Stem = false;
        ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_FREE)
#undef ZORVA_SCAN_COMMON_FREE
    }

    int m_nTestArticleType = GeneralSeriesModule::enumUnknownTestArticleType;
    bool m_bHasTestArticleType = false;
    int m_nTIPType = TipImage::enumUnknownTipType;
#define ZORVA_SCAN_COMMON_MEMBER(Stem, Type, ModuleStem) \
    Type m_##Stem;                                        \
    bool m_bHas##Stem = false;
    ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_MEMBER)
#undef ZORVA_SCAN_COMMON_MEMBER
};

ScanCommon::ScanCommon() = default;

ScanCommon::ScanCommon(const ScanCommon& scan)
{
    m_pImpl->CopyTIP(*scan.m_pImpl);
}

ScanCommon::~ScanCommon() = default;

ScanCommon& ScanCommon::operator=(const ScanCommon& scan)
{
    if (this != &scan)
        m_pImpl->CopyTIP(*scan.m_pImpl);
    return *this;
}

bool ScanCommon::operator==(const ScanCommon& scan) const
{
    return m_pImpl->EqualTIP(*scan.m_pImpl);
}

bool ScanCommon::operator!=(const ScanCommon& scan) const
{
    return !(*this == scan);
}

void ScanCommon::FreeMemory()
{
    m_pImpl->FreeTIP();
}

bool ScanCommon::Read(const TipImage* ptip, const GeneralSeriesModule& series, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_pImpl->FreeTIP();
    m_pImpl->m_bHasTestArticleType = series.HasTestArticleType();
    m_pImpl->m_nTestArticleType = series.GetTestArticleType();
    if (ptip)
        SetTIP(ptip);
    return errorlog.NumErrors() == nErrors;
}

bool ScanCommon::Write(TipImage* ptip, GeneralSeriesModule& series, ErrorLog& errorlog) const
{
    const int nErrors = errorlog.NumErrors();
    if (m_pImpl->m_bHasTestArticleType)
        series.SetTestArticleType(static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(m_pImpl->m_nTestArticleType));
    else
        series.DeleteTestArticleType();
    if (ptip) {
        if (!HasTIP())
            errorlog.AddError(DcsString("ScanCommon::Write - Param ptip should not be allocated"));
        else
            GetTIP(*ptip);
    } else if (HasTIP()) {
        errorlog.AddError(DcsString("ScanCommon::Write - Param ptip should be allocated"));
    }
    return errorlog.NumErrors() == nErrors;
}

bool ScanCommon::SetTestArticleType(GeneralSeriesModule::TEST_ARTICLE_TYPE nType)
{
    m_pImpl->m_nTestArticleType = nType;
    m_pImpl->m_bHasTestArticleType = true;
    return true;
}

GeneralSeriesModule::TEST_ARTICLE_TYPE ScanCommon::GetTestArticleType() const
{
    return m_pImpl->m_bHasTestArticleType
               ? static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(m_pImpl->m_nTestArticleType)
               : GeneralSeriesModule::enumUnknownTestArticleType;
}

bool ScanCommon::HasTestArticleType() const { return m_pImpl->m_bHasTestArticleType; }
void ScanCommon::DeleteTestArticleType() { m_pImpl->m_bHasTestArticleType = false; }

void ScanCommon::SetTIPTypeFTI() { m_pImpl->m_nTIPType = TipImage::enumFTI; }
void ScanCommon::SetTIPTypeCTI() { m_pImpl->m_nTIPType = TipImage::enumCTI; }
void ScanCommon::DeleteTIPType() { m_pImpl->m_nTIPType = TipImage::enumUnknownTipType; }
bool ScanCommon::IsTIPTypeFTI() const { return m_pImpl->m_nTIPType == TipImage::enumFTI; }
bool ScanCommon::IsTIPTypeCTI() const { return m_pImpl->m_nTIPType == TipImage::enumCTI; }
bool ScanCommon::HasTIP() const { return m_pImpl->m_nTIPType != TipImage::enumUnknownTipType; }

#define ZORVA_SCAN_COMMON_DEFINE_TIP_VALUE(Stem, Type, ModuleStem)                       \
    bool ScanCommon::Set##Stem(const Type& value)                                         \
    {                                                                                     \
        m_pImpl->m_##Stem = value;                                                        \
        m_pImpl->m_bHas##Stem = true;                                                     \
        return true;                                                                      \
    }                                                                                     \
    Type ScanCommon::Get##Stem() const { return m_pImpl->m_bHas##Stem ? m_pImpl->m_##Stem : Type(); } \
    bool ScanCommon::Has##Stem() const { return m_pImpl->m_bHas##Stem; }                  \
    void ScanCommon::Delete##Stem()                                                       \
    {                                                                                     \
        m_pImpl->m_##Stem.FreeMemory();                                                   \
        m_pImpl->m_bHas##Stem = false;                                                    \
    }
ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_DEFINE_TIP_VALUE)
#undef ZORVA_SCAN_COMMON_DEFINE_TIP_VALUE

bool ScanCommon::SetTIP(const TipImage* ptip)
{
    if (!ptip) {
        m_pImpl->m_nTIPType = TipImage::enumUnknownTipType;
        return true;
    }
    m_pImpl->m_nTIPType = ptip->GetImageType();
#define ZORVA_SCAN_COMMON_FROM_MODULE(Stem, Type, ModuleStem) \
    if (ptip->Has##ModuleStem()) {                             \
        m_pImpl->m_##Stem = ptip->Get##ModuleStem();           \
        m_pImpl->m_bHas##Stem = true;                          \
    }
    ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_FROM_MODULE)
#undef ZORVA_SCAN_COMMON_FROM_MODULE
    return true;
}

bool ScanCommon::GetTIP(TipImage& tip) const
{
    tip.SetImageType(static_cast<TipImage::TIP_TYPE>(m_pImpl->m_nTIPType));
#define ZORVA_SCAN_COMMON_INTO_MODULE(Stem, Type, ModuleStem) \
    if (m_pImpl->m_bHas##Stem)                                 \
        tip.Set##ModuleStem(m_pImpl->m_##Stem);
    ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_INTO_MODULE)
#undef ZORVA_SCAN_COMMON_INTO_MODULE
    return true;
}

}  // namespace ZORVA
