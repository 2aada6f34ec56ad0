// The functional groups of a multi-frame image, for an item class (the CT or the AIT3D
// functional group item): at most one shared item and one item per frame, read from and
// written to the Shared (5200,9229) and Per-Frame (5200,9230) Functional Groups
// Sequences and checked against each other and against Number of Frames.
//
// Every walk over the frames is one pass over the sequence's items beside the array's
// elements: no item is looked up by index, and the per-frame array is sized once.
#ifndef ZORVA_MODALITY_FUNCTIONALGROUPSRECORD_H
#define ZORVA_MODALITY_FUNCTIONALGROUPSRECORD_H

#include <cstdint>
#include <memory>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeUtils.h"
#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

namespace FunctionalGroupsTexts {
const uint16_t kGroup = 0x5200;
const uint16_t kShared = 0x9229;
const uint16_t kPerFrame = 0x9230;
const char* const kMismatch =
    "Number of frames (0028, 0008) does not match the number of items found in Per-Frame Functional Groups Sequence";
const char* const kNoGroups =
    "Number of frames (0028, 0008) is set, but no functional group describes the frames: Per-Frame Functional Groups "
    "Sequence holds no item and Shared Functional Groups Sequence is not set";
}  // namespace FunctionalGroupsTexts

template <class Item>
class FunctionalGroupsRecord {
public:
    FunctionalGroupsRecord() = default;
    FunctionalGroupsRecord(const FunctionalGroupsRecord& other) : m_perFrame(other.m_perFrame)
    {
        if (other.m_pShared)
            m_pShared.reset(new Item(*other.m_pShared));
    }
    // The shared item is replaced by a new copy of the source's (or none); the per-frame
    // array is assigned element by element (in place when the sizes agree).
    FunctionalGroupsRecord& operator=(const FunctionalGroupsRecord& other)
    {
        if (this == &other)
            return *this;
        std::unique_ptr<Item> pShared(other.m_pShared ? new Item(*other.m_pShared) : nullptr);
        m_pShared.swap(pShared);
        m_perFrame = other.m_perFrame;
        return *this;
    }
    // The per-frame arrays pairwise equal, then the shared items both absent or equal.
    bool Equals(const FunctionalGroupsRecord& other) const
    {
        const uint32_t n = m_perFrame.GetSize();
        if (n != other.m_perFrame.GetSize())
            return false;
        for (uint32_t i = 0; i < n; ++i)
            if (!(m_perFrame[i] == other.m_perFrame[i]))
                return false;
        if (!m_pShared || !other.m_pShared)
            return !m_pShared && !other.m_pShared;
        return *m_pShared == *other.m_pShared;
    }
    void FreeMemory()
    {
        m_pShared.reset();
        m_perFrame.FreeMemory();
    }

    // Accessors behind the groups classes' operations.
    bool SetShared(const Item& item)
    {
        AllocateShared();
        *m_pShared = item;
        return true;
    }
    bool GetShared(Item& item) const
    {
        if (!m_pShared)
            return false;
        item = *m_pShared;
        return true;
    }
    void AllocateShared()
    {
        if (!m_pShared)
            m_pShared.reset(new Item());
    }
    void DeleteShared() { m_pShared.reset(); }
    // The array becomes a copy of the argument, resized only when the sizes differ.
    bool SetPerFrame(const Array1D<Item>& items)
    {
        if (&items == &m_perFrame)
            return true;
        if (items.GetSize() != m_perFrame.GetSize()) {
            m_perFrame.FreeMemory();
            if (items.GetSize() && !m_perFrame.SetSize(items.GetSize(), false))
                return false;
        }
        for (uint32_t i = 0; i < items.GetSize(); ++i)
            m_perFrame[i] = items[i];
        return true;
    }
    bool GetPerFrame(Array1D<Item>& items) const
    {
        if (&items == &m_perFrame)
            return true;
        if (items.GetSize() != m_perFrame.GetSize()) {
            items.FreeMemory();
            if (m_perFrame.GetSize() && !items.SetSize(m_perFrame.GetSize(), false))
                return false;
        }
        for (uint32_t i = 0; i < m_perFrame.GetSize(); ++i)
            items[i] = m_perFrame[i];
        return true;
    }

