// A small tour of the value types and the error log.
#include <iostream>

#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

using namespace ZORVA;

int main() {
    ErrorLog errorlog;

    DcsCodeString modality("CT");
    DcsDecimal thickness(1.25f);
    DcsInteger rows(int32_t(512));
    DcsDate today = DcsDate::Today();
    DcsTime now = DcsTime::Now();
    DcsUniqueIdentifier seriesUID = DcsUniqueIdentifier::CreateGUID();
    DcsPersonName operatorName("Doe^Jane");
    DcsAge age;
    age.SetYears(45);

    DcsString name;
    operatorName.Get(name);
    std::cout << "Modality           " << modality << (modality.IsValid() ? "" : " (invalid)") << "\n"
              << "Slice thickness    " << thickness << "\n"
              << "Rows               " << rows << "\n"
              << "Study date         " << today << "\n"
              << "Study time         " << now << "\n"
              << "Series UID         " << seriesUID << (seriesUID.IsValid() ? "" : " (invalid)") << "\n"
              << "Operator           " << name << "\n"
              << "Age                " << age << "\n";

    // A lower-case code string is not a valid CS: report it with its tag.
    DcsCodeString decision("threat");
    if (!decision.IsValid())
        errorlog.AddError(DcsString("CS"), Tag(0x4010, 0x1031), DcsString("Alarm Decision is not a valid code string"));

    // A doubtful value inside a sequence item carries the sequence path.
    errorlog.PushPath(Tag(0x0040, 0xA730));
    DcsDecimal measured("1,5");
    if (!measured.IsValid())
        errorlog.AddWarning(DcsString("DS"), Tag(0x0040, 0xA30A), DcsString("Numeric Value is not a decimal string"));
    errorlog.PopPath();

    std::cout << "\n" << errorlog.NumErrors() << " error(s), " << errorlog.NumWarnings() << " warning(s)\n"
              << errorlog;
    return 0;
}
