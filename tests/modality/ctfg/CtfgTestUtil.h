// Functional group items of the CT and AIT3D groups tests: the macros' sequences as
// element lists, added to an item by name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../ct/frame/FrameTestUtil.h"

namespace CtfgTest {

using namespace CtTest;

// Message-alone lines, with the path of the sequence being worked on when given.
inline std::string Alone(const std::string& text)
{
    return "Error: " + text;
}

inline std::string AloneIn(const std::string& text, uint16_t nGroup, uint16_t nElement)
{
    char path[40];
    std::snprintf(path, sizeof(path), " [Path: SQ (%.4X, %.4X)]", unsigned(nGroup), unsigned(nElement));
    return "Error: " + text + path;
}

inline std::vector<Elem> PixelMeasuresItem()
{
    return {{0x0028, 0x0030, "DS", {"0.5", "0.5"}}, {0x0018, 0x0050, "DS", {"1"}}};
}

inline std::vector<Elem> PlanePositionItem(const std::string& z)
{
    return {{0x0020, 0x0032, "DS", {"-10", "-10", z}}};
}

inline std::vector<Elem> PlaneOrientationItem()
{
    return {{0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}}};
}

inline std::vector<Elem> RescaleItem()
{
    return {{0x0028, 0x1052, "DS", {"-1024"}}, {0x0028, 0x1053, "DS", {"1"}}, {0x0028, 0x1054, "LO", {"HU"}}};
}

inline std::vector<Elem> XRayItem()
{
    return {{0x0018, 0x0060, "DS", {"120"}},
            {0x0018, 0x1160, "SH", {"FLAT"}},
            {0x0018, 0x1190, "DS", {"0.5"}},
            {0x0018, 0x7050, "CS", {"COPPER"}}};
}

inline std::vector<Elem> FrameVoiLutItem()
{
    return {{0x0028, 0x1050, "DS", {"40"}}, {0x0028, 0x1051, "DS", {"400"}}};
}

// Adds the macros named by their letters: M pixel measures, P plane position, O plane
// orientation, T frame type ORIGINAL, D frame type DERIVED, R rescale, X X-ray details,
// V frame VOI LUT.
inline void AddMacros(ZORVA::AttributeManager& item, const std::string& letters, const std::string& z = "0")
{
    for (char c : letters) {
        switch (c) {
            case 'M': AddSequence(item, 0x0028, 0x9110, {PixelMeasuresItem()}); break;
            case 'P': AddSequence(item, 0x0020, 0x9113, {PlanePositionItem(z)}); break;
            case 'O': AddSequence(item, 0x0020, 0x9116, {PlaneOrientationItem()}); break;
            case 'T': AddFrameType(item, Original()); break;
            case 'D': AddFrameType(item, Derived()); break;
            case 'R': AddSequence(item, 0x0028, 0x9145, {RescaleItem()}); break;
            case 'X': AddSequence(item, 0x0018, 0x9325, {XRayItem()}); break;
            case 'V': AddSequence(item, 0x0028, 0x9132, {FrameVoiLutItem()}); break;
            default: ADD_FAILURE() << "no macro " << c;
        }
    }
}

inline Elem PrcsVectors()
{
    return {0x4010, 0x107E, "DS", {"1", "0", "0", "0", "1", "0"}};
}

inline std::vector<Elem> AitFrameTypeItem()
{
    std::vector<Elem> elements = Description();
    elements.push_back({0x0008, 0x9007, "CS", {"ORIGINAL", "CNT_AMP", "VOLUME", "NONE"}});
    return elements;
}

inline std::vector<Elem> IntensityLutItem()
{
    return {{0x0028, 0x3002, "US", {"2", "0", "16"}},
            {0x0028, 0x3006, "US", {"0", "100"}},
            {0x0028, 0x9474, "CS", {"TO_LINEAR"}}};
}

// Adds the AIT3D macros named by their letters: M pixel measures, P plane position, A
// AIT plane orientation (sequence and PRCS vectors), B the PRCS vectors alone, F frame
// type ORIGINAL, L pixel intensity relationship LUT, V frame VOI LUT.
inline void AddAitMacros(ZORVA::AttributeManager& item, const std::string& letters, const std::string& z = "0")
{
    for (char c : letters) {
        switch (c) {
            case 'M': AddSequence(item, 0x0028, 0x9110, {PixelMeasuresItem()}); break;
            case 'P': AddSequence(item, 0x0020, 0x9113, {PlanePositionItem(z)}); break;
            case 'A':
                AddSequence(item, 0x0020, 0x9116, {PlaneOrientationItem()});
                Fill(item, {PrcsVectors()});
                break;
            case 'B': Fill(item, {PrcsVectors()}); break;
            case 'F': AddSequence(item, 0x0018, 0x9329, {AitFrameTypeItem()}); break;
            case 'L': AddSequence(item, 0x0028, 0x9422, {IntensityLutItem()}); break;
            case 'V': AddSequence(item, 0x0028, 0x9132, {FrameVoiLutItem()}); break;
            default: ADD_FAILURE() << "no AIT macro " << c;
        }
    }
}

// The values of the multi-frame functional groups module the base class checks.
inline void AddModuleValues(ZORVA::AttributeManager& manager, const char* pFrames)
{
    Fill(manager, {{0x0020, 0x0013, "IS", {"1"}},
                   {0x0008, 0x0023, "DA", {"20261214"}},
                   {0x0008, 0x0033, "TM", {"071500"}}});
    if (pFrames)
        Fill(manager, {{0x0028, 0x0008, "US", {pFrames}}});
}

// A sequence of one item per letter list (an empty list: an empty item), CT macros or
// with bAit AIT3D ones.
inline void AddGroups(ZORVA::AttributeManager& manager, uint16_t nElement, const std::vector<std::string>& items,
                      bool bAit = false)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(0x5200, nElement), pSequence, true, false) && pSequence);
    ASSERT_TRUE(pSequence->Allocate(items.size(), &manager));
    for (size_t i = 0; i < items.size(); ++i)
        (bAit ? AddAitMacros : AddMacros)(*(*pSequence)[i], items[i], std::to_string(i));
}

// A sequence of a data set: absent, or items given as macro letters.
struct Seq {
    bool bPresent;
    std::vector<std::string> items;
};
const Seq kAbsent = {false, {}};
inline Seq Items(std::vector<std::string> items)
{
    return {true, std::move(items)};
}

// The error of a Number of Frames other than the count of per-frame items.
const std::string kMismatch =
    "Number of frames (0028, 0008) does not match the number of items found in Per-Frame Functional Groups Sequence";
// The error of a frame count that no functional group describes.
const std::string kNoGroups =
    "Number of frames (0028, 0008) is set, but no functional group describes the frames: Per-Frame Functional Groups "
    "Sequence holds no item and Shared Functional Groups Sequence is not set";

}  // namespace CtfgTest
