// Histogram items described as one line, and data sets with a Histogram Sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "modules/ImageHistogramModule.h"

namespace HistogramTest {

using namespace ModulesTest;
typedef ZORVA::ImageHistogramModule Module;
typedef ZORVA::ImageHistogramModule::HistogramSequenceItem Item;

const char* const kCT16 = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kCT32 = "1.2.840.10008.5.1.4.1.1.501.1.1";
const char* const kCT64 = "1.2.840.10008.5.1.4.1.1.501.1.2";
const char* const kCTFloat = "1.2.840.10008.5.1.4.1.1.501.1.3";
const char* const kAIT2D = "1.2.840.10008.5.1.4.1.1.501.4";
const char* const kTDR = "1.2.840.10008.5.1.4.1.1.501.3";

inline Elem SopClass(const char* pUID) { return {0x0008, 0x0016, "UI", {pUID}}; }
inline Elem PixelRepresentation(const char* pValue) { return {0x0028, 0x0103, "US", {pValue}}; }

// The attributes every item needs: bins, width and data of matching length.
inline std::vector<Elem> ItemBasics()
{
    return {{0x0060, 0x3002, "US", {"3"}}, {0x0060, 0x3008, "US", {"2"}}, {0x0060, 0x3020, "UL", {"7", "0", "9"}}};
}

// A data set of the object's elements with a Histogram Sequence of these items.
inline void FillWithHistogram(ZORVA::AttributeManager& manager, const std::vector<Elem>& object,
                              const std::vector<std::vector<Elem>>& items)
{
    using namespace ZORVA;
    Fill(manager, object);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(Tag(0x0060, 0x3000), pSequence, true, false) || !pSequence)
        return;
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[i], items[i]);
}

// Every value of an item that is present, as "key=value" words.
inline std::string Describe(const Item& item)
{
    std::string s = "bins=" + std::to_string(item.GetNumberOfBins()) + " width=" + std::to_string(item.GetBinWidth());
    // Reads the pair with the getters of one form first, then prints what they gave.
    auto pair = [&s, &item](const char* pKey, auto first, auto last) {
        const bool bFirst = item.GetFirstBinValue(first);
        const bool bLast = item.GetLastBinValue(last);
        if (bFirst)
            s += std::string(" first") + pKey + "=" + NumberText(first);
        if (bLast)
            s += std::string(" last") + pKey + "=" + NumberText(last);
    };
    pair("US", uint16_t(0), uint16_t(0));
    pair("SS", int16_t(0), int16_t(0));
    pair("UL", uint32_t(0), uint32_t(0));
    pair("SL", int32_t(0), int32_t(0));
    pair("UD", uint64_t(0), uint64_t(0));
    pair("SD", int64_t(0), int64_t(0));
    pair("FL", 0.0f, 0.0f);
    if (item.HasExplanation())
        s += " explanation=" + Text(item.GetExplanation());
    s += " data=";
    const ZORVA::Array1D<unsigned int>& data = item.GetHistogramData();
    for (uint32_t i = 0; i < data.GetSize(); ++i)
        s += (i ? "\\" : "") + std::to_string(data[i]);
    return s;
}

inline std::vector<std::string> Describe(const Module& module)
{
    std::vector<std::string> lines;
    const ZORVA::Array1D<Item>& items = module.GetHistogramSequence();
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        lines.push_back(Describe(items[i]));
    return lines;
}

// An item with the basics and the given bin values set through the setters.
template <class T>
inline Item MakeItem(T first, T last)
{
    Item item;
    item.SetNumberOfBins(3);
    item.SetBinWidth(2);
    ZORVA::Array1D<unsigned int> data;
    data.Add(7);
    data.Add(0);
    data.Add(9);
    item.SetHistogramData(data);
    item.SetFirstBinValue(first);
    item.SetLastBinValue(last);
    return item;
}

inline Module ModuleOf(const std::vector<Item>& items)
{
    Module module;
    for (const Item& item : items)
        module.GetHistogramSequence().Add(item);
    return module;
}

}  // namespace HistogramTest
