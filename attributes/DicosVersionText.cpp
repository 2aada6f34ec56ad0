// DICOS version texts and the predicates on a version text.
#include "attributes/DicosVersionText.h"

#include "core/DcsString.h"

namespace ZORVA {

const DcsString& GetDicosVersionV02()
{
    static const DcsString version("V02");
    return version;
}

const DcsString& GetDicosVersionV02A()
{
    static const DcsString version("V02A");
    return version;
}

const DcsString& GetDicosVersionV03()
{
    static const DcsString version("V03");
    return version;
}

const DcsString& GetCurrentDicosVersion()
{
    return GetDicosVersionV03();
}

bool IsDicosVersionV02OrV02A(const DcsString& strVersion)
{
    return strVersion == GetDicosVersionV02() || strVersion == GetDicosVersionV02A();
}

bool IsDicosVersionV02AOrV03(const DcsString& strVersion)
{
    return strVersion == GetDicosVersionV02A() || strVersion == GetDicosVersionV03();
}

void GetDefaultImplementationVersionName(DcsString& strName)
{
    FormatString(strName, "%d.%d.%d", 1, 0, 1);
}

}  // namespace ZORVA
