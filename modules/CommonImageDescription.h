// How the pixels of a CT or AIT3D image were produced: Pixel Presentation
// (0008,9205), Volumetric Properties (0008,9206) and Volume Based Calculation
// Technique (0008,9207), all CS. The record keeps the texts as read or set; the
// enumerations are computed from them, and only IsValid holds the texts to the
// defined terms.
#ifndef ZORVA_MODULES_COMMONIMAGEDESCRIPTION_H
#define ZORVA_MODULES_COMMONIMAGEDESCRIPTION_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class CommonImageDescription {
public:
    class ImplCommonImageDescription;

    enum PIXEL_PRESENTATION {
        enumUnknownPixelPresentation = 0,
        enumPresentationColor = 1,       // "COLOR"
        enumPresentationMonochrome = 2,  // "MONOCHROME"
        enumPresentationMixed = 3        // "MIXED"
    };
    enum VOLUMETRIC_PROPERTIES {
        enumUnknownVolumetricProperties = 0,
        enumPropertiesVolume = 1,     // "VOLUME"
        enumPropertiesSampled = 2,    // "SAMPLED"
        enumPropertiesDistorted = 3,  // "DISTORTED"
        enumPropertiesMixed = 4       // "MIXED"
    };
    enum VOLUME_BASED_CALCULATION_TECHNIQUE {
        enumUnknownVolumeBasedCalculationTechnique = 0,
        enumTechniqueMaxIP = 1,           // "MAX_IP"
        enumTechniqueMinIP = 2,           // "MIN_IP"
        enumTechniqueVolumeRender = 3,    // "VOLUME_RENDER"
        enumTechniqueSurfaceRender = 4,   // "SURFACE_RENDER"
        enumTechniqueMPR = 5,             // "MPR"
        enumTechniqueCurvedMPR = 6,       // "CURVED_MPR"
        enumTechniqueNone = 7,            // "NONE"
        enumTechniqueMixed = 8            // "MIXED"
    };

    // Three empty texts.
    CommonImageDescription();
    CommonImageDescription(const CommonImageDescription& description);
    virtual ~CommonImageDescription();

    CommonImageDescription& operator=(const CommonImageDescription& description);
    // The three texts equal, exactly.
    bool operator==(const CommonImageDescription& description) const;
    bool operator!=(const CommonImageDescription& description) const;

    // Empties the three texts.
    void FreeMemory();

    // Strict read after emptying the texts: each attribute required with exactly one
    // value; the first failure ends the read with false.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the three texts as one CS value each (defined terms not checked); the
    // first failure ends the write.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes what the manager holds with one value; a wrong value count is
    // logged and the text kept. Always true.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every text must be one of its defined terms; all three are checked.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Store the defined term of a value in range; false, nothing changed, otherwise.
    bool SetPixelPresentation(PIXEL_PRESENTATION nPresentation);
    bool SetVolumetricProperties(VOLUMETRIC_PROPERTIES nProperties);
    bool SetVolumeBasedCalculationTechnique(VOLUME_BASED_CALCULATION_TECHNIQUE nTechnique);

    // The stored text mapped to its value; 0 for any other text.
    PIXEL_PRESENTATION GetPixelPresentation() const;
    VOLUMETRIC_PROPERTIES GetVolumetricProperties() const;
    VOLUME_BASED_CALCULATION_TECHNIQUE GetVolumeBasedCalculationTechnique() const;

    // The stored texts.
    DcsString GetPixelPresentationAsString() const;
    DcsString GetVolumetricPropertiesAsString() const;
    DcsString GetVolumeBasedCalculationTechniqueAsString() const;

protected:
    ImplHolder<ImplCommonImageDescription> m_pImpl;
};

}  // namespace ZORVA

#endif
