// QR: the measurement report, its comparisons, and its roads to and from the QRModule
// aggregate.
#include "userapi/QR.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/DcsString.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modules/ChemicalCodeSequence.h"
#include "modules/SopClassUID.h"
#include "userapi/UserSends.h"

namespace ZORVA {

// ---- The record ------------------------------------------------------------------------

class QR::QRImpl {
public:
    QRImpl() : m_contentDate(DcsDate::Today()), m_contentTime(DcsTime::Now()) {}

    bool operator==(const QRImpl& impl) const
    {
        return m_contentDate == impl.m_contentDate && m_contentTime == impl.m_contentTime &&
               m_nInstanceNumber == impl.m_nInstanceNumber &&
               m_nInspectionSelectionCriteria == impl.m_nInspectionSelectionCriteria &&
               m_vMeasurements == impl.m_vMeasurements;
    }

    // The QR values into the aggregate: every value tried, every refusal logged; true
    // when none was refused.
    bool Write(QRModule& module, ErrorLog& errorlog) const;
    // The QR values out of the aggregate; the list takes the aggregate's length (the
    // entries kept are overwritten). True when no measurement failed.
    bool Read(const QRModule& module, ErrorLog& errorlog);

    DcsDate m_contentDate;
    DcsTime m_contentTime;
    std::int32_t m_nInstanceNumber = 0;
    // 0 unknown, 1 RANDOM, 2 BEHAVIORAL, 3 ALL.
    std::int32_t m_nInspectionSelectionCriteria = 0;
    std::vector<Measurement> m_vMeasurements;
};

namespace {

const char* const kWriteHookMessage = "QR::WriteDerived_internal returned false";
const char* const kReadHookMessage = "QR::ReadDerived_internal returned false";

void QRError(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

// A message of one measurement, its 0-based index in "%i".
void MeasurementError(ErrorLog& errorlog, const char* pFormat, std::uint32_t nIndex)
{
    DcsString message;
    FormatString(message, pFormat, static_cast<int>(nIndex));
    errorlog.AddError(message);
}

// ---- Polygon comparison -------------------------------------------------------------------

bool IsNear(const Point3D<float>& a, const Point3D<float>& b)
{
    return std::fabs(a.x - b.x) <= QR::kPointTolerance && std::fabs(a.y - b.y) <= QR::kPointTolerance &&
           std::fabs(a.z - b.z) <= QR::kPointTolerance;
}

// True when every point of a pairs with a distinct point of b lying near it: a perfect
// matching of the "near" relation, which is symmetric, so the comparison is too. The
// points in the same order are tried first; otherwise each point of a takes the
// points of b in its x window (b sorted by x) as candidates, and augmenting paths
// (searched without recursion) settle the points that compete for one partner.
bool PolygonsMatch(const Array1D<Point3D<float>>& a, const Array1D<Point3D<float>>& b)
{
    const std::uint32_t n = a.GetSize();
    if (n != b.GetSize())
        return false;
    std::uint32_t nSame = 0;
    while (nSame < n && IsNear(a[nSame], b[nSame]))
        ++nSame;
    if (nSame == n)
        return true;

    std::vector<std::uint32_t> byX(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        if (std::isnan(b[j].x))
            return false;  // near nothing; keeps the sort's order strict
        byX[j] = j;
    }
    std::sort(byX.begin(), byX.end(), [&b](std::uint32_t l, std::uint32_t r) { return b[l].x < b[r].x; });
    // The window is wider than the tolerance so that rounding never drops a near point;
    // IsNear decides.
    const double fWindow = 2.0 * double(QR::kPointTolerance);
    std::vector<std::vector<std::uint32_t>> candidates(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double fLow = double(a[i].x) - fWindow, fHigh = double(a[i].x) + fWindow;
        auto it = std::lower_bound(byX.begin(), byX.end(), fLow,
                                   [&b](std::uint32_t j, double fValue) { return double(b[j].x) < fValue; });
        for (; it != byX.end() && double(b[*it].x) <= fHigh; ++it)
            if (IsNear(a[i], b[*it]))
                candidates[i].push_back(*it);
        if (candidates[i].empty())
            return false;
    }

    const std::int64_t kNone = -1;
    std::vector<std::int64_t> partnerOfA(n, kNone), partnerOfB(n, kNone);
    std::vector<std::uint32_t> seen(n, 0);
    std::vector<std::pair<std::uint32_t, std::size_t>> path;  // point of a, next candidate
    for (std::uint32_t u = 0; u < n; ++u) {
        path.assign(1, std::make_pair(u, std::size_t(0)));
        const std::uint32_t nStamp = u + 1;
        bool bFound = false;
        while (!path.empty() && !bFound) {
            std::pair<std::uint32_t, std::size_t>& top = path.back();
            const std::vector<std::uint32_t>& list = candidates[top.first];
            if (top.second == list.size()) {
                path.pop_back();
                continue;
            }
            const std::uint32_t v = list[top.second++];
            if (seen[v] == nStamp)
                continue;
            seen[v] = nStamp;
            if (partnerOfB[v] != kNone) {
                path.push_back(std::make_pair(std::uint32_t(partnerOfB[v]), std::size_t(0)));
                continue;
            }
            // v is free: each point of the path takes the partner the next one leaves.
            bFound = true;
            std::int64_t nFree = v;
            for (std::size_t k = path.size(); k-- > 0;) {
                const std::uint32_t left = path[k].first;
                const std::int64_t nOld = partnerOfA[left];
                partnerOfA[left] = nFree;
                partnerOfB[std::size_t(nFree)] = left;
                nFree = nOld;
            }
        }
        if (!bFound)
            return false;
    }
    return true;
}

// The caller's module from the virtual factory; null (logged) when it could not be made.
QRModule* NewModule(const QR& qr, ErrorLog& errorlog)
{
    QRModule* pModule = nullptr;
    try {
        pModule = qr.AllocateModule();
    } catch (...) {
        pModule = nullptr;
    }
    if (!pModule)
        QRError(errorlog, "Failed allocating memory");
    return pModule;
}

}  // namespace

// ---- Measurement -----------------------------------------------------------------------

QR::Measurement::Measurement() : fSignalToNoiseRatio(0.0f), dSNRThreshold(0.0) {}
QR::Measurement::Measurement(const Measurement& measurement) = default;
QR::Measurement::~Measurement() = default;
QR::Measurement& QR::Measurement::operator=(const Measurement& measurement) = default;

bool QR::Measurement::operator==(const Measurement& m) const
{
    return std::fabs(fSignalToNoiseRatio - m.fSignalToNoiseRatio) <= kRatioTolerance &&
           std::fabs(dSNRThreshold - m.dSNRThreshold) <= kThresholdTolerance && strInChIKey == m.strInChIKey &&
           strCompound == m.strCompound && PolygonsMatch(vBoundingPolygon, m.vBoundingPolygon);
}
bool QR::Measurement::operator!=(const Measurement& m) const { return !(*this == m); }

// ---- The record's roads ------------------------------------------------------------------

bool QR::QRImpl::Write(QRModule& module, ErrorLog& errorlog) const
{
    bool bResult = true;
    QRTypes::QRMeasurements& measurements = module.GetMeasurements();
    if (!measurements.SetContentDateAndTime(m_contentDate, m_contentTime)) {
        QRError(errorlog, "Measurement Date and Time are invalid");
        bResult = false;
    }
    if (!measurements.SetInstanceNumber(m_nInstanceNumber)) {
        QRError(errorlog, "Instance Number is invalid");
        bResult = false;
    }
    if (!module.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(
            InspectionSelectionCriteria::INSPECTION_SELECTION_CRITERIA(m_nInspectionSelectionCriteria))) {
        QRError(errorlog, "Inspection Selection Criteria is invalid");
        bResult = false;
    }

    Array1D<QRTypes::QRMeasurements::MeasurementsItem>& items = measurements.GetMeasurements();
    const std::uint32_t nCount = static_cast<std::uint32_t>(m_vMeasurements.size());
    if (items.GetSize() != nCount) {
        items.FreeMemory();
        if (!items.SetSize(nCount, false)) {
            items.FreeMemory();
            QRError(errorlog, "Failed allocating memory");
            return false;
        }
    }
    for (std::uint32_t i = 0; i < nCount; ++i) {
        const Measurement& m = m_vMeasurements[i];
        QRTypes::QRMeasurements::MeasurementsItem& item = items[i];
        if (!item.SetBoundingPolygon(m.vBoundingPolygon)) {
            MeasurementError(errorlog, "QR Measurement (index %i) - Invalid Bounding Polygon", i);
            bResult = false;
        }
        if (!item.SetSignalToNoiseRatio(m.fSignalToNoiseRatio)) {
            MeasurementError(errorlog, "Measurement (index %i) - Invalid Signal-to-Noise Ratio", i);
            bResult = false;
        }
        if (!item.SetSignalToNoiseRatioThreshold(m.dSNRThreshold)) {
            MeasurementError(errorlog, "Measurement (index %i) - Invalid SNR Threshold", i);
            bResult = false;
        }
        ChemicalCodeSequence material;
        if (!material.SetInChI(m.strInChIKey, m.strCompound) || !item.SetTargetMaterial(material)) {
            MeasurementError(errorlog, "Measurement (index %i) - Invalid InChI Key and Compound", i);
            bResult = false;
        }
    }
    return bResult;
}

bool QR::QRImpl::Read(const QRModule& module, ErrorLog& errorlog)
{
    const QRTypes::QRMeasurements& measurements = module.GetMeasurements();
    m_contentTime = measurements.GetContentTime();
    m_contentDate = measurements.GetContentDate();
    m_nInstanceNumber = measurements.GetInstanceNumber();
    m_nInspectionSelectionCriteria = module.GetInspectionSelectionCriteria().GetInspectionSelectionCriteria();

    const Array1D<QRTypes::QRMeasurements::MeasurementsItem>& items = measurements.GetMeasurements();
    const std::uint32_t nCount = items.GetSize();
    m_vMeasurements.resize(nCount);
    bool bResult = true;
    for (std::uint32_t i = 0; i < nCount; ++i) {
        const QRTypes::QRMeasurements::MeasurementsItem& item = items[i];
        Measurement& m = m_vMeasurements[i];
        if (!item.GetBoundingPolygon(m.vBoundingPolygon)) {
            MeasurementError(errorlog, "QR Measurement (index %i) - Failed to read Bounding Polygon", i);
            bResult = false;
        }
        m.fSignalToNoiseRatio = item.GetSignalToNoiseRatio();
        m.dSNRThreshold = item.GetSignalToNoiseRatioThreshold();
        ChemicalCodeSequence material;
        if (item.GetTargetMaterial(material)) {
            m.strInChIKey = DcsLongString(material.GetInChIKey());
            m.strCompound = DcsLongString(material.GetInChI());
        } else {
            MeasurementError(errorlog, "Measurement (index %i) - Failed to read InChI Key and Compound", i);
            bResult = false;
        }
    }
    return bResult;
}

// ---- Construction --------------------------------------------------------------------------

QR::QR() = default;
QR::QR(const QR& qr) = default;
QR::~QR() = default;

QR& QR::operator=(const QR& qr)
{
    if (this == &qr)
        return *this;
    IODCommon::operator=(qr);
    ScanCommon::operator=(qr);
    AcquisitionContextUser::operator=(qr);
    m_pImplQR = qr.m_pImplQR;
    return *this;
}

bool QR::operator==(const QR& qr) const
{
    return *m_pImplQR == *qr.m_pImplQR && IODCommon::operator==(qr) && ScanCommon::operator==(qr) &&
           AcquisitionContextUser::operator==(qr);
}
bool QR::operator!=(const QR& qr) const { return !(*this == qr); }

void QR::FreeMemory()
{
    *m_pImplQR = QRImpl();
    IODCommon::FreeMemory();
    ScanCommon::FreeMemory();
    AcquisitionContextUser::FreeMemory();
}

IODCommon::MODALITY QR::GetModality() const { return enumQR; }
DcsUniqueIdentifier QR::GetSopClassUID() const { return DcsUniqueIdentifier(GetQR()); }

QRModule* QR::AllocateModule() const { return new QRModule(); }
bool QR::WriteDerived_internal(QRModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
bool QR::ReadDerived_internal(const QRModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

// ---- From the aggregate --------------------------------------------------------------------

bool QR::Initialize(const QRModule& module, ErrorLog& errorlog, bool /*bMoveData*/)
{
    FreeMemory();
    const int nErrors = errorlog.NumErrors();
    // The hook's result is not looked at: what it logs counts like any other error.
    ReadDerived_internal(module, errorlog);
    ReadFromModules(module, module.GetSeries(), errorlog);
    bool bResult = AcquisitionContextUser::Read(module.GetAcquisitionContext(), errorlog);
    bResult = m_pImplQR->Read(module, errorlog) && bResult;
    bResult = ScanCommon::Read(module.GetTipImage(), module.GetSeries(), errorlog) && bResult;
    return bResult && errorlog.NumErrors() == nErrors;
}

// A data set that cannot be read leaves the object as it was. One that can is copied
// in from FreeMemory on (otherwise measurements of an earlier report that this one
// lacks would pass for this report's and be written out with it), stopping at the
// first step that fails; the TIP values are read only when every earlier step held.
bool QR::ReadModule(const QRModule& module, ErrorLog& errorlog)
{
    FreeMemory();
    const int nErrors = errorlog.NumErrors();
    const bool bResult = HookResult(ReadDerived_internal(module, errorlog), errorlog, kReadHookMessage) &&
                         ReadFromModules(module, module.GetSeries(), errorlog) &&
                         AcquisitionContextUser::Read(module.GetAcquisitionContext(), errorlog) &&
                         m_pImplQR->Read(module, errorlog) &&
                         ScanCommon::Read(module.GetTipImage(), module.GetSeries(), errorlog);
    return bResult && errorlog.NumErrors() == nErrors;
}

bool QR::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* /*pMemMgr*/)
{
    std::unique_ptr<QRModule> pModule(NewModule(*this, errorlog));
    return pModule && pModule->Read(filename, errorlog) && ReadModule(*pModule, errorlog);
}

bool QR::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* /*pMemMgr*/)
{
    std::unique_ptr<QRModule> pModule(NewModule(*this, errorlog));
    return pModule && pModule->Read(memfile, errorlog) && ReadModule(*pModule, errorlog);
}

// ---- Into the aggregate ----------------------------------------------------------------------

bool QR::FillModule(QRModule& module, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    bool bResult = HookResult(WriteDerived_internal(module, errorlog), errorlog, kWriteHookMessage) &&
                   WriteToModules(module, module.GetSeries(), errorlog) &&
                   AcquisitionContextUser::Write(module.GetAcquisitionContext(), errorlog) &&
                   m_pImplQR->Write(module, errorlog);
    if (bResult && HasTIP())
        module.AllocateTipImage();
    bResult = bResult && ScanCommon::Write(module.GetTipImage(), module.GetSeries(), errorlog);
    return bResult && errorlog.NumErrors() == nErrors;
}

bool QR::Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    std::unique_ptr<QRModule> pModule(NewModule(*this, errorlog));
    const bool bResult = pModule && FillModule(*pModule, errorlog) &&
                         pModule->Write(filename, nTransferSyntax, errorlog);
    if (!bResult)
        QRError(errorlog, "QR unable to write to file");
    return bResult;
}

bool QR::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    std::unique_ptr<QRModule> pModule(NewModule(*this, errorlog));
    return pModule && FillModule(*pModule, errorlog) && pModule->Write(memfile, nTransferSyntax, errorlog);
}

