// IODCommon's accessor rules over every value, as one table: each row changes one value
// through the accessors and says what the object shows before and after. Every row is
// checked on a fresh object for its default, the change's result, the value after it
// (a refused enumeration stores 0, any other refusal changes nothing), == against the
// unchanged object, copies and assignment, the value moved out through WriteToModules
// and back through ReadFromModules, and FreeMemory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UserObjectTestUtil.h"
#include "core/DcsDate.h"

using namespace ZORVA;
using namespace UserTest;

namespace iodcommon_accessor_test {

// A default of its own per object: new UIDs, today and now.
const std::string kAny = "<any>";
// A refused change: the object shows what it showed before.
const std::string kUnchanged = "<unchanged>";

// What a value takes part in.
enum PART {
    enumModuleValue,  // compared, reset by FreeMemory, carried through the modules
    enumLocalValue,   // compared, reset by FreeMemory, not carried as it stands (not written)
    enumReference,    // not compared, kept by FreeMemory, carried through the modules
    enumSourceName    // not compared, kept by FreeMemory, never written
};

struct Row {
    std::string name;
    std::function<bool(IODCommon&)> change;
    bool bAccepted;
    std::function<std::string(const IODCommon&)> show;
    std::string strDefault;
    std::string strAfter;
    PART nPart;
};

std::string Number(double f) { return ModulesTest::NumberText(f); }

template <class T>
std::string Optional(bool bHas, T value)
{
    return std::string(bHas ? "yes" : "no") + "|" + Number(static_cast<double>(value));
}

std::string OptionalText(bool bHas, const DcsString& value) { return std::string(bHas ? "yes" : "no") + "|" + Text(value); }

// Valid and invalid samples of the value classes.
const std::string kLong65(65, 'x');
template <class T>
struct Samples;
template <>
struct Samples<DcsLongString> {
    static std::string Valid() { return "Lane 7"; }
    static std::string Invalid() { return kLong65; }
};
template <>
struct Samples<DcsShortString> {
    static std::string Valid() { return "SCAN-9"; }
    static std::string Invalid() { return std::string(17, 'S'); }
};
template <>
struct Samples<DcsShortText> {
    static std::string Valid() { return "1 Terminal Road"; }
    static std::string Invalid() { return std::string(1025, 'a'); }
};
template <>
struct Samples<DcsUniqueIdentifier> {
    static std::string Valid() { return "1.2.826.0.1.3680043.2.1125.43.1"; }
    static std::string Invalid() { return "1.2.x"; }
};

// The defaults of the validated texts.
std::string ValidatedDefault(const std::string& stem)
{
    if (stem == "ScanDescription" || stem == "MachineSubLocation")
        return "";
    if (stem.find("UID") != std::string::npos)
        return kAny;
    return "unknown";
}

std::vector<Row> ListedRows()
{
    std::vector<Row> rows;
#define ZORVA_TEST_VALIDATED(Stem, Type)                                                                         \
    rows.push_back({#Stem " valid", [](IODCommon& o) { return o.Set##Stem(Type(Samples<Type>::Valid().c_str())); }, \
                    true, [](const IODCommon& o) { return Text(o.Get##Stem()); }, ValidatedDefault(#Stem),        \
                    Samples<Type>::Valid(), enumModuleValue});                                                   \
    rows.push_back({#Stem " invalid",                                                                            \
                    [](IODCommon& o) { return o.Set##Stem(Type(Samples<Type>::Invalid().c_str())); }, false,     \
                    [](const IODCommon& o) { return Text(o.Get##Stem()); }, ValidatedDefault(#Stem), kUnchanged,  \
                    enumModuleValue});
    ZORVA_IOD_COMMON_VALIDATED_TEXTS(ZORVA_TEST_VALIDATED)
#undef ZORVA_TEST_VALIDATED

    // Enumerations: the ends of the range are kept, the numbers beside them store 0.
    struct EnumDefault {
        const char* pStem;
        const char* pDefault;
    };
    const std::vector<EnumDefault> enumDefaults = {
        {"OOIIDType", "1"}, {"OOIType", "0"}, {"ScanType", "1"}, {"SeriesAcquisitionStatus", "1"}};
    auto enumDefault = [&](const char* pStem) {
        for (const EnumDefault& d : enumDefaults)
            if (std::string(d.pStem) == pStem)
                return std::string(d.pDefault);
        return std::string("?");
    };
#define ZORVA_TEST_ENUMERATION(Stem, Type, nFirst, nLast)                                                          \
    for (int nValue : {nFirst, nLast, nFirst - 1, nLast + 1}) {                                                    \
        const bool bIn = nValue >= nFirst && nValue <= nLast;                                                      \
        rows.push_back({std::string(#Stem " ") + std::to_string(nValue),                                           \
                        [nValue](IODCommon& o) { return o.Set##Stem(static_cast<Type>(nValue)); }, bIn,            \
                        [](const IODCommon& o) { return std::to_string(static_cast<int>(o.Get##Stem())); },        \
                        enumDefault(#Stem), std::to_string(bIn ? nValue : 0), enumModuleValue});                   \
    }
    ZORVA_IOD_COMMON_ENUMERATIONS(ZORVA_TEST_ENUMERATION)
#undef ZORVA_TEST_ENUMERATION

    // Date and time pairs: the date first, then the time, must be there and valid.
    struct Pair {
        const char* pDate;
        const char* pTime;
        bool bAccepted;
    };
    const std::vector<Pair> pairs = {{"20240102", "101500", true},
                                     {"20240102", "", false},
                                     {"", "101500", false},
                                     {"20241301", "101500", false},
                                     {"20240102", "256000", false}};
#define ZORVA_TEST_DATE_TIME(Stem)                                                                             \
    for (const Pair& p : pairs) {                                                                              \
        rows.push_back({std::string(#Stem " ") + p.pDate + "/" + p.pTime,                                      \
                        [p](IODCommon& o) { return o.Set##Stem##DateAndTime(DcsDate(p.pDate), DcsTime(p.pTime)); }, \
                        p.bAccepted,                                                                           \
                        [](const IODCommon& o) { return Text(o.Get##Stem##Date()) + "|" + Text(o.Get##Stem##Time()); }, \
                        kAny, p.bAccepted ? std::string(p.pDate) + "|" + p.pTime : kUnchanged, enumModuleValue});   \
    }
    ZORVA_IOD_COMMON_DATE_TIMES(ZORVA_TEST_DATE_TIME)
#undef ZORVA_TEST_DATE_TIME

    // Optional numbers: set, then set and deleted. The modes take a code every mode knows.
#define ZORVA_TEST_OPTIONAL_NUMBER(Stem, Type, Result)                                                           \
    rows.push_back({#Stem " set",                                                                                \
                    [](IODCommon& o) {                                                                           \
                        o.Set##Stem(static_cast<Type>(std::is_floating_point<Type>::value ? 2.5 : 2));           \
                        return true;                                                                             \
                    },                                                                                           \
                    true, [](const IODCommon& o) { return Optional(o.Has##Stem(), o.Get##Stem()); }, "no|0",      \
                    std::is_floating_point<Type>::value ? "yes|2.5" : "yes|2", enumModuleValue});                \
    rows.push_back({#Stem " deleted",                                                                            \
                    [](IODCommon& o) {                                                                           \
                        o.Set##Stem(static_cast<Type>(1));                                                       \
                        o.Delete##Stem();                                                                        \
                        return true;                                                                             \
                    },                                                                                           \
                    true, [](const IODCommon& o) { return Optional(o.Has##Stem(), o.Get##Stem()); }, "no|0",      \
                    "no|0", enumModuleValue});
    ZORVA_IOD_COMMON_OPTIONAL_NUMBERS(ZORVA_TEST_OPTIONAL_NUMBER)
#undef ZORVA_TEST_OPTIONAL_NUMBER

    // Optional texts: the validated ones refuse a text of 65 characters.
#define ZORVA_TEST_OPTIONAL_TEXT(Stem, bValidated)                                                                  \
    rows.push_back({#Stem " set", [](IODCommon& o) { return o.Set##Stem(DcsLongString("Top view")); }, true,        \
                    [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); }, "no|",            \
                    "yes|Top view", enumModuleValue});                                                              \
    rows.push_back({#Stem " long", [](IODCommon& o) { return o.Set##Stem(DcsLongString(kLong65.c_str())); },       \
                    !(bValidated), [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); },    \
                    "no|", (bValidated) ? kUnchanged : "yes|" + kLong65, enumModuleValue});                         \
    rows.push_back({#Stem " deleted",                                                                               \
                    [](IODCommon& o) {                                                                              \
                        o.Set##Stem(DcsLongString("Top view"));                                                     \
                        o.Delete##Stem();                                                                           \
                        return true;                                                                                \
                    },                                                                                              \
                    true, [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); }, "no|",      \
                    "no|", enumModuleValue});
    ZORVA_IOD_COMMON_OPTIONAL_TEXTS(ZORVA_TEST_OPTIONAL_TEXT)
#undef ZORVA_TEST_OPTIONAL_TEXT

    // Texts present when not empty: any text is stored (a long one cannot be written).
#define ZORVA_TEST_NONEMPTY_TEXT(Stem)                                                                              \
    rows.push_back({#Stem " set", [](IODCommon& o) { return o.Set##Stem(DcsString("AUTO")); }, true,                \
                    [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); }, "no|", "yes|AUTO", \
                    enumModuleValue});                                                                              \
    rows.push_back({#Stem " long", [](IODCommon& o) { return o.Set##Stem(DcsString(kLong65.c_str())); }, true,     \
                    [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); }, "no|",            \
                    "yes|" + kLong65, enumLocalValue});                                                             \
    rows.push_back({#Stem " deleted",                                                                               \
                    [](IODCommon& o) {                                                                              \
                        o.Set##Stem(DcsString("AUTO"));                                                             \
                        o.Delete##Stem();                                                                           \
                        return true;                                                                                \
                    },                                                                                              \
                    true, [](const IODCommon& o) { return OptionalText(o.Has##Stem(), o.Get##Stem()); }, "no|", "no|", \
                    enumModuleValue});
    ZORVA_IOD_COMMON_NONEMPTY_TEXTS(ZORVA_TEST_NONEMPTY_TEXT)
#undef ZORVA_TEST_NONEMPTY_TEXT

#define ZORVA_TEST_PRESENCE(Stem)                                                                               \
    rows.push_back({"Enable" #Stem,                                                                             \
                    [](IODCommon& o) {                                                                          \
                        o.Enable##Stem();                                                                       \
                        return true;                                                                            \
                    },                                                                                          \
                    true, [](const IODCommon& o) { return std::string(o.Has##Stem() ? "yes" : "no"); }, "no", "yes", \
                    enumModuleValue});                                                                          \
    rows.push_back({"Disable" #Stem,                                                                            \
                    [](IODCommon& o) {                                                                          \
                        o.Enable##Stem();                                                                       \
                        o.Disable##Stem();                                                                      \
                        return true;                                                                            \
                    },                                                                                          \
                    true, [](const IODCommon& o) { return std::string(o.Has##Stem() ? "yes" : "no"); }, "no", "no",  \
                    enumModuleValue});
    ZORVA_IOD_COMMON_PRESENCES(ZORVA_TEST_PRESENCE)
#undef ZORVA_TEST_PRESENCE
    return rows;
}

std::string ShowOtherIDs(const IODCommon& o)
{
    std::string s = std::to_string(o.GetNumberOfOtherOOIIDs());
    std::vector<ObjectOfInspectionModule::IdInfo> ids;
    EXPECT_TRUE(o.GetOtherOOIIDs(ids));
    for (const ObjectOfInspectionModule::IdInfo& id : ids)
        s += "|" + Text(id.GetID()) + "/" + Text(id.GetIDAssigningAuthority()) + "/" + Text(id.GetIDTypeAsString());
    return s;
}

std::string ShowRoutingCode(const IODCommon& o)
{
    IODCommon::AlgorithmRoutingCode code;
    EXPECT_TRUE(o.GetAlgorithmRoutingCode(code));
    return Text(code.m_strCodeValue) + "|" + Text(code.m_strCodingSchemeDesignator) + "|" + Text(code.m_strCodeMeaning);
}

std::string ShowSize(const IODCommon& o)
{
    float f[3] = {-9, -9, -9};
    EXPECT_TRUE(o.GetOOISize(f[0], f[1], f[2]));
    return Number(f[0]) + "," + Number(f[1]) + "," + Number(f[2]);
}

std::string ShowScanner(const IODCommon& o)
{
    std::string s = "[";
    const Array1D<DcsLongString>& entries = o.GetScannerIPAndPorts();
    for (uint32_t i = 0; i < entries.GetSize(); ++i)
        s += (i ? "," : "") + Text(entries[i]);
    return s + "]" + (o.HasScannerIPAndPorts() ? "yes" : "no") + "|" + Text(o.GetScannerIP()) + "|" +
           Text(o.GetScannerPort());
}

std::string ShowPrinters(const IODCommon& o)
{
    std::string s = o.HasPrinterNames() ? "yes" : "no";
    for (uint32_t i = 0; i < o.GetPrinterNames().GetSize(); ++i)
        s += "|" + Text(o.GetPrinterNames()[i]);
    return s;
}

std::string ShowReferences(const IODCommon& o)
{
    Array1D<DcsUniqueIdentifier> instances, classes;
    o.GetReferencedSopInstanceUIDs(instances);
    o.GetReferencedSopClassUIDs(classes);
    std::string s = o.HasReferencedSopInstances() ? "yes" : "no";
    for (uint32_t i = 0; i < instances.GetSize() && i < classes.GetSize(); ++i)
        s += "|" + Text(instances[i]) + "/" + Text(classes[i]);
    return s;
}

// The values with accessors of their own.
std::vector<Row> OwnRows()
{
    typedef ObjectOfInspectionModule OOI;
    auto gender = [](const IODCommon& o) { return std::to_string(static_cast<int>(o.GetOOIGender())); };
    auto mass = [](const IODCommon& o) { return Optional(o.HasOOIMass(), o.GetOOIMass()); };
    auto descriptor = [](const IODCommon& o) {
        DcsLongText text;
        EXPECT_TRUE(o.GetOOITypeDescriptor(text));
        EXPECT_EQ(Text(text), Text(o.GetOOITypeDescriptor()));
        return Text(text);
    };
    auto seriesNumber = [](const IODCommon& o) { return OptionalText(o.HasSeriesNumber(), o.GetSeriesNumber()); };
    auto sopUID = [](const IODCommon& o) { return Text(o.GetSopInstanceUID()); };
    auto source = [](const IODCommon& o) { return o.GetSourceFilename(); };
    const std::string kUID = "1.2.826.0.1.3680043.2.1125.43.9";
    const std::string kClass = "1.2.840.10008.5.1.4.1.1.501.1";
    return {
        {"gender F", [](IODCommon& o) { return o.SetOOIGender(OOI::enumGenderFemale); }, true, gender, "4", "2",
         enumModuleValue},
        {"gender 9", [](IODCommon& o) { return o.SetOOIGender(static_cast<OOI::OBJECT_OF_INSPECTION_GENDER>(9)); }, true,
         gender, "4", "9", enumLocalValue},
        {"mass 12.5", [](IODCommon& o) { return o.SetOOIMass(12.5f); }, true, mass, "no|0", "yes|12.5",
         enumModuleValue},
        {"mass 0", [](IODCommon& o) { return o.SetOOIMass(0.0f); }, true, mass, "no|0", "no|0", enumModuleValue},
        {"mass -1", [](IODCommon& o) { return o.SetOOIMass(-1.0f); }, false, mass, "no|0", kUnchanged,
         enumModuleValue},
        {"mass deleted",
         [](IODCommon& o) {
             o.SetOOIMass(3.0f);
             o.DeleteOOIMass();
             return true;
         },
         true, mass, "no|0", "no|0", enumModuleValue},
        {"other OOI ID",
         [](IODCommon& o) { return o.AddOtherOOIID(DcsLongString("ALT-1"), DcsLongString("Airline"), OOI::IdInfo::enumRFID); },
         true, ShowOtherIDs, "0", "1|ALT-1/Airline/RFID", enumModuleValue},
        {"other OOI ID long",
         [](IODCommon& o) { return o.AddOtherOOIID(DcsLongString(kLong65.c_str()), DcsLongString("Airline"), OOI::IdInfo::enumRFID); },
         false, ShowOtherIDs, "0", kUnchanged, enumModuleValue},
        {"other OOI ID long authority",
         [](IODCommon& o) { return o.AddOtherOOIID(DcsLongString("ALT-1"), DcsLongString(kLong65.c_str()), OOI::IdInfo::enumRFID); },
         false, ShowOtherIDs, "0", kUnchanged, enumModuleValue},
        {"other OOI IDs deleted",
         [](IODCommon& o) {
             o.AddOtherOOIID(DcsLongString("ALT-1"), DcsLongString("Airline"), OOI::IdInfo::enumRFID);
             o.DeleteOtherOOIIDs();
             return true;
         },
         true, ShowOtherIDs, "0", "0", enumModuleValue},
        {"routing code", [](IODCommon& o) { return o.SetAlgorithmRoutingCode(DcsShortString("A1"), DcsShortString("DCM"), DcsLongString("Route A")); },
         true, ShowRoutingCode, "||", "A1|DCM|Route A", enumModuleValue},
        {"routing code long value",
         [](IODCommon& o) { return o.SetAlgorithmRoutingCode(DcsShortString(std::string(17, 'A').c_str()), DcsShortString("DCM"), DcsLongString("Route A")); },
         false, ShowRoutingCode, "||", kUnchanged, enumModuleValue},
        {"routing code long meaning",
         [](IODCommon& o) { return o.SetAlgorithmRoutingCode(DcsShortString("A1"), DcsShortString("DCM"), DcsLongString(kLong65.c_str())); },
         false, ShowRoutingCode, "||", kUnchanged, enumModuleValue},
        {"routing code deleted",
         [](IODCommon& o) {
             o.SetAlgorithmRoutingCode(DcsShortString("A1"), DcsShortString("DCM"), DcsLongString("Route A"));
             o.DeleteAlgorithmRoutingCode();
             return true;
         },
         true, ShowRoutingCode, "||", "||", enumModuleValue},
        {"descriptor", [](IODCommon& o) { return o.SetOOITypeDescriptor(DcsLongText("Hard-shell suitcase")); }, true,
         descriptor, "", "Hard-shell suitcase", enumModuleValue},
        {"descriptor long", [](IODCommon& o) { return o.SetOOITypeDescriptor(DcsLongText(std::string(10241, 'd').c_str())); },
         false, descriptor, "", kUnchanged, enumModuleValue},
        {"size 1,2,3", [](IODCommon& o) { return o.SetOOISize(1, 2, 3); }, true, ShowSize, "0,0,0", "1,2,3",
         enumModuleValue},
        {"size 1,0,2", [](IODCommon& o) { return o.SetOOISize(1, 0, 2); }, true, ShowSize, "0,0,0", "1,0,2",
         enumLocalValue},
        {"size 1,-1,2", [](IODCommon& o) { return o.SetOOISize(1, -1, 2); }, false, ShowSize, "0,0,0", kUnchanged,
         enumModuleValue},
        {"series number",
         [](IODCommon& o) {
             o.SetSeriesNumber(DcsInteger("12"));
             return true;
         },
         true, seriesNumber, "no|", "yes|12", enumModuleValue},
        {"series number deleted",
         [](IODCommon& o) {
             o.SetSeriesNumber(DcsInteger("12"));
             o.DeleteSeriesNumber();
             return true;
         },
         true, seriesNumber, "no|", "no|", enumModuleValue},
        {"printer", [](IODCommon& o) { return o.AddPrinterName(DcsLongString("Printer 1")); }, true, ShowPrinters, "no",
         "yes|Printer 1", enumModuleValue},
        {"printer long", [](IODCommon& o) { return o.AddPrinterName(DcsLongString(kLong65.c_str())); }, false,
         ShowPrinters, "no", kUnchanged, enumModuleValue},
        {"printers deleted",
         [](IODCommon& o) {
             o.AddPrinterName(DcsLongString("Printer 1"));
             o.DeletePrinterNames();
             return true;
         },
         true, ShowPrinters, "no", "no", enumModuleValue},
        {"scanner added", [](IODCommon& o) { return o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104")); },
         true, ShowScanner, "[]no||", "[10.0.0.1:104]yes|10.0.0.1|104", enumModuleValue},
        {"scanner added twice",
         [](IODCommon& o) {
             return o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104")) &&
                    o.AddScannerIPAndPort(DcsLongString("10.0.0.2"), DcsLongString("105"));
         },
         true, ShowScanner, "[]no||", "[10.0.0.1:104,10.0.0.2:105]yes|10.0.0.1|104", enumModuleValue},
        {"scanner set over two",
         [](IODCommon& o) {
             o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104"));
             return o.SetScannerIPAndPort(DcsLongString("10.0.0.9"), DcsLongString("11112"));
         },
         true, ShowScanner, "[]no||", "[10.0.0.9:11112]yes|10.0.0.9|11112", enumModuleValue},
        {"scanner set refused",
         [](IODCommon& o) {
             o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104"));
             return o.SetScannerIPAndPort(DcsLongString(kLong65.c_str()), DcsLongString("11112"));
         },
         false, ShowScanner, "[]no||", "[10.0.0.1:104]yes|10.0.0.1|104", enumModuleValue},
        {"scanner without port", [](IODCommon& o) { return o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("")); },
         true, ShowScanner, "[]no||", "[10.0.0.1:]yes||", enumModuleValue},
        {"scanner long port", [](IODCommon& o) { return o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString(kLong65.c_str())); },
         false, ShowScanner, "[]no||", kUnchanged, enumModuleValue},
        {"scanner list",
         [](IODCommon& o) {
             Array1D<DcsLongString> entries;
             entries.Add(DcsLongString("a:b:c"));
             entries.Add(DcsLongString("10.0.0.1:104"));
             return o.SetScannerIPAndPorts(entries);
         },
         true, ShowScanner, "[]no||", "[a:b:c,10.0.0.1:104]yes||", enumModuleValue},
        {"scanner list without IP",
         [](IODCommon& o) {
             Array1D<DcsLongString> entries;
             entries.Add(DcsLongString(":104"));
             return o.SetScannerIPAndPorts(entries);
         },
         true, ShowScanner, "[]no||", "[:104]yes||", enumModuleValue},
        {"scanner list empty",
         [](IODCommon& o) {
             o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104"));
             return o.SetScannerIPAndPorts(Array1D<DcsLongString>());
         },
         false, ShowScanner, "[]no||", "[10.0.0.1:104]yes|10.0.0.1|104", enumModuleValue},
        {"scanner deleted",
         [](IODCommon& o) {
             o.AddScannerIPAndPort(DcsLongString("10.0.0.1"), DcsLongString("104"));
             o.DeleteScannerIPAndPorts();
             return true;
         },
         true, ShowScanner, "[]no||", "[]no||", enumModuleValue},
        {"SOP Instance UID", [kUID](IODCommon& o) { return o.SetSopInstanceUID(DcsUniqueIdentifier(kUID.c_str())); }, true,
         sopUID, kAny, kUID, enumModuleValue},
        {"SOP Instance UID empty", [](IODCommon& o) { return o.SetSopInstanceUID(DcsUniqueIdentifier()); }, false,
         sopUID, kAny, kUnchanged, enumModuleValue},
        {"SOP Instance UID invalid", [](IODCommon& o) { return o.SetSopInstanceUID(DcsUniqueIdentifier("1.02.x")); },
         false, sopUID, kAny, kUnchanged, enumModuleValue},
        {"source file name",
         [](IODCommon& o) {
             o.SetSourceFilename("/data/bag.dcs");
             return true;
         },
         true, source, "", "/data/bag.dcs", enumSourceName},
        {"referenced SOP instance",
         [kUID, kClass](IODCommon& o) {
             return o.AddReferencedSopInstance(DcsUniqueIdentifier(kUID.c_str()), DcsUniqueIdentifier(kClass.c_str()));
         },
         true, ShowReferences, "no", "yes|" + kUID + "/" + kClass, enumReference},
    };
}

}  // namespace iodcommon_accessor_test

using namespace iodcommon_accessor_test;

TEST(IODCommonAccessors, EveryValueFollowsItsRule)
{
    std::vector<Row> rows = ListedRows();
    const std::vector<Row> own = OwnRows();
    rows.insert(rows.end(), own.begin(), own.end());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTOverIODCommon object;
        const std::string strBefore = row.show(object);
        if (row.strDefault != kAny) {
            EXPECT_EQ(strBefore, row.strDefault);
        }
        const CTOverIODCommon original(object);
        EXPECT_EQ(row.change(object), row.bAccepted);
        const std::string strAfter = row.show(object);
        EXPECT_EQ(strAfter, row.strAfter == kUnchanged ? strBefore : row.strAfter);

        // == sees the value, but for the references and the source file name.
        const bool bCompared = row.nPart == enumModuleValue || row.nPart == enumLocalValue;
        EXPECT_EQ(object == original, !bCompared || strAfter == strBefore);
        EXPECT_EQ(object != original, !(object == original));

        // Copies carry every value, references and source file name included.
        const CTOverIODCommon copy(object);
        CTOverIODCommon assigned;
        assigned = object;
        EXPECT_EQ(row.show(copy), strAfter);
        EXPECT_EQ(row.show(assigned), strAfter);
        EXPECT_TRUE(copy == object);
        EXPECT_TRUE(assigned == object);

        // Out through the modules and back into a new object.
        if (row.nPart == enumModuleValue || row.nPart == enumReference) {
            ScannerCommon common;
            GeneralSeriesModule series;
            ErrorLog log;
            object.WriteToModules(common, series, log);
            CTOverIODCommon back;
            EXPECT_TRUE(back.ReadFromModules(common, series, log));
            EXPECT_EQ(row.show(back), strAfter);
        }

        // FreeMemory: the defaults (new ones where each object has its own), but for the
        // references and the source file name.
        object.FreeMemory();
        const std::string strFreed = row.show(object);
        if (row.nPart == enumReference || row.nPart == enumSourceName) {
            EXPECT_EQ(strFreed, strAfter);
        } else if (row.strDefault != kAny) {
            EXPECT_EQ(strFreed, row.strDefault);
        } else if (row.bAccepted) {
            EXPECT_NE(strFreed, strAfter);
        }
    }
}

TEST(IODCommonAccessors, NewObjectsHaveTheirOwnUIDsAndTodaysDates)
{
    CTOverIODCommon a, b;
    const std::vector<std::string> uids = {Text(a.GetScanInstanceUID()), Text(a.GetSeriesInstanceUID()),
                                           Text(a.GetSopInstanceUID()),  Text(b.GetScanInstanceUID()),
                                           Text(b.GetSeriesInstanceUID()), Text(b.GetSopInstanceUID())};
    for (size_t i = 0; i < uids.size(); ++i) {
        EXPECT_TRUE(DcsUniqueIdentifier(uids[i].c_str()).IsValid()) << uids[i];
        EXPECT_FALSE(uids[i].empty());
        for (size_t j = i + 1; j < uids.size(); ++j)
            EXPECT_NE(uids[i], uids[j]);
    }
    const std::string today = Text(DcsDate::Today());
    for (const DcsDate* pDate : {&a.GetScanStartDate(), &a.GetSeriesDate(), &a.GetDeviceCalibrationDate(),
                                 &a.GetSopInstanceCreationDate()})
        EXPECT_EQ(Text(*pDate), today);
    for (const DcsTime* pTime : {&a.GetScanStartTime(), &a.GetSeriesTime(), &a.GetDeviceCalibrationTime(),
                                 &a.GetSopInstanceCreationTime()}) {
        EXPECT_FALSE(pTime->IsEmpty());
        EXPECT_TRUE(pTime->IsValid());
    }

    // FreeMemory and the Generate calls give new UIDs; the three differ.
    const std::string scan = Text(a.GetScanInstanceUID()), series = Text(a.GetSeriesInstanceUID()),
                      sop = Text(a.GetSopInstanceUID());
    a.FreeMemory();
    EXPECT_NE(Text(a.GetScanInstanceUID()), scan);
    EXPECT_NE(Text(a.GetSeriesInstanceUID()), series);
    EXPECT_NE(Text(a.GetSopInstanceUID()), sop);
    const std::string freed = Text(a.GetScanInstanceUID());
    a.GenerateScanInstanceUID();
    a.GenerateSeriesInstanceUID();
    a.GenerateSopInstanceUID();
    EXPECT_NE(Text(a.GetScanInstanceUID()), freed);
    EXPECT_TRUE(a.GetScanInstanceUID().IsValid());
    EXPECT_TRUE(a.GetSeriesInstanceUID().IsValid());
    EXPECT_TRUE(a.GetSopInstanceUID().IsValid());
    EXPECT_NE(Text(a.GetSeriesInstanceUID()), Text(a.GetSopInstanceUID()));

    // Copies and assignment carry the UIDs unchanged.
    CTOverIODCommon c(a);
    b = a;
    EXPECT_EQ(Text(c.GetSopInstanceUID()), Text(a.GetSopInstanceUID()));
    EXPECT_EQ(Text(b.GetScanInstanceUID()), Text(a.GetScanInstanceUID()));
    EXPECT_TRUE(b == a);
}

TEST(IODCommonAccessors, OtherOOIIDsAreRemovedByID)
{
    CTOverIODCommon object;
    typedef ObjectOfInspectionModule::IdInfo IdInfo;
    ASSERT_TRUE(object.AddOtherOOIID(DcsLongString("A"), DcsLongString("One"), IdInfo::enumText));
    ASSERT_TRUE(object.AddOtherOOIID(DcsLongString("B"), DcsLongString("Two"), IdInfo::enumBarcode));
    ASSERT_TRUE(object.AddOtherOOIID(DcsLongString("A"), DcsLongString("Three"), IdInfo::enumMRP));
    object.RemoveOtherOOIID(DcsString("Z"));
    EXPECT_EQ(ShowOtherIDs(object), "3|A/One/TEXT|B/Two/BARCODE|A/Three/MRP");
    object.RemoveOtherOOIID(DcsString("A"));
    EXPECT_EQ(ShowOtherIDs(object), "2|B/Two/BARCODE|A/Three/MRP");
    IdInfo info;
    EXPECT_TRUE(object.GetOtherOOIID(1, info));
    EXPECT_EQ(Text(info.GetIDAssigningAuthority()), "Three");
    EXPECT_FALSE(object.GetOtherOOIID(2, info));
    EXPECT_EQ(Text(info.GetIDAssigningAuthority()), "Three");
}

TEST(IODCommonAccessors, InitializeResetsAndStoresAnyOOIType)
{
    CTOverIODCommon object;
    object.SetScanID(DcsShortString("S-1"));
    object.SetSeriesView(4);
    object.EnableItinerary();
    object.SetItineraryID(DcsLongString("IT-1"));
    const std::string sop = Text(object.GetSopInstanceUID());
    object.Initialize(static_cast<ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE>(9));
    EXPECT_EQ(static_cast<int>(object.GetOOIType()), 9);
    EXPECT_EQ(Text(object.GetScanID()), "unknown");
    EXPECT_FALSE(object.HasSeriesView());
    EXPECT_FALSE(object.HasItinerary());
    EXPECT_EQ(Text(object.GetItineraryID()), "");
    EXPECT_NE(Text(object.GetSopInstanceUID()), sop);
    // The derived class's FreeMemory ran: the CT part is empty.
    EXPECT_EQ(Text(object.CTPart().GetFrameOfReference().GetFrameOfReferenceUID()), "");
}
