#pragma once
// Helpers shared by the stream tests: scratch folders, whole-file access and
// bounded subprocesses.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MemoryFile.h"

namespace streamtest {

// Opens the memory file over a copy of the bytes, positioned at the start.
inline void Load(ZORVA::MemoryFile& file, const std::vector<unsigned char>& v) {
    ASSERT_TRUE(file.OpenReadingWriting("src"));
    if (!v.empty()) {
        ASSERT_TRUE(file.Write(v.data(), v.size()));
    }
    ASSERT_TRUE(file.SeekToBeginning());
}

// Raw deflate of the bytes by the toolkit's own MemoryFile::Deflate.
inline std::vector<unsigned char> RawDeflate(const std::vector<unsigned char>& v) {
    ZORVA::MemoryFile source, raw;
    source.OpenReadingWriting("s");
    source.Write(v.data(), v.size());
    source.Deflate(raw);
    return std::vector<unsigned char>(raw.GetBuffer(), raw.GetBuffer() + raw.GetSize());
}

// A fresh folder below /tmp, removed with its contents at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        char acTemplate[] = "/tmp/zorva_streams_XXXXXX";
        const char* p = mkdtemp(acTemplate);
        m_strPath = p != nullptr ? p : "";
    }
    ~ScratchFolder() {
        if (!m_strPath.empty()) {
            std::string strCommand = "rm -rf '" + m_strPath + "'";
            if (system(strCommand.c_str()) != 0) {
            }
        }
    }
    const std::string& Path() const { return m_strPath; }
    std::string operator/(const std::string& strName) const { return m_strPath + "/" + strName; }

private:
    std::string m_strPath;
};

inline std::vector<unsigned char> ReadWholeFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool WriteWholeFile(const std::string& strPath, const std::vector<unsigned char>& vData) {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(vData.data()), static_cast<std::streamsize>(vData.size()));
    return static_cast<bool>(out);
}

// Bytes that compress somewhat but not trivially.
inline std::vector<unsigned char> TestBytes(size_t n, uint32_t nSeed = 1) {
    std::vector<unsigned char> v(n);
    std::mt19937 rng(nSeed);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i % 251) ^ ((rng() & 7) == 0 ? rng() : 0));
    return v;
}

// Runs a shell command with a time bound; returns its exit status and output.
inline int RunCommand(const std::string& strCommand, std::string* pOutput = nullptr, int nSeconds = 120) {
    std::string strFull = "timeout " + std::to_string(nSeconds) + " " + strCommand;
    FILE* pPipe = popen(strFull.c_str(), "r");
    if (pPipe == nullptr) return -1;
    char acBuffer[4096];
    std::string strOut;
    size_t n;
    while ((n = fread(acBuffer, 1, sizeof(acBuffer), pPipe)) > 0) strOut.append(acBuffer, n);
    int nStatus = pclose(pPipe);
    if (pOutput != nullptr) *pOutput = strOut;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

inline std::string PeerScript() { return std::string(ZORVA_SOURCE_DIR) + "/tests/core/streams/zlib_peer.py"; }

inline std::string Peer(const std::string& strArguments) {
    return std::string(ZORVA_PYTHON) + " " + PeerScript() + " " + strArguments;
}

}  // namespace streamtest