// ---- QR's sends ----------------------------------------------------------

namespace {

UserSends::Plan QRPlan(QR& object, std::unique_ptr<QRModule>& pModule, bool (QR::*fill)(QRModule&, ErrorLog&))
{
    return UserSends::SinglePlan(32 /* QR */, object, pModule,
                                 [&object, fill](QRModule& module, ErrorLog& log) {
                                     return (object.*fill)(module, log);
                                 });
}

}  // namespace

bool QR::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<QRModule> pModule;
    return UserSends::ThroughClient(dclient, errorlog, QRPlan(*this, pModule, &QR::FillModule));
}

int QR::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<QRModule> pModule;
    return UserSends::ThroughManager(clientManager, errorlog, vSendTimes, QRPlan(*this, pModule, &QR::FillModule));
}

bool QR::Validate(ErrorLog& errorlog)
{
    std::unique_ptr<QRModule> pModule(NewModule(*this, errorlog));
    if (!pModule)
        return false;
    // A fill that stopped leaves the aggregate without the later steps' values: its own
    // checks would report those as missing, as no write does.
    return FillModule(*pModule, errorlog) && ValidateAsWritten(*pModule, errorlog);
}

// ---- Values ------------------------------------------------------------------------------------

void QR::SetContentDateAndTime(const DcsDate& date, const DcsTime& time)
{
    m_pImplQR->m_contentDate = date;
    m_pImplQR->m_contentTime = time;
}
DcsDate QR::GetContentDate() const { return m_pImplQR->m_contentDate; }
DcsTime QR::GetContentTime() const { return m_pImplQR->m_contentTime; }
void QR::SetInstanceNumber(int nInstanceNumber) { m_pImplQR->m_nInstanceNumber = nInstanceNumber; }
int QR::GetInstanceNumber() const { return m_pImplQR->m_nInstanceNumber; }

