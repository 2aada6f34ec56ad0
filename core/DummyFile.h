#pragma once
// Byte stream that stores nothing.

#include <string>

#include "core/IFile.h"

namespace ZORVA {

// A sink that stores nothing and only counts: measures the exact encoded size
// of a message before the real buffer is reserved.
class DummyFile : public IFile {
public:
    using IFile::Read;
    using IFile::Write;

    DummyFile();
    ~DummyFile() override;

    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override { return m_nPosition; }
    bool IsEOF() override { return false; }
    uint64_t GetSize() override { return m_nSize; }
    bool Resize(uint64_t) override { return false; }
    bool IsMemoryFile() const override { return false; }
    bool Read(void*, uint64_t) override { return false; }
    bool Write(const void* pSource, uint64_t nCount) override;
    void OnModeChange() override {}

    // Opens for writing under the given name.
    virtual bool OpenWriting(const std::string& strName);

private:
    uint64_t m_nPosition;
    uint64_t m_nSize;
};

}  // namespace ZORVA
