#include "attributes/AttributeDictionary.h"

#include <atomic>

#include "core/DcsString.h"

namespace ZORVA {

namespace {

// Constant-initialised: usable from any static initialiser.
std::atomic<const AttributeDictionary*> g_pDefault{nullptr};

}  // namespace

AttributeDictionary::~AttributeDictionary() {}

const AttributeDictionary* AttributeDictionary::GetDefault()
{
    return g_pDefault.load(std::memory_order_acquire);
}

const AttributeDictionary* AttributeDictionary::SetDefault(const AttributeDictionary* pDictionary)
{
    return g_pDefault.exchange(pDictionary, std::memory_order_acq_rel);
}

bool DictionaryLookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager)
{
    const AttributeDictionary* pDictionary = AttributeDictionary::GetDefault();
    if (pDictionary) return pDictionary->LookupVR(tag, strVR, pManager);
    strVR.FreeMemory();
    return false;
}

bool DictionaryKnowsTag(const Tag& tag, AttributeManager* pManager)
{
    const AttributeDictionary* pDictionary = AttributeDictionary::GetDefault();
    return pDictionary && pDictionary->IsKnownTag(tag, pManager);
}

}  // namespace ZORVA
