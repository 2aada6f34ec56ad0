// Writes seed inputs with the toolkit's own writer: a small CT-like data set
// (multi-frame, nested functional-group sequences) in every transfer syntax the
// toolkit writes, as whole streams (fuzz_read_buffer) and as bare network data
// sets (fuzz_network_explicit / fuzz_network_implicit); and the upper-layer PDUs
// (fuzz_pdu): requests with user identity, an accept, a reject, the releases and an
// abort.
//   zorva_seed_writer OUTPUT_FOLDER     (the folders of fuzz/make_seeds.py)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FileTestData.h"
#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"

using namespace ZORVA;

namespace {

bool Save(const std::string& strPath, const unsigned char* pData, std::uint64_t nSize)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(out);
}

bool SavePDU(const std::string& strPath, const Network::PDUBase& pdu)
{
    MemoryFile file;
    file.OpenReadingWriting(std::string());
    ErrorLog errorlog;
    if (!pdu.Write(file, errorlog)) {
        std::fprintf(stderr, "%s: %s\n", strPath.c_str(), errorlog.GetErrorLog().Get());
        return false;
    }
    return Save(strPath, file.GetBuffer(), file.GetSize());
}

// The upper-layer PDUs into OUTPUT_FOLDER/fuzz_pdu; the number written.
int WritePDUSeeds(const std::string& strFolder)
{
    using namespace Network;
    std::filesystem::create_directories(strFolder);
    int nWritten = 0;
    const char* const pSyntaxes[] = {"1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.1", "1.2.840.10008.1.2"};
    Array1D<DcsUniqueIdentifier> syntaxes(3);
    for (uint32_t i = 0; i < 3; ++i) syntaxes[i] = pSyntaxes[i];
    for (int nIdentity = 0; nIdentity <= 2; ++nIdentity) {
        RequestAssociatePDU request{DcsUniqueIdentifier("1.2.840.10008.3.1.1.1.3")};
        request.SetCallingApplicationEntity(DcsApplicationEntity("SCANNER"));
        request.SetCalledApplicationEntity(DcsApplicationEntity("SERVER"));
        request.SetImplementationClassUID(DcsUniqueIdentifier("589819685.55210.17349.165143.11411818077180154"));
        request.SetImplementationVersionName(DcsShortString("1.0.1"));
        request.AddPresentationContext(1, DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"), syntaxes);
        request.AddPresentationContext(3, DcsUniqueIdentifier("1.2.840.10008.1.1"), syntaxes);
        request.AddRoleSelection(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"), 1, 1);
        request.SetAsynchronousOperationsWindow(1, 1);
        if (nIdentity == 1) request.SetUserIdentityUserName(DcsString("user"));
        if (nIdentity == 2) request.SetUserIdentityUserNameAndPasscode(DcsString("user"), DcsString("pass"));
        nWritten += SavePDU(strFolder + "/request_identity" + std::to_string(nIdentity) + ".pdu", request);
    }
    AcceptAssociatePDU accept{DcsUniqueIdentifier("1.2.840.10008.3.1.1.1.3")};
    accept.SetCallingApplicationEntity(DcsApplicationEntity("SCANNER"));
    accept.SetCalledApplicationEntity(DcsApplicationEntity("SERVER"));
    accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4"));
    accept.AddPresentationContext(1, AssociatePDUCommon::enumAcceptance, syntaxes[1]);
    accept.AddPresentationContext(3, AssociatePDUCommon::enumAbstractSyntaxNotSupported, DcsUniqueIdentifier(""));
    accept.SetUserIdentityServerResponse(Array1D<uint8_t>());
    nWritten += SavePDU(strFolder + "/accept.pdu", accept);
    RejectAssociatePDU reject;
    reject.SetRejection(1, 1, 2);
    nWritten += SavePDU(strFolder + "/reject.pdu", reject);
    nWritten += SavePDU(strFolder + "/release_rq.pdu", ReleaseRQ());
    nWritten += SavePDU(strFolder + "/release_rp.pdu", ReleaseRP());
    Abort abort;
    abort.SetSourceAndReason(2, 6);
    nWritten += SavePDU(strFolder + "/abort.pdu", abort);
    return nWritten;
}

// P-DATA-TF PDUs of a C-ECHO, a C-STORE cut to 1000-byte PDUs and a C-FIND with its
// identifier into OUTPUT_FOLDER/fuzz_pdatatf, their command sets into
// OUTPUT_FOLDER/fuzz_command, and an identifier; the number written.
int WriteDIMSESeeds(const std::string& strData, const std::string& strCommand, const std::string& strIdentifier)
{
    using namespace Network;
    int nWritten = 0;
    CEchoRQ echo;
    echo.SetMessageID(1);
    echo.SetPresentationContextID(1);
    PDataTF echoPDU;
    echoPDU.AddCommand(echo);
    nWritten += SavePDU(strData + "/echo.pdu", echoPDU);
    CStoreRQ store;
    store.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.2"));
    store.SetAffectedSopInstanceUID(DcsUniqueIdentifier("1.2.3.4"));
    store.SetMessageID(2);
    store.SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity("CLIENT"));
    store.SetMoveOriginatorMessageID(2);
    store.SetPresentationContextID(3);
    MemoryFile data;
    data.OpenReadingWriting(std::string());
    const std::vector<std::uint8_t> bytes(2500, 0x5A);
    data.Write(bytes.data(), bytes.size());
    std::vector<PDataTF> pdus;
    PDataTF::BuildSizeRestrictedCStoreRQ(data, store, pdus, 1000, false, false);
    for (std::size_t i = 0; i < pdus.size(); ++i)
        nWritten += SavePDU(strData + "/store_" + std::to_string(i) + ".pdu", pdus[i]);
    CFindRQ find;
    find.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.2.2.1"));
    find.SetMessageID(3);
    find.SetPresentationContextID(5);
    PDataTF findPDU;
    findPDU.AddMessage(find, data);
    nWritten += SavePDU(strData + "/find.pdu", findPDU);
    const CommandFragmentItemBase* commands[] = {&echo, &store, &find};
    for (const CommandFragmentItemBase* pCommand : commands) {
        std::vector<std::uint8_t> v;
        ErrorLog errorlog;
        if (pCommand->Encode(v, errorlog))
            nWritten += Save(strCommand + "/command_" + std::to_string(pCommand->GetCommandField()) + ".bin", v.data(),
                             v.size());
    }
    // A study-level identifier (implicit VR little endian) into OUTPUT_FOLDER/fuzz_identifier.
    const std::uint8_t identifier[] = {
        0x08, 0x00, 0x20, 0x00, 0x12, 0x00, 0x00, 0x00, '2', '0', '2', '4', '0', '1', '0', '1', '-', '2', '0', '2', '4', '1', '2', '3', '1', ' ',
        0x08, 0x00, 0x52, 0x00, 0x06, 0x00, 0x00, 0x00, 'S', 'T', 'U', 'D', 'Y', ' ',
        0x10, 0x00, 0x10, 0x00, 0x04, 0x00, 0x00, 0x00, 'D', 'O', 'E', '*',
        0x20, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00};
    nWritten += Save(strIdentifier + "/study.bin", identifier, sizeof(identifier));
    return nWritten;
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
        {DicosFile::enumLosslessRLE, "rle", "fuzz_network_rle"},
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
    nWritten += WritePDUSeeds(root + "/fuzz_pdu");
    nWritten += WriteDIMSESeeds(root + "/fuzz_pdatatf", root + "/fuzz_command", root + "/fuzz_identifier");
    std::printf("toolkit seeds: %d\n", nWritten);
    return 0;
}
