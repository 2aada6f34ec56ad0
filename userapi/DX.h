// DX: the user-level object of one DICOS digital X-ray image: one Image2D with its
// presentation intent, image type, photometric interpretation (MONOCHROME1,
// MONOCHROME2 or PALETTE COLOR with red, green and blue tables), windowing and VOI LUT
// items, pixel spacing, acquisition values and descriptive texts, beside the values
// every DICOS object shares (IODCommon), the TIP values (ScanCommon) and one mix-in per
// module of the X-ray image.
//
// Every road goes through a DXModule aggregate that the object allocates
// (AllocateModule), fills or reads, and deletes before it returns. A data set that
// cannot be read leaves the object as it was; a read of one that can starts from
// FreeMemory and moves the decoded pixels out of the aggregate; a write hands the
// image's pixels to the aggregate by reference. Write, Validate and the sends build
// the aggregate with one routine; an aggregate whose building logged an error is not
// encoded.
#ifndef ZORVA_USERAPI_DX_H
#define ZORVA_USERAPI_DX_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsTextValues.h"
#include "memory/Image2D.h"
#include "modality/aggregates/DXModule.h"
#include "modules/VoiLut.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/DXDetectorUser.h"
#include "userapi/DXPositioningUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ScanCommon.h"
#include "userapi/XRayEquipmentUser.h"
#include "userapi/XRayFiltrationUser.h"
#include "userapi/XRayGenerationUser.h"

namespace ZORVA {

class DX : public IODCommon,
           public ScanCommon,
           public XRayEquipmentUser,
           public ImageCommonUser,
           public DXDetectorUser,
           public DXPositioningUser,
           public XRayGenerationUser,
           public XRayFiltrationUser,
           public FrameOfReferenceUser,
           public AcquisitionContextUser {
public:
    class DXImpl;

    typedef DXTypes::DXSeries::PRESENTATION_INTENT_TYPE PRESENTATION_INTENT_TYPE;
    typedef DXTypes::DXImage::PIXEL_INTENSITY_RELATIONSHIP PIXEL_INTENSITY_RELATIONSHIP;
    typedef DXTypes::DXImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN PIXEL_INTENSITY_RELATIONSHIP_SIGN;

    // For processing, Image Type (ORIGINAL, INTENSITY), MONOCHROME2 with IDENTITY,
    // rescale type "HU", pixel aspect ratio 1:1, today's content date and time, an
    // image of undefined type; coordinate system 1 and image origin MACHINE, image
    // orientation (1, 0, 0)/(0, 1, 0) and position (0, 0, 0).
    DX();
    // The same, then Initialize with the four values.
    DX(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, PRESENTATION_INTENT_TYPE presentationIntentType,
       ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    DX(const DX& dx);
    ~DX() override;

    DX& operator=(const DX& dx);
    // Every part and value but the three descriptive texts (derivation description,
    // acquisition device processing description and code); the frame of reference only
    // when both use one; reported pixel spacings within 1e-5.
    bool operator==(const DX& dx) const;
    bool operator!=(const DX& dx) const;

    // Every part back to its default (a new Frame of Reference UID).
    void FreeMemory() override;

    using IODCommon::Initialize;
    // A new image of the given kind: FreeMemory, then the four values (OOI image
    // characteristics INTENSITY); the presentation LUT shape follows nPI as
    // SetPhotometricInterpretation makes it (a MONOCHROME1 image whose shape stayed
    // IDENTITY would report a shape other than the INVERSE its file holds). True.
    bool Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
                    PRESENTATION_INTENT_TYPE presentationIntentType,
                    ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics,
                    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    // The image of an aggregate the caller keeps: FreeMemory, then every value; with
    // bMoveData the pixels move out of the aggregate, otherwise they are copied. True
    // when nothing was logged.
    bool Initialize(DXModule& dx, ErrorLog& errorlog, bool bMoveData);

    // The parts' own reads and writes of their modules stay reachable beside the DX's.
    using ScanCommon::Read;
    using ScanCommon::Write;
    using XRayEquipmentUser::Read;
    using XRayEquipmentUser::Write;
    using ImageCommonUser::Read;
    using ImageCommonUser::Write;
    using XRayGenerationUser::Read;
    using XRayGenerationUser::Write;
    using XRayFiltrationUser::Read;
    using XRayFiltrationUser::Write;
    using AcquisitionContextUser::Read;
    using AcquisitionContextUser::Write;
    using IODCommon::Read;
    using IODCommon::Write;
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    // The transfer syntax is adapted to the pixel data first. The Filename form adds
    // "Failed to write DX to file <path>" when it fails.
    bool Write(const Filename& filename, ErrorLog& errorLog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode.
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The aggregate as Write builds it, checked without encoding: true exactly when
    // Write would encode.
    bool Validate(ErrorLog& errorlog) override;
    MODALITY GetModality() const override;
    // From the presentation intent and the image's data type; empty for an intent other
    // than 1 or 2 or an image of undefined type.
    DcsUniqueIdentifier GetSopClassUID() const override;

    // The scratch aggregate of every road; the caller deletes it.
    virtual DXModule* AllocateModule() const;
    // Runs first, on the still empty aggregate, on every write, send and Validate; its
    // result is not looked at (the errors it logs fail the write like any other).
    virtual bool WriteDerived_internal(DXModule& dx, ErrorLog& errorlog);
    // Runs first on every read and Initialize; its result is not looked at (the errors
    // it logs fail the read like any other).
    virtual bool ReadDerived_internal(const DXModule& dx, ErrorLog& errorlog);

    // ---- Values. Setters refuse out-of-range values with false and change nothing.

    // 1 (presentation) or 2 (processing).
    bool SetPresentationIntentType(PRESENTATION_INTENT_TYPE presentationIntentType);
    PRESENTATION_INTENT_TYPE GetPresentationIntentType() const;

    // The frame of reference is written only while used; Delete keeps its values.
    void UseFrameOfReference();
    void DeleteFrameOfReference();
    bool HasFrameOfReference() const;

    // Pixel data characteristics 1 or 2; the OOI image characteristics are not tested.
    bool SetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics);
    bool GetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS& pixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics) const;
    ImageType::PIXEL_DATA_CHARACTERISTICS GetPixelDataCharacteristics() const;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS GetOOIImageCharacteristics() const;

    // MONOCHROME1, MONOCHROME2 or PALETTE COLOR; MONOCHROME1 makes the LUT shape
    // INVERSE, MONOCHROME2 IDENTITY.
    bool SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI);
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    // A monochrome image keeps the shape of its photometric interpretation (false when
    // another was asked); any other image stores the given one unchecked.
    bool SetPresentationLUTShape(GeneralImageModule::PRESENTATION_LUT_SHAPE nLutShape);
    GeneralImageModule::PRESENTATION_LUT_SHAPE GetPresentationLUTShape() const;

