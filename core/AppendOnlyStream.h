// A write-only stream that only grows at its end: what is written may already have
// gone on (to a socket, into a list of pieces), so a seek anywhere but to the end
// fails, and so does every read. The stream's size is what was written.
#ifndef ZORVA_CORE_APPENDONLYSTREAM_H
#define ZORVA_CORE_APPENDONLYSTREAM_H

#include <cstdint>

#include "core/IFile.h"

namespace ZORVA {

class AppendOnlyStream : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    bool Seek(int64_t nOffset, int32_t nOrigin) override
    {
        int64_t nBase = 0;
        if (nOrigin == 1 || nOrigin == 2) nBase = static_cast<int64_t>(m_nSize);
        return nOffset >= -nBase && static_cast<uint64_t>(nBase + nOffset) == m_nSize;
    }
    uint64_t GetCurrentPosition() override { return m_nSize; }
    bool IsEOF() override { return true; }
    uint64_t GetSize() override { return m_nSize; }
    bool Resize(uint64_t) override { return false; }
    bool IsMemoryFile() const override { return false; }
    bool Read(void*, uint64_t) override { return false; }
    void OnModeChange() override {}

protected:
    uint64_t m_nSize = 0;  // the bytes written
};

}  // namespace ZORVA

#endif  // ZORVA_CORE_APPENDONLYSTREAM_H
