// The series module of an AIT2D object: the General Series module with its modality
// pinned to "AIT" and the Presentation Intent Type (0008,0068), required, "FOR
// PRESENTATION" or "FOR PROCESSING". The Presentation Intent Type is always written,
// also when empty.
//
// Results: a read or write of the base that fails ends the operation with false
// before the Presentation Intent Type is touched. The strict read fails when the
// Presentation Intent Type is absent or has not exactly one value; the lenient read
// only reports a wrong count. The write is false when it added an error. IsValid
// runs every check.
#ifndef ZORVA_MODALITY_AIT_AIT2DSERIES_H
#define ZORVA_MODALITY_AIT_AIT2DSERIES_H

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace AIT2DTypes {

class AIT2DSeries : public GeneralSeriesModule {
public:
    // The Presentation Intent Type as held (no presence flag: empty when unset).
    struct PresentationIntent {
        DcsCodeString m_strPresentationIntentType;
    };

    enum PRESENTATION_INTENT_TYPE : int {
        enumUnknownPresentationIntentType = 0,
        enumPresentation = 1,  // "FOR PRESENTATION"
        enumProcessing = 2     // "FOR PROCESSING"
    };

    // Modality "AIT", empty Presentation Intent Type.
    AIT2DSeries();
    // The source's values, then the modality "AIT".
    AIT2DSeries(const AIT2DSeries& series);
    ~AIT2DSeries() override;
    AIT2DSeries& operator=(const AIT2DSeries& series);
    // The base values and the Presentation Intent Types (texts, exactly) equal.
    bool operator==(const AIT2DSeries& series) const;
    bool operator!=(const AIT2DSeries& series) const;

    // The base values and the Presentation Intent Type emptied, the modality "AIT".
    void FreeMemory() override;
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's checks, the Presentation Intent Type (one of the two texts) and the
    // modality "AIT".
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Sets "AIT" whatever the number; the base's result.
    bool SetModality(MODALITY nModality) override;

    // 1 or 2; any other number is refused (false, nothing changed).
    bool SetPresentationIntentType(PRESENTATION_INTENT_TYPE nType);
    // 0 for any text but the two.
    PRESENTATION_INTENT_TYPE GetPresentationIntentType() const;
    DcsString GetPresentationIntentTypeAsString() const;

    // Conversions: a number other than 1 or 2 gives "", a text other than the two
    // (compared exactly) gives 0.
    static DcsString PresentationIntentTypeToText(PRESENTATION_INTENT_TYPE nType);
    static PRESENTATION_INTENT_TYPE PresentationIntentTypeFromText(const DcsString& strType);
    static bool IsValidPresentationIntentType(PRESENTATION_INTENT_TYPE nType);
    static bool IsValidPresentationIntentType(const DcsString& strType);

private:
    bool ReadPresentationIntentType(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<PresentationIntent> m_pIntent;
};

}  // namespace AIT2DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT2DSERIES_H
