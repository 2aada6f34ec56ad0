// The series module of a CT object: the General Series module with its modality
// pinned to "CT" and the optional SDI/CDI Data Type (4010,0012), which tells raw
// ("SDI") from corrected ("CDI") CT data.
//
// The modality is set on construction and again by FreeMemory; a strict read takes
// the one the data set holds, and IsValid rejects any other than "CT".
//
// Results: a read or write of the base that fails ends the operation with false
// before the data type is touched; otherwise the result is that of the data type's
// step (true when it added no error). IsValid runs every check.
#ifndef ZORVA_MODALITY_CT_CTSERIES_H
#define ZORVA_MODALITY_CT_CTSERIES_H

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/GeneralSeriesModule.h"

namespace ZORVA {
namespace CTTypes {

class CTSeries : public GeneralSeriesModule {
public:
    // The data type's text and whether it is present; the text alone says nothing.
    class SdiCdiDataType {
    public:
        DcsCodeString m_strDataType;
        bool m_bPresent = false;

        // Not present, text freed.
        void Clear();
        // Both absent, or both present with equal texts.
        bool operator==(const SdiCdiDataType& other) const;
        bool operator!=(const SdiCdiDataType& other) const { return !(*this == other); }
    };

    enum SDI_CDI_DATA_TYPE : int {
        enumUnknownSdiCdiDataType = 0,
        enumCDI = 1,  // "CDI"
        enumSDI = 2   // "SDI"
    };

    CTSeries();
    CTSeries(const CTSeries& series);
    ~CTSeries() override;
    CTSeries& operator=(const CTSeries& series);

    // The base values and the data types equal.
    bool operator==(const CTSeries& series) const;
    bool operator!=(const CTSeries& series) const;

    // The base values emptied, the data type absent, the modality "CT".
    void FreeMemory() override;
    // The base's strict read, then the data type (absent is no error).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's write, then the data type when present.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's lenient read, then the data type when the manager holds it.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's checks, the data type ("SDI" or "CDI" when present) and the modality.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Only enumCT is accepted.
    bool SetModality(MODALITY nModality) override;

    // 1 or 2; any other number is refused (false, nothing changed).
    bool SetDataType(SDI_CDI_DATA_TYPE nDataType);
    // 0 when absent or not one of the two texts.
    SDI_CDI_DATA_TYPE GetDataType() const;
    bool HasDataType() const;
    void DeleteDataType();
    DcsString GetDataTypeAsString() const;
    SdiCdiDataType* GetDataTypeValue();
    const SdiCdiDataType* GetDataTypeValue() const;

    // Conversions: a number other than 1 or 2 gives "", a text other than the two
    // (compared exactly) gives 0.
    static DcsString SdiCdiDataTypeToText(SDI_CDI_DATA_TYPE nDataType);
    static SDI_CDI_DATA_TYPE SdiCdiDataTypeFromText(const DcsString& strDataType);
    static bool IsValidSdiCdiDataType(SDI_CDI_DATA_TYPE nDataType);
    static bool IsValidSdiCdiDataType(const DcsString& strDataType);

private:
    bool ReadDataType(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<SdiCdiDataType> m_pDataType;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTSERIES_H
