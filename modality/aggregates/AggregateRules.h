// Rules the aggregates share: for the image aggregates, the SOP Class UID chosen
// by the pixel format of the image, the check that the stored SOP Class UID
// belongs to the kind and the frame count of a multi-frame image against its pixel
// data; for every aggregate, the steps of GetValidatedAttributes and the accessors
// of the members of a record.
#ifndef ZORVA_MODALITY_AGGREGATES_AGGREGATERULES_H
#define ZORVA_MODALITY_AGGREGATES_AGGREGATERULES_H

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modality/aggregates/AggregateParts.h"
#include "modules/ImagePixelMacro.h"
#include "modules/SopCommonModule.h"

namespace ZORVA {
namespace AggregateDetail {

// The SOP Class UIDs of one kind, one per pixel format.
struct PixelFormatSopClasses {
    DcsString (*pfnPlain)();    // 8 or 16 bits allocated
    DcsString (*pfn32Bit)();    // 32 bits allocated
    DcsString (*pfn64Bit)();    // 64 bits allocated
    DcsString (*pfnFloat)();    // 32-bit float pixel data, whatever Bits Allocated says
};

// Stores the UID of the image's pixel format; false, nothing stored, when Bits
// Allocated is none of 8, 16, 32 and 64 and the data is not float.
inline bool SelectByPixelFormat(SopCommonModule& sopCommon, const ImagePixelMacro& image,
                                const PixelFormatSopClasses& uids)
{
    DcsString (*pfnUID)() = nullptr;
    if (image.HasFloatPixelData()) {
        pfnUID = uids.pfnFloat;
    } else {
        switch (image.GetBitsAllocated()) {
        case 8:
        case 16:
            pfnUID = uids.pfnPlain;
            break;
        case 32:
            pfnUID = uids.pfn32Bit;
            break;
        case 64:
            pfnUID = uids.pfn64Bit;
            break;
        default:
            return false;
        }
    }
    sopCommon.SetSopClassUID(DcsUniqueIdentifier(pfnUID()));
    return true;
}

// True when bAccepted(the stored SOP Class UID); otherwise logs pFormat (one %s,
// the UID) for (0008,0016) with VR "UI" and gives false.
inline bool CheckSopClassUID(const SopCommonModule& sopCommon, bool (*pfnAccepted)(const DcsString&),
                             const char* pFormat, ErrorLog& errorlog)
{
    const DcsString strUID = sopCommon.GetSopClassUID();
    if (pfnAccepted(strUID))
        return true;
    DcsString strMessage;
    FormatString(strMessage, pFormat, strUID.Get() ? strUID.Get() : "");
    errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), strMessage);
    return false;
}

// Number of Frames (0028,0008) of a multi-frame image, nFrames, against the frames its
// pixel data hold: the data set written holds those frames, so another count would
// describe frames that are not there (and the functional groups would be written for
// them). Logs the two counts and gives false when they differ; nothing to compare when
// no frames are held (the pixel data given by URL) or the count is unset (0, refused by
// the functional groups' own check).
inline bool CheckFramesOfPixelData(std::uint16_t nFrames, const ImagePixelMacro& image, ErrorLog& errorlog)
{
    const std::uint32_t nHeld = image.GetNumberOfFrames();
    if (nHeld == 0 || nFrames == 0 || nHeld == nFrames)
        return true;
    DcsString strMessage;
    FormatString(strMessage, "Number of Frames (%u) does not match the number of frames in the pixel data (%u)",
                 unsigned(nFrames), unsigned(nHeld));
    errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0008), strMessage);
    return false;
}

// CheckFramesOfPixelData for a record whose functional groups and image are
// m_FunctionalGroups and m_Image.
template <class Record>
bool CheckFramesOfRecord(const Record& record, ErrorLog& errorlog)
{
    return CheckFramesOfPixelData(record.m_FunctionalGroups.GetNumberOfFrames(), record.m_Image, errorlog);
}

// The manager emptied, then the aggregate's GetAttributes and IsValid (through the
// virtual table); the manager is emptied again when either fails, and IsValid does
// not run after a failed write.
template <class Aggregate>
bool GetValidated(Aggregate& aggregate, AttributeManager& manager, ErrorLog& errorlog)
{
    manager.FreeMemory();
    if (!aggregate.GetAttributes(manager, errorlog) || !aggregate.IsValid(manager, errorlog)) {
        manager.FreeMemory();
        return false;
    }
    return true;
}

}  // namespace AggregateDetail
}  // namespace ZORVA

// Copy in, copy out and the two access forms of an always-present member MEMBER
// of CLASS's record; the record always exists, so the copies are true.
#define ZORVA_AGGREGATE_MEMBER(CLASS, NAME, TYPE, MEMBER)                                                    \
    bool CLASS::Set##NAME(const TYPE& module)                                                                \
    {                                                                                                        \
        m_pImpl->MEMBER = module;                                                                            \
        return true;                                                                                         \
    }                                                                                                        \
    bool CLASS::Get##NAME(TYPE& module) const                                                                \
    {                                                                                                        \
        module = m_pImpl->MEMBER;                                                                            \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE& CLASS::Get##NAME() { return m_pImpl->MEMBER; }                                                     \
    const TYPE& CLASS::Get##NAME() const { return m_pImpl->MEMBER; }

// The same for an optional member held as a std::unique_ptr (null while absent):
// copy in creates it, copy out is false when absent (argument untouched), the
// access forms are null when absent, Allocate creates when absent.
#define ZORVA_AGGREGATE_OPTIONAL_KEPT(CLASS, NAME, TYPE, MEMBER)                                             \
    bool CLASS::Set##NAME(const TYPE& module)                                                                \
    {                                                                                                        \
        *::ZORVA::AggregateDetail::OptionalGet(m_pImpl->MEMBER, true) = module;                              \
        return true;                                                                                         \
    }                                                                                                        \
    bool CLASS::Get##NAME(TYPE& module) const                                                                \
    {                                                                                                        \
        if (!m_pImpl->MEMBER)                                                                                \
            return false;                                                                                    \
        module = *m_pImpl->MEMBER;                                                                           \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE* CLASS::Get##NAME() { return m_pImpl->MEMBER.get(); }                                               \
    const TYPE* CLASS::Get##NAME() const { return m_pImpl->MEMBER.get(); }                                   \
    void CLASS::Allocate##NAME() { ::ZORVA::AggregateDetail::OptionalGet(m_pImpl->MEMBER, true); }

// Those accessors and Delete, which removes the member.
#define ZORVA_AGGREGATE_OPTIONAL(CLASS, NAME, TYPE, MEMBER)                                                  \
    ZORVA_AGGREGATE_OPTIONAL_KEPT(CLASS, NAME, TYPE, MEMBER)                                                 \
    void CLASS::Delete##NAME() { m_pImpl->MEMBER.reset(); }

#endif  // ZORVA_MODALITY_AGGREGATES_AGGREGATERULES_H
