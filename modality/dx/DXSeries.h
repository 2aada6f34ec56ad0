// The series module of a DX object: the General Series module with its modality
// pinned to the DX code (written "XRAY", "DX" also read as it) and the Presentation
// Intent Type (0008,0068), "FOR PRESENTATION" or "FOR PROCESSING".
//
// The modality is set on construction, on copy construction and by FreeMemory and
// SetModality; a strict read takes the one the data set holds, and IsValid rejects
// any other than the DX code.
//
// Results: a read or write of the base that fails ends the operation with false
// before the presentation intent is touched. The strict read is false when the
// presentation intent is missing or does not hold one value; the lenient read is
// true then (its count error stays in the log). The write is false when the value is
// refused or the attribute cannot be had. IsValid runs every check.
#ifndef ZORVA_MODALITY_DX_DXSERIES_H
#define ZORVA_MODALITY_DX_DXSERIES_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace DXTypes {

class DXSeries : public GeneralSeriesModule {
public:
    class ImplDXSeries;

    enum PRESENTATION_INTENT_TYPE : std::uint32_t {
        enumUnknownPresentationIntentType = 0,
        enumPresentation = 1,  // "FOR PRESENTATION"
        enumProcessing = 2     // "FOR PROCESSING"
    };

    DXSeries();
    // The copy holds the text stored for the DX code, whatever modality text the
    // source held.
    DXSeries(const DXSeries& series);
    ~DXSeries() override;
    // Copies the base values (modality text included) and the presentation intent.
    DXSeries& operator=(const DXSeries& series);

    // The base values equal and the presentation intents exactly equal.
    bool operator==(const DXSeries& series) const;
    bool operator!=(const DXSeries& series) const;

    // The base values emptied, the presentation intent empty, the DX modality.
    void FreeMemory() override;
    // The base's strict read, then the presentation intent (required, one value).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's write, then the presentation intent as stored (an empty text as one
    // empty value).
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's lenient read, then the presentation intent when the manager holds one
    // value of it.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's checks, the presentation intent (one of the two texts) and the DX
    // modality.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Whatever the argument, sets the DX modality.
    bool SetModality(MODALITY nModality) override;

    // 1 or 2; any other number is refused (false, text unchanged).
    bool SetPresentationIntentType(PRESENTATION_INTENT_TYPE nType);
    // 0 for an empty text or one other than the two (compared exactly).
    PRESENTATION_INTENT_TYPE GetPresentationIntentType() const;
    DcsString GetPresentationIntentTypeAsString() const;

    // Conversions: a number other than 1 or 2 gives "", a text other than the two
    // gives 0.
    static DcsString PresentationIntentTypeToText(PRESENTATION_INTENT_TYPE nType);
    static PRESENTATION_INTENT_TYPE PresentationIntentTypeFromText(const DcsString& strType);

private:
    bool ReadPresentationIntent(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplDXSeries> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_DXSERIES_H
