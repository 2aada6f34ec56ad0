// Object-of-inspection identifier types and their codes.
#include "modules/OOIIdType.h"

#include <iterator>

namespace ZORVA {

namespace {

typedef ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE IdType;

struct IdTypeRow {
    int32_t nCode;
    const char* pCodeValue;
    const char* pCodeMeaning;
};

// Row n is type n; row 0 stands for every number without a row.
const IdTypeRow kRows[] = {{0, "", ""},
                           {100001, "100001", "TEXT"},
                           {100002, "100002", "RFID"},
                           {100003, "100003", "BARCODE"},
                           {100004, "100004", "MRP"},
                           {100005, "100005", "PIV"}};
const int kLastType = static_cast<int>(std::size(kRows)) - 1;

IdType FirstMatch(const DcsString& text, const char* IdTypeRow::*pColumn)
{
    for (int n = 1; n <= kLastType; ++n)
        if (text.IsEqualIgnoreCase(kRows[n].*pColumn))
            return static_cast<IdType>(n);
    return ObjectOfInspectionIdTypes::enumUnknownObjectOfInspectionIdType;
}

const IdTypeRow& RowOf(IdType nType)
{
    return IsValidIdType(nType) ? kRows[nType] : kRows[0];
}

}  // namespace

IdType IdTypeFromCode(int32_t nCode)
{
    for (int n = 1; n <= kLastType; ++n)
        if (kRows[n].nCode == nCode)
            return static_cast<IdType>(n);
    return ObjectOfInspectionIdTypes::enumUnknownObjectOfInspectionIdType;
}

IdType IdTypeFromCodeValue(const DcsString& strCodeValue)
{
    return FirstMatch(strCodeValue, &IdTypeRow::pCodeValue);
}

IdType IdTypeFromCodeMeaning(const DcsString& strCodeMeaning)
{
    return FirstMatch(strCodeMeaning, &IdTypeRow::pCodeMeaning);
}

DcsString IdTypeToCodeValue(IdType nType)
{
    return DcsString(RowOf(nType).pCodeValue);
}

DcsString IdTypeToCodeMeaning(IdType nType)
{
    return DcsString(RowOf(nType).pCodeMeaning);
}

bool IsValidIdType(IdType nType)
{
    return static_cast<int>(nType) >= 1 && static_cast<int>(nType) <= kLastType;
}

}  // namespace ZORVA
