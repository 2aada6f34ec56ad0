// AIT3D: the user-level object of one DICOS AIT 3D image. The values every DICOS object
// shares (IODCommon), the scan's TIP data (ScanCommon), the image common, pixel
// intensity relationship LUT, frame of reference and acquisition context mix-ins, the
// AIT 3D image values, and an ordered list of owned sections (SectionAIT).
//
// As the CT: reads move the pixel slices out of the aggregate (AIT3DModule) into the
// sections; writes group the sections by slice size, one file per group, and hand the
// sections' slices to the aggregate by reference.
#ifndef ZORVA_USERAPI_AIT3D_H
#define ZORVA_USERAPI_AIT3D_H

#include <cstdint>
#include <vector>

#include "core/DcsDate.h"
#include "memory/Array3DLarge.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modules/HierarchicalReferences.h"
#include "modules/PaletteColorLookupTable.h"
#include "modules/PixelIntensityRelationshipLUTUser.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/CT.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ScanCommon.h"
#include "userapi/SectionAIT.h"
#include "userapi/SectionIterator.h"

namespace ZORVA {

// The image's four reference lists: the accessor stem and its index.
#define ZORVA_AIT3D_REFERENCE_LISTS(X) \
    X(ReferencedRawData, 0)            \
    X(ReferencedImageEvidence, 1)      \
    X(SourceImageEvidence, 2)          \
    X(ReferencedPresentationState, 3)

class AIT3D : public IODCommon,
              public ScanCommon,
              public ImageCommonUser,
              public PixelIntensityRelationshipLUTUser,
              public FrameOfReferenceUser,
              public AcquisitionContextUser {
public:
    class ImplAIT3D;
    typedef SectionIterator<AIT3D, SectionAIT> Iterator;

    AIT3D();
    // nAITDeviceType is stored as given; nPI only when MONOCHROME1, MONOCHROME2 or
    // PALETTE COLOR.
    AIT3D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nAITDeviceType,
          ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    AIT3D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender, int nAITDeviceType,
          ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    // The copy's sections carry section id 0.
    AIT3D(const AIT3D& ait);
    ~AIT3D() override;

    AIT3D& operator=(const AIT3D& ait);
    // Sections in list order, or else each right-hand section matched once; the LUT
    // mix-ins only when both have the LUT in use.
    bool operator==(const AIT3D& ait) const;
    bool operator!=(const AIT3D& ait) const;

    // Every part back to its default, every section deleted; then coordinate system
    // "LHS" and image origin "MACHINE".
    void FreeMemory() override;

    using IODCommon::Initialize;
    // The AIT3D of aggregates the caller keeps (one SOP instance): the values of the
    // first, the sections of all. With bMoveData the pixel data moves out of them.
    bool Initialize(std::vector<AIT3DModule*>& vSeries, ErrorLog& errorlog, bool bMoveData);

    using ScanCommon::Read;
    using ScanCommon::Write;
    using ImageCommonUser::Read;
    using ImageCommonUser::Write;
    using AcquisitionContextUser::Read;
    using AcquisitionContextUser::Write;
    bool Read(const DicosFileListing::SopInstance& sopinstance, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
              IMemoryManager* pMemMgr) override;
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
               DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode.
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The shared values, then the aggregate of each group as Write builds it, checked
    // without encoding: true exactly when Write would encode (the shared values alone
    // would call valid an AIT3D whose sections Write refuses).
    bool Validate(ErrorLog& errorlog) override;
    MODALITY GetModality() const override;
    // From the first section's pixel data type; empty without sections.
    DcsUniqueIdentifier GetSopClassUID() const override;

    virtual AIT3DModule* AllocateModule() const;
    // Run before the values go into the aggregate of a write, send or Validate; its
    // result does not count. True here.
    virtual bool WriteDerived_internal(AIT3DModule& module, ErrorLog& errorlog);
    // Run before the values are copied out of the first aggregate of a read; false fails
    // the read once every value is copied (no section is built), with nothing logged but
    // what the hook logs. True here.
    virtual bool ReadDerived_internal(const AIT3DModule& module, ErrorLog& errorlog);

    // ---- AIT3D values
    // 1 "RANDOM", 2 "BEHAVIORAL", 3 "ALL" (no range test).
    void SetInspectionSelectionCriteria(int nCriteria);
    int GetInspectionSelectionCriteria() const;
    // Both non-empty and valid, else false and nothing changes.
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;
    bool SetPixelDataCreationDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    DcsDate GetPixelDataCreationDate() const;
    DcsTime GetPixelDataCreationTime() const;
    bool SetInstanceNumber(int nInstanceNumber);
    int GetInstanceNumber() const;
    bool EnablePixelIntensityRelationshipLUT();
    bool DisablePixelIntensityRelationshipLUT();
    bool IsPixelIntensityRelationshipLUTEnabled() const;
    // Pixel data characteristics, image characteristics, image flavor and pixel
    // contrast codes (no range test).
    bool SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics, int nImageFlavor, int nPixelContrast);
    int GetPixelDataCharacteristics() const;
    int GetImageCharacteristics() const;
    int GetImageFlavor() const;
    int GetPixelContrast() const;
    // 1 "PASSIVE_MMW", 2 "ACTIVE_MMW", 3 "THZ" (no range test).
    bool SetAITDeviceType(int nDeviceType);
    int GetAITDeviceType() const;
    // MONOCHROME1, MONOCHROME2 and PALETTE COLOR only; else false, unchanged.
    bool SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    bool SetBurnedInAnnotation(bool bBurnedIn);
    bool HasBurnedInAnnotation() const;
    // Both valid (either may be empty), else false.
    bool SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    bool GetImageAcquisitionDateAndTime(DcsDate& strDate, DcsTime& strTime) const;
    // Written only when not negative.
    bool SetImageAcquisitionDuration(double fDuration);
    double GetImageAcquisitionDuration() const;
    bool SetAcquisitionNumber(int nNumber);
    bool GetAcquisitionNumber(int& nNumber) const;
    void DeleteAcquisitionNumber();
    // Each list: Set copies the given scans in, Get copies them out, Has is true when
    // the list holds any, Delete empties it.
#define ZORVA_AIT3D_DECLARE_REFERENCES(Stem, Index)                                  \
    bool Set##Stem(const Array1D<HierarchicalReferences::ScanInstance>& vScans);     \
    bool Get##Stem(Array1D<HierarchicalReferences::ScanInstance>& vScans) const;     \
    bool Has##Stem() const;                                                          \
    void Delete##Stem();
    ZORVA_AIT3D_REFERENCE_LISTS(ZORVA_AIT3D_DECLARE_REFERENCES)
#undef ZORVA_AIT3D_DECLARE_REFERENCES
    bool SetImageComments(const DcsLongText& strComments);
    DcsLongText GetImageComments() const;
    // Written when the image is COLOR or MIXED, or when all three hold entries.
    bool SetPaletteColorLookupTables(const PaletteColorLookupTableRed& red, const PaletteColorLookupTableGreen& green,
                                     const PaletteColorLookupTableBlue& blue);
    bool GetPaletteColorLookupTables(PaletteColorLookupTableRed& red, PaletteColorLookupTableGreen& green,
                                     PaletteColorLookupTableBlue& blue) const;

