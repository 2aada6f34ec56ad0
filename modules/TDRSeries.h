// The series module of a threat detection report: a General Series module whose
// Modality (0008,0060) is always "TDR". A wrong or missing Modality is corrected, and
// reported as an error, by the reads (the module takes TDR) and by the write (the
// manager gets "TDR"); the check reports it. The four module operations return true
// exactly when they added no error to the log, those of the base operation included.
#ifndef ZORVA_MODULES_TDRSERIES_H
#define ZORVA_MODULES_TDRSERIES_H

#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace TDRTypes {

class TDRSeries : public GeneralSeriesModule {
public:
    // Every series value empty, the modality TDR.
    TDRSeries();
    // The source's values.
    TDRSeries(const TDRSeries& series);
    ~TDRSeries() override;

    TDRSeries& operator=(const TDRSeries& series);
    bool operator==(const TDRSeries& series) const;
    bool operator!=(const TDRSeries& series) const;

    // Releases every series value, then takes the modality TDR again.
    void FreeMemory() override;
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Any value sets TDR.
    bool SetModality(MODALITY nModality) override;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif  // ZORVA_MODULES_TDRSERIES_H
