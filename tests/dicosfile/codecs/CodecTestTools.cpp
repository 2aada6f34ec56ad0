#include "CodecTestTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace CodecTest {

std::string MakeTempFolder()
{
    const char* pBase = std::getenv("TMPDIR");
    std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/zorva-codecs-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return std::string();
    return std::string(name.data());
}

void RemoveFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

int RunCommand(const std::string& command, int nSeconds)
{
    const std::string line = "timeout " + std::to_string(nSeconds) + " " + command;
    const int nStatus = std::system(line.c_str());
    if (nStatus == -1 || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

std::string RunCommandOutput(const std::string& command, int& nStatus, int nSeconds)
{
    const std::string line = "timeout " + std::to_string(nSeconds) + " " + command;
    std::string output;
    nStatus = -1;
    FILE* pPipe = popen(line.c_str(), "r");
    if (pPipe == nullptr)
        return output;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), pPipe)) > 0)
        output.append(chunk, n);
    const int nRaw = pclose(pPipe);
    nStatus = (nRaw != -1 && WIFEXITED(nRaw)) ? WEXITSTATUS(nRaw) : -1;
    return output;
}

bool ReadFile(const std::string& path, Bytes& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const void* pData, std::size_t nSize)
{
    std::ofstream file(path, std::ios::binary);
    if (!file)
        return false;
    file.write(static_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(file);
}

void ToBuffer(const Bytes& bytes, ZORVA::MemoryBuffer& buffer)
{
    buffer.FreeMemory();
    buffer.SetMemoryPolicy(ZORVA::MemoryBuffer::enumPolicy_OwnsData);
    if (bytes.empty())
        return;
    buffer.GrowTo(bytes.size());
    std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
}

Bytes FromBuffer(const ZORVA::MemoryBuffer& buffer, std::uint64_t nSize)
{
    if (buffer.GetData() == nullptr || buffer.GetSize() < nSize)
        return Bytes();
    return Bytes(buffer.GetData(), buffer.GetData() + nSize);
}

Bytes RandomBytes(std::size_t nSize, std::uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    Bytes bytes(nSize);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

Bytes GradientSamples16(std::uint32_t nColumns, std::uint32_t nRows, std::uint32_t nSamples, std::uint32_t nSeed,
                        std::uint32_t nMaxValue)
{
    std::mt19937 rng(nSeed);
    Bytes bytes(static_cast<std::size_t>(nColumns) * nRows * nSamples * 2);
    std::size_t i = 0;
    for (std::uint32_t y = 0; y < nRows; ++y) {
        for (std::uint32_t x = 0; x < nColumns; ++x) {
            for (std::uint32_t s = 0; s < nSamples; ++s) {
                std::int64_t v = (static_cast<std::int64_t>(x) * 37 + y * 53 + s * 1000) % (nMaxValue + 1);
                v += static_cast<std::int64_t>(rng() % 7) - 3;
                if (v < 0)
                    v = 0;
                if (v > nMaxValue)
                    v = nMaxValue;
                bytes[i++] = static_cast<std::uint8_t>(v);
                bytes[i++] = static_cast<std::uint8_t>(v >> 8);
            }
        }
    }
    return bytes;
}

CountingManager::~CountingManager()
{
    for (unsigned char* p : m_kept)
        delete[] p;
}

bool CountingManager::OnAllocate(ZORVA::MemoryBuffer& mb, std::uint64_t nSize)
{
    ++m_nAllocations;
    m_nLastSize = nSize;
    if (m_bDecline)
        return false;
    unsigned char* p = new unsigned char[nSize];
    if (m_nPolicy == ZORVA::MemoryBuffer::enumPolicy_DoesNotOwnData)
        m_kept.push_back(p);
    mb.SetBuffer(p, nSize);
    return true;
}

bool CountingManager::OnDeallocate(ZORVA::MemoryBuffer& mb)
{
    return false;
}

} // namespace CodecTest
