// The series module of a QR report: a General Series module whose Modality (0008,0060)
// is "QR" after construction, release and SetModality. Its reads and its write are the
// General Series module's, so a Modality taken from a manager stays as read; the
// check fails with "Modality must be QR" when it is not QR.
#ifndef ZORVA_MODULES_QRSERIES_H
#define ZORVA_MODULES_QRSERIES_H

#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace QRTypes {

class QRSeries : public GeneralSeriesModule {
public:
    // Every series value empty, the modality QR.
    QRSeries();
    // The source's values, its modality included.
    QRSeries(const QRSeries& series);
    ~QRSeries() override;

    QRSeries& operator=(const QRSeries& series);
    bool operator==(const QRSeries& series) const;
    bool operator!=(const QRSeries& series) const;

    // Releases every series value, then takes the modality QR again.
    void FreeMemory() override;
    // The General Series check, and the modality QR.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Any value sets QR.
    bool SetModality(MODALITY nModality) override;
};

}  // namespace QRTypes
}  // namespace ZORVA

#endif  // ZORVA_MODULES_QRSERIES_H
