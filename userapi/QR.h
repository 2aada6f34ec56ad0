// QR: the user-level object of one DICOS QR object, a report of measurements made on
// detected target materials. Each measurement holds a bounding polygon of (x, y, z)
// points, a signal-to-noise ratio with its threshold, and the target material named by
// its InChI key and InChI string. Beside them the report carries the values every
// DICOS object shares (IODCommon), the TIP values (ScanCommon) and an acquisition
// context (AcquisitionContextUser).
//
// A QR never keeps a module aggregate: every read, write and Validate allocates a
// fresh QRModule through AllocateModule, converts, and deletes it before returning.
// A data set that cannot be read leaves the object as it was; Initialize and the read
// of one that can start from FreeMemory (otherwise measurements of an earlier report
// that this one lacks would pass for this report's and be written out with it). The
// sends are IODCommon's.
#ifndef ZORVA_USERAPI_QR_H
#define ZORVA_USERAPI_QR_H

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsTextValues.h"
#include "memory/Point3D.h"
#include "modality/aggregates/QRModule.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ScanCommon.h"

namespace ZORVA {

class QR : public IODCommon, public ScanCommon, public AcquisitionContextUser {
public:
    class QRImpl;

    // The tolerances of the comparisons: a ratio, a threshold, and each coordinate of
    // a polygon point.
    static constexpr float kRatioTolerance = 1e-5f;
    static constexpr double kThresholdTolerance = 1e-8;
    static constexpr float kPointTolerance = 1e-5f;

    // One measurement: a plain record.
    class Measurement {
    public:
        // Empty polygon, ratio and threshold 0, empty key and compound.
        Measurement();
        Measurement(const Measurement& measurement);
        ~Measurement();
        // Copies all five fields (the polygon keeps its storage when the point counts
        // are equal).
        Measurement& operator=(const Measurement& measurement);

        // Ratios within kRatioTolerance, thresholds within kThresholdTolerance, keys and
        // compounds exactly equal, and polygons of the same number of points in which
        // each point pairs with a distinct point of the other polygon lying within
        // kPointTolerance of it in x, y and z (the point order does not matter).
        bool operator==(const Measurement& measurement) const;
        bool operator!=(const Measurement& measurement) const;

        Array1D<Point3D<float>> vBoundingPolygon;
        float fSignalToNoiseRatio;
        double dSNRThreshold;
        // 27 characters when valid.
        DcsLongString strInChIKey;
        // The InChI string: its text before the first "=" is "InChI" when valid.
        DcsLongString strCompound;
    };

    // Today's date, the current time, instance number 0, criteria 0 (unknown), no
    // measurements.
    QR();
    QR(const QR& qr);
    ~QR() override;

    QR& operator=(const QR& qr);
    // Content dates and times exactly equal, instance numbers and criteria equal, the
    // measurements pairwise equal in list order, then the IODCommon, ScanCommon and
    // acquisition context parts equal.
    bool operator==(const QR& qr) const;
    bool operator!=(const QR& qr) const;

    // The QR values back to their defaults (a fresh date and time), then the shared,
    // TIP and acquisition context data freed.
    void FreeMemory() override;

    using IODCommon::Initialize;
    // The report of an aggregate the caller keeps: FreeMemory, the read hook (its
    // result not looked at), the shared values, the acquisition context, the QR values
    // and the TIP data, every step run. True when nothing was logged. bMoveData has no
    // effect: a QR holds no pixel data.
    bool Initialize(const QRModule& module, ErrorLog& errorlog, bool bMoveData);

    using ScanCommon::Read;
    using ScanCommon::Write;
    using AcquisitionContextUser::Read;
    using AcquisitionContextUser::Write;
    using IODCommon::Read;
    using IODCommon::Write;
    // The file into a fresh aggregate; when that succeeds, FreeMemory, then the read
    // hook, the shared values, the acquisition context and the QR values, stopping at
    // the first that fails, and the TIP data last. The memory manager is not used.
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    // A fresh aggregate filled from the object: the write hook, the shared values, the
    // acquisition context, the QR values (each refused value logged) and the TIP data,
    // stopping at the first step that fails; written only when nothing was refused and
    // the aggregate's own checks pass. The file form adds "QR unable to write to file"
    // when it fails.
    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode.
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The aggregate as Write fills it, checked without encoding once the fill succeeded:
    // true exactly when Write would encode, with the write's messages.
    bool Validate(ErrorLog& errorlog) override;
    // enumQR.
    MODALITY GetModality() const override;
    // The QR SOP Class UID "1.2.840.10008.5.1.4.1.1.501.6".
    DcsUniqueIdentifier GetSopClassUID() const override;

    // A new QRModule; the caller deletes it.
    virtual QRModule* AllocateModule() const;
    // Run on the fresh, still empty aggregate before a write or Validate; false fails
    // it with "QR::WriteDerived_internal returned false". True here.
    virtual bool WriteDerived_internal(QRModule& module, ErrorLog& errorlog);
    // Run on the read aggregate before any value is taken; false stops a Read with
    // "QR::ReadDerived_internal returned false" (Initialize goes on). True here.
    virtual bool ReadDerived_internal(const QRModule& module, ErrorLog& errorlog);

    // ---- Values (none of the setters checks its argument; Write reports refusals) ----
    void SetContentDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;
    void SetInstanceNumber(int nInstanceNumber);
    int GetInstanceNumber() const;

    // Inspection Selection Criteria: 1 RANDOM, 2 BEHAVIORAL, 3 ALL.
    void SetInspectionSelectionRandom();
    void SetInspectionSelectionBehavioral();
    void SetInspectionSelectionAll();
    bool IsInspectionSelectionRandom() const;
    bool IsInspectionSelectionBehavioral() const;
    bool IsInspectionSelectionAll() const;

    // A copy appended at the end of the list.
    void AddMeasurement(const Measurement& measurement);
    unsigned int GetNumberOfMeasurements() const;
    // False when nIndex is not below the number of measurements.
    bool GetMeasurement(unsigned int nIndex, Measurement& measurement) const;
    bool SetMeasurement(unsigned int nIndex, const Measurement& measurement);

private:
    // The aggregate as every write road fills it, stopping at the first step that
    // fails; true when every step succeeded and nothing was logged.
    bool FillModule(QRModule& module, ErrorLog& errorlog);
    // Read's steps once the aggregate is read.
    bool ReadModule(const QRModule& module, ErrorLog& errorlog);

    ImplHolder<QRImpl> m_pImplQR;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_QR_H