    // ---- Sections (owned by the AIT3D; pointers stay valid until deleted through it)
    int GetNumberOfSections() const;
    // The first free identifier of 1, 2, ... (an empty scan gets 1).
    SectionAIT* AddSection();
    // Null when the identifier is in use.
    SectionAIT* AddSection(int nSectionId);
    SectionAIT* AddSection(int nWidth, int nHeight, int nDepth, ImageDataBase::IMAGE_DATA_TYPE nDataType);
    SectionAIT* AddSection(int nSectionId, int nWidth, int nHeight, int nDepth,
                           ImageDataBase::IMAGE_DATA_TYPE nDataType);
    SectionAIT* AddSection(Volume& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
                           Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
#define ZORVA_AIT3D_DECLARE_ADD_SECTION(T)                                                                       \
    SectionAIT* AddSection(Array3DLarge<T>& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,                  \
                           Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);                           \
    SectionAIT* AddSection(Array3DLarge<T>::Iterator itStart, Array3DLarge<T>::Iterator itEnd,                   \
                           MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,                                        \
                           Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    ZORVA_CT_SECTION_TYPES(ZORVA_AIT3D_DECLARE_ADD_SECTION)
#undef ZORVA_AIT3D_DECLARE_ADD_SECTION
    // A default section (identifier 0) before position nIndex; null past the end.
    SectionAIT* InsertSection(unsigned int nIndex);
    // Identifiers 0 to nNum - 1.
    bool SetNumberOfSections(int nNum);
    bool DeleteSection(unsigned int nIndex);
    bool DeleteSection(SectionAIT* pSection);
    bool DeleteSectionById(int nSectionId);
    void DeleteAllSections();
    SectionAIT* GetSectionById(int nSectionId);
    const SectionAIT* GetSectionById(int nSectionId) const;
    SectionAIT* GetSectionByIndex(int nIndex);
    const SectionAIT* GetSectionByIndex(int nIndex) const;
    bool HasSection(const SectionAIT* pSection) const;
    // The number of distinct slice sizes: the files a write makes.
    int GetNumberOfFilesToCreate() const;
    Iterator Begin();
    Iterator End();

    ImplAIT3D* GetImpl();
    const ImplAIT3D* GetImpl() const;

private:
    friend class ImplAIT3D;
    ImplHolder<ImplAIT3D> m_pImplAIT3D;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_AIT3D_H
