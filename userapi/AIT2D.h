// AIT2D: the user-level object of one DICOS AIT 2D image: one Image2D with its image
// description, presentation and lookup-table values and its geometry (pixel spacing,
// position, orientation), beside the values every DICOS object shares (IODCommon), the
// TIP values (ScanCommon) and the mix-ins of its modules.
//
// A read moves the pixel buffer out of the aggregate (AIT2DModule); a write hands the
// image's pixels to the aggregate by reference. A read whose data set cannot be read leaves
// the object as it was; otherwise the object is filled from FreeMemory on.
#ifndef ZORVA_USERAPI_AIT2D_H
#define ZORVA_USERAPI_AIT2D_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "memory/Image2D.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modules/AitPlaneOrientationUser.h"
#include "modules/ImageHistogramUser.h"
#include "modules/PixelMeasurementUser.h"
#include "modules/PlanePositionUser.h"
#include "modules/RealWorldValueMappingSequenceUser.h"
#include "modules/VoiLut.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ScanCommon.h"

namespace ZORVA {

class AIT2D : public IODCommon,
              public ScanCommon,
              public ImageCommonUser,
              public PixelMeasurementUser,
              public PlanePositionUser,
              public AitPlaneOrientationUser,
              public RealWorldValueMappingSequenceUser,
              public ImageHistogramUser,
              public FrameOfReferenceUser,
              public AcquisitionContextUser {
public:
    class ImplAIT2D;

    // MONOCHROME2, "FOR PROCESSING", orientation (1, 0, 0)/(0, 1, 0), position (0, 0, 0).
    AIT2D();
    AIT2D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nDeviceType, int nPresentationIntent,
          ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    AIT2D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender, int nDeviceType, int nPresentationIntent,
          ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    AIT2D(const AIT2D& ait);
    ~AIT2D() override;

    AIT2D& operator=(const AIT2D& ait);
    bool operator==(const AIT2D& ait) const;
    bool operator!=(const AIT2D& ait) const;

    // Every part back to its default, the plane orientation freed; the plane position
    // stays.
    void FreeMemory() override;

    using IODCommon::Initialize;
    // A new image of the given kind: FreeMemory, then the four values as given (the
    // write checks them), orientation and position at their defaults.
    bool Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nDeviceType,
                    int nPresentationIntent, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    // The image of an aggregate the caller keeps: FreeMemory, then every value; with
    // bMoveData the pixel buffer moves out of the aggregate. True when nothing was logged.
    bool Initialize(AIT2DModule& module, ErrorLog& errorlog, bool bMoveData);

    using ScanCommon::Read;
    using ScanCommon::Write;
    using ImageCommonUser::Read;
    using ImageCommonUser::Write;
    using AcquisitionContextUser::Read;
    using AcquisitionContextUser::Write;
    using IODCommon::Read;
    using IODCommon::Write;
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode.
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The shared values, then the aggregate as Write fills it, checked without encoding
    // (the shared values alone would call valid an image Write refuses).
    bool Validate(ErrorLog& errorlog) override;
    MODALITY GetModality() const override;
    // From the image's data type; empty for an image of undefined type.
    DcsUniqueIdentifier GetSopClassUID() const override;

    virtual AIT2DModule* AllocateModule() const;
    // Run first on every fill of an aggregate and every read of one. Their result is
    // not looked at: what they log counts like any other error. True here.
    virtual bool WriteDerived_internal(AIT2DModule& module, ErrorLog& errorlog);
    virtual bool ReadDerived_internal(const AIT2DModule& module, ErrorLog& errorlog);

    // ---- Values (codes of AIT2DSeries, InspectionSelectionCriteria, AIT2DImage)
    bool SetPresentationIntentType(int nType);
    int GetPresentationIntentType() const;
    bool SetInspectionSelectionCriteria(int nCriteria);
    int GetInspectionSelectionCriteria() const;
    // The frame of reference is written only while allocated.
    bool AllocateFrameOfReference();
    bool DeleteFrameOfReference();
    bool HasFrameOfReference() const;
    bool SetInstanceNumber(int nInstanceNumber);
    int GetInstanceNumber() const;
    // Both non-empty and valid, else false and nothing changes.
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    const DcsDate& GetContentDate() const;
    const DcsTime& GetContentTime() const;
    bool SetBurnedInAnnotation(bool bBurnedIn);
    bool HasBurnedInAnnotation() const;
    bool SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics);
    int GetPixelDataCharacteristics() const;
    int GetImageCharacteristics() const;
    bool SetDeviceType(int nDeviceType);
    int GetDeviceType() const;
    // MONOCHROME1, MONOCHROME2 or PALETTE COLOR; MONOCHROME1 makes the LUT shape inverse,
    // MONOCHROME2 identity.
    bool SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    // Monochrome images keep the shape of their photometric interpretation (false when
    // another was asked); PALETTE COLOR stores the given one. The getter follows the
    // photometric interpretation alone: 2 for MONOCHROME1, else 1. The shape is not
    // written: the file's photometric interpretation gives it.
    bool SetPresentationLUTShape(int nShape);
    int GetPresentationLUTShape() const;
    bool SetPixelIntensityRelationship(int nRelationship);
    int GetPixelIntensityRelationship() const;
    bool SetPixelIntensityRelationshipSign(int nSign);
    int GetPixelIntensityRelationshipSign() const;
    std::uint32_t GetBitsPerPixel() const;
    std::uint32_t GetBitsStoredPerPixel() const;
    std::uint32_t GetHighBit() const;
    bool SetDerivationDescription(const DcsShortText& strDescription);
    DcsShortText GetDerivationDescription() const;
    bool HasDerivationDescription() const;
    void DeleteDerivationDescription();
    bool SetAcquisitionDeviceProcessingDescription(const DcsLongString& strDescription);
    DcsLongString GetAcquisitionDeviceProcessingDescription() const;
    bool HasAcquisitionDeviceProcessingDescription() const;
    void DeleteAcquisitionDeviceProcessingDescription();
    bool SetAcquisitionDeviceProcessingCode(const DcsLongString& strCode);
    DcsLongString GetAcquisitionDeviceProcessingCode() const;
    bool HasAcquisitionDeviceProcessingCode() const;
    void DeleteAcquisitionDeviceProcessingCode();
    bool SetCalibrationImage(bool bCalibration);
    bool IsCalibrationImage() const;
    // "YES" or "NO".
    DcsString GetCalibrationImage() const;
    // Written only when both are greater than 0.
    bool SetWindowCenterAndWidth(float fCenter, float fWidth);
    bool GetWindowCenterAndWidth(float& fCenter, float& fWidth) const;
    // Both 0: no window is written.
    bool DeleteWindowCenterAndWidth();
    // The first VOI LUT item (made when there is none): its data and descriptor (the
    // count, 65536 as 0, the first value mapped, the bits). More than 65536 entries:
    // false, nothing changed.
    bool SetLUTData(const Array1D<unsigned short>& vData, std::uint16_t nFirstValueMapped, std::uint16_t nBits);
    bool SetLUTData(const Array1D<unsigned short>& vData, std::int16_t nFirstValueMapped, std::uint16_t nBits);
    bool SetLUTData(const Array1D<short>& vData, std::uint16_t nFirstValueMapped, std::uint16_t nBits);
    bool SetLUTData(const Array1D<short>& vData, std::int16_t nFirstValueMapped, std::uint16_t nBits);
    // These act on the first VOI LUT item: false when there is none.
    bool GetLUTData(Array1D<unsigned short>& vData) const;
    bool GetLUTData(Array1D<short>& vData) const;
    bool SetFirstValueMapped(std::uint16_t nFirstValueMapped);
    bool SetFirstValueMapped(std::int16_t nFirstValueMapped);
    bool GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const;
    bool GetFirstValueMapped(std::int16_t& nFirstValueMapped) const;
    bool GetLUTDescriptor(std::uint16_t& nEntries, std::uint16_t& nFirstValueMapped, std::uint16_t& nBits) const;
    bool GetLUTDescriptor(std::uint16_t& nEntries, std::int16_t& nFirstValueMapped, std::uint16_t& nBits) const;
    const Array1D<VoiLut::VoiLutItem>& GetVoiLutItems() const;
    // Palette colour lookup table data, one byte per entry.
    Array1D<unsigned char>& GetRedLUT();
    const Array1D<unsigned char>& GetRedLUT() const;
    Array1D<unsigned char>& GetGreenLUT();
    const Array1D<unsigned char>& GetGreenLUT() const;
    Array1D<unsigned char>& GetBlueLUT();
    const Array1D<unsigned char>& GetBlueLUT() const;
    // Negative spacings are refused.
    bool SetPixelSpacing(float fRowSpacing, float fColumnSpacing);
    bool SetRowSpacing(float fRowSpacing);
    bool SetColumnSpacing(float fColumnSpacing);
    bool GetPixelSpacing(float& fRowSpacing, float& fColumnSpacing) const;
    bool SetPlanePosition(float fX, float fY, float fZ);
    bool GetPlanePosition(float& fX, float& fY, float& fZ) const;
    // Refused (false, nothing stored) when the cosine of the angle between row and column
    // is above 0.1; obtuse and opposite directions and zero vectors are stored.
    bool SetPlaneOrientation(const Vector3D<float>& row, const Vector3D<float>& column);
    bool GetPlaneOrientation(Vector3D<float>& row, Vector3D<float>& column) const;
    bool DeletePlaneOrientation();
    bool SetPRCSToRCSOrientation(const Vector3D<float>& row, const Vector3D<float>& column);
    bool GetPRCSToRCSOrientation(Vector3D<float>& row, Vector3D<float>& column) const;
    bool DeletePRCSToRCSOrientation();
    // A copy of the image.
    bool SetPixelData(const Image2D& image);
    Image2D& GetPixelData();
    const Image2D& GetPixelData() const;

    ImplAIT2D* GetImpl();
    const ImplAIT2D* GetImpl() const;

private:
    friend class ImplAIT2D;
    bool FillModule(AIT2DModule& module, ErrorLog& errorlog);
    bool WriteFrameOfReference(AIT2DModule& module, ErrorLog& errorlog);
    ImplHolder<ImplAIT2D> m_pImplAIT2D;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_AIT2D_H
