#include "retriever/RetrieveCallback.h"

#include <cstring>
#include <memory>
#include <vector>

#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

namespace ZORVA {

// ---- IRetrieveCallback ------------------------------------------------------------

IRetrieveCallback::IRetrieveCallback() {}
IRetrieveCallback::~IRetrieveCallback() {}

void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AttributeManager>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<CTModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<DXModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT2DModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT3DModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<QRModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<TDRModule>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<CT>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<DX>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT2D>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT3D>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<QR>&, ErrorLog&) {}
void IRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<TDR>&, ErrorLog&) {}
bool IRetrieveCallback::OnVerifyDicosFiles() { return true; }

bool IRetrieveCallback::AddFileExtension(const std::string& strExtension)
{
    if (strExtension.empty() || strExtension[0] != '.')
        return false;
    m_setFileExtensions.insert(strExtension);
    return true;
}

bool IRetrieveCallback::HasFileExtension(const std::string& strExtension) const
{
    return m_setFileExtensions.count(strExtension) != 0;
}

void IRetrieveCallback::RetrieveFileError(const Filename& filename, ErrorLog& errorlog)
{
    OnRetrieveFileError(filename, errorlog);
}

void IRetrieveCallback::RetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles& instance,
                                                 ErrorLog& errorlog)
{
    OnRetrieveSopInstanceError(instance, errorlog);
}

bool IRetrieveCallback::VerifyDicosFiles() { return OnVerifyDicosFiles(); }

// ---- SimpleRetrieveCallback -------------------------------------------------------

class SimpleRetrieveCallback::ImplSimpleRetrieveCallback {
public:
    ImplSimpleRetrieveCallback() {}
    ImplSimpleRetrieveCallback(const ImplSimpleRetrieveCallback&) = delete;
    ImplSimpleRetrieveCallback& operator=(const ImplSimpleRetrieveCallback&) = delete;

    // Takes the object out of the container; the source file name is the full path
    // of the container's first file. The object is deleted again when it cannot be
    // appended, so nothing leaks.
    template <class T>
    void Collect(Utils::DicosData<T>& data)
    {
        if (data.m_pData == nullptr)
            return;
        std::unique_ptr<IODCommon> pObject(data.TakeData());
        const std::string strPath =
            data.m_vAttributeManagers.GetSize() > 0 ? data.m_vAttributeManagers[0].first.GetFullPath() : std::string();
        pObject->SetSourceFilename(strPath);
        m_vObjects.push_back(pObject.get());
        pObject.release();
    }

    std::vector<IODCommon*> m_vObjects;
};

SimpleRetrieveCallback::SimpleRetrieveCallback() {}

SimpleRetrieveCallback::~SimpleRetrieveCallback()
{
    for (IODCommon* pObject : m_pImpl->m_vObjects)
        delete pObject;
    m_pImpl->m_vObjects.clear();
}

void SimpleRetrieveCallback::OnRetrieveFileError(const Filename&, ErrorLog&) {}
void SimpleRetrieveCallback::OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles&, ErrorLog&)
{
}

void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog&) { m_pImpl->Collect(data); }
void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT2D>& data, ErrorLog&) { m_pImpl->Collect(data); }
void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<AIT3D>& data, ErrorLog&) { m_pImpl->Collect(data); }
void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<DX>& data, ErrorLog&) { m_pImpl->Collect(data); }
void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<QR>& data, ErrorLog&) { m_pImpl->Collect(data); }
void SimpleRetrieveCallback::OnRetrieveDicosFile(Utils::DicosData<TDR>& data, ErrorLog&) { m_pImpl->Collect(data); }

std::uint32_t SimpleRetrieveCallback::GetNumberOfObjects() const
{
    return static_cast<std::uint32_t>(m_pImpl->m_vObjects.size());
}

IODCommon* SimpleRetrieveCallback::GetObject(std::uint32_t nIndex)
{
    return nIndex < m_pImpl->m_vObjects.size() ? m_pImpl->m_vObjects[nIndex] : nullptr;
}

const IODCommon* SimpleRetrieveCallback::GetObject(std::uint32_t nIndex) const
{
    return nIndex < m_pImpl->m_vObjects.size() ? m_pImpl->m_vObjects[nIndex] : nullptr;
}

IODCommon* SimpleRetrieveCallback::FindObjectByFilename(const char* pFilename)
{
    if (pFilename == nullptr)
        return nullptr;
    for (IODCommon* pObject : m_pImpl->m_vObjects)
        if (std::strcmp(pObject->GetSourceFilename().c_str(), pFilename) == 0)
            return pObject;
    return nullptr;
}

const IODCommon* SimpleRetrieveCallback::FindObjectByFilename(const char* pFilename) const
{
    return const_cast<SimpleRetrieveCallback*>(this)->FindObjectByFilename(pFilename);
}

}  // namespace ZORVA
