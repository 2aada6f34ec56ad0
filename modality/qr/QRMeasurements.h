// QR measurements: Instance Number (0020,0013), Content Date (0008,0023), Content Time
// (0008,0033) and the QR Measurements Sequence (4010,1071). Each MeasurementsItem names
// a target material (Target Material Sequence (4010,1072), one chemical code), the
// Signal to Noise Ratio (0022,0155, FL), the Signal To Noise Ratio Threshold
// (4010,1073, FD) and the Bounding Polygon (4010,101D, FL, x y z per point).
//
// Reads judge by their steps rather than by the error count: a lenient read keeps its
// result through an optional value it could not take.
#ifndef ZORVA_MODALITY_QR_QRMEASUREMENTS_H
#define ZORVA_MODALITY_QR_QRMEASUREMENTS_H

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/ImplHolder.h"
#include "memory/Point3D.h"
#include "modules/ChemicalCodeSequence.h"

namespace ZORVA {
namespace QRTypes {

class QRMeasurements {
public:
    class MeasurementsItem {
    public:
        class ImplMeasurementsItem;

        // Default target material, no ratios, empty polygon.
        MeasurementsItem();
        MeasurementsItem(const MeasurementsItem& item);
        ~MeasurementsItem();
        MeasurementsItem& operator=(const MeasurementsItem& item);

        // Target materials equal, polygons within 1e-5 per coordinate, ratios exactly.
        bool operator==(const MeasurementsItem& item) const;
        bool operator!=(const MeasurementsItem& item) const;

        bool SetTargetMaterial(const ChemicalCodeSequence& material);
        bool GetTargetMaterial(ChemicalCodeSequence& material) const;
        ChemicalCodeSequence& GetTargetMaterial();
        const ChemicalCodeSequence& GetTargetMaterial() const;

        // 0 when absent.
        bool SetSignalToNoiseRatio(float fRatio);
        float GetSignalToNoiseRatio() const;
        bool SetSignalToNoiseRatioThreshold(double fThreshold);
        double GetSignalToNoiseRatioThreshold() const;

        bool SetBoundingPolygon(const Array1D<Point3D<float>>& points);
        bool GetBoundingPolygon(Array1D<Point3D<float>>& points) const;
        Array1D<Point3D<float>>& GetBoundingPolygon();
        const Array1D<Point3D<float>>& GetBoundingPolygon() const;

        // Strict read (empties the item first) and lenient read of one sequence item.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // False when an error was added.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
        void Empty();

        ImplHolder<ImplMeasurementsItem> m_pImpl;
    };

    class ImplQRMeasurements;

    QRMeasurements();
    QRMeasurements(const QRMeasurements& module);
    virtual ~QRMeasurements();
    QRMeasurements& operator=(const QRMeasurements& module);

    bool operator==(const QRMeasurements& module) const;
    bool operator!=(const QRMeasurements& module) const;

    // Empties the texts and deletes all measurements.
    void FreeMemory();

    bool SetInstanceNumber(int nNumber);
    // 0 when the text is empty.
    int GetInstanceNumber() const;
    DcsString GetInstanceNumberAsString() const;

    bool SetContentDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;

    Array1D<MeasurementsItem>& GetMeasurements();
    const Array1D<MeasurementsItem>& GetMeasurements() const;
    bool SetMeasurements(const Array1D<MeasurementsItem>& items);
    bool GetMeasurements(Array1D<MeasurementsItem>& items) const;

    // Strict read (empties the module first) of the top-level manager.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // False when an error was added.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: only what is present replaces the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplQRMeasurements> m_pImpl;
};

}  // namespace QRTypes
}  // namespace ZORVA

#endif
