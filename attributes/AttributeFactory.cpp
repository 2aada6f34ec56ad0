#include "attributes/AttributeFactory.h"

#include <new>
#include <string>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/IFile.h"

namespace ZORVA {

namespace {

template <class C>
AttributeCommon* CreateAs()
{
    return new (std::nothrow) C();
}

template <VR v>
AttributeCommon* CreateString()
{
    AttributeString* p = new (std::nothrow) AttributeString();
    if (p) p->GetImpl()->m_strVR = VRToText(v);
    return p;
}

template <VR v>
AttributeCommon* CreateOther()
{
    AttributeOther* p = new (std::nothrow) AttributeOther();
    if (p) p->GetImpl()->SetVR(DcsString(VRToText(v)));
    return p;
}

template <class C>
AttributeCommon* CloneAs(const AttributeCommon& source)
{
    const C* p = dynamic_cast<const C*>(&source);
    if (!p) return nullptr;
    return new (std::nothrow) C(*p);
}

template <class C>
bool EqualAs(const AttributeCommon& a, const AttributeCommon& b)
{
    const C* pa = dynamic_cast<const C*>(&a);
    const C* pb = dynamic_cast<const C*>(&b);
    if (!pa || !pb) return false;
    return *pa == *pb;
}

bool WriteLine(IFile& file, const std::string& str) { return file.WriteLine(str, std::string(), nullptr, true); }

bool WriteStringValues(IFile& file, const AttributeCommon& attribute)
{
    const AttributeString* pString = dynamic_cast<const AttributeString*>(&attribute);
    if (!pString) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pString->GetSize(); ++i) {
        if (i) strLine += ", ";
        strLine += ToUTF8(*(*pString)[i]);
    }
    return WriteLine(file, strLine);
}

bool WriteTagValues(IFile& file, const AttributeCommon& attribute)
{
    const AttributeTag* pTag = dynamic_cast<const AttributeTag*>(&attribute);
    if (!pTag) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pTag->GetSize(); ++i) {
        if (i) strLine += ", ";
        const Tag* t = (*pTag)[i];
        strLine += FormatString("(%.4X, %.4X)", t->GetGroup(), t->GetElement());
    }
    return WriteLine(file, strLine);
}

// Numbers printed with a format taking Wide (short and float values are widened
// as a variadic call would).
template <class C, typename Wide>
bool WriteNumbersAs(IFile& file, const AttributeCommon& attribute, const char* pFormat)
{
    const C* pNumbers = dynamic_cast<const C*>(&attribute);
    if (!pNumbers) return false;
    std::string strLine;
    for (std::uint32_t i = 0; i < pNumbers->GetSize(); ++i) {
        if (i) strLine += ", ";
        strLine += FormatString(pFormat, static_cast<Wide>((*pNumbers)[i]));
    }
    return WriteLine(file, strLine);
}

bool WriteFL(IFile& f, const AttributeCommon& a) { return WriteNumbersAs<AttributeFloat, double>(f, a, "%f"); }
bool WriteFD(IFile& f, const AttributeCommon& a) { return WriteNumbersAs<AttributeDouble, double>(f, a, "%f"); }
bool WriteSS(IFile& f, const AttributeCommon& a) { return WriteNumbersAs<AttributeSignedInt16Bit, int>(f, a, "%i"); }
bool WriteUS(IFile& f, const AttributeCommon& a)
{
    return WriteNumbersAs<AttributeUnsignedInt16Bit, unsigned>(f, a, "%u");
}
bool WriteSL(IFile& f, const AttributeCommon& a) { return WriteNumbersAs<AttributeSignedInt32Bit, int>(f, a, "%i"); }
bool WriteUL(IFile& f, const AttributeCommon& a)
{
    return WriteNumbersAs<AttributeUnsignedInt32Bit, unsigned>(f, a, "%u");
}
bool WriteSD(IFile& f, const AttributeCommon& a) { return WriteNumbersAs<AttributeSignedInt64Bit, long>(f, a, "%ld"); }
bool WriteUD(IFile& f, const AttributeCommon& a)
{
    return WriteNumbersAs<AttributeUnsignedInt64Bit, unsigned long>(f, a, "%lu");
}

