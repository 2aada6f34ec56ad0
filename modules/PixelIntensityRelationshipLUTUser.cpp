// The pixel intensity relationship LUT mix-in: entries converted table by table.
#include "modules/PixelIntensityRelationshipLUTUser.h"

namespace ZORVA {

class PixelIntensityRelationshipLUTUser::PixelIntensityRelationshipLUTUserImpl {
public:
    PixelIntensityRelationshipLUTUserImpl() = default;
    PixelIntensityRelationshipLUTUserImpl(const PixelIntensityRelationshipLUTUserImpl& impl) = default;
    PixelIntensityRelationshipLUTUserImpl& operator=(const PixelIntensityRelationshipLUTUserImpl& impl) = default;
    virtual ~PixelIntensityRelationshipLUTUserImpl() = default;

    Array1D<PixelIntensityRelationshipLUTInfo> m_vLUTs;  // in the order of the sequence's items
};

namespace {

typedef PixelIntensityRelationshipLutSequence::PixelIntensityRelationshipLUT PirLut;

// One table from an item to an entry or back: the function (only "TO_LOG" and
// "TO_LINEAR" convert), then the first value mapped of the data's signedness (which
// must be set) and the data.
template <class Source, class Target>
bool ConvertTable(const Source& source, Target& target)
{
    if (!target.SetLUTFunction(source.GetLUTFunction()))
        return false;
    if (!source.HasSignedLUTData()) {
        unsigned short nFirst = 0;
        if (!source.GetFirstValueMapped(nFirst) || !target.SetFirstValueMapped(nFirst))
            return false;
        return target.SetLUTData(source.GetUnsignedLUTData());
    }
    short nFirst = 0;
    if (!source.GetFirstValueMapped(nFirst) || !target.SetFirstValueMapped(nFirst))
        return false;
    return target.SetLUTData(source.GetSignedLUTData());
}

}  // namespace

typedef PixelIntensityRelationshipLUTUser User;

User::PixelIntensityRelationshipLUTUser() = default;
User::PixelIntensityRelationshipLUTUser(const PixelIntensityRelationshipLUTUser& user) = default;
User::~PixelIntensityRelationshipLUTUser() = default;

User& User::operator=(const PixelIntensityRelationshipLUTUser& user)
{
    if (this != &user)
        m_pImpl->m_vLUTs = user.m_pImpl->m_vLUTs;
    return *this;
}

bool User::operator==(const PixelIntensityRelationshipLUTUser& user) const
{
    return m_pImpl->m_vLUTs == user.m_pImpl->m_vLUTs;
}

bool User::operator!=(const PixelIntensityRelationshipLUTUser& user) const
{
    return !(*this == user);
}

void User::FreeMemory()
{
    m_pImpl->m_vLUTs.FreeMemory();
}

void User::DeletePixelIntensityRelationshipLUT()
{
    FreeMemory();
}

bool User::HasPixelIntensityRelationshipLUT() const
{
    return m_pImpl->m_vLUTs.GetSize() > 0;
}

bool User::SetPixelIntensityRelationshipLUT(const Array1D<PixelIntensityRelationshipLUTInfo>& vLUTs)
{
    if (&vLUTs != &m_pImpl->m_vLUTs)
        m_pImpl->m_vLUTs = vLUTs;
    return true;
}

bool User::GetPixelIntensityRelationshipLUT(Array1D<PixelIntensityRelationshipLUTInfo>& vLUTs) const
{
    if (&vLUTs != &m_pImpl->m_vLUTs)
        vLUTs = m_pImpl->m_vLUTs;
    return true;
}

bool User::Read(const PixelIntensityRelationshipLutSequence& sequence, ErrorLog& /*errorlog*/)
{
    Array1D<PixelIntensityRelationshipLUTInfo>& entries = m_pImpl->m_vLUTs;
    entries.FreeMemory();
    Array1D<PirLut> items;
    if (!sequence.GetPixelIntensityRelationshipLUTs(items))
        return false;
    if (items.GetSize() == 0)
        return true;
    if (!entries.SetSize(items.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (!ConvertTable(items[i], entries[i]))
            return false;
    return true;
}

bool User::Write(PixelIntensityRelationshipLutSequence& sequence, ErrorLog& /*errorlog*/) const
{
    const Array1D<PixelIntensityRelationshipLUTInfo>& entries = m_pImpl->m_vLUTs;
    Array1D<PirLut> items;
    if (entries.GetSize() > 0 && !items.SetSize(entries.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < entries.GetSize(); ++i)
        if (!ConvertTable(entries[i], items[i]))
            return false;
    return sequence.SetPixelIntensityRelationshipLUTs(items);
}

}  // namespace ZORVA
