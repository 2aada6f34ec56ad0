// Sequence reading: the sequence length, its items with their tags and lengths,
// the elements of each item, and the delimitation items of undefined lengths.

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"

namespace ZORVA {

namespace {

const std::uint32_t g_nUndefinedLength = 0xFFFFFFFFu;
// Deepest nesting of sequences accepted from a stream.
const std::uint32_t g_nMaxSequenceDepth = 64;

// Number of item levels above a manager (0 for a data set); stops counting past the limit.
std::uint32_t NestingDepth(AttributeManager& manager)
{
    std::uint32_t nDepth = 0;
    for (AttributeManager* p = manager.GetParent(); p && nDepth <= g_nMaxSequenceDepth; p = p->GetParent()) ++nDepth;
    return nDepth;
}

} // namespace

// ---------------------------------------------------------------- sequence element

bool AttributeSequence::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                       const AttributeHeader& header, AttributeManager& manager)
{
    FreeMemory();
    SetTag(header.GetTag());
    return ReadValue(file, errorlog, bExplicitVR, manager);
}

bool AttributeSequence::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager)
{
    FreeMemory();
    DcsString strVR;
    if (!AttributeCommon::Read(file, errorlog, bExplicitVR, strVR, &manager)) return false;
    if (strVR != GetVR()) {
        errorlog.AddError(GetVR(), GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR, manager);
}

bool AttributeSequence::ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager)
{
    bool bHeader = true;
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        bHeader = file.Read(nReserved);
    }
    std::uint32_t nLength = 0;
    if (bHeader) bHeader = file.Read(nLength);
    if (!bHeader) {
        errorlog.PushPath(GetTag());
        errorlog.PopPath();
        return false;
    }
    if (NestingDepth(manager) >= g_nMaxSequenceDepth) {
        errorlog.AddError(GetVR(), GetTag(), DcsString("Sequences are nested more than 64 levels deep"));
        return false;
    }
    // An inflating stream answers without inflating the sequence ahead: its items are
    // inflated as they are read (a stream that ends inside the sequence fails there).
    if (nLength != g_nUndefinedLength && !file.MayHaveBytesLeft(nLength)) {
        errorlog.AddError(GetVR(), GetTag(), DcsString("Sequence length exceeds the bytes left in the stream"));
        return false;
    }
    errorlog.PushPath(GetTag());
    const bool bResult = ReadItems(file, errorlog, bExplicitVR, manager, nLength);
    errorlog.PopPath();
    return bResult;
}

bool AttributeSequence::ReadItems(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager,
                                  std::uint32_t nLength)
{
    const std::uint64_t nStart = file.GetCurrentPosition();
    if (nLength == g_nUndefinedLength) {
        for (;;) {
            // A stream that ends before the sequence delimitation item is cut short.
            if (file.IsAtEnd()) {
                if (!AttributeUtils::ReportStreamFailure(file, errorlog))
                    errorlog.AddError(GetVR(), GetTag(),
                                      DcsString("End of stream reached inside a sequence of undefined length"));
                return false;
            }
            bool bEnded = false;
            if (!ReadNextItem(file, errorlog, bExplicitVR, manager, true, bEnded)) return false;
            if (bEnded) return true;
        }
    }
    for (;;) {
        const std::uint64_t nPos = file.GetCurrentPosition();
        if (nPos - nStart >= nLength) return true;
        // A stream that failed has lost the rest of the sequence; one that ended holds
        // less than its length.
        if (file.IsAtEnd()) {
            if (!AttributeUtils::ReportStreamFailure(file, errorlog))
                errorlog.AddError(GetVR(), GetTag(), DcsString("Sequence length exceeds the bytes left in the stream"));
            return false;
        }
        bool bEnded = false;
        if (!ReadNextItem(file, errorlog, bExplicitVR, manager, false, bEnded)) return false;
    }
}

