// Data sets of the image reference tests: reference items with their UIDs, numbers,
// purposes and nested sequences, built from element lists.
#pragma once

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "modules/ImageSopInstanceReference.h"
#include "modules/PurposeOfReferenceImageDerivation.h"
#include "modules/PurposeOfReferenceReferencedImage.h"

namespace ImageRefTest {

using namespace ZORVA;
using ModulesTest::Elem;

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.20.1";

inline Elem ClassUID(const char* pUID = kCT) { return {0x0008, 0x1150, "UI", {pUID}}; }
inline Elem InstanceUID(const char* pUID = kInstance) { return {0x0008, 0x1155, "UI", {pUID}}; }

// The elements of a coded entry of a "DCM" context group.
inline std::vector<Elem> CodeElements(const char* pValue, const char* pMeaning, const char* pContext)
{
    return {{0x0008, 0x0100, "SH", {pValue}},
            {0x0008, 0x0102, "SH", {"DCM"}},
            {0x0008, 0x0104, "LO", {pMeaning}},
            {0x0008, 0x0105, "CS", {"DCMR"}},
            {0x0008, 0x0106, "DT", {"0000"}},
            {0x0008, 0x010F, "CS", {pContext}}};
}
inline std::vector<Elem> LocalizerElements() { return CodeElements("121311", "Localizer", "7201"); }
inline std::vector<Elem> LossyElements() { return CodeElements("113040", "Lossy Compression", "7203"); }

// A sequence under the tag with one item per element list; the items' parent is the manager.
inline AttributeSequence* PutSequence(AttributeManager& manager, const Tag& tag,
                                      const std::vector<std::vector<Elem>>& items)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence)
        return nullptr;
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        ModulesTest::Fill(*(*pSequence)[i], items[i]);
    return pSequence;
}

inline AttributeManager* Item(AttributeManager& manager, const Tag& tag, size_t nIndex)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(tag, pSequence, false) || !pSequence || nIndex >= pSequence->GetNumberOfItems())
        return nullptr;
    return (*pSequence)[nIndex];
}

inline uint64_t ItemCount(AttributeManager& manager, const Tag& tag)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(tag, pSequence, false) || !pSequence)
        return ~uint64_t(0);
    return pSequence->GetNumberOfItems();
}

inline Array1D<int> Ints(const std::vector<int>& values)
{
    Array1D<int> a;
    for (int v : values)
        a.Add(v);
    return a;
}

inline ImageSopInstanceReference Reference(const char* pInstance = kInstance, const std::vector<int>& frames = {})
{
    ImageSopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    reference.SetReferencedFrameNumbers(Ints(frames));
    return reference;
}

inline PurposeOfReferenceReferencedImage Localizer()
{
    PurposeOfReferenceReferencedImage purpose;
    purpose.SetPurpose(PurposeOfReferenceReferencedImage::enumLocalizer);
    return purpose;
}

inline PurposeOfReferenceImageDerivation Derivation(PurposeOfReferenceImageDerivation::PURPOSE_OF_REFERENCE nRow)
{
    PurposeOfReferenceImageDerivation code;
    code.SetPurpose(nRow);
    return code;
}

inline std::string Path(const std::string& entries) { return " [Path: " + entries + "]"; }

}  // namespace ImageRefTest
