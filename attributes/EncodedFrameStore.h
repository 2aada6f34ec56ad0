// A stream written into memory is written twice: a measuring pass gives its
// exact size, so that the memory is allocated once, then the bytes are written
// into place. Encoding frames is the costly part of encapsulated pixel data, so
// the measuring pass keeps the frames it encodes here (one entry per
// encapsulated pixel data element, in the order the elements are written) and
// the writing pass copies them into place instead of encoding them again.
//
// The store travels with the stream: a stream that carries one derives from
// EncodedFrameCarrier, and the pixel data writer finds it with
// FindEncodedFrameStore.
#ifndef ZORVA_ATTRIBUTES_ENCODEDFRAMESTORE_H
#define ZORVA_ATTRIBUTES_ENCODEDFRAMESTORE_H

#include <cstdint>
#include <deque>
#include <vector>

#include "core/DummyFile.h"
#include "core/IFile.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {

class EncodedFrameStore {
public:
    // The encoded frames of one pixel data element.
    struct Element {
        const void* pOwner = nullptr;     // the pixel data that encoded them
        std::vector<MemoryBuffer> vFrames;  // frame by frame, each exactly its stream
    };

    EncodedFrameStore() = default;
    EncodedFrameStore(const EncodedFrameStore&) = delete;
    EncodedFrameStore& operator=(const EncodedFrameStore&) = delete;

    // Measuring pass: a new element of nFrames empty frames for the owner.
    Element& Keep(const void* pOwner, std::uint32_t nFrames);
    // Writing pass: the next element when it belongs to the owner and holds
    // nFrames frames, else null (the writer then encodes as usual).
    Element* Take(const void* pOwner, std::uint32_t nFrames);
    // Switches from keeping to taking, from the first element on.
    void StartTaking() { m_bTaking = true; m_nNext = 0; }

    bool IsTaking() const { return m_bTaking; }
    bool IsEmpty() const { return m_elements.empty(); }

private:
    std::deque<Element> m_elements;  // never moved once made
    std::size_t m_nNext = 0;
    bool m_bTaking = false;
};

// A stream that carries a store.
class EncodedFrameCarrier {
public:
    explicit EncodedFrameCarrier(EncodedFrameStore& store) : m_store(store) {}
    virtual ~EncodedFrameCarrier() = default;
    EncodedFrameStore& GetEncodedFrameStore() { return m_store; }

private:
    EncodedFrameStore& m_store;
};

// The store the stream carries, or null.
EncodedFrameStore* FindEncodedFrameStore(IFile& file);

// A stream that sends on what it is given as it goes (a C-STORE cut into PDUs as the
// data set is written): the pixel data writer encodes its frames on the codec pool a
// few frames per thread ahead of the stream and writes each, in frame order, as soon as
// it is encoded, so that sending and encoding overlap and the encoded frames are never
// all held at once. A write the stream refuses stops the encoding.
class FrameStreamingSink {
public:
    virtual ~FrameStreamingSink() = default;
};

inline bool IsFrameStreamingSink(IFile& file) { return dynamic_cast<FrameStreamingSink*>(&file) != nullptr; }

// The measuring pass: counts the bytes (as DummyFile) and keeps the frames.
class MeasuringStream : public DummyFile, public EncodedFrameCarrier {
public:
    explicit MeasuringStream(EncodedFrameStore& store) : EncodedFrameCarrier(store) {}
};

// The writing pass: every byte goes to the target stream at its position; the
// frames come from the store. Byte order and the typed writes are this
// stream's own.
class StoreForwardingStream : public IFile, public EncodedFrameCarrier {
public:
    using IFile::Read;
    using IFile::Write;

    StoreForwardingStream(IFile& target, EncodedFrameStore& store);

    bool Seek(int64_t nOffset, int32_t nOrigin) override { return m_target.Seek(nOffset, nOrigin); }
    uint64_t GetCurrentPosition() override { return m_target.GetCurrentPosition(); }
    bool IsEOF() override { return m_target.IsEOF(); }
    uint64_t GetSize() override { return m_target.GetSize(); }
    bool Resize(uint64_t nSize) override { return m_target.Resize(nSize); }
    bool IsMemoryFile() const override { return m_target.IsMemoryFile(); }
    bool Read(void* pDest, uint64_t nCount) override { return m_target.Read(pDest, nCount); }
    bool Write(const void* pSource, uint64_t nCount) override { return m_target.Write(pSource, nCount); }
    void OnModeChange() override {}

private:
    IFile& m_target;
};

}  // namespace ZORVA

#endif
