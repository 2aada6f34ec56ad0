// The TIP image module: the threat image projection an image carries, described by
// TIP Type (4010,1039), CS, "FTI" or "CTI"; and three optional values, each with a set
// flag: TIP Library Name (4010,2041), ST; TIP Library Date (4010,2043), DT; TIP Image
// Identifier (4010,2045), ST.
//
// The module aggregates read it only when their manager holds TIP Type. Neither read
// releases the values first: what the manager does not hold keeps its value. Every
// module operation returns true exactly when it added no error to the log (it logs no
// warnings), so a log that already holds errors does not make it fail. Look-ups and
// writes use only the manager given, never the top-level data set.
#ifndef ZORVA_MODULES_TIPIMAGE_H
#define ZORVA_MODULES_TIPIMAGE_H

#include <iosfwd>

#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class TipImage {
public:
    class TipImageImpl;

    // Any other number may be stored: it has no text and is written as an empty value,
    // and only 0 fails the check.
    enum TIP_TYPE : int {
        enumUnknownTipType = 0,  // written as an empty value
        enumFTI = 1,             // "FTI"
        enumCTI = 2              // "CTI"
    };

    // Type 0, the three values empty, every flag clear.
    TipImage();
    TipImage(const TipImage& tip);
    virtual ~TipImage();

    // Copies the type, the three values and their flags.
    TipImage& operator=(const TipImage& tip);
    // Equal types; each optional value not set on both sides, or set on both and equal.
    bool operator==(const TipImage& tip) const;
    bool operator!=(const TipImage& tip) const;

    // Back to a fresh record.
    void FreeMemory();

    // Module operations.
    // The strict read: TIP Type is required.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the type (also when unknown, as an empty value) and every set value; an
    // optional value that is not set leaves its attribute in the manager as it was.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read: an absent TIP Type is not reported.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Type not 0; the set values valid for their VR. The manager is not used.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Stored unchecked.
    bool SetImageType(TIP_TYPE nType);
    TIP_TYPE GetImageType() const;
    // "FTI", "CTI", else empty.
    DcsString GetImageTypeAsString() const;

    bool SetLibraryName(const DcsShortText& strName);
    DcsShortText GetLibraryName() const;  // empty when not set
    bool HasLibraryName() const;
    void DeleteLibraryName();

    bool SetImageIdentifier(const DcsShortText& strIdentifier);
    DcsShortText GetImageIdentifier() const;  // empty when not set
    bool HasImageIdentifier() const;
    void DeleteImageIdentifier();

    bool SetLibraryDate(const DcsDateTime& date);
    DcsDateTime GetLibraryDate() const;  // a default date-time when not set
    bool HasLibraryDate() const;
    void DeleteLibraryDate();

    TipImageImpl* GetImpl();
    const TipImageImpl* GetImpl() const;

private:
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<TipImageImpl> m_pImpl;
};

// "[TipImage: Type is FTI]", "... CTI]" or "... not set]", without a line end.
std::ostream& operator<<(std::ostream& stream, const TipImage& tip);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_TIPIMAGE_H
