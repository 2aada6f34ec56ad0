// Encapsulated pixel data: parsing the items into frames, reading them from a stream,
// and writing them.
#include "memory/PixelEncapsulation.h"

#include <cinttypes>
#include <cstring>

#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/Tag.h"
#include "memory/PixelCodecs.h"

namespace ZORVA {

namespace {

const Tag g_tagPixelItems(0x7FE0, 0x0010);
const std::uint16_t g_nItemGroup = 0xFFFE;
const std::uint16_t g_nItem = 0xE000;
const std::uint16_t g_nDelimiter = 0xE0DD;
const std::uint32_t g_nUndefined = 0xFFFFFFFFu;

std::uint16_t Little16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Little32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Only for messages: on a stream that inflates on demand this inflates to its end.
std::uint64_t BytesLeft(IFile& file)
{
    const std::uint64_t nPos = file.GetCurrentPosition();
    const std::uint64_t nSize = file.GetSize();
    return nPos < nSize ? nSize - nPos : 0;
}

} // namespace

// ---------------------------------------------------------------- item checks

EncapsulationItems::EncapsulationItems(const PixelCodec& codec, ErrorLog& errorlog, const DcsString& strVR)
    : m_codec(codec), m_errorlog(errorlog), m_strVR(strVR)
{
}

EncapsulationItems::Step EncapsulationItems::Header(std::uint16_t nGroup, std::uint16_t nElement,
                                                    std::uint32_t nLength, std::uint64_t nBytesLeft)
{
    DcsString strMessage;
    const bool bDelimiter = nGroup == g_nItemGroup && nElement == g_nDelimiter;
    if (m_bFirstItem) {
        // The first item is taken for the offset table whatever its tag; a delimitation
        // item there ends a value without fragments.
        m_bFirstItem = false;
        if (bDelimiter) return End;
        if (nLength > nBytesLeft) {
            FormatString(strMessage,
                         "Basic offset table length (%u) exceeds the bytes left in the stream (%" PRIu64 ")", nLength,
                         nBytesLeft);
            m_errorlog.AddError(m_strVR, g_tagPixelItems, strMessage);
            return Malformed;
        }
        return OffsetTable;
    }
    if (bDelimiter) return End;
    if (nGroup != g_nItemGroup || nElement != g_nItem) {
        FormatString(strMessage, "Expected sequence item header tag not found H-Tag[%0Xd,%0Xd] T[%0Xd,%0Xd]",
                     unsigned(g_nItemGroup), unsigned(g_nItem), unsigned(nGroup), unsigned(nElement));
        m_errorlog.AddError(m_strVR, g_tagPixelItems, strMessage);
        return Malformed;
    }
    if (nLength == g_nUndefined) {
        m_errorlog.AddError(m_strVR, g_tagPixelItems, DcsString("Fragment with undefined length"));
        return Malformed;
    }
    if (nLength > nBytesLeft) {
        FormatString(strMessage,
                     "Compressed pixel data length (%" PRIu64 ") exceeds the bytes left in the stream (%" PRIu64 ")",
                     std::uint64_t(nLength), nBytesLeft);
        m_errorlog.AddError(m_strVR, g_tagPixelItems, strMessage);
        return Malformed;
    }
    m_nItemOffset = m_nNextItemOffset;
    m_nNextItemOffset += 8u + std::uint64_t(nLength);
    return Fragment;
}

void EncapsulationItems::HeaderUnreadable()
{
    m_errorlog.AddError(m_strVR, g_tagPixelItems,
                        DcsString(m_bFirstItem ? "Could not read the basic offset table item"
                                               : "Could not read an encapsulated pixel data item"));
    m_bFirstItem = false;
}

void EncapsulationItems::SetOffsetTable(const unsigned char* pData, std::uint32_t nLength)
{
    m_offsets.clear();
    m_nNextOffset = 0;
    if (nLength == 0) return;
    if (nLength % 4 != 0 || !pData) {
        RejectOffsetTable();
        return;
    }
    m_offsets.reserve(nLength / 4);
    for (std::uint32_t i = 0; i < nLength; i += 4) m_offsets.push_back(Little32(pData + i));
    // Each frame has at least its item header: the offsets rise from 0.
    if (m_offsets[0] != 0) RejectOffsetTable();
    for (std::size_t i = 1; i < m_offsets.size() && m_bTableUsable; ++i)
        if (m_offsets[i] <= m_offsets[i - 1]) RejectOffsetTable();
}

bool EncapsulationItems::StartsFrame(const unsigned char* pData, std::uint32_t nLength)
{
    if (m_bTableUsable && m_nNextOffset < m_offsets.size()) {
        if (m_offsets[m_nNextOffset] < m_nItemOffset)
            RejectOffsetTable(); // an offset inside an item
        else if (m_offsets[m_nNextOffset] == m_nItemOffset)
            ++m_nNextOffset;
    }
    return m_codec.StartsFrame(pData, nLength);
}

void EncapsulationItems::Finish()
{
    if (m_bTableUsable && m_nNextOffset < m_offsets.size()) RejectOffsetTable(); // offsets past the items
}

void EncapsulationItems::RejectOffsetTable()
{
    if (!m_bTableUsable) return;
    m_bTableUsable = false;
    m_errorlog.AddWarning(m_strVR, g_tagPixelItems,
                          DcsString("Basic offset table does not match the fragment items; it is ignored"));
}

// ---------------------------------------------------------------- value in memory

bool ParseEncapsulatedPixelData(const unsigned char* pData, std::uint64_t nSize, const PixelCodec& codec,
                                EncapsulatedPixelData& out, ErrorLog& errorlog, const DcsString& strVR)
{
    out = EncapsulatedPixelData();
    EncapsulationItems items(codec, errorlog, strVR);
    if (!pData) nSize = 0;
    std::uint64_t nPos = 0;
    bool bFirst = true;
    EncapsulatedFrame frame;
    bool bResult = true;
    for (;;) {
        const std::uint64_t nLeft = nSize - nPos;
        if (!bFirst && nLeft == 0) break; // the value ends without the delimitation item
        if (nLeft < 8) {
            items.HeaderUnreadable();
            bResult = false;
            break;
        }
        const std::uint16_t nGroup = Little16(pData + nPos);
        const std::uint16_t nElement = Little16(pData + nPos + 2);
        const std::uint32_t nLength = Little32(pData + nPos + 4);
        nPos += 8;
        bFirst = false;
        const EncapsulationItems::Step step = items.Header(nGroup, nElement, nLength, nSize - nPos);
        if (step == EncapsulationItems::End) {
            out.bDelimited = true;
            break;
        }
        if (step == EncapsulationItems::Malformed) {
            bResult = false;
            break;
        }
        if (step == EncapsulationItems::OffsetTable) {
            items.SetOffsetTable(pData + nPos, nLength);
        } else {
            const bool bStarts = items.StartsFrame(pData + nPos, nLength);
            const std::uint32_t nIndex = static_cast<std::uint32_t>(out.fragments.size());
            EncapsulatedFragment fragment;
            fragment.nOffset = nPos;
            fragment.nLength = nLength;
            out.fragments.push_back(fragment);
            if (frame.nSize > 0 && bStarts) {
                out.frames.push_back(frame);
                frame = EncapsulatedFrame();
            }
            if (frame.nFragments == 0) frame.nFirstFragment = nIndex;
            ++frame.nFragments;
            frame.nSize += nLength;
        }
        nPos += nLength;
    }
    if (frame.nSize > 0) out.frames.push_back(frame);
    if (bResult) items.Finish();
    out.offsetTable = items.GetOffsetTable();
    out.bOffsetTableMatches = bResult && items.OffsetTableMatches();
    return bResult;
}

// ---------------------------------------------------------------- value in a stream

EncapsulatedFrameReader::EncapsulatedFrameReader(IFile& file, const PixelCodec& codec, ErrorLog& errorlog,
                                                 const DcsString& strVR)
    : m_file(file), m_errorlog(errorlog), m_strVR(strVR), m_items(codec, errorlog, strVR)
{
}

bool EncapsulatedFrameReader::ReadItemHeader(std::uint16_t& nGroup, std::uint16_t& nElement, std::uint32_t& nLength)
{
    return m_file.Read(nGroup) && m_file.Read(nElement) && m_file.Read(nLength);
}

bool EncapsulatedFrameReader::ReadValue(std::uint64_t nAt, std::uint32_t nLength)
{
    const std::uint64_t nNeeded = nAt + nLength;
    if (m_buffer.GetSize() < nNeeded) {
        // A frame gathered from several fragments grows the buffer geometrically and
        // keeps its bytes; a value read at the start has nothing before it to keep.
        std::uint64_t nGrow = nNeeded;
        if (nAt > 0 && nGrow < m_buffer.GetSize() + m_buffer.GetSize() / 2) nGrow = m_buffer.GetSize() + m_buffer.GetSize() / 2;
        const bool bGrown = nAt == 0 ? m_buffer.GrowTo(nNeeded)
                                     : m_buffer.GrowToSafe(nGrow) || (nGrow != nNeeded && m_buffer.GrowToSafe(nNeeded));
        if (!bGrown) {
            m_errorlog.AddError(m_strVR, g_tagPixelItems,
                                DcsString("Could not allocate a buffer for the compressed pixel data"));
            return false;
        }
    }
    if (nLength > 0 && !m_file.Read(m_buffer.GetData() + nAt, nLength)) {
        m_errorlog.AddError(m_strVR, g_tagPixelItems, DcsString("Could not read the compressed pixel data"));
        return false;
    }
    return true;
}

bool EncapsulatedFrameReader::ReadOffsetTable(bool& bEnded)
{
    bEnded = false;
    std::uint16_t nGroup = 0, nElement = 0;
    std::uint32_t nLength = 0;
    if (!ReadItemHeader(nGroup, nElement, nLength)) {
        m_items.HeaderUnreadable();
        m_bFailed = true;
        return false;
    }
    const std::uint64_t nLeft = m_file.HasBytesLeft(nLength) ? nLength : BytesLeft(m_file);
    switch (m_items.Header(nGroup, nElement, nLength, nLeft)) {
    case EncapsulationItems::End:
        bEnded = m_bEnded = true;
        m_items.Finish();
        return true;
    case EncapsulationItems::OffsetTable: break;
    default: m_bFailed = true; return false;
    }
    if (!ReadValue(0, nLength)) {
        m_bFailed = true;
        return false;
    }
    m_items.SetOffsetTable(m_buffer.GetData(), nLength);
    return true;
}

bool EncapsulatedFrameReader::Next(const MemoryBuffer*& pFrame, std::uint64_t& nSize)
{
    pFrame = nullptr;
    nSize = 0;
    if (m_bFailed) return false;
    if (m_bCarry) {
        // The fragment read ahead opens the next frame: it moves to the buffer's start.
        if (m_nCarry > 0) std::memmove(m_buffer.GetData(), m_buffer.GetData() + m_nReturned, m_nCarry);
        m_nPending = m_nCarry;
        m_nPendingStart = m_nCarryStart;
        m_bPendingStarted = true;
        m_bCarry = false;
    }
    m_nReturned = 0;
    bool bDone = false;
    while (!m_bEnded && !bDone) {
        if (m_file.IsAtEnd()) {
            m_bEnded = true; // the value ends without the delimitation item
            break;
        }
        std::uint16_t nGroup = 0, nElement = 0;
        std::uint32_t nLength = 0;
        if (!ReadItemHeader(nGroup, nElement, nLength)) {
            m_items.HeaderUnreadable();
            m_bFailed = true;
            return false;
        }
        const std::uint64_t nLeft =
            nLength == g_nUndefined || m_file.HasBytesLeft(nLength) ? nLength : BytesLeft(m_file);
        switch (m_items.Header(nGroup, nElement, nLength, nLeft)) {
        case EncapsulationItems::End: m_bEnded = true; continue;
        case EncapsulationItems::Fragment: break;
        default: m_bFailed = true; return false;
        }
        const std::uint64_t nAt = m_file.GetCurrentPosition();
        if (!ReadValue(m_nPending, nLength)) {
            m_bFailed = true;
            return false;
        }
        if (m_items.StartsFrame(m_buffer.GetData() + m_nPending, nLength) && m_nPending > 0) {
            m_nCarry = nLength;
            m_nCarryStart = nAt;
            m_bCarry = true;
            bDone = true;
        } else {
            if (!m_bPendingStarted) m_nPendingStart = nAt;
            else m_pendingStarts.push_back(m_nPending);
            m_bPendingStarted = true;
            m_nPending += nLength;
        }
    }
    if (m_bEnded && !bDone) m_items.Finish();
    if (m_nPending == 0) return false;
    m_nReturned = m_nPending;
    m_nReturnedStart = m_nPendingStart;
    m_returnedStarts.swap(m_pendingStarts);
    m_pendingStarts.clear();
    m_nPending = 0;
    m_bPendingStarted = false;
    pFrame = &m_buffer;
    nSize = m_nReturned;
    return true;
}

// ---------------------------------------------------------------- writing

bool WriteEncapsulationStart(IFile& file)
{
    const std::uint32_t nZero = 0;
    return file.Write(g_nUndefined, "Flag Encapsulated Pixel Data") && file.Write(g_nItemGroup, "Group") &&
           file.Write(g_nItem, "Element") && file.Write(nZero);
}

bool WriteEncapsulatedFragment(IFile& file, const unsigned char* pData, std::uint64_t nSize, ErrorLog& errorlog,
                               const DcsString& strVR, bool bLasting)
{
    if (nSize > 0xFFFFFFFEull) {
        errorlog.AddError(strVR, g_tagPixelItems,
                          DcsString("Size of compressed data exceeds the maximum 0xFFFFFFFE bytes"));
        return false;
    }
    const std::uint32_t nItemLength = static_cast<std::uint32_t>(nSize + (nSize & 1));
    if (!file.Write(g_nItemGroup, "Group") || !file.Write(g_nItem, "Element") || !file.Write(nItemLength, "Data size"))
        return false;
    if (nSize > 0 && !(bLasting ? file.WriteLasting(pData, nSize) : file.Write(pData, nSize, "Pixel Data")))
        return false;
    if (nSize & 1) {
        const std::uint8_t nPad = 0;
        if (!file.Write(nPad, "Null padding")) return false;
    }
    return true;
}

bool WriteEncapsulationEnd(IFile& file)
{
    const std::uint32_t nZero = 0;
    return file.Write(g_nItemGroup, "Group") && file.Write(g_nDelimiter, "Element") && file.Write(nZero);
}

} // namespace ZORVA
