// Encapsulated pixel data: the value of an undefined-length Pixel Data element in an
// encapsulated transfer syntax. It is a run of items (FFFE,E000): the first holds the
// Basic Offset Table (little-endian 32-bit offsets of each frame's first item, counted
// from the first byte of the first fragment item; it may be empty), every further one a
// fragment of compressed data, up to the sequence delimitation item (FFFE,E0DD).
//
// Parsing turns the value into frames, each frame the fragments of one codestream: a
// fragment starts a new frame when the codec says it opens a codestream; one that does
// not continues the frame before it. Whether the fragments joined are indeed one
// codestream is for the decoding to find: a fragment after its end that holds more than
// padding fails the frame (a damaged start marker or garbage otherwise passes unseen), so
// the reader tells where each fragment begins in the frame. Frames without a byte of
// data are not listed. The offset table is read and checked against the items (a length
// that is a multiple of 4, offsets rising from 0, each at the start of an item); one that
// does not match is reported with a warning. It does not decide the frames: writers
// differ in what they put there (an entry per fragment, an entry per frame, none), while
// the codestream starts are in the data itself.
//
// ParseEncapsulatedPixelData works on a value held in memory and refers to the fragments
// by offset (no byte is copied); EncapsulatedFrameReader reads the same frames from a
// stream one at a time, holding one frame's compressed bytes. Both check every length
// against the bytes that are there and report malformed items in the ErrorLog (with the
// tag (7FE0,0010) and the given VR text) with the same messages.
#ifndef ZORVA_MEMORY_PIXELENCAPSULATION_H
#define ZORVA_MEMORY_PIXELENCAPSULATION_H

#include <cstdint>
#include <vector>

#include "core/DcsString.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {

class ErrorLog;
class IFile;
class PixelCodec;

/// The bytes of one fragment item's value: nLength bytes from nOffset of the value.
struct EncapsulatedFragment
{
    std::uint64_t nOffset = 0;
    std::uint32_t nLength = 0;
};

/// One frame: fragments [nFirstFragment, nFirstFragment + nFragments).
struct EncapsulatedFrame
{
    std::uint32_t nFirstFragment = 0;
    std::uint32_t nFragments = 0;
    std::uint64_t nSize = 0;  ///< the bytes of its fragments together
};

/// A parsed encapsulated value.
struct EncapsulatedPixelData
{
    std::vector<std::uint32_t> offsetTable;      ///< the Basic Offset Table's entries
    bool bOffsetTableMatches = false;            ///< the table is not empty and matches the items
    std::vector<EncapsulatedFragment> fragments; ///< every fragment item, in order
    std::vector<EncapsulatedFrame> frames;       ///< the frames, in order
    bool bDelimited = false;                     ///< ended by the sequence delimitation item
};

/// The item checks and frame boundaries shared by the parser and the stream reader. It
/// is told each item header in turn and says what to do with it.
class EncapsulationItems
{
public:
    enum Step
    {
        OffsetTable, ///< the first item: the Basic Offset Table, its value follows
        Fragment,    ///< a fragment item, its value follows
        End,         ///< the sequence delimitation item
        Malformed    ///< reported in the log; parsing stops
    };

    EncapsulationItems(const PixelCodec& codec, ErrorLog& errorlog, const DcsString& strVR);

    /// An item header; nBytesLeft is the count of bytes after the header (only for checks
    /// and messages).
    Step Header(std::uint16_t nGroup, std::uint16_t nElement, std::uint32_t nLength, std::uint64_t nBytesLeft);
    /// An item header could not be read (fewer than 8 bytes left, or a read failure).
    void HeaderUnreadable();
    /// The offset table's value (after Header answered OffsetTable).
    void SetOffsetTable(const unsigned char* pData, std::uint32_t nLength);
    /// The fragment's value (after Header answered Fragment): true when it opens a codestream.
    bool StartsFrame(const unsigned char* pData, std::uint32_t nLength);
    /// After the last item: checks the offsets not met; the table's entries.
    void Finish();

    const std::vector<std::uint32_t>& GetOffsetTable() const { return m_offsets; }
    bool OffsetTableMatches() const { return m_bTableUsable && !m_offsets.empty(); }

private:
    void RejectOffsetTable();

