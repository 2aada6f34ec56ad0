// The series module of an AIT3D object: the General Series module with its modality
// pinned to "AIT". It reads and writes exactly what the base does; IsValid also
// rejects any modality other than "AIT".
#ifndef ZORVA_MODALITY_AIT_AIT3DSERIES_H
#define ZORVA_MODALITY_AIT_AIT3DSERIES_H

#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace AIT3DTypes {

class AIT3DSeries : public GeneralSeriesModule {
public:
    // Modality "AIT".
    AIT3DSeries();
    // The source's values, its modality included.
    AIT3DSeries(const AIT3DSeries& series);
    ~AIT3DSeries() override;
    AIT3DSeries& operator=(const AIT3DSeries& series);
    bool operator==(const AIT3DSeries& series) const;
    bool operator!=(const AIT3DSeries& series) const;

    // The base values emptied, the modality "AIT".
    void FreeMemory() override;
    // The base's checks and the modality "AIT".
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Sets "AIT" whatever the number; the base's result.
    bool SetModality(MODALITY nModality) override;
};

}  // namespace AIT3DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT3DSERIES_H
