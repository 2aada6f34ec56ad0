#pragma once
// The toolkit's text value: 8-bit or wide text (never both), and the base of
// every value-representation type. Also printf-style formatting helpers.

#include <cstdarg>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ZORVA {

class DcsString {
public:
    class ImplDcsString;

    DcsString();
    DcsString(const char* pstr);
    DcsString(const wchar_t* pstr);
    DcsString(const DcsString& str);
    DcsString(DcsString&& str) noexcept;
    virtual ~DcsString();

    // Value-representation check; the base rule: a non-empty text.
    virtual bool IsValid() const;
    // Appends nCount spaces in the value's form.
    virtual bool PadWithSpaces(uint32_t nCount);

    DcsString& operator=(const char* pstr);
    DcsString& operator=(const wchar_t* pstr);
    DcsString& operator=(const DcsString& str);
    DcsString& operator=(DcsString&& str) noexcept;

    // Releases the text; the value is then without text.
    void FreeMemory();

    const char* Get() const;
    const wchar_t* GetWide() const;
    bool Get(char& c, uint32_t nIndex) const;
    bool Get(wchar_t& c, uint32_t nIndex) const;
    bool Get(char* pBuffer) const;
    bool Get(wchar_t* pBuffer) const;

    uint32_t GetLength() const;
    bool IsEmpty() const;
    uint32_t GetSizeInBytes() const;
    bool IsNarrowString() const;
    bool IsWideString() const;

    bool operator==(const char* pstr) const;
    bool operator==(const wchar_t* pstr) const;
    bool operator==(const DcsString& str) const;
    bool operator!=(const char* pstr) const;
    bool operator!=(const wchar_t* pstr) const;
    bool operator!=(const DcsString& str) const;
    bool operator<(const DcsString& str) const;

    bool IsEqualIgnoreCase(const char* pstr) const;
    bool IsEqualIgnoreCase(const wchar_t* pstr) const;
    bool IsEqualIgnoreCase(const DcsString& str) const;

    bool Append(const char* pstr);
    bool Append(const wchar_t* pstr);
    bool Append(const DcsString& str);
    DcsString& operator+=(const DcsString& str);

    bool TrimTrailingSpaces();
    bool TrimLeadingSpaces();
    bool TrimSpaces();

    bool Contains(char c) const;
    bool Contains(wchar_t c) const;
    uint32_t Count(char c) const;
    uint32_t Count(wchar_t c) const;
    bool Find(uint32_t nStart, uint32_t& nIndex, char c) const;
    bool Find(uint32_t nStart, uint32_t& nIndex, wchar_t c) const;
    bool FindReverse(uint32_t nStart, uint32_t& nIndex, char c) const;
    bool FindReverse(uint32_t nStart, uint32_t& nIndex, wchar_t c) const;
    bool GetSubstring(uint32_t nStart, uint32_t nLength, DcsString& str) const;

    // Numeric conversions (strtol / strtod of the leading number; text that is not a
    // number gives 0). False, the target unchanged, for a value without text and for
    // an empty text.
    bool GetAsInt8(int8_t& n) const;
    bool GetAsUInt8(uint8_t& n) const;
    bool GetAsInt16(int16_t& n) const;
    bool GetAsUInt16(uint16_t& n) const;
    bool GetAsInt32(int32_t& n) const;
    bool GetAsUInt32(uint32_t& n) const;
    bool GetAsFloat(float& f) const;
    bool GetAsDouble(double& d) const;
    bool GetAsBool(bool& b) const;

protected:
    // The first four characters into str (as four spaces first); true only
    // when this value has more than three characters.
    bool GetFirstFour(DcsString& str) const;
    // Replaces the text by nCount spaces in 8-bit or wide form.
    bool SetToSpaces(uint32_t nCount, bool bWide);

    // The record lives inside the object (m_pImpl points at m_record, never null): a
    // value costs no allocation of its own, and short 8-bit text is kept in the record
    // too, so only longer or wide text is allocated.
    ImplDcsString* m_pImpl;

private:
    alignas(8) unsigned char m_record[48];
};

std::ostream& operator<<(std::ostream& os, const DcsString& str);

// Compares two 8-bit texts up to the end of the shorter one, ignoring case;
// true also when either pointer is null.
bool CompareNoCase(const char* pstr1, const char* pstr2);

// printf-style formatting into a text of any length. Numbers are always
// formatted as in the "C" locale, whatever locale the process has set.
int FormatString(DcsString& str, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
int FormatStringV(DcsString& str, const char* format, va_list args);
int FormatString(std::string& str, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
int FormatStringV(std::string& str, const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// Converts wide text to UTF-8 (8-bit text is returned unchanged; a value
// without text gives the empty string).
std::string ToUTF8(const DcsString& str);

}  // namespace ZORVA