bool AttributeSequence::ReadNextItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager,
                                     bool bUndefinedLength, bool& bEnded)
{
    bEnded = false;
    Tag tag;
    const bool bTag = tag.Read(file);
    if (bUndefinedLength && tag == GetSequenceDelimiterTag()) {
        // The length after the delimiter is not checked, but it must be there.
        std::uint32_t nIgnored = 0;
        if (!bTag || !file.Read(nIgnored)) {
            errorlog.AddError(DcsString("--"), tag, DcsString("Sequence delimitation item is cut short"));
            return false;
        }
        bEnded = true;
        return true;
    }
    if (!bTag || tag != GetItemTag()) {
        errorlog.AddError(DcsString("--"), tag,
                          DcsString("Unknown tag found.  Expected a sequence item header tag (0xFFFE, 0xE000)"));
        return false;
    }
    std::uint32_t nItemLength = 0;
    if (!file.Read(nItemLength)) return false;
    if (nItemLength != g_nUndefinedLength && !file.MayHaveBytesLeft(nItemLength)) {
        errorlog.AddError(DcsString("--"), GetItemTag(), DcsString("Item length exceeds the bytes left in the stream"));
        return false;
    }
    SequenceItem* pItem = AppendItem(&manager);
    if (!pItem) return false;
    return pItem->Read(file, errorlog, bExplicitVR, &manager, nItemLength);
}

// ---------------------------------------------------------------- items

bool AttributeManager::ImplAttributeManager::ReadItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                                      AttributeManager& manager, std::uint32_t nItemLength)
{
    // The elements go into this implementation's own map; manager is the public manager
    // of the reading (dictionary, transfer syntax, parent of nested sequences).
    AttributeManager* pTarget = m_pOwner;
    if (!pTarget) return false;
    if (nItemLength == g_nUndefinedLength) {
        for (;;) {
            if (file.IsAtEnd()) {
                if (!AttributeUtils::ReportStreamFailure(file, errorlog))
                    errorlog.AddError(DcsString("--"), AttributeSequence::GetItemDelimiterTag(),
                                      DcsString("End of file reached while searching for the sequence object delimiter"));
                return false;
            }
            Tag tag;
            if (!tag.Read(file)) return false;
            if (tag == AttributeSequence::GetItemDelimiterTag()) {
                std::uint32_t nIgnored = 0;
                if (file.Read(nIgnored)) return true;
                errorlog.AddError(DcsString("--"), tag, DcsString("Item delimitation item is cut short"));
                return false;
            }
            if (!pTarget->ReadElementWithTag(file, errorlog, tag, bExplicitVR, manager)) return false;
        }
    }
    if (nItemLength == 0) return true;
    std::uint64_t nConsumed = 0;
    while (nConsumed < nItemLength && !file.IsAtEnd()) {
        const std::uint64_t nBefore = file.GetCurrentPosition();
        if (!pTarget->ReadElement(file, errorlog, bExplicitVR, manager)) return false;
        nConsumed += file.GetCurrentPosition() - nBefore;
    }
    if (nConsumed < nItemLength && AttributeUtils::ReportStreamFailure(file, errorlog)) return false;
    // (An inflating stream checked the length without inflating the item: it may end inside it.)
    if (nConsumed < nItemLength && file.IsAtEnd()) {
        errorlog.AddError(DcsString("--"), AttributeSequence::GetItemTag(),
                          DcsString("Item length exceeds the bytes left in the stream"));
        return false;
    }
    if (nConsumed != nItemLength) {
        errorlog.AddWarning(DcsString("--"), AttributeSequence::GetItemTag(),
                            DcsString("Size of sequence object does not match the specified size"));
        return false;
    }
    return true;
}

bool AttributeManager::ReadItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, std::uint32_t nItemLength)
{
    return m_pImpl->ReadItem(file, errorlog, bExplicitVR, *this, nItemLength);
}

bool AttributeManager::ReadItemWithHeader(AttributeManager& item, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                          AttributeManager* pParent)
{
    ImplAttributeManager* pItemImpl = item.GetImpl();
    item.FreeMemory();
    pItemImpl->SetTransferSyntaxText(pParent ? pParent->GetTransferSyntax() : DcsString(""));
    Tag tag;
    const bool bTag = tag.Read(file);
    if (!bTag || tag != AttributeSequence::GetItemTag()) {
        errorlog.AddError(DcsString("--"), AttributeSequence::GetItemTag(), DcsString("Missing sequence object header tag"));
        return false;
    }
    std::uint32_t nItemLength = 0;
    if (!file.Read(nItemLength)) return false;
    if (nItemLength != g_nUndefinedLength && !file.MayHaveBytesLeft(nItemLength)) {
        errorlog.AddError(DcsString("--"), AttributeSequence::GetItemTag(),
                          DcsString("Item length exceeds the bytes left in the stream"));
        return false;
    }
    return pItemImpl->ReadItem(file, errorlog, bExplicitVR, item, nItemLength);
}

} // namespace ZORVA
