// The equipment module described as one line, and the data sets its tests start from.
#pragma once

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "modules/GeneralEquipmentModule.h"

namespace EquipmentTest {

using namespace ModulesTest;
typedef ZORVA::GeneralEquipmentModule GEM;

const char* const kCT16 = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kCT32 = "1.2.840.10008.5.1.4.1.1.501.1.1";
const char* const kCT64 = "1.2.840.10008.5.1.4.1.1.501.1.2";
const char* const kCTFloat = "1.2.840.10008.5.1.4.1.1.501.1.3";
const char* const kTDR = "1.2.840.10008.5.1.4.1.1.501.3";

inline Elem SopClass(const char* pUID) { return {0x0008, 0x0016, "UI", {pUID}}; }

// The nine mandatory texts, all valid.
inline std::vector<Elem> Mandatory()
{
    return {{0x0008, 0x0070, "LO", {"Zorva"}},
            {0x0008, 0x0080, "LO", {"Hall 2"}},
            {0x0008, 0x0081, "ST", {"1 Dock Road"}},
            {0x0008, 0x1010, "SH", {"M1", "M2"}},
            {0x0008, 0x1090, "LO", {"ZX-9"}},
            {0x0018, 0x1000, "LO", {"SN-77"}},
            {0x0018, 0x1020, "LO", {"4.1", "4.2"}},
            {0x0018, 0x1200, "DA", {"20260101", "20260102"}},
            {0x0018, 0x1201, "TM", {"101500", "111500"}}};
}

template <class T>
inline std::string Number(T value)
{
    return NumberText(value);
}

inline std::vector<std::string> Words(const GEM& m)
{
    using namespace ZORVA;
    std::vector<std::string> w;
    auto add = [&w](const char* pKey, const std::string& value) {
        if (!value.empty())
            w.push_back(std::string(pKey) + "=" + value);
    };
    add("MF", Text(m.GetManufacturer()));
    add("ML", Text(m.GetMachineLocation()));
    add("MA", Text(m.GetMachineAddress()));
    Array1D<DcsShortString> ids;
    m.GetMachineIDs(ids);
    std::string idText;
    for (uint32_t i = 0; i < ids.GetSize(); ++i)
        idText += (i ? "\\" : "") + Text(ids[i]);
    add("ID", idText);
    add("SL", Text(m.GetSubLocation()));
    add("MN", Text(m.GetModelName()));
    add("SN", Text(m.GetSerialNumber()));
    Array1D<DcsString> versions;
    m.GetSoftwareVersions(versions);
    std::string versionText;
    for (uint32_t i = 0; i < versions.GetSize(); ++i)
        versionText += (i ? "\\" : "") + Text(versions[i]);
    add("SV", versionText);
    add("GID", Text(m.GetGantryID()));
    if (!Text(m.GetGantryTypeAsString()).empty() || m.GetGantryType() != GEM::enumUnknownGantryType)
        add("GT", Text(m.GetGantryTypeAsString()) + "/" + std::to_string(m.GetGantryType()));
    add("SR", Text(m.GetSpatialResolutionAsString()));
    Array1D<DcsDate> dates;
    Array1D<DcsTime> times;
    m.GetCalibrationDatesAndTimes(dates, times);
    std::string dateText, timeText;
    for (uint32_t i = 0; i < dates.GetSize(); ++i)
        dateText += (i ? "\\" : "") + Text(dates[i]);
    for (uint32_t i = 0; i < times.GetSize(); ++i)
        timeText += (i ? "\\" : "") + Text(times[i]);
    add("CD", dateText);
    add("CT", timeText);
    unsigned short u16;
    short s16;
    unsigned int u32;
    int s32;
    unsigned long u64;
    long s64;
    float f;
    if (m.GetPixelPaddingValue(u16)) add("PPV", "US " + Number(u16));
    if (m.GetPixelPaddingValue(s16)) add("PPV", "SS " + Number(s16));
    if (m.GetPixelPaddingValue(u32)) add("PPV", "UL " + Number(u32));
    if (m.GetPixelPaddingValue(s32)) add("PPV", "SL " + Number(s32));
    if (m.GetPixelPaddingValue(u64)) add("PPV", "UD " + Number(u64));
    if (m.GetPixelPaddingValue(s64)) add("PPV", "SD " + Number(s64));
    if (m.GetPixelPaddingValue(f)) add("PPV", "FL " + Number(f));
    if (m.HasClusterID()) add("CID", Number(m.GetClusterID()));
    if (m.HasBagRawPath()) add("BRP", Number(m.GetBagRawPath()));
    if (m.HasBagImagePath()) add("BIP", Number(m.GetBagImagePath()));
    if (m.HasFeedMode()) add("FM", Text(m.GetFeedModeAsString()));
    if (m.HasDataCollectionMode()) add("DCM", Text(m.GetDataCollectionModeAsString()));
    if (m.HasHoldMode()) add("HM", Text(m.GetHoldModeAsString()) + "/" + std::to_string(m.GetHoldMode()));
    if (m.HasOperationMode()) add("OM", Text(m.GetOperationModeAsString()));
    if (m.HasShowMode()) add("SM", Text(m.GetShowMode()));
    if (m.HasTimeoutMode()) add("TM", Text(m.GetTimeoutModeAsString()));
    if (m.HasOperatorTimeout()) add("OT", Number(m.GetOperatorTimeout()));
    if (m.HasMachineTimeout()) add("MT", Number(m.GetMachineTimeout()));
    if (m.HasBarCodeType()) add("BC", Text(m.GetBarCodeType()));
    if (m.HasPrinterName()) {
        std::string names = "[";
        for (uint32_t i = 0; i < m.GetPrinterNames().GetSize(); ++i)
            names += (i ? "\\" : "") + Text(m.GetPrinterNames()[i]);
        add("PN", names + "]");
    }
    if (m.HasScannerIPAndPort()) {
        std::string entries;
        for (uint32_t i = 0; i < m.GetScannerIPAndPorts().GetSize(); ++i)
            entries += (i ? "\\" : "") + Text(m.GetScannerIPAndPorts()[i]);
        add("IP", entries);
    }
    return w;
}

inline std::string Describe(const GEM& m)
{
    std::string s;
    for (const std::string& word : Words(m))
        s += (s.empty() ? "" : " ") + word;
    return s;
}

// The words of the module that are not those of Mandatory() read into it.
inline std::string Extra(const GEM& m)
{
    static const std::vector<std::string> kBase = {
        "MF=Zorva", "ML=Hall 2", "MA=1 Dock Road", "ID=M1\\M2", "MN=ZX-9", "SN=SN-77", "SV=4.1\\4.2",
        "CD=20260101\\20260102", "CT=101500\\111500"};
    std::string s;
    for (const std::string& word : Words(m)) {
        bool bBase = false;
        for (const std::string& base : kBase)
            bBase = bBase || base == word;
        if (!bBase)
            s += (s.empty() ? "" : " ") + word;
    }
    return s;
}

}  // namespace EquipmentTest
