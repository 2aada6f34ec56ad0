#pragma once
// Internal helpers shared by the value-type units: locale-independent
// text-to-number conversions (the "C" locale, whatever the process locale).

#include <locale.h>

namespace ZORVA {

locale_t CLocale();
long TextToLong(const char* p);
long TextToLong(const wchar_t* p);
unsigned long TextToULong(const wchar_t* p);
double TextToDouble(const char* p);
double TextToDouble(const wchar_t* p);

}  // namespace ZORVA
