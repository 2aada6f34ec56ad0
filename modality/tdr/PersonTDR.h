// The person data of one threat item: its PTO Representation Sequence (4010,1037),
// one PTORepresentationSequenceItem per sequence item. Each representation holds the
// common part (CommonSpecificTDR), one or more anomaly locator indicators, Anomaly
// Locator Indicator Sequence (4010,1079) with one Anomaly Locator Indicator (4010,107A)
// point per item, and any number of body zones, PTO Region Sequence (4010,107B), each
// an AitBodyZones code.
//
// The sequence is required by a strict read of a machine report (the report's TDR
// Type; a threat item's Originating TDR Type never counts).
#ifndef ZORVA_MODALITY_TDR_PERSONTDR_H
#define ZORVA_MODALITY_TDR_PERSONTDR_H

#include "modality/tdr/CommonTDR.h"
#include "modules/AitBodyZones.h"

namespace ZORVA {
namespace TDRTypes {

class PersonSpecificTDR {
public:
    class AnomalyLocatorIndicator {
    public:
        class ImplAnomalyLocatorIndicator;

        // (0, 0, 0) without value.
        AnomalyLocatorIndicator();
        // That point, with value.
        AnomalyLocatorIndicator(float x, float y, float z);
        explicit AnomalyLocatorIndicator(const Point3D<float>& point);
        AnomalyLocatorIndicator(const AnomalyLocatorIndicator& indicator);
        ~AnomalyLocatorIndicator();
        AnomalyLocatorIndicator& operator=(const AnomalyLocatorIndicator& indicator);

        // Both without value, or both with values within 1e-5.
        bool operator==(const AnomalyLocatorIndicator& indicator) const;
        bool operator!=(const AnomalyLocatorIndicator& indicator) const;

        void FreeMemory();
        bool SetIndicator(float x, float y, float z);
        // The point itself; handing it out counts as giving the indicator a value.
        Point3D<float>& GetIndicator();
        bool HasIndicator() const;

        // Reads, writes and checks one item of the Anomaly Locator Indicator Sequence.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplAnomalyLocatorIndicator> m_pImpl;
    };

    class PTORepresentationSequenceItem : public CommonSpecificTDR {
    public:
        class ImplPTORepresentationSequenceItem;

        PTORepresentationSequenceItem();
        PTORepresentationSequenceItem(const PTORepresentationSequenceItem& item);
        ~PTORepresentationSequenceItem() override;
        PTORepresentationSequenceItem& operator=(const PTORepresentationSequenceItem& item);

        bool operator==(const PTORepresentationSequenceItem& item) const;
        bool operator!=(const PTORepresentationSequenceItem& item) const;

        // The common part and both lists back to empty.
        void FreeMemory() override;
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

        bool SetAnomalyLocatorIndicators(const Array1D<AnomalyLocatorIndicator>& indicators);
        bool GetAnomalyLocatorIndicators(Array1D<AnomalyLocatorIndicator>& indicators) const;
        Array1D<AnomalyLocatorIndicator>& GetAnomalyLocatorIndicators();
        const Array1D<AnomalyLocatorIndicator>& GetAnomalyLocatorIndicators() const;

        bool SetBodyZones(const Array1D<AitBodyZones>& zones);
        bool GetBodyZones(Array1D<AitBodyZones>& zones) const;
        Array1D<AitBodyZones>& GetBodyZones();
        const Array1D<AitBodyZones>& GetBodyZones() const;
        bool HasBodyZones() const;
        void DeleteBodyZones();

    private:
        bool ReadPerson(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplPTORepresentationSequenceItem> m_pPerson;
    };

    // An empty list.
    PersonSpecificTDR();
    PersonSpecificTDR(const PersonSpecificTDR& module);
    virtual ~PersonSpecificTDR();
    PersonSpecificTDR& operator=(const PersonSpecificTDR& module);

    bool operator==(const PersonSpecificTDR& module) const;
    bool operator!=(const PersonSpecificTDR& module) const;

    // Deletes all representations.
    void FreeMemory();

    // Strict read after FreeMemory; the sequence is required in a machine report.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence (nothing for an empty list).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: the items are kept when the counts agree; a sequence without items
    // empties the list (without an error), an absent one keeps it.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // At least one representation, each valid.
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