void QR::SetInspectionSelectionRandom() { m_pImplQR->m_nInspectionSelectionCriteria = 1; }
void QR::SetInspectionSelectionBehavioral() { m_pImplQR->m_nInspectionSelectionCriteria = 2; }
void QR::SetInspectionSelectionAll() { m_pImplQR->m_nInspectionSelectionCriteria = 3; }
bool QR::IsInspectionSelectionRandom() const { return m_pImplQR->m_nInspectionSelectionCriteria == 1; }
bool QR::IsInspectionSelectionBehavioral() const { return m_pImplQR->m_nInspectionSelectionCriteria == 2; }
bool QR::IsInspectionSelectionAll() const { return m_pImplQR->m_nInspectionSelectionCriteria == 3; }

void QR::AddMeasurement(const Measurement& measurement) { m_pImplQR->m_vMeasurements.push_back(measurement); }
unsigned int QR::GetNumberOfMeasurements() const
{
    return static_cast<unsigned int>(m_pImplQR->m_vMeasurements.size());
}
bool QR::GetMeasurement(unsigned int nIndex, Measurement& measurement) const
{
    if (nIndex >= m_pImplQR->m_vMeasurements.size())
        return false;
    measurement = m_pImplQR->m_vMeasurements[nIndex];
    return true;
}
bool QR::SetMeasurement(unsigned int nIndex, const Measurement& measurement)
{
    if (nIndex >= m_pImplQR->m_vMeasurements.size())
        return false;
    m_pImplQR->m_vMeasurements[nIndex] = measurement;
    return true;
}

// ---- The server's allocator --------------------------------------------------------------------

QR* Utils::APIAllocators::AllocateQR() const
{
    return AllocateDetail::Allocate<QR>(m_pfnQR, AllocateDetail::Construct<QR>);
}

}  // namespace ZORVA
