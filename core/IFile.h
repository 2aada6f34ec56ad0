#pragma once
// The abstract byte stream through which every encoder and decoder reads and
// writes: name and open mode, per-stream byte order, typed reads and writes of
// single values and arrays, labelled writes announced to trace hooks, text
// lines and words, named values and bulk copies.

#include <cstdint>
#include <map>
#include <string>

#include "core/Filename.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {

// Memory that a read fills from its start, made as the bytes arrive.
class IReadRoom {
public:
    // The start of memory for at least the first nSize bytes of the read; the bytes
    // written before are kept, though the memory may move. Null when the room
    // cannot be had (the memory made before then stays as it was).
    virtual unsigned char* MakeRoom(uint64_t nSize) = 0;

protected:
    ~IReadRoom() = default;
};

class IFile {
public:
    // Open mode bits.
    enum { enumModeRead = 1, enumModeWrite = 2, enumModeReadWrite = 3 };
    // Access directions.
    enum { enumAccessNone = 0, enumAccessRead = 1, enumAccessWrite = 2 };

    IFile();
    virtual ~IFile();
    // Copies mode, byte order, converters, access direction, name and named
    // values (not the scratch buffer).
    IFile& operator=(const IFile& file);

    // Closes, then records the name and the mode.
    virtual bool Open(const Filename& filename, int32_t nMode);
    // Forgets the name, the mode, the byte-order value, the access direction and
    // the named values; keeps the swap flag and converters.
    virtual bool Close();
    // Gives another stream this stream's byte order and named values.
    virtual bool CopySettingsTo(IFile& file) const;
    // Reads 4 bytes: a first byte of 1 selects host order, anything else swapped.
    virtual bool ReadEndianMarker();
    // Writes 0x04030201 in the stream's byte order.
    virtual bool WriteEndianMarker(const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    virtual bool SetNamedValue(const std::string& strName, int32_t nValue);
    virtual bool RemoveNamedValue(const std::string& strName);
    // The stored value, or -1 when the name is absent.
    virtual int32_t GetNamedValue(const std::string& strName) const;

    // Origin 0 beginning, 1 end, 2 current position.
    virtual bool Seek(int64_t nOffset, int32_t nOrigin) = 0;
    virtual bool SeekFromBeginning(int64_t nOffset);
    virtual bool SeekToBeginning();
    virtual bool SeekToEnd();
    virtual bool SeekFromCurrent(int64_t nOffset);
    virtual uint64_t GetCurrentPosition() = 0;
    virtual bool IsEOF() = 0;
    virtual uint64_t GetSize() = 0;
    // True when at least nCount more bytes can be read from the position. Unlike
    // GetSize, a stream that produces its bytes on demand answers this without
    // producing more than position + nCount of them.
    virtual bool HasBytesLeft(uint64_t nCount);
    // True when no byte can be read from the position (position >= size).
    virtual bool IsAtEnd();
    // True for a stream that produces its bytes only as they are asked for (an
    // inflating input): HasBytesLeft then costs producing and holding them, and
    // DiscardConsumed can free what was read.
    virtual bool IsProducedOnDemand() { return false; }
    // Lets the stream free the bytes before the position; seeks back to them fail
    // afterwards. Streams that keep all their bytes ignore it.
    virtual void DiscardConsumed() {}
    // False when fewer than nCount bytes can be left; true when they can be. A
    // stream that holds its bytes answers exactly (HasBytesLeft); one that produces
    // them on demand answers from what it has produced, its limits and the input it
    // has left, without producing more, so that a large value can be read by
    // ReadAndDiscard into memory made for it rather than produced ahead and copied.
    // A true answer can still end in a failed read.
    virtual bool MayHaveBytesLeft(uint64_t nCount) { return HasBytesLeft(nCount); }
    // Reads nCount bytes, then lets the stream free the bytes before the new
    // position (DiscardConsumed). A stream that produces its bytes on demand may
    // produce a large count straight into pDest. A failed read leaves the position
    // where it was, with the bytes after it still readable.
    virtual bool ReadAndDiscard(void* pDest, uint64_t nCount) {
        if (!Read(pDest, nCount)) return false;
        DiscardConsumed();
        return true;
    }
    // ReadAndDiscard into memory made as the bytes arrive. A stream that holds its
    // bytes checks the count (HasBytesLeft) and asks for all the room at once; one
    // that produces them on demand asks for it in steps, each at most twice the
    // bytes it has produced for the read so far (and 2 MiB), so that a count taken
    // from the data (an element length) never has its memory made before its bytes
    // exist. False, the position where it was, when the bytes are not all there or
    // the room cannot be had.
    virtual bool ReadGrowing(IReadRoom& room, uint64_t nCount);
    // True once the stream has stopped on damage rather than at its end (a corrupt
    // or cut-short compressed stream, for one): its reads fail from there on and
    // IsAtEnd answers true, so a read loop that stops at the end asks this to tell
    // a complete stream from one whose rest is lost. GetFailureText says why
    // (empty while the stream has not failed).
    virtual bool HasFailed() const { return false; }
    virtual std::string GetFailureText() const { return std::string(); }
    virtual bool Resize(uint64_t nSize) = 0;
    virtual bool IsMemoryFile() const = 0;

    // Trace hooks announced by the labelled writes; the defaults set the result to 0.
    virtual void OnWriteValue(int32_t nTypeCode, const std::string& strLabel, int32_t* pResult);
    virtual void OnWriteArray(int32_t nTypeCode, uint64_t nCount, const std::string& strLabel, uint64_t nExtra,
                              int32_t* pResult);

    // Moves nCount bytes from the current position into another stream (opened
    // for reading and writing first when it is not writable); this stream's
    // position is restored.
    virtual bool ReadIntoBuffer(IFile& buffer, uint64_t nCount);
    // Writes the whole content of the source at this stream's position.
    virtual bool CopyFrom(IFile& source);
    // Reads nCount bytes without moving the position.
    virtual bool Peek(void* pDest, uint64_t nCount);
    virtual bool WriteChunk(const void* pSource, uint64_t nCount);
    // Whether the stream may keep a reference to the bytes given to WriteLasting
    // instead of copying them.
    virtual bool KeepsLastingBytes() const { return false; }
    // Writes nCount raw bytes that stay valid and unchanged as long as the stream
    // is in use (an object's own pixel buffers), so that a stream that keeps
    // lasting bytes may refer to them where they lie. The default copies (Write).
    virtual bool WriteLasting(const void* pSource, uint64_t nCount) { return Write(pSource, nCount); }

    // Raw input and output of exactly nCount bytes.
    virtual bool Read(void* pDest, uint64_t nCount) = 0;
    virtual bool Write(const void* pSource, uint64_t nCount) = 0;
    // Called when the access direction changes.
    virtual void OnModeChange() = 0;

    bool CanRead() const { return (m_nOpenMode & enumModeRead) != 0; }
    bool CanWrite() const { return (m_nOpenMode & enumModeWrite) != 0; }
    int32_t GetOpenMode() const { return m_nOpenMode; }
    const Filename& GetFilename() const { return m_filename; }

    // 0 selects host byte order, any other value swapped (big-endian) order.
    void SetEndian(int32_t nEndian);
    int32_t GetEndian() const { return m_nEndian; }
    bool IsSwapping() const { return m_bSwap; }

    void SetAccessMode(int32_t nDirection) {
        if (nDirection != m_nAccess) {
            OnModeChange();
            m_nAccess = nDirection;
        }
    }
    int32_t GetAccessMode() const { return m_nAccess; }

    // Typed reads: the value is converted from the stream's byte order.
    bool Read(char& v);
    bool Read(signed char& v);
    bool Read(unsigned char& v);
    bool Read(bool& v);
    bool Read(short& v);
    bool Read(unsigned short& v);
    bool Read(int& v);
    bool Read(unsigned int& v);
    bool Read(long& v);
    bool Read(unsigned long& v);
    bool Read(float& v);
    bool Read(double& v);

    bool Read(char* p, uint64_t nCount);
    bool Read(signed char* p, uint64_t nCount);
    bool Read(unsigned char* p, uint64_t nCount);
    bool Read(bool* p, uint64_t nCount);
    bool Read(short* p, uint64_t nCount);
    bool Read(unsigned short* p, uint64_t nCount);
    bool Read(int* p, uint64_t nCount);
    bool Read(unsigned int* p, uint64_t nCount);
    bool Read(long* p, uint64_t nCount);
    bool Read(unsigned long* p, uint64_t nCount);
    bool Read(float* p, uint64_t nCount);
    bool Read(double* p, uint64_t nCount);

    // Typed writes: the value is written in the stream's byte order. The label
    // and the result pointer only go to the trace hooks.
    bool Write(const char& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const signed char& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const unsigned char& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const bool& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const short& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const unsigned short& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const int& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const unsigned int& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const long& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const unsigned long& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const float& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);
    bool Write(const double& v, const std::string& strLabel = std::string(), int32_t* pResult = nullptr);

    bool Write(const char* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const signed char* p, uint64_t nCount, const std::string& strLabel = std::string(),
               uint64_t nExtra = 0, int32_t* pResult = nullptr);
    bool Write(const unsigned char* p, uint64_t nCount, const std::string& strLabel = std::string(),
               uint64_t nExtra = 0, int32_t* pResult = nullptr);
    bool Write(const bool* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const short* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const unsigned short* p, uint64_t nCount, const std::string& strLabel = std::string(),
               uint64_t nExtra = 0, int32_t* pResult = nullptr);
    bool Write(const int* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const unsigned int* p, uint64_t nCount, const std::string& strLabel = std::string(),
               uint64_t nExtra = 0, int32_t* pResult = nullptr);
    bool Write(const long* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const unsigned long* p, uint64_t nCount, const std::string& strLabel = std::string(),
               uint64_t nExtra = 0, int32_t* pResult = nullptr);
    bool Write(const float* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);
    bool Write(const double* p, uint64_t nCount, const std::string& strLabel = std::string(), uint64_t nExtra = 0,
               int32_t* pResult = nullptr);

    // Text input, one byte at a time.
    bool ReadWord(std::string& strWord);
    bool ReadToken(std::string& strText, char cDelimiter);
    bool ReadLine(std::string& strLine);
    // Text output.
    bool WriteWord(const std::string& strWord, const std::string& strLabel = std::string(),
                   int32_t* pResult = nullptr);
    bool WriteWord(const std::string& strWord, char cSeparator, const std::string& strLabel = std::string(),
                   int32_t* pResult = nullptr);
    bool WriteLine(const std::string& strLine, const std::string& strLabel = std::string(),
                   int32_t* pResult = nullptr, bool bCarriageReturn = false);

    // Converters of the current byte order.
    struct Converters {
        uint8_t (*pfnValue8)(const void*);
        uint16_t (*pfnValue16)(const void*);
        uint32_t (*pfnValue32)(const void*);
        uint64_t (*pfnValue64)(const void*);
        void (*pfnInPlace8)(void*);
        void (*pfnInPlace16)(void*);
        void (*pfnInPlace32)(void*);
        void (*pfnInPlace64)(void*);
    };

protected:
    // Installs host (false) or swapped (true) converters.
    void InstallConverters(bool bSwap);
    // Typed helpers shared by the overloads.
    template <typename T>
    bool ReadValue(T& v);
    template <typename T>
    bool ReadArray(T* p, uint64_t nCount);
    template <typename T>
    bool WriteValue(const T& v, int32_t nTypeCode, const std::string& strLabel, int32_t* pResult);
    template <typename T>
    bool WriteArray(const T* p, uint64_t nCount, int32_t nTypeCode, const std::string& strLabel, uint64_t nExtra,
                    int32_t* pResult);
    bool ReadBoolArray(bool* p, uint64_t nCount);
    bool WriteBoolArray(const bool* p, uint64_t nCount, const std::string& strLabel, uint64_t nExtra,
                        int32_t* pResult);
    // One byte through the raw read after the readable test; false at the end.
    bool ReadTextByte(char& c);

    int32_t m_nAccess;
    int32_t m_nOpenMode;
    Filename m_filename;
    int32_t m_nEndian;
    std::map<std::string, int32_t> m_mapNamedValues;
    bool m_bSwap;
    Converters m_converters;
    MemoryBuffer m_scratch;

private:
    IFile(const IFile&) = delete;
};

}  // namespace ZORVA
