// Identification encoding types to and from their code value and meaning texts.
#include "modules/IdentificationEncodingTypeConversions.h"

namespace ZORVA {

namespace {

typedef IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE Type;

// Row n is type n.
const char* const kValues[] = {"", "100001", "100002", "100003", "100004", "100005"};
const char* const kMeanings[] = {"", "TEXT", "RFID", "BARCODE", "MRP", "PIV"};
const int kLast = 5;

Type Find(const DcsString& text, const char* const* pTable)
{
    for (int n = 1; n <= kLast; ++n)
        if (text == pTable[n])
            return static_cast<Type>(n);
    return IdentificationEncodingType::enumUnknownIdentificationEncodingType;
}

}  // namespace

Type IdentificationEncodingTypeFromCodeValue(const DcsString& strCodeValue)
{
    return Find(strCodeValue, kValues);
}

Type IdentificationEncodingTypeFromCodeMeaning(const DcsString& strCodeMeaning)
{
    return Find(strCodeMeaning, kMeanings);
}

DcsString IdentificationEncodingTypeToCodeValue(Type nType)
{
    return IsValidIdentificationEncodingType(nType) ? DcsString(kValues[nType]) : DcsString();
}

DcsString IdentificationEncodingTypeToCodeMeaning(Type nType)
{
    return IsValidIdentificationEncodingType(nType) ? DcsString(kMeanings[nType]) : DcsString();
}

bool IsValidIdentificationEncodingType(Type nType)
{
    return nType >= 1 && nType <= kLast;
}

}  // namespace ZORVA
