// Writes seed inputs with the toolkit's own writer: a small CT-like data set
// (multi-frame, nested functional-group sequences) in every transfer syntax the
// toolkit writes, as whole streams (fuzz_read_buffer) and as bare network data
// sets (fuzz_network_explicit / fuzz_network_implicit).
//   zorva_seed_writer OUTPUT_FOLDER     (the folders of fuzz/make_seeds.py)
#include <cstdio>
#include <fstream>
#include <string>

#include "FileTestData.h"
#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

using namespace ZORVA;

namespace {

bool Save(const std::string& strPath, const unsigned char* pData, std::uint64_t nSize)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const struct
    {
        DicosFile::TRANSFER_SYNTAX nSyntax;
        const char* pName;
        const char* pNetworkHarness;  // null: no network seed
    } syntaxes[] = {
        {DicosFile::enumLittleEndianExplicit, "explicit_le", "fuzz_network_explicit"},
        {DicosFile::enumLittleEndianExplicitExtended, "explicit_le_extended", nullptr},
        {DicosFile::enumLittleEndianImplicit, "implicit_le", "fuzz_network_implicit"},
        {DicosFile::enumLosslessJPEG, "jpeg_lossless", nullptr},
        {DicosFile::enumLosslessRLE, "rle", nullptr},
    };
    const struct
    {
        std::uint16_t nColumns, nRows, nFrames;
    } shapes[] = {{8, 4, 1}, {6, 3, 3}};
    int nWritten = 0;
    for (const auto& shape : shapes) {
        for (const auto& s : syntaxes) {
            AttributeManager manager;
            FileTest::BuildCTDataSet(manager, shape.nColumns, shape.nRows, shape.nFrames);
            const std::string tag = std::to_string(shape.nColumns) + "x" + std::to_string(shape.nRows) + "x" +
                                    std::to_string(shape.nFrames);
            ErrorLog errorlog;
            MemoryBuffer buffer;
            if (DicosFile::Write(buffer, errorlog, manager, s.nSyntax)) {
                nWritten += Save(root + "/fuzz_read_buffer/toolkit_" + s.pName + "_" + tag + ".dcs", buffer.GetData(),
                                 buffer.GetSize());
            } else {
                std::fprintf(stderr, "%s: %s\n", s.pName, errorlog.GetErrorLog().Get());
            }
            if (s.pNetworkHarness) {
                MemoryFile memfile;
                if (DicosFile::WriteForNetworkProtocol(memfile, errorlog, manager, s.nSyntax)) {
                    nWritten += Save(root + "/" + s.pNetworkHarness + "/toolkit_" + s.pName + "_" + tag + ".ds",
                                     memfile.GetBuffer(), memfile.GetSize());
                } else {
                    std::fprintf(stderr, "network %s: %s\n", s.pName, errorlog.GetErrorLog().Get());
                }
            }
        }
    }
    std::printf("toolkit seeds: %d\n", nWritten);
    return 0;
}
