#ifndef ZORVA_TESTS_CODECS_CODECTESTTOOLS_H
#define ZORVA_TESTS_CODECS_CODECTESTTOOLS_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

namespace CodecTest {

typedef std::vector<std::uint8_t> Bytes;

/// A fresh folder below the system temp folder.
std::string MakeTempFolder();
void RemoveFolder(const std::string& folder);
/// Runs a shell command with a time limit; answers its exit status.
int RunCommand(const std::string& command, int nSeconds = 120);
/// Runs a command and answers its standard output (empty when it failed).
std::string RunCommandOutput(const std::string& command, int& nStatus, int nSeconds = 120);

bool ReadFile(const std::string& path, Bytes& bytes);
bool WriteFile(const std::string& path, const void* pData, std::size_t nSize);

/// An owning buffer holding a copy of the bytes.
void ToBuffer(const Bytes& bytes, ZORVA::MemoryBuffer& buffer);
Bytes FromBuffer(const ZORVA::MemoryBuffer& buffer, std::uint64_t nSize);

/// Random bytes; smooth data is a noisy gradient that compresses well.
Bytes RandomBytes(std::size_t nSize, std::uint32_t nSeed);
Bytes GradientSamples16(std::uint32_t nColumns, std::uint32_t nRows, std::uint32_t nSamples, std::uint32_t nSeed,
                        std::uint32_t nMaxValue);

/// A memory manager that hands out its own blocks (or declines) and counts the calls.
class CountingManager : public ZORVA::IMemoryManager
{
public:
    explicit CountingManager(ZORVA::MemoryBuffer::MEMORY_POLICY nPolicy, bool bDecline = false)
        : m_nPolicy(nPolicy), m_bDecline(bDecline) {}
    ~CountingManager();

    bool OnAllocate(ZORVA::MemoryBuffer& mb, std::uint64_t nSize) override;
    bool OnDeallocate(ZORVA::MemoryBuffer& mb) override;
    ZORVA::MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return m_nPolicy; }

    int m_nAllocations = 0;
    std::uint64_t m_nLastSize = 0;

private:
    ZORVA::MemoryBuffer::MEMORY_POLICY m_nPolicy;
    bool m_bDecline;
    std::vector<unsigned char*> m_kept; // blocks this manager keeps owning
};

} // namespace CodecTest

#endif