// Raw bytes are listed by their count, whatever class holds them (pixel data too).
bool WriteByteCount(IFile& file, const AttributeCommon& attribute)
{
    return WriteLine(file, FormatString("[%llu bytes]", static_cast<unsigned long long>(attribute.GetSizeInBytes())));
}

bool WriteItemCount(IFile& file, const AttributeCommon& attribute)
{
    const AttributeSequence* p = dynamic_cast<const AttributeSequence*>(&attribute);
    if (!p) return false;
    return WriteLine(file, FormatString("[%llu items]", static_cast<unsigned long long>(p->GetNumberOfItems())));
}

#define ZORVA_STRING(v) {&CreateString<VR::v>, &CloneAs<AttributeString>, &EqualAs<AttributeString>, &WriteStringValues}
#define ZORVA_OTHER(v) {&CreateOther<VR::v>, &CloneAs<AttributeOther>, &EqualAs<AttributeOther>, &WriteByteCount}
#define ZORVA_NUMBER(v, C) {&CreateAs<C>, &CloneAs<C>, &EqualAs<C>, &Write##v}

// Indexed by VR, in the enumeration's order.
const AttributeFactoryEntry g_Factory[static_cast<int>(VR::Count)] = {
    ZORVA_STRING(AE),
    ZORVA_STRING(AS),
    {&CreateAs<AttributeTag>, &CloneAs<AttributeTag>, &EqualAs<AttributeTag>, &WriteTagValues},
    ZORVA_STRING(CS),
    ZORVA_STRING(DA),
    ZORVA_STRING(DS),
    ZORVA_STRING(DT),
    ZORVA_NUMBER(FD, AttributeDouble),
    ZORVA_NUMBER(FL, AttributeFloat),
    ZORVA_STRING(IS),
    ZORVA_STRING(LO),
    ZORVA_STRING(LT),
    ZORVA_OTHER(OB),
    ZORVA_OTHER(OD),
    ZORVA_OTHER(OF),
    ZORVA_OTHER(OL),
    ZORVA_OTHER(OW),
    ZORVA_STRING(PN),
    ZORVA_NUMBER(SD, AttributeSignedInt64Bit),
    ZORVA_STRING(SH),
    ZORVA_NUMBER(SL, AttributeSignedInt32Bit),
    {&CreateAs<AttributeSequence>, &CloneAs<AttributeSequence>, &EqualAs<AttributeSequence>, &WriteItemCount},
    ZORVA_NUMBER(SS, AttributeSignedInt16Bit),
    ZORVA_STRING(ST),
    ZORVA_STRING(TM),
    ZORVA_NUMBER(UD, AttributeUnsignedInt64Bit),
    ZORVA_STRING(UI),
    ZORVA_NUMBER(UL, AttributeUnsignedInt32Bit),
    {&CreateAs<AttributeUnknown>, &CloneAs<AttributeUnknown>, &EqualAs<AttributeUnknown>,
     &WriteByteCount},
    ZORVA_NUMBER(US, AttributeUnsignedInt16Bit),
    ZORVA_STRING(UT),
};

#undef ZORVA_STRING
#undef ZORVA_OTHER
#undef ZORVA_NUMBER

}  // namespace

const AttributeFactoryEntry* FindAttributeFactory(VR vr)
{
    const unsigned n = static_cast<unsigned>(vr);
    return n < static_cast<unsigned>(VR::Count) ? &g_Factory[n] : nullptr;
}

AttributeCommon* CreateAttribute(VR vr)
{
    const AttributeFactoryEntry* p = FindAttributeFactory(vr);
    return p ? p->Create() : nullptr;
}

AttributeCommon* CloneAttribute(VR vr, const AttributeCommon* pSource)
{
    const AttributeFactoryEntry* p = FindAttributeFactory(vr);
    return p && pSource ? p->Clone(*pSource) : nullptr;
}

bool AttributesEqualByVR(VR vr, const AttributeCommon* a, const AttributeCommon* b)
{
    const AttributeFactoryEntry* p = FindAttributeFactory(vr);
    return p && a && b && p->Equal(*a, *b);
}

bool WriteAttributeValues(VR vr, IFile& file, const AttributeCommon* pAttribute)
{
    const AttributeFactoryEntry* p = FindAttributeFactory(vr);
    return p && pAttribute && p->WriteValues(file, *pAttribute);
}

}  // namespace ZORVA
