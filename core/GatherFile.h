// A write-only stream that keeps its bytes as a list of pieces: what it is given
// goes into one buffer of its own, except the lasting bytes (WriteLasting) of at
// least kReferenceMinimum bytes, to which it keeps a reference where they lie.
// A sender then hands the pieces to a gathered write and the large values (pixel
// slices) are never copied. The stream only grows at its end: a seek anywhere but
// to its end fails, and so does every read.
#ifndef ZORVA_CORE_GATHERFILE_H
#define ZORVA_CORE_GATHERFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/AppendOnlyStream.h"

namespace ZORVA {

class GatherFile : public AppendOnlyStream {
public:
    using IFile::Read;
    using IFile::Write;

    // Lasting bytes shorter than this are copied like any other.
    static constexpr uint64_t kReferenceMinimum = 64 * 1024;

    // A run of the stream's bytes.
    struct Piece {
        const unsigned char* pData;
        uint64_t nSize;
    };

    GatherFile();
    ~GatherFile() override;
    GatherFile(const GatherFile&) = delete;
    GatherFile& operator=(const GatherFile&) = delete;

    // Opens for writing under the given name, empty.
    bool OpenWriting(const std::string& strName);

    bool Write(const void* pSource, uint64_t nCount) override;
    bool KeepsLastingBytes() const override { return true; }
    bool WriteLasting(const void* pSource, uint64_t nCount) override;

    // The pieces that hold the nSize bytes from nOffset, in stream order, appended to
    // vPieces (valid while the stream and the referred bytes are unchanged). False when
    // the range passes the end.
    bool GetPieces(uint64_t nOffset, uint64_t nSize, std::vector<Piece>& vPieces) const;
    // Bytes referred to, not copied.
    uint64_t GetReferencedSize() const { return m_nReferenced; }

private:
    // A run: bytes of the own buffer from nOwnOffset (pData null) or referred bytes.
    struct Run {
        const unsigned char* pData;
        uint64_t nOwnOffset;
        uint64_t nStart;  // in the stream
        uint64_t nSize;
    };

    std::vector<unsigned char> m_own;
    std::vector<Run> m_runs;
    uint64_t m_nReferenced;
};

}  // namespace ZORVA

#endif  // ZORVA_CORE_GATHERFILE_H