    const PixelCodec& m_codec;
    ErrorLog& m_errorlog;
    DcsString m_strVR;
    std::vector<std::uint32_t> m_offsets;
    bool m_bTableUsable = true;
    std::size_t m_nNextOffset = 0;       ///< the next table entry to meet
    std::uint64_t m_nItemOffset = 0;     ///< offset of the current fragment item (from the first)
    std::uint64_t m_nNextItemOffset = 0; ///< offset of the item after it
    bool m_bFirstItem = true;
};

/// Parses the encapsulated value of nSize bytes at pData (the bytes after the element's
/// length field, the delimitation item included when present). True when the value is
/// well formed; a value that ends without the delimitation item is accepted. On false
/// the log says why and out holds what was parsed before the fault.
bool ParseEncapsulatedPixelData(const unsigned char* pData, std::uint64_t nSize, const PixelCodec& codec,
                                EncapsulatedPixelData& out, ErrorLog& errorlog, const DcsString& strVR);

/// Reads the frames of an encapsulated value from a stream standing at its first item,
/// one at a time; each frame's fragments are gathered in one buffer that is reused.
class EncapsulatedFrameReader
{
public:
    EncapsulatedFrameReader(IFile& file, const PixelCodec& codec, ErrorLog& errorlog, const DcsString& strVR);

    /// Reads the Basic Offset Table item. False when it is malformed or unreadable.
    /// bEnded: the value ended where the table was due (a delimitation item first).
    bool ReadOffsetTable(bool& bEnded);
    /// The next frame: its compressed bytes are the first nSize bytes of the buffer, valid
    /// until the next call. False at the end of the value or on a fault (Failed()). A frame
    /// is handed out once the item after it has been read (it may continue the frame): a
    /// malformed item there ends the reading without that frame.
    bool Next(const MemoryBuffer*& pFrame, std::uint64_t& nSize);
    bool Failed() const { return m_bFailed; }
    /// Where the frame handed out by the last Next lies in the stream: the position of
    /// its first fragment's value, and the count of fragments it was gathered from (its
    /// bytes are the stream's nSize bytes from that position when the count is 1).
    std::uint64_t GetFrameOffset() const { return m_nReturnedStart; }
    std::uint32_t GetFrameFragments() const
    {
        return m_nReturned > 0 ? static_cast<std::uint32_t>(m_returnedStarts.size() + 1) : 0;
    }
    /// Where the second and later fragments of that frame begin within its bytes, rising
    /// (empty for a frame of one fragment); valid until the next call of Next.
    const std::vector<std::uint64_t>& GetFragmentStarts() const { return m_returnedStarts; }
    /// The offset table's entries.
    const std::vector<std::uint32_t>& GetOffsetTable() const { return m_items.GetOffsetTable(); }

private:
    bool ReadItemHeader(std::uint16_t& nGroup, std::uint16_t& nElement, std::uint32_t& nLength);
    bool ReadValue(std::uint64_t nAt, std::uint32_t nLength);

    IFile& m_file;
    ErrorLog& m_errorlog;
    DcsString m_strVR;
    EncapsulationItems m_items;
    MemoryBuffer m_buffer;
    std::uint64_t m_nPending = 0; ///< bytes of the frame being gathered
    std::uint64_t m_nReturned = 0;///< bytes of the frame handed out by the last Next
    std::uint32_t m_nCarry = 0;   ///< bytes of the fragment read ahead, after the returned frame
    bool m_bCarry = false;
    std::uint64_t m_nPendingStart = 0;  ///< stream position of the gathered frame's first value
    bool m_bPendingStarted = false;     ///< the gathered frame has its first fragment
    std::uint64_t m_nCarryStart = 0;
    std::uint64_t m_nReturnedStart = 0;
    std::vector<std::uint64_t> m_pendingStarts;  ///< of the gathered frame's later fragments
    std::vector<std::uint64_t> m_returnedStarts; ///< of the frame handed out
    bool m_bEnded = false;
    bool m_bFailed = false;
};

/// Writing an encapsulated value: the undefined length and an empty offset table, one
/// item per fragment (padded to even length), the delimitation item. Each answers the
/// stream's result; a fragment above 0xFFFFFFFE bytes is refused with a message. A
/// fragment's bytes that stay as they are while the stream is in use are given to it as
/// lasting bytes (bLasting: a stream that keeps them refers to them where they lie).
bool WriteEncapsulationStart(IFile& file);
bool WriteEncapsulatedFragment(IFile& file, const unsigned char* pData, std::uint64_t nSize, ErrorLog& errorlog,
                               const DcsString& strVR, bool bLasting = false);
bool WriteEncapsulationEnd(IFile& file);

} // namespace ZORVA

#endif
