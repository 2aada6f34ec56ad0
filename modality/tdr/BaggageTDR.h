// The baggage data of one threat item: its PTO Representation Sequence (4010,1037),
// one PTORepresentationSequenceItem per sequence item. Each representation holds the
// common part (CommonSpecificTDR) and the measurements of the object: Mass of PTO
// (4010,1017), Density of PTO (4010,1018), ZEffective (4010,1019), Volume of PTO
// (4010,1023), Rho (6100,8000), Zeff Alternative (6100,8002), Center Of Mass
// (4010,101B) and how the bounding box and the region were resolved when several views
// were combined (4010,1147/1149/1247/1249).
//
// Mass and density are required in a machine report (the report's TDR Type) whose
// representation refers to a CT instance. In DICOS V02 and V02A data the measurements
// were kept in the threat item itself; a strict read takes them from there.
#ifndef ZORVA_MODALITY_TDR_BAGGAGETDR_H
#define ZORVA_MODALITY_TDR_BAGGAGETDR_H

#include "modality/tdr/CommonTDR.h"

namespace ZORVA {
namespace TDRTypes {

class BaggageSpecificTDR {
public:
    enum RESOLUTION_METHOD : int {
        enumSummation = 0,               // "SUMMATION"
        enumLargestBB = 1,               // "LARGEST BB"
        enumHighestAP = 2,               // "HIGHEST AP"
        enumOther = 3,                   // "OTHER"
        enumUnknownResolutionMethod = 4  // any other text; converts to the empty text
    };

    class PTORepresentationSequenceItem : public CommonSpecificTDR {
    public:
        typedef BaggageSpecificTDR::RESOLUTION_METHOD RESOLUTION_METHOD;
        class ImplBaggageItem;

        PTORepresentationSequenceItem();
        PTORepresentationSequenceItem(const PTORepresentationSequenceItem& item);
        ~PTORepresentationSequenceItem() override;
        PTORepresentationSequenceItem& operator=(const PTORepresentationSequenceItem& item);

        // Common parts equal; floats with equal set flags and set values within 1e-5;
        // texts with equal flags and equal set texts.
        bool operator==(const PTORepresentationSequenceItem& item) const;
        bool operator!=(const PTORepresentationSequenceItem& item) const;

        // Both parts back to their defaults.
        void FreeMemory() override;
        // Strict read after FreeMemory; needs the DICOS Version. True when no error
        // was added.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        // Lenient read into the current values.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

        // A negative value is refused (false, value and flag as they were).
        bool SetMass(float fMass);
        float GetMass() const;  // 0 when not set
        bool HasMass() const;
        void DeleteMass();
        bool SetDensity(float fDensity);
        float GetDensity() const;
        bool HasDensity() const;
        void DeleteDensity();
        bool SetZEffective(float fZEffective);
        float GetZEffective() const;
        bool HasZEffective() const;
        void DeleteZEffective();
        bool SetVolume(float fVolume);
        float GetVolume() const;
        bool HasVolume() const;
        void DeleteVolume();
        bool SetRho(float fRho);
        float GetRho() const;
        bool HasRho() const;
        void DeleteRho();
        bool SetZeffAlternative(float fZeff);
        float GetZeffAlternative() const;
        bool HasZeffAlternative() const;
        void DeleteZeffAlternative();

        bool SetCenterOfMass(float x, float y, float z);
        // False, outputs untouched, while not set.
        bool GetCenterOfMass(float& x, float& y, float& z) const;
        bool HasCenterOfMass() const;
        void DeleteCenterOfMass();

        // False for a value outside the table: the text is emptied and the flag cleared.
        bool SetBoundingBoxResolution(RESOLUTION_METHOD nMethod);
        RESOLUTION_METHOD GetBoundingBoxResolution() const;
        bool GetBoundingBoxResolution(DcsString& strMethod) const;
        bool HasBoundingBoxResolution() const;
        void DeleteBoundingBoxResolution();
        bool SetAggregatedMethodForBoundingBox(const DcsLongText& strMethod);
        DcsLongText GetAggregatedMethodForBoundingBox() const;
        bool HasAggregatedMethodForBoundingBox() const;
        void DeleteAggregatedMethodForBoundingBox();

        bool SetROIResolution(RESOLUTION_METHOD nMethod);
        RESOLUTION_METHOD GetROIResolution() const;
        bool GetROIResolution(DcsString& strMethod) const;
        bool HasROIResolution() const;
        void DeleteROIResolution();
        bool SetAggregatedMethodOfROIResolution(const DcsLongText& strMethod);
        DcsLongText GetAggregatedMethodOfROIResolution() const;
        bool HasAggregatedMethodOfROIResolution() const;
        void DeleteAggregatedMethodOfROIResolution();

    private:
        bool ReadBaggage(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bReferencesCT);

        ImplHolder<ImplBaggageItem> m_pBaggage;
    };

    // An empty list.
    BaggageSpecificTDR();
    BaggageSpecificTDR(const BaggageSpecificTDR& module);
    virtual ~BaggageSpecificTDR();
    BaggageSpecificTDR& operator=(const BaggageSpecificTDR& module);

    bool operator==(const BaggageSpecificTDR& module) const;
    bool operator!=(const BaggageSpecificTDR& module) const;

    // Deletes all representations.
    virtual void FreeMemory();
    // Strict read after FreeMemory; the sequence is required in a machine report.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence (nothing for an empty list).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: the items are kept when the counts agree.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    Array1D<PTORepresentationSequenceItem>& GetPTORepresentationSequence();
    const Array1D<PTORepresentationSequenceItem>& GetPTORepresentationSequence() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<Array1D<PTORepresentationSequenceItem>> m_pItems;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
