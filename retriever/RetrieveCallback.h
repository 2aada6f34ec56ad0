// The callbacks of the retriever of listed files (DicosDataRetriever).
//
// IRetrieveCallback receives, in the caller's thread, every object the retriever
// loads and every failure, one call per object or failure. Each loaded object comes
// in a Utils::DicosData<T> container together with the files it came from; the
// container and the log live for the call only. A callback that keeps the object
// takes the pointer out of the container (m_pData, or TakeData) and leaves it null;
// the retriever deletes whatever the container still holds after the call. The
// thirteen OnRetrieveDicosFile overloads come in the order of the network server's
// receive operations: the attribute manager, the module aggregates CT, DX, AIT2D,
// AIT3D, QR, TDR, then the user-level classes in the same order; each does nothing
// by default.
//
// The callback also tells the retriever's searches which extra file name
// extensions to accept (besides ".dcs", ".dicos" and none) and whether to check the
// DICOS Version of each file found (OnVerifyDicosFiles, true by default).
//
// SimpleRetrieveCallback keeps every user-level object it receives (CT, DX, AIT2D,
// AIT3D, QR, TDR), in the order of arrival, and owns them until it is destroyed;
// it ignores failures, attribute managers and module aggregates.
#ifndef ZORVA_RETRIEVER_RETRIEVECALLBACK_H
#define ZORVA_RETRIEVER_RETRIEVECALLBACK_H

#include <cstdint>
#include <set>
#include <string>

#include "attributes/DicosData.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/ImplHolder.h"
#include "listing/DicosFileListing.h"

namespace ZORVA {

class AttributeManager;
class CTModule;
class DXModule;
class AIT2DModule;
class AIT3DModule;
class QRModule;
class TDRModule;
class CT;
class DX;
class AIT2D;
class AIT3D;
class QR;
class TDR;
class IODCommon;

class IRetrieveCallback {
public:
    IRetrieveCallback();
    virtual ~IRetrieveCallback();

    // A file (or memory file, under its name) that could not be loaded.
    virtual void OnRetrieveFileError(const Filename& filename, ErrorLog& errorlog) = 0;
    // A SOP instance that could not be loaded as a whole: a CT or AIT3D instance, or
    // an instance of an unknown SOP class at user level.
    virtual void OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles& instance,
                                            ErrorLog& errorlog) = 0;
    virtual void OnRetrieveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<CTModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<DXModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<AIT2DModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<AIT3DModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<QRModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<TDRModule>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<DX>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<AIT2D>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<AIT3D>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<QR>& data, ErrorLog& errorlog);
    virtual void OnRetrieveDicosFile(Utils::DicosData<TDR>& data, ErrorLog& errorlog);
    // False lets the retriever's searches accept files of any DICOS Version.
    virtual bool OnVerifyDicosFiles();

    // Adds an extension written with its leading dot (".dcm"); false, set unchanged,
    // for an empty text or one without the dot. Adding one twice keeps one entry.
    bool AddFileExtension(const std::string& strExtension);
    // Exact comparison (letter case included).
    bool HasFileExtension(const std::string& strExtension) const;

    // The same calls as the virtual operations of the same name with the prefix On.
    void RetrieveFileError(const Filename& filename, ErrorLog& errorlog);
    void RetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles& instance, ErrorLog& errorlog);
    template <class T>
    void RetrieveDicosFile(Utils::DicosData<T>& data, ErrorLog& errorlog)
    {
        OnRetrieveDicosFile(data, errorlog);
    }
    bool VerifyDicosFiles();

    // The extra extensions of the retriever's searches, each with its leading dot.
    std::set<std::string> m_setFileExtensions;

private:
    IRetrieveCallback(const IRetrieveCallback&) = delete;
    IRetrieveCallback& operator=(const IRetrieveCallback&) = delete;
};

class SimpleRetrieveCallback : public IRetrieveCallback {
public:
    class ImplSimpleRetrieveCallback;

    SimpleRetrieveCallback();
    // Deletes every collected object.
    ~SimpleRetrieveCallback() override;

    void OnRetrieveFileError(const Filename& filename, ErrorLog& errorlog) override;
    void OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles& instance,
                                    ErrorLog& errorlog) override;
    // Each takes the object out of the container, sets its source file name to the
    // full path of the container's first file ("" without files) and appends it.
    using IRetrieveCallback::OnRetrieveDicosFile;
    void OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog& errorlog) override;
    void OnRetrieveDicosFile(Utils::DicosData<DX>& data, ErrorLog& errorlog) override;
    void OnRetrieveDicosFile(Utils::DicosData<AIT2D>& data, ErrorLog& errorlog) override;
    void OnRetrieveDicosFile(Utils::DicosData<AIT3D>& data, ErrorLog& errorlog) override;
    void OnRetrieveDicosFile(Utils::DicosData<QR>& data, ErrorLog& errorlog) override;
    void OnRetrieveDicosFile(Utils::DicosData<TDR>& data, ErrorLog& errorlog) override;

    std::uint32_t GetNumberOfObjects() const;
    // The object at that position in the order of arrival; null at or beyond the count.
    IODCommon* GetObject(std::uint32_t nIndex);
    const IODCommon* GetObject(std::uint32_t nIndex) const;
    // The first object collected whose source file name equals the text exactly;
    // null when none does or for a null text.
    IODCommon* FindObjectByFilename(const char* pFilename);
    const IODCommon* FindObjectByFilename(const char* pFilename) const;

private:
    ImplHolder<ImplSimpleRetrieveCallback> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_RETRIEVER_RETRIEVECALLBACK_H
