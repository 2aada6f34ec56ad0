// ScanCommon: the scan-level data of the user-level scan objects (CT, AIT3D, AIT2D, DX,
// QR derive from it after IODCommon): the test article type of the series, and the
// threat image projection (TIP) data that a file keeps in the TIP image module of the
// object's aggregate.
//
// Read takes both from an aggregate's TIP image module (null when it has none) and its
// modality series module after a read; Write puts them back before a write or a send.
// The object gives Write its aggregate's TIP image module exactly when HasTIP is true
// (the aggregate creates it first); Write logs the mismatch otherwise.
//
// Copies, assignment and comparison cover the TIP data only: the test article type
// follows the series module on Read and is not copied (a copy has none; assignment
// and FreeMemory keep the target's).
#ifndef ZORVA_USERAPI_SCANCOMMON_H
#define ZORVA_USERAPI_SCANCOMMON_H

#include "core/DcsDateTime.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/ImplHolder.h"
#include "modules/GeneralSeriesModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

// The TIP values, each with Set (copies it in and makes it present; true), Get (a copy,
// empty when absent), Has and Delete (frees it, absent); none touches the TIP type.
// X(Stem, Type, stem of the TipImage accessors)
#define ZORVA_SCAN_COMMON_TIP_VALUES(X)                      \
    X(TIPLibraryName, DcsShortText, LibraryName)             \
    X(TIPImageIdentifier, DcsShortText, ImageIdentifier)     \
    X(TIPLibraryDate, DcsDateTime, LibraryDate)

class ScanCommon {
public:
    class ScanCommonImpl;

    // No test article type, TIP type 0, every TIP value absent.
    ScanCommon();
    // The TIP type and values of the other; no test article type.
    ScanCommon(const ScanCommon& scan);
    virtual ~ScanCommon();

    // The TIP type and values of the other; the test article type stays.
    ScanCommon& operator=(const ScanCommon& scan);
    // Equal TIP types, each TIP value absent on both sides or present with equal values.
    bool operator==(const ScanCommon& scan) const;
    bool operator!=(const ScanCommon& scan) const;

    // TIP type 0, the TIP values freed and absent; the test article type stays.
    virtual void FreeMemory();
    // The TIP data as FreeMemory leaves it, then the test article type of the series
    // module (absent when it holds none), then the type and the values the TIP image
    // module holds, when one is given. Nothing is logged; true.
    virtual bool Read(const TipImage* ptip, const GeneralSeriesModule& series, ErrorLog& errorlog);
    // The test article type into the series module (deleted there when absent; a
    // value the module refuses leaves its own), then the TIP type and the present TIP
    // values into the TIP image module. Errors: "ScanCommon::Write - Param ptip should
    // not be allocated" for a module without TIP data, "ScanCommon::Write - Param ptip
    // should be allocated" for TIP data without a module. True when none was logged.
    virtual bool Write(TipImage* ptip, GeneralSeriesModule& series, ErrorLog& errorlog) const;

    // Stored without a check and made present; true.
    bool SetTestArticleType(GeneralSeriesModule::TEST_ARTICLE_TYPE nType);
    // The value when present, else 0.
    GeneralSeriesModule::TEST_ARTICLE_TYPE GetTestArticleType() const;
    bool HasTestArticleType() const;
    void DeleteTestArticleType();

    // TIP type: 1 FTI, 2 CTI, 0 no TIP data.
    void SetTIPTypeFTI();
    void SetTIPTypeCTI();
    void DeleteTIPType();
    bool IsTIPTypeFTI() const;
    bool IsTIPTypeCTI() const;
    bool HasTIP() const;

#define ZORVA_SCAN_COMMON_DECLARE_TIP_VALUE(Stem, Type, ModuleStem) \
    bool Set##Stem(const Type& value);                               \
    Type Get##Stem() const;                                          \
    bool Has##Stem() const;                                          \
    void Delete##Stem();
    ZORVA_SCAN_COMMON_TIP_VALUES(ZORVA_SCAN_COMMON_DECLARE_TIP_VALUE)
#undef ZORVA_SCAN_COMMON_DECLARE_TIP_VALUE

    // From a TIP image module: null sets only the TIP type 0; otherwise the module's
    // type, and each value the module has (the others stay as they are); true.
    bool SetTIP(const TipImage* ptip);
    // Into a TIP image module: this TIP type (0 included), then each present value; true.
    bool GetTIP(TipImage& tip) const;

private:
    ImplHolder<ScanCommonImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SCANCOMMON_H
