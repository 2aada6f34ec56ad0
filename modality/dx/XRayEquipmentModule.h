// The X-ray equipment values of group 4300 for an acquisition with three gratings G0,
// G1 and G2 giving an absorption, a phase and a dark image: the effective energy, the
// grating types, the mask characteristics, the distances of G0 and G1 from the
// source, the grating periods, the visibility, detector and reconstruction voxel
// sizes per image, and the reconstruction algorithms of the phase and dark images.
// Used by DX and CT objects.
//
// Effective Energy is required by the strict read, except in data sets of DICOS
// version V02 or V02A, where it becomes 0 with a warning when absent. Every other
// value is optional and carries a presence flag (the lists: a length not 0).
//
// Results: the strict read is false only when the DICOS version cannot be read;
// missing or miscounted attributes are logged. The write is false when it logged an
// error. IsValid checks the coded values and the mask characteristics only.
// Equality compares the numbers within 1e-5 (a NaN never equals anything).
#ifndef ZORVA_MODALITY_DX_XRAYEQUIPMENTMODULE_H
#define ZORVA_MODALITY_DX_XRAYEQUIPMENTMODULE_H

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class XRayEquipmentModule {
public:
    class ImplXR;

    enum TYPE_OF_G0 : int {
        enumUnknownTypeOfG0 = 0,
        enumG0Mask = 1,     // "MASK"
        enumG0Grating = 2,  // "GRATING"
    };
    enum TYPE_OF_G1 : int {
        enumUnknownTypeOfG1 = 0,
        enumG1Grating = 1,  // "GRATING"
        enumG1Other = 2,    // "OTHER"
    };
    enum TYPE_OF_G2 : int {
        enumUnknownTypeOfG2 = 0,
        enumG2Grating = 1,  // "GRATING"
        enumG2Other = 2,    // "OTHER"
    };
    enum RECONSTRUCTION_ALGORITHM : int {
        enumUnknownReconstructionAlgorithm = 0,
        enumFFT = 1,                          // "FFT"
        enumModifiedFFT = 2,                  // "MODIFIED FFT"
        enumOtherReconstructionAlgorithm = 3  // "OTHER"
    };

    // Every flag clear, texts empty, numbers 0, lists empty.
    XRayEquipmentModule();
    XRayEquipmentModule(const XRayEquipmentModule& module);
    virtual ~XRayEquipmentModule();
    XRayEquipmentModule& operator=(const XRayEquipmentModule& module);

    bool operator==(const XRayEquipmentModule& module) const;
    bool operator!=(const XRayEquipmentModule& module) const;

    // Back to the constructed state, except that the six optional numbers keep their
    // numbers (their presence is cleared).
    virtual void FreeMemory();
    // Frees, then reads strictly (needs "DICOS Version").
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the effective energy and every present value.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Reads what is present, without freeing first.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The coded values against their texts, the mask characteristics as ST; the manager is not used.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetEffectiveEnergy(float fEnergy);
    float GetEffectiveEnergy() const;

    // An empty text is refused.
    bool SetMaskCharacteristics(const DcsShortText& strCharacteristics);
    DcsShortText GetMaskCharacteristics() const;
    bool HasMaskCharacteristics() const;
    void DeleteMaskCharacteristics();

    // Enumeration setters refuse 0 and numbers outside their table (false, nothing changed).
    // The Delete operations of the coded values and of the optional numbers clear the
    // presence only: the getters keep returning the last value.
    bool SetTypeOfG0(TYPE_OF_G0 nType);
    TYPE_OF_G0 GetTypeOfG0() const;
    DcsString GetTypeOfG0AsString() const;
    bool HasTypeOfG0() const;
    void DeleteTypeOfG0();

    bool SetTypeOfG1(TYPE_OF_G1 nType);
    TYPE_OF_G1 GetTypeOfG1() const;
    DcsString GetTypeOfG1AsString() const;
    bool HasTypeOfG1() const;
    void DeleteTypeOfG1();

    bool SetTypeOfG2(TYPE_OF_G2 nType);
    TYPE_OF_G2 GetTypeOfG2() const;
    DcsString GetTypeOfG2AsString() const;
    bool HasTypeOfG2() const;
    void DeleteTypeOfG2();

    bool SetReconstructionAlgorithmForPhaseImage(RECONSTRUCTION_ALGORITHM nAlgorithm);
    RECONSTRUCTION_ALGORITHM GetReconstructionAlgorithmForPhaseImage() const;
    DcsString GetReconstructionAlgorithmForPhaseImageAsString() const;
    bool HasReconstructionAlgorithmForPhaseImage() const;
    void DeleteReconstructionAlgorithmForPhaseImage();

    bool SetReconstructionAlgorithmForDarkImage(RECONSTRUCTION_ALGORITHM nAlgorithm);
    RECONSTRUCTION_ALGORITHM GetReconstructionAlgorithmForDarkImage() const;
    DcsString GetReconstructionAlgorithmForDarkImageAsString() const;
    bool HasReconstructionAlgorithmForDarkImage() const;
    void DeleteReconstructionAlgorithmForDarkImage();

    bool SetDistanceG0FromXRaySource(float fDistance);
    float GetDistanceG0FromXRaySource() const;
    bool HasDistanceG0FromXRaySource() const;
    void DeleteDistanceG0FromXRaySource();

    bool SetDistanceG1FromXRaySource(float fDistance);
    float GetDistanceG1FromXRaySource() const;
    bool HasDistanceG1FromXRaySource() const;
    void DeleteDistanceG1FromXRaySource();

    bool SetG0AbsorptionPeriod(float fPeriod);
    float GetG0AbsorptionPeriod() const;
    bool HasG0AbsorptionPeriod() const;
    void DeleteG0AbsorptionPeriod();

    bool SetG1PhasePeriod(float fPeriod);
    float GetG1PhasePeriod() const;
    bool HasG1PhasePeriod() const;
    void DeleteG1PhasePeriod();

    bool SetG2AnalyzerPeriod(float fPeriod);
    float GetG2AnalyzerPeriod() const;
    bool HasG2AnalyzerPeriod() const;
    void DeleteG2AnalyzerPeriod();

    bool SetVisibility(float fVisibility);
    float GetVisibility() const;
    bool HasVisibility() const;
    void DeleteVisibility();

    // List getters give 0 when the list is empty.
    bool SetAbsorptionXRayDetectorSize(float fFirst, float fSecond);
    float GetAbsorptionXRayDetectorSizeFirst() const;
    float GetAbsorptionXRayDetectorSizeSecond() const;
    bool HasAbsorptionXRayDetectorSize() const;
    void DeleteAbsorptionXRayDetectorSize();

    bool SetAbsorptionReconstructionVoxelSize(float fFirst, float fSecond);
    float GetAbsorptionReconstructionVoxelSizeFirst() const;
    float GetAbsorptionReconstructionVoxelSizeSecond() const;
    bool HasAbsorptionReconstructionVoxelSize() const;
    void DeleteAbsorptionReconstructionVoxelSize();

    bool SetPhaseXRayDetectorSize(float fFirst, float fSecond);
    float GetPhaseXRayDetectorSizeFirst() const;
    float GetPhaseXRayDetectorSizeSecond() const;
    bool HasPhaseXRayDetectorSize() const;
    void DeletePhaseXRayDetectorSize();

    bool SetPhaseReconstructionVoxelSize(float fFirst, float fSecond, float fThird);
    float GetPhaseReconstructionVoxelSizeFirst() const;
    float GetPhaseReconstructionVoxelSizeSecond() const;
    float GetPhaseReconstructionVoxelSizeThird() const;
    bool HasPhaseReconstructionVoxelSize() const;
    void DeletePhaseReconstructionVoxelSize();

    bool SetDarkImageXRayDetectorSize(float fFirst, float fSecond);
    float GetDarkImageXRayDetectorSizeFirst() const;
    float GetDarkImageXRayDetectorSizeSecond() const;
    bool HasDarkImageXRayDetectorSize() const;
    void DeleteDarkImageXRayDetectorSize();

    bool SetDarkImageReconstructionVoxelSize(float fFirst, float fSecond, float fThird);
    float GetDarkImageReconstructionVoxelSizeFirst() const;
    float GetDarkImageReconstructionVoxelSizeSecond() const;
    float GetDarkImageReconstructionVoxelSizeThird() const;
    bool HasDarkImageReconstructionVoxelSize() const;
    void DeleteDarkImageReconstructionVoxelSize();

    ImplXR* GetImpl();
    const ImplXR* GetImpl() const;

private:
    ImplHolder<ImplXR> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_XRAYEQUIPMENTMODULE_H
