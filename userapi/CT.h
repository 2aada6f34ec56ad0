// CT: the user-level object of one DICOS CT scan. The values every DICOS object shares
// (IODCommon), the scan's TIP data (ScanCommon), the acquisition context, X-ray
// equipment, image common and frame of reference mix-ins, the CT image values, and an
// ordered list of owned sections (Section), each a block of slices with one geometry.
//
// Reads move the pixel slices out of the CT aggregate (CTModule) into the sections;
// writes group the sections by slice size, one file per group, and hand the sections'
// slices to the aggregate by reference. No pixel is copied on either road.
#ifndef ZORVA_USERAPI_CT_H
#define ZORVA_USERAPI_CT_H

#include <cstdint>
#include <vector>

#include "core/DcsDate.h"
#include "memory/Array3DLarge.h"
#include "modality/aggregates/CTModule.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ScanCommon.h"
#include "userapi/Section.h"
#include "userapi/XRayEquipmentUser.h"

namespace ZORVA {

// The nine element types of the typed AddSection overloads.
#define ZORVA_CT_SECTION_TYPES(X) \
    X(signed char)                \
    X(unsigned char)              \
    X(short)                      \
    X(unsigned short)             \
    X(int)                        \
    X(unsigned int)               \
    X(long)                       \
    X(unsigned long)              \
    X(float)

class CT : public IODCommon,
           public ScanCommon,
           public AcquisitionContextUser,
           public XRayEquipmentUser,
           public ImageCommonUser,
           public FrameOfReferenceUser {
public:
    class CTImpl;

    // Walks the sections of a CT by index (-1 is the end). The index is 32-bit, as wide
    // as the section count: a 16-bit one would wrap past section 32767 and walk
    // backwards or stop on a section that is not the next.
    class Iterator {
    public:
        Iterator();
        Iterator(CT& ct, ITERATION_DIRECTION dir);
        Iterator(const Iterator& it);
        ~Iterator();
        Iterator& operator=(const Iterator& it);

        Iterator& operator++();
        Iterator& operator--();
        // The section at the index; null at the end or without a CT.
        Section* operator*();
        const Section* operator*() const;
        std::int32_t GetIndex() const;
        ITERATION_DIRECTION GetDirection() const;
        // The indices only.
        bool operator==(const Iterator& it) const;
        bool operator!=(const Iterator& it) const;

    private:
        CT* m_pCT;
        std::int32_t m_nIndex;
        ITERATION_DIRECTION m_nDirection;
    };

    CT();
    CT(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
       ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor,
       ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    CT(const CT& ct);
    ~CT() override;

    CT& operator=(const CT& ct);
    bool operator==(const CT& ct) const;
    bool operator!=(const CT& ct) const;

    // Every part back to its default, every section deleted; then coordinate system
    // "LHS" and image origin "MACHINE".
    void FreeMemory() override;

    using IODCommon::Initialize;
    // A new scan of the given kind: today's dates, no sections. Always true.
    bool Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
                    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor,
                    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    // The CT of aggregates the caller keeps (one SOP instance): the values of the
    // first, the sections of all, appended to those the CT holds. With bMoveData the
    // pixel data moves out of the aggregates, otherwise it is copied. An empty list,
    // aggregates of different instances and frames the builder cannot place are a
    // false result with nothing logged.
    bool Initialize(std::vector<CTModule*>& vSeries, ErrorLog& errorlog, bool bMoveData);

    // The parts' own reads and writes of their modules stay reachable beside the CT's.
    using ScanCommon::Read;
    using ScanCommon::Write;
    using AcquisitionContextUser::Read;
    using AcquisitionContextUser::Write;
    using XRayEquipmentUser::Read;
    using XRayEquipmentUser::Write;
    using ImageCommonUser::Read;
    using ImageCommonUser::Write;
    bool Read(const DicosFileListing::SopInstance& sopinstance, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
              IMemoryManager* pMemMgr) override;
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    // One file per group of sections of one slice size: a single group under
    // filename, several under numbered names (scan.dcs gives scan0000.dcs, ...).
    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
               DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    // One group only; the syntax falls back to explicit VR little endian where the
    // pixels need it, as on the file roads.
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode, or when building
    // the aggregate logged an error (a false WriteDerived_internal's message included).
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The shared values, then the aggregate of each group as Write builds it, checked
    // without encoding: true exactly when Write would encode (the shared values alone
    // would call valid a CT whose sections Write refuses).
    bool Validate(ErrorLog& errorlog) override;
    MODALITY GetModality() const override;
    // From the first section's pixel data type and the SDI/CDI data type; empty
    // without sections. It is the class the write puts in the file: without the SDI/CDI
    // type it would name a class other than the file's.
    DcsUniqueIdentifier GetSopClassUID() const override;

    // The scratch aggregate of every read and write; the caller deletes it.
    virtual CTModule* AllocateModule() const;
    // Run before the CT's values go into the aggregate of a write, send or Validate;
    // false logs "WriteDerived_internal returned false" and the write goes on. True here.
    virtual bool WriteDerived_internal(CTModule& module, ErrorLog& errorlog);
    // Run before the CT's values are copied out of the first aggregate of a read; false
    // fails the read (the values are copied, no section is built) with nothing logged
    // but what the hook logs. True here.
    virtual bool ReadDerived_internal(const CTModule& module, ErrorLog& errorlog);

    // ---- CT values
    bool SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    const DcsDate& GetImageAcquisitionDate() const;
    const DcsTime& GetImageAcquisitionTime() const;
    void SetBurnedInAnnotation(bool bUsesAnnotation);
    bool HasBurnedInAnnotation() const;
    // 1 to 10 stored; any other value stores 0 and gives false.
    bool SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    bool SetImageType(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor);
    void GetImageType(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOI,
                      CTTypes::CTImage::IMAGE_FLAVOR& nFlavor) const;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS GetOOIImageCharacteristics() const;
    CTTypes::CTImage::IMAGE_FLAVOR GetImageFlavor() const;
    void SetSDI();
    bool IsSDI() const;
    void SetCDI();
    bool IsCDI() const;
    void SetStandard();
    bool IsStandard() const;
    // Negative: false, unchanged.
    bool SetImageAcquisitionDuration(double nAcquisitionDuration);
    double GetImageAcquisitionDuration() const;
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    const DcsDate& GetContentDate() const;
    const DcsTime& GetContentTime() const;
    void SetInstanceNumber(int nInstanceNumber);
    const int& GetInstanceNumber() const;

    // ---- Sections (owned by the CT; pointers stay valid until deleted through it)
    std::uint32_t GetNumberOfSections() const;
    Section* AddSection();
    // A section of freshly allocated slices; null when a size is 0 or memory fails.
    Section* AddSection(int nWidth, int nHeight, int nDepth, ImageDataBase::IMAGE_DATA_TYPE nDataType);
    // A section over vol's slices: under OWNS_SLICES the slices vol owns change hands,
    // under DOES_NOT_OWN_SLICES the section refers to them. No pixel is copied. Null
    // (nothing added) when a slice fails under nFailurePolicy.
    Section* AddSection(Volume& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
                        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
#define ZORVA_CT_DECLARE_ADD_SECTION(T)                                                                          \
    Section* AddSection(Array3DLarge<T>& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,                     \
                        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);                              \
    Section* AddSection(Array3DLarge<T>::Iterator itStart, Array3DLarge<T>::Iterator itEnd,                      \
                        MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,                                           \
                        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    ZORVA_CT_SECTION_TYPES(ZORVA_CT_DECLARE_ADD_SECTION)
#undef ZORVA_CT_DECLARE_ADD_SECTION
    Section* GetSectionByIndex(int nSectionIndex);
    const Section* GetSectionByIndex(int nSectionIndex) const;
    void SetNumberOfSections(int nNum);
    // The number of distinct slice sizes: the files a write makes.
    std::uint32_t GetNumberOfFilesToCreate() const;
    bool DeleteSection(std::uint32_t nIndex);
    bool DeleteSection(Section* pSection);
    void DeleteAllSections();
    Section* InsertSection(std::uint32_t nIndex);
    bool HasSection(const Section* pSection) const;
    Iterator Begin();
    Iterator End();

private:
    friend class CTImpl;
    ImplHolder<CTImpl> m_pCTImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_CT_H
