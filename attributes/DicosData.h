#pragma once
// The container in which the network server and the file retriever hand one
// loaded object to the user: the object, the attribute trees it came from
// (with their file names) and the session record of Utils::DicosDataBase.

#include <new>
#include <utility>

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/Filename.h"
#include "core/Utils.h"

namespace ZORVA {
namespace Utils {

template <typename T>
class DicosData : public DicosDataBase {
public:
    typedef std::pair<Filename, AttributeManager*> FileEntry;
    typedef T* (*PFN_Allocator)();

    // Empty session record, no object, an empty list that owns no storage.
    DicosData() : m_pData(nullptr) {}

    ~DicosData() override { Release(); }

    DicosData(const DicosData&) = delete;
    DicosData& operator=(const DicosData&) = delete;

    // Deletes the held object and every manager of the file list, empties the
    // list, then clears the session record. Running it twice is harmless.
    void FreeMemory() override
    {
        Release();
        DicosDataBase::FreeMemory();
    }

    // Deletes the held object, then holds the object the allocator returns (a
    // plainly constructed T without allocator). An allocation failure leaves
    // the container empty; any other exception of the allocator passes on.
    // True when the container holds an object.
    bool Allocate(PFN_Allocator pfnAllocator)
    {
        DeleteData();
        try {
            m_pData = pfnAllocator != nullptr ? pfnAllocator() : new T();
        } catch (const std::bad_alloc&) {
            m_pData = nullptr;
        }
        return m_pData != nullptr;
    }

    // Deletes the managers of the list and makes it nEntries entries long, each
    // with an empty file name and no manager. False when the storage cannot be
    // allocated; the list is then empty.
    bool ResetFiles(uint32_t nEntries)
    {
        DeleteManagers();
        m_vAttributeManagers.FreeMemory();
        if (nEntries == 0) {
            return true;
        }
        if (!m_vAttributeManagers.SetSize(nEntries, false)) {
            return false;
        }
        for (uint32_t i = 0; i < nEntries; ++i) {
            m_vAttributeManagers[i].second = nullptr;
        }
        return true;
    }

    // Hands the held object to the caller, who then owns it; the container
    // keeps no object.
    T* TakeData()
    {
        T* p = m_pData;
        m_pData = nullptr;
        return p;
    }

    // The held object; owned by the container. A callback keeps it by taking
    // the pointer and setting this one to null.
    T* m_pData;
    // The files the object came from, with the attribute trees the container
    // owns (null where none is kept).
    Array1D<FileEntry> m_vAttributeManagers;

private:
    void DeleteData()
    {
        delete m_pData;
        m_pData = nullptr;
    }

    void DeleteManagers()
    {
        for (uint32_t i = 0; i < m_vAttributeManagers.GetSize(); ++i) {
            delete m_vAttributeManagers[i].second;
            m_vAttributeManagers[i].second = nullptr;
        }
    }

    void Release()
    {
        DeleteData();
        DeleteManagers();
        m_vAttributeManagers.FreeMemory();
    }
};

}  // namespace Utils
}  // namespace ZORVA