    // The read of both sequences (strict: both required; lenient: what is there is read
    // over what is held), nFrames being the base's Number of Frames after its read. A
    // lenient read of a data set that states a frame count while, afterwards, no
    // functional group describes any frame (no per-frame item, no shared group) is
    // refused: a write would have to make up an item for every frame.
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, uint16_t nFrames)
    {
        const bool bResult = ReadSequences(manager, errorlog, bStrict);
        if (bStrict || nFrames == 0 || !LacksFrameGroups() || !manager.HasAttribute(Tag(0x0028, 0x0008)))
            return bResult;
        errorlog.AddError(DcsString("SQ"), Tag(FunctionalGroupsTexts::kGroup, FunctionalGroupsTexts::kPerFrame),
                          DcsString(FunctionalGroupsTexts::kNoGroups));
        return false;
    }

    // Neither a per-frame item nor a shared group is held.
    bool LacksFrameGroups() const { return !m_pShared && m_perFrame.GetSize() == 0; }

    bool ReadSequences(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        using namespace FunctionalGroupsTexts;
        bool bResult = true;
        const Tag sharedTag(kGroup, kShared);
        AttributeSequence* pShared = nullptr;
        if (!FindAttributeCheckVM<AttributeSequence>(sharedTag, DcsString("SQ"), 1, pShared, manager, errorlog, bStrict,
                                                     "Missing required attribute Shared Functional Groups Sequence",
                                                     "Shared Functional Groups Sequence must have a VM of 1", false,
                                                     false, false) ||
            !pShared) {
            bResult = !bStrict;
        } else if (pShared->GetNumberOfItems() > 0) {
            // More than one item: the first one is the shared group.
            if (pShared->GetNumberOfItems() > 1)
                errorlog.AddWarning(DcsString("SQ"), sharedTag,
                                    DcsString("Shared Functional Groups Sequence must have a VM of 1"));
            AttributeSequence::SequenceItem* pItem = *pShared->Begin();
            if (pItem) {
                AllocateShared();
                ErrorLogPathScope scope(errorlog, sharedTag);
                bResult = bStrict ? m_pShared->SetAttributes(*pItem, errorlog)
                                  : m_pShared->UpdateAttributes(*pItem, errorlog);
            }
        }

        const Tag perFrameTag(kGroup, kPerFrame);
        AttributeSequence* pPerFrame = nullptr;
        if (!FindAttributeCheckVM<AttributeSequence>(perFrameTag, DcsString("SQ"), 1, pPerFrame, manager, errorlog,
                                                     bStrict,
                                                     "Missing required attribute Per-Frame Functional Groups Sequence",
                                                     "Per-Frame Functional Groups Sequence must have a VM of 1", false,
                                                     false, false) ||
            !pPerFrame)
            return bStrict ? false : bResult;

        const uint64_t nItems = pPerFrame->GetNumberOfItems();
        unsigned short nFrames = 0;
        if (AttributeUtils::GetNumberOfFrames(manager, errorlog, nFrames, true) && nFrames != nItems) {
            errorlog.AddError(DcsString("SQ"), perFrameTag, DcsString(kMismatch));
            bResult = false;
        }
        if (nItems == 0) {
            errorlog.AddError(DcsString("SQ"), perFrameTag,
                              DcsString("Per-Frame Functional Groups Sequence must have at least 1 item"));
            return false;
        }
        bool bAllEmpty = true;
        for (AttributeSequence::ItemHandle h = pPerFrame->Begin(); h != pPerFrame->End() && bAllEmpty; ++h)
            bAllEmpty = !*h || (*h)->GetNumberOfAttributes(false, AttributeManager::enumSelectAll) == 0;
        if (bAllEmpty)
            return bResult;
        if (nItems > 0xFFFFFFFFull) {
            errorlog.AddError(DcsString("SQ"), perFrameTag, DcsString(kMismatch));
            return false;
        }
        if (nItems != m_perFrame.GetSize()) {
            m_perFrame.FreeMemory();
            if (!m_perFrame.SetSize(static_cast<uint32_t>(nItems), false)) {
                errorlog.AddError(DcsString("SQ"), perFrameTag,
                                  DcsString("Unable to read Per-Frame Functional Groups Sequence"));
                return false;
            }
        }

        ErrorLogPathScope scope(errorlog, perFrameTag);
        uint32_t i = 0;
        for (AttributeSequence::ItemHandle h = pPerFrame->Begin(); h != pPerFrame->End() && i < m_perFrame.GetSize();
             ++h, ++i) {
            AttributeSequence::SequenceItem* pItem = *h;
            if (!pItem || pItem->GetNumberOfAttributes(false, AttributeManager::enumSelectAll) == 0)
                continue;
            const bool bItem = bStrict ? m_perFrame[i].SetAttributes(*pItem, errorlog)
                                       : m_perFrame[i].UpdateAttributes(*pItem, errorlog);
            bResult = bItem && bResult;
        }
        return bResult;
    }

    // The write with nFrames, the base's Number of Frames.
    bool Write(AttributeManager& manager, ErrorLog& errorlog, uint16_t nFrames)
    {
        using namespace FunctionalGroupsTexts;
        bool bResult = true;
        const Tag sharedTag(kGroup, kShared);
        AttributeSequence* pShared = nullptr;
        if (!manager.FindOrCreateAttribute(sharedTag, pShared, true, false) || !pShared) {
            errorlog.AddError(DcsString("SQ"), sharedTag,
                              DcsString("Unable to save Shared Functional Groups Sequence"));
            bResult = false;
        } else if (m_pShared) {
            if (!pShared->Allocate(1, &manager) || !*pShared->Begin()) {
                errorlog.AddError(DcsString("SQ"), sharedTag,
                                  DcsString("Unable to save Shared Functional Groups Sequence"));
                bResult = false;
            } else {
                ErrorLogPathScope scope(errorlog, sharedTag);
                bResult = m_pShared->GetAttributes(**pShared->Begin(), errorlog);
            }
        }
        if (nFrames == 0)
            return bResult;

        const Tag perFrameTag(kGroup, kPerFrame);
        const uint32_t nElements = m_perFrame.GetSize();
        if (nElements != 0 && nElements != nFrames) {
            errorlog.AddError(DcsString("SQ"), perFrameTag, DcsString(kMismatch));
            return false;
        }
        // Without any group the frames' empty items would describe nothing: refused
        // before they are made.
        if (LacksFrameGroups()) {
            errorlog.AddError(DcsString("SQ"), perFrameTag, DcsString(kNoGroups));
            return false;
        }
        AttributeSequence* pPerFrame = nullptr;
        if (!manager.FindOrCreateAttribute(perFrameTag, pPerFrame, true, false) || !pPerFrame ||
            !pPerFrame->Allocate(nFrames, &manager)) {
            errorlog.AddError(DcsString("SQ"), perFrameTag,
                              DcsString("Unable to save Per-Frame Functional Groups Sequence"));
            return false;
        }
        if (nElements == 0)
            return bResult;

        ErrorLogPathScope scope(errorlog, perFrameTag);
        uint32_t i = 0;
        for (AttributeSequence::ItemHandle h = pPerFrame->Begin(); h != pPerFrame->End() && i < nElements; ++h, ++i)
            bResult = (*h && m_perFrame[i].GetAttributes(**h, errorlog)) && bResult;
        return bResult;
    }

    // The check with nFrames, the base's Number of Frames; hasFrameType tells whether an
    // item holds the frame-type macro (which decides where a pair is checked).
    template <class HasFrameType>
    bool Validate(AttributeManager& manager, ErrorLog& errorlog, uint16_t nFrames, HasFrameType hasFrameType)
    {
        using namespace FunctionalGroupsTexts;
        const Tag sharedTag(kGroup, kShared);
        const Tag perFrameTag(kGroup, kPerFrame);
        if (nFrames == 0) {
            errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0008),
                              DcsString("Multiframe Functional Groups: Number of frames must be greater than 0"));
            return false;
        }
        const uint32_t nElements = m_perFrame.GetSize();
        bool bResult = true;
        if (nElements != 0 && nElements != nFrames) {
            errorlog.AddError(DcsString("SQ"), perFrameTag, DcsString(kMismatch));
            bResult = false;
        }
        if (!m_pShared && nElements == 0) {
            errorlog.AddError(DcsString("SQ"), sharedTag,
                              DcsString("Shared Functional Groups Sequence is required since Per-Frame Functional "
                                        "Groups Sequence is not set"));
            errorlog.AddError(DcsString("SQ"), perFrameTag,
                              DcsString("Per-Frame Functional Groups Sequence is required since Shared Functional "
                                        "Groups Sequence is not set"));
            return false;
        }

        AttributeSequence* pShared = nullptr;
        AttributeManager* pSharedItem = nullptr;
        if (manager.FindAttribute(sharedTag, pShared, false) && pShared && pShared->GetNumberOfItems() > 0)
            pSharedItem = *pShared->Begin();
        AttributeSequence* pPerFrame = nullptr;
        if (!manager.FindAttribute(perFrameTag, pPerFrame, false) || !pPerFrame ||
            pPerFrame->GetNumberOfItems() != nElements)
            pPerFrame = nullptr;  // the frames are then checked with the manager itself

        if (nElements == 0) {
            ErrorLogPathScope scope(errorlog, sharedTag);
            return m_pShared->IsValid(pSharedItem ? *pSharedItem : manager, errorlog) && bResult;
        }

        if (!m_pShared) {
            ErrorLogPathScope scope(errorlog, perFrameTag);
            AttributeSequence::ItemHandle h = pPerFrame ? pPerFrame->Begin() : AttributeSequence::ItemHandle();
            for (uint32_t i = 0; i < nElements; ++i) {
                AttributeManager* pItem = pPerFrame ? *h : &manager;
                bResult = m_perFrame[i].IsValid(pItem ? *pItem : manager, errorlog) && bResult;
                if (pPerFrame)
                    ++h;
            }
            return bResult;
        }

        // Both: each frame's item with the shared one. A shared frame type makes the
        // shared item the manager of every pair.
        const bool bSharedManager = pPerFrame && hasFrameType(*m_pShared);
        ErrorLogPathScope scope(errorlog, bSharedManager ? sharedTag : perFrameTag);
        AttributeSequence::ItemHandle h = pPerFrame ? pPerFrame->Begin() : AttributeSequence::ItemHandle();
        for (uint32_t i = 0; i < nElements; ++i) {
            AttributeManager* pItem = &manager;
            if (bSharedManager)
                pItem = pSharedItem ? pSharedItem : &manager;
            else if (pPerFrame)
                pItem = *h ? static_cast<AttributeManager*>(*h) : &manager;
            bResult = m_pShared->IsOnlyOneNullAndValid(m_perFrame[i], *pItem, errorlog) && bResult;
            if (pPerFrame)
                ++h;
        }
        return bResult;
    }

    std::unique_ptr<Item> m_pShared;  // null: no shared group
    Array1D<Item> m_perFrame;         // element i: the group of frame i + 1
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_FUNCTIONALGROUPSRECORD_H