    // The three descriptive texts: valid for their VR; Get gives an empty text when unset.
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

    // 1 ("LIN") or 2 ("LOG"); sign 1 (+1) or 2 (-1).
    bool SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship);
    PIXEL_INTENSITY_RELATIONSHIP GetPixelIntensityRelationship() const;
    bool SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign);
    PIXEL_INTENSITY_RELATIONSHIP_SIGN GetPixelIntensityRelationshipSign() const;

    // Non-empty and valid.
    bool SetRescaleType(const DcsLongString& strRescaleType);
    DcsLongString GetRescaleType() const;

    // Both non-zero; vertical is value 1.
    bool SetPixelAspectRatio(int nVertical, int nHorizontal);
    bool GetPixelAspectRatio(int& nVertical, int& nHorizontal) const;
    int GetPixelAspectRatioVertical() const;
    int GetPixelAspectRatioHorizontal() const;

    // Window centers and widths: the lists must be equally long. The single-value form
    // gives each list at least one entry, then replaces entry 0 of both.
    bool SetWindowCenterAndWidth(const Array1D<float>& arrayCenter, const Array1D<float>& arrayWidth);
    bool SetWindowCenterAndWidth(float fCenter, float fWidth);
    bool GetWindowCenterAndWidth(Array1D<float>& arrayCenter, Array1D<float>& arrayWidth) const;
    // The first pair; both 0 and false when a list is empty.
    bool GetWindowCenterAndWidth(float& fCenter, float& fWidth) const;
    bool DeleteWindowCenterAndWidth();
    // The list form copies unchecked; the single form must be valid and replaces entry 0
    // (an empty list becomes one entry).
    bool SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& strExplanation);
    bool SetWindowCenterAndWidthExplanation(const DcsLongString& strExplanation);
    // False when the list is empty.
    bool GetWindowCenterAndWidthExplanation(Array1D<DcsLongString>& strExplanation) const;
    bool DeleteWindowCenterAndWidthExplanation();

    // The first VOI LUT item (made when there is none): a copy of the data and the
    // descriptor (entries, 65536 described as 0; first value mapped; bits per entry).
    // More than 65536 entries: false, nothing changed.
    bool SetLUTData(const Array1D<unsigned short>& lutData, std::uint16_t nFirstValueMapped,
                    std::uint16_t nBitsPerEntry);
    bool SetLUTData(const Array1D<unsigned short>& lutData, std::int16_t nFirstValueMapped,
                    std::uint16_t nBitsPerEntry);
    bool SetLUTData(const Array1D<short>& lutData, std::uint16_t nFirstValueMapped, std::uint16_t nBitsPerEntry);
    bool SetLUTData(const Array1D<short>& lutData, std::int16_t nFirstValueMapped, std::uint16_t nBitsPerEntry);
    // The accessors of the first item: false (or an empty text) when there is none.
    bool GetLUTData(Array1D<unsigned short>& lutData) const;
    bool GetLUTData(Array1D<short>& lutData) const;
    bool SetFirstValueMapped(std::uint16_t nFirstValueMapped);
    bool SetFirstValueMapped(std::int16_t nFirstValueMapped);
    bool GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const;
    bool GetFirstValueMapped(std::int16_t& nFirstValueMapped) const;
    bool GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::uint16_t& nFirstValueMapped,
                          std::uint16_t& nBitsPerEntry) const;
    bool GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::int16_t& nFirstValueMapped,
                          std::uint16_t& nBitsPerEntry) const;
    bool SetLUTExplanation(const DcsLongString& strExplanation);
    DcsLongString GetLUTExplanation() const;
    void DeleteLUTExplanation();
    // Every item, as reads and writes carry them.
    const Array1D<VoiLut::VoiLutItem>& GetVoiLutItems() const;

    bool SetInstanceNumber(int nInstanceNumber);
    int GetInstanceNumber() const;

    // Both non-empty and valid, else false and nothing changes.
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    const DcsDate& GetContentDate() const;
    const DcsTime& GetContentTime() const;

    bool SetAcquisitionNumber(int nAcquisitionNumber);
    // The presence; the value is written only when present.
    bool GetAcquisitionNumber(int& nAcquisitionNumber) const;
    bool HasAcquisitionNumber() const;
    void DeleteAcquisitionNumber();

    // Valid values only; the date and time form keeps the held UTC offset.
    bool SetImageAcquisitionDateAndTime(const DcsDateTime& dtAcquisition);
    bool SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    const DcsDateTime& GetImageAcquisitionDateAndTime() const;
    bool HasImageAcquisitionDateAndTime() const;
    void DeleteImageAcquisitionDateAndTime();

    // Above 0; Get gives 0 when unset.
    bool SetImageAcquisitionDuration(double fDuration);
    double GetImageAcquisitionDuration() const;
    bool HasImageAcquisitionDuration() const;
    void DeleteImageAcquisitionDuration();

    bool SetBurnedInAnnotation(bool bBurnedInAnnotation);
    bool HasBurnedInAnnotation() const;

    // Both 0 or more; Get gives the setter's first and second argument, 0 when absent.
    bool SetReportedPixelSpacing(float fFirst, float fSecond);
    float GetReportedPixelSpacingFirst() const;
    float GetReportedPixelSpacingSecond() const;
    bool HasReportedPixelSpacing() const;
    void DeleteReportedPixelSpacing();

    // Written into the basic pixel spacing calibration: Pixel Spacing value 1 is the
    // second argument, value 2 the first; the description must be non-empty and valid
    // when written.
    void SetPixelSpacing(float fFirst, float fSecond, const DcsLongString& strDescription);
    float GetPixelSpacingFirst() const;
    float GetPixelSpacingSecond() const;
    bool HasPixelSpacing() const;
    DcsLongString GetPixelSpacingCalibrationDescription() const;

    // A copy of the image (pixels included). GetXRayData gives the held image, to fill
    // in place.
    bool SetXRayData(const Image2D& xrayData);
    Image2D& GetXRayData();
    const Image2D& GetXRayData() const;
    int GetBitsPerPixel() const;
    int GetBitsStoredPerPixel() const;
    int GetHighBit() const;

    // Palette colour lookup table data (PALETTE COLOR), one byte per entry, to fill in
    // place.
    Array1D<unsigned char>& GetRedLUT();
    const Array1D<unsigned char>& GetRedLUT() const;
    Array1D<unsigned char>& GetGreenLUT();
    const Array1D<unsigned char>& GetGreenLUT() const;
    Array1D<unsigned char>& GetBlueLUT();
    const Array1D<unsigned char>& GetBlueLUT() const;

    DXImpl* GetImpl();
    const DXImpl* GetImpl() const;

private:
    friend class DXImpl;
    // The one routine that fills a fresh aggregate for Write, Validate and the sends;
    // bContextWritten tells whether the acquisition context went in. True when nothing
    // was logged and every part went in.
    bool BuildModule(DXModule& dx, ErrorLog& errorlog, bool& bContextWritten);
    void SetMixinDefaults();
    ImplHolder<DXImpl> m_pDXImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_DX_H
