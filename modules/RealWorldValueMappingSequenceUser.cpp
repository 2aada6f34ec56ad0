// The real world value mapping mix-in: a RealWorldValueMappingSequence of its own.
#include "modules/RealWorldValueMappingSequenceUser.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/DicosVersionText.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

class RealWorldValueMappingSequenceUser::RealWorldValueMappingSequenceUserImpl
    : public RealWorldValueMappingSequence {
public:
    RealWorldValueMappingSequenceUserImpl() = default;
    RealWorldValueMappingSequenceUserImpl(const RealWorldValueMappingSequenceUserImpl& impl) = default;
    RealWorldValueMappingSequenceUserImpl& operator=(const RealWorldValueMappingSequenceUserImpl& impl) = default;
    ~RealWorldValueMappingSequenceUserImpl() override { FreeMemory(); }
};

namespace {

const Tag kDicosVersionTag(0x4010, 0x103A);
const Tag kPixelRepresentationTag(0x0028, 0x0103);

}  // namespace

RealWorldValueMappingSequenceUser::RealWorldValueMappingSequenceUser() = default;
RealWorldValueMappingSequenceUser::RealWorldValueMappingSequenceUser(const RealWorldValueMappingSequenceUser& user) =
    default;
RealWorldValueMappingSequenceUser::~RealWorldValueMappingSequenceUser() = default;

RealWorldValueMappingSequenceUser& RealWorldValueMappingSequenceUser::operator=(
    const RealWorldValueMappingSequenceUser& user)
{
    if (this != &user)
        static_cast<RealWorldValueMappingSequence&>(*m_pImpl) = *user.m_pImpl;
    return *this;
}

bool RealWorldValueMappingSequenceUser::operator==(const RealWorldValueMappingSequenceUser& user) const
{
    return static_cast<const RealWorldValueMappingSequence&>(*m_pImpl) == *user.m_pImpl;
}

bool RealWorldValueMappingSequenceUser::operator!=(const RealWorldValueMappingSequenceUser& user) const
{
    return !(*this == user);
}

void RealWorldValueMappingSequenceUser::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool RealWorldValueMappingSequenceUser::Read(const RealWorldValueMappingSequence& sequence, ErrorLog& /*errorlog*/)
{
    static_cast<RealWorldValueMappingSequence&>(*m_pImpl) = sequence;
    return true;
}

bool RealWorldValueMappingSequenceUser::Write(RealWorldValueMappingSequence& sequence, ErrorLog& /*errorlog*/) const
{
    sequence = *m_pImpl;
    return true;
}

bool RealWorldValueMappingSequenceUser::SetRealWorldValueItems(
    const Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& vItems)
{
    return m_pImpl->SetRealWorldValueItems(vItems);
}

bool RealWorldValueMappingSequenceUser::GetRealWorldValueItems(
    Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& vItems) const
{
    return m_pImpl->GetRealWorldValueItems(vItems);
}

Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& RealWorldValueMappingSequenceUser::GetRealWorldValueItems()
{
    return m_pImpl->GetRealWorldValueItems();
}

const Array1D<RealWorldValueMappingSequence::RealWorldValueItem>&
RealWorldValueMappingSequenceUser::GetRealWorldValueItems() const
{
    return m_pImpl->GetRealWorldValueItems();
}

bool RealWorldValueMappingSequenceUser::IsValid() const
{
    return IsValid(GetCurrentDicosVersion(), false, 0);
}

bool RealWorldValueMappingSequenceUser::IsValid(AttributeManager& dataSet) const
{
    DcsString strVersion(GetCurrentDicosVersion());
    AttributeString* pVersion = nullptr;
    if (dataSet.FindAttribute(kDicosVersionTag, pVersion, true) && pVersion && pVersion->GetSize() == 1) {
        DcsString strFound;
        if (pVersion->GetValue(strFound))
            strVersion = strFound;
    }
    unsigned short nPixelRepresentation = 0;
    AttributeUnsignedInt16Bit* pRepresentation = nullptr;
    const bool bHasPixelRepresentation =
        dataSet.FindAttribute(kPixelRepresentationTag, pRepresentation, true) && pRepresentation &&
        pRepresentation->GetSize() == 1 && pRepresentation->GetValue(nPixelRepresentation);
    return IsValid(strVersion, bHasPixelRepresentation, nPixelRepresentation);
}

bool RealWorldValueMappingSequenceUser::IsValid(const DcsString& strVersion, bool bHasPixelRepresentation,
                                                unsigned short nPixelRepresentation) const
{
    // The mapping's own items are written and checked; neither changes them.
    RealWorldValueMappingSequence& sequence = const_cast<RealWorldValueMappingSequenceUserImpl&>(*m_pImpl);
    AttributeManager scratch;
    ErrorLog scratchLog;
    AttributeString version;
    version.SetTag(kDicosVersionTag);
    version.SetValue(strVersion, AttributeString::enumCS);
    scratch.AddAttribute(version);
    if (bHasPixelRepresentation) {
        AttributeUnsignedInt16Bit representation;
        representation.SetTag(kPixelRepresentationTag);
        representation.SetValue(nPixelRepresentation);
        scratch.AddAttribute(representation);
    }
    if (!sequence.GetAttributes(scratch, scratchLog))
        return false;
    return sequence.IsValid(scratch, scratchLog);
}

}  // namespace ZORVA
