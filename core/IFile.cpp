#include "core/IFile.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>

namespace ZORVA {

namespace {

const uint64_t kTransferBlock = 0x2000000ULL;  // 32 MiB per bulk-copy chunk

uint8_t Value8(const void* p) {
    uint8_t v;
    std::memcpy(&v, p, 1);
    return v;
}
uint16_t Value16Host(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t Value32Host(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint64_t Value64Host(const void* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
uint16_t Value16Swap(const void* p) { return __builtin_bswap16(Value16Host(p)); }
uint32_t Value32Swap(const void* p) { return __builtin_bswap32(Value32Host(p)); }
uint64_t Value64Swap(const void* p) { return __builtin_bswap64(Value64Host(p)); }
void InPlaceNothing(void*) {}
void InPlace16Swap(void* p) {
    uint16_t v = Value16Swap(p);
    std::memcpy(p, &v, 2);
}
void InPlace32Swap(void* p) {
    uint32_t v = Value32Swap(p);
    std::memcpy(p, &v, 4);
}
void InPlace64Swap(void* p) {
    uint64_t v = Value64Swap(p);
    std::memcpy(p, &v, 8);
}

const IFile::Converters kHostConverters = {&Value8,         &Value16Host,    &Value32Host,    &Value64Host,
                                           &InPlaceNothing, &InPlaceNothing, &InPlaceNothing, &InPlaceNothing};
const IFile::Converters kSwapConverters = {&Value8,         &Value16Swap,   &Value32Swap,   &Value64Swap,
                                           &InPlaceNothing, &InPlace16Swap, &InPlace32Swap, &InPlace64Swap};

}  // namespace

IFile::IFile()
    : m_nAccess(enumAccessNone),
      m_nOpenMode(0),
      m_nEndian(0),
      m_bSwap(false),
      m_converters(kHostConverters) {}

IFile::~IFile() { IFile::Close(); }

IFile& IFile::operator=(const IFile& file) {
    if (this == &file) return *this;
    m_nOpenMode = file.m_nOpenMode;
    m_nEndian = file.m_nEndian;
    m_converters = file.m_converters;
    m_bSwap = file.m_bSwap;
    m_nAccess = file.m_nAccess;
    m_filename = file.m_filename;
    m_mapNamedValues = file.m_mapNamedValues;
    return *this;
}

void IFile::InstallConverters(bool bSwap) {
    m_bSwap = bSwap;
    m_converters = bSwap ? kSwapConverters : kHostConverters;
}

void IFile::SetEndian(int32_t nEndian) {
    m_nEndian = nEndian;
    InstallConverters(nEndian != 0);
}

bool IFile::Open(const Filename& filename, int32_t nMode) {
    bool bResult = Close();
    if (bResult) {
        m_filename = filename;
        m_nOpenMode = nMode;
    }
    return bResult;
}

bool IFile::Close() {
    m_filename = Filename();
    m_nOpenMode = 0;
    m_nEndian = 0;
    m_nAccess = enumAccessNone;
    m_mapNamedValues.clear();
    return true;
}

bool IFile::CopySettingsTo(IFile& file) const {
    file.m_nEndian = m_nEndian;
    file.InstallConverters(m_nEndian != 0);
    file.m_mapNamedValues = m_mapNamedValues;
    file.m_nAccess = enumAccessNone;
    return true;
}

bool IFile::ReadEndianMarker() {
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    unsigned char abMarker[4] = {0, 0, 0, 0};
    bool bResult = Read(static_cast<void*>(abMarker), 4);
    if (bResult) {
        m_nEndian = abMarker[0] == 1 ? 0 : 1;
        InstallConverters(m_nEndian != 0);
    }
    return bResult;
}

bool IFile::WriteEndianMarker(const std::string& strLabel, int32_t* pResult) {
    if (!CanWrite()) return false;
    OnWriteValue(6, strLabel, pResult);
    SetAccessMode(enumAccessWrite);
    const uint32_t nMarker = 0x04030201;
    uint32_t nValue = m_converters.pfnValue32(&nMarker);
    return Write(static_cast<const void*>(&nValue), 4);
}

bool IFile::SetNamedValue(const std::string& strName, int32_t nValue) {
    m_mapNamedValues[strName] = nValue;
    return true;
}

bool IFile::RemoveNamedValue(const std::string& strName) { return m_mapNamedValues.erase(strName) > 0; }

int32_t IFile::GetNamedValue(const std::string& strName) const {
    auto it = m_mapNamedValues.find(strName);
    return it == m_mapNamedValues.end() ? -1 : it->second;
}

bool IFile::SeekFromBeginning(int64_t nOffset) { return Seek(nOffset, 0); }
bool IFile::SeekToBeginning() { return Seek(0, 0); }
bool IFile::SeekToEnd() { return Seek(0, 1); }
bool IFile::SeekFromCurrent(int64_t nOffset) { return Seek(nOffset, 2); }

void IFile::OnWriteValue(int32_t, const std::string&, int32_t* pResult) {
    if (pResult != nullptr) *pResult = 0;
}

void IFile::OnWriteArray(int32_t, uint64_t, const std::string&, uint64_t, int32_t* pResult) {
    if (pResult != nullptr) *pResult = 0;
}

bool IFile::ReadIntoBuffer(IFile& buffer, uint64_t nCount) {
    const uint64_t nPosition = GetCurrentPosition();
    if (!buffer.CanWrite()) {
        if (!buffer.Open(Filename("IFile::ReadIntoBuffer"), enumModeReadWrite)) return false;
    }
    if (nCount > 0) {
        const uint64_t nBlock = nCount < kTransferBlock ? nCount : kTransferBlock;
        std::unique_ptr<unsigned char[]> pBlock(new (std::nothrow) unsigned char[nBlock]);
        if (!pBlock) return false;
        uint64_t nLeft = nCount;
        while (nLeft > 0) {
            const uint64_t nChunk = nLeft < nBlock ? nLeft : nBlock;
            if (!CanRead()) return false;
            SetAccessMode(enumAccessRead);
            if (!Read(static_cast<void*>(pBlock.get()), nChunk)) return false;
            if (!buffer.WriteChunk(pBlock.get(), nChunk)) return false;
            nLeft -= nChunk;
        }
    }
    return SeekFromBeginning(static_cast<int64_t>(nPosition));
}

bool IFile::CopyFrom(IFile& source) {
    source.SeekToBeginning();
    const uint64_t nSize = source.GetSize();
    if (nSize == 0) return true;
    const uint64_t nBlock = nSize < kTransferBlock ? nSize : kTransferBlock;
    std::unique_ptr<unsigned char[]> pBlock(new (std::nothrow) unsigned char[nBlock]);
    if (!pBlock) return false;
    uint64_t nLeft = nSize;
    while (nLeft > 0) {
        const uint64_t nChunk = nLeft < nBlock ? nLeft : nBlock;
        if (!source.CanRead()) return false;
        source.SetAccessMode(enumAccessRead);
        if (!source.Read(static_cast<void*>(pBlock.get()), nChunk)) return false;
        if (!WriteChunk(pBlock.get(), nChunk)) return false;
        nLeft -= nChunk;
    }
    return true;
}

bool IFile::Peek(void* pDest, uint64_t nCount) {
    const uint64_t nPosition = GetCurrentPosition();
    if (!Read(pDest, nCount)) return false;
    return SeekFromBeginning(static_cast<int64_t>(nPosition));
}

bool IFile::WriteChunk(const void* pSource, uint64_t nCount) { return Write(pSource, nCount); }

// ----------------------------------------------------------------------- Text

bool IFile::ReadTextByte(char& c) { return Read(static_cast<void*>(&c), 1); }

bool IFile::ReadWord(std::string& strWord) {
    strWord.clear();
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    while (!IsEOF()) {
        char c;
        if (!ReadTextByte(c)) break;
        const unsigned char uc = static_cast<unsigned char>(c);
        if (c == '\r') continue;
        if (strWord.empty()) {
            if (uc < 0x80 && std::isspace(uc)) continue;
        } else if (c == '\t' || c == '\n' || c == ' ') {
            break;
        }
        strWord += c;
    }
    return !strWord.empty();
}

bool IFile::ReadToken(std::string& strText, char cDelimiter) {
    strText.clear();
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    while (!IsEOF()) {
        char c;
        if (!ReadTextByte(c)) return IsEOF();  // the end of the stream ends the token
        if (c == '\r') continue;
        if (c == '\n') return true;
        if (c == cDelimiter) {
            if (strText.empty()) continue;
            return true;
        }
        strText += c;
    }
    return true;
}

bool IFile::ReadLine(std::string& strLine) {
    const size_t nPrevious = strLine.size();
    strLine.clear();
    strLine.reserve(2 * nPrevious);
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    while (!IsEOF()) {
        char c;
        if (!ReadTextByte(c)) return IsEOF();
        if (c == '\r') continue;
        if (c == '\n') return true;
        strLine += c;
    }
    return true;
}

bool IFile::WriteWord(const std::string& strWord, const std::string& strLabel, int32_t* pResult) {
    return WriteWord(strWord, ' ', strLabel, pResult);
}

bool IFile::WriteWord(const std::string& strWord, char cSeparator, const std::string& strLabel, int32_t* pResult) {
    if (!CanWrite()) return false;
    if (!Write(strWord.data(), static_cast<uint64_t>(strWord.size()), strLabel, 0, pResult)) return false;
    return Write(cSeparator, "Word Separator", pResult);
}

bool IFile::WriteLine(const std::string& strLine, const std::string& strLabel, int32_t* pResult,
                      bool bCarriageReturn) {
    if (!CanWrite()) return false;
    bool bResult = Write(strLine.data(), static_cast<uint64_t>(strLine.size()), strLabel, 0, pResult);
    if (bCarriageReturn) bResult = Write('\r', "Carriage Return", pResult) && bResult;
    bResult = Write('\n', "Newline", pResult) && bResult;
    return bResult;
}

bool IFile::HasBytesLeft(uint64_t nCount) {
    const uint64_t nSize = GetSize();
    const uint64_t nPosition = GetCurrentPosition();
    return nPosition <= nSize && nCount <= nSize - nPosition;
}

bool IFile::ReadGrowing(IReadRoom& room, uint64_t nCount) {
    if (nCount == 0) return true;
    if (!HasBytesLeft(nCount)) return false;
    unsigned char* p = room.MakeRoom(nCount);
    return p != nullptr && ReadAndDiscard(p, nCount);
}

bool IFile::IsAtEnd() {
    const uint64_t nSize = GetSize();
    return GetCurrentPosition() >= nSize;
}

}  // namespace ZORVA
