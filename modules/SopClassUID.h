// The DICOS storage SOP class UIDs (all under 1.2.840.10008.5.1.4.1.1.501):
// one getter per class, family predicates and the default list of SOP classes
// that the network layer offers and accepts.
//
// The UIDs are compile-time texts: nothing is built at start-up, and any thread
// may call these functions at any time without locking.
#ifndef ZORVA_MODULES_SOPCLASSUID_H
#define ZORVA_MODULES_SOPCLASSUID_H

#include "core/DcsString.h"
#include "memory/Array1D.h"

namespace ZORVA {

class DcsUniqueIdentifier;

// ---- Getters: a new narrow DcsString holding the UID ------------------------------
// Widths: the plain member stands for 8- or 16-bit integer pixel data.
DcsString GetCT();                        // 501.1
DcsString GetCTRaw();                     // 501.7.1  (CT series "SDI/CDI Data Type" SDI)
DcsString GetCTCorrected();               // 501.8.1  (CT series "SDI/CDI Data Type" CDI)
DcsString GetDXProcessing();              // 501.2.2
DcsString GetDXPresentation();            // 501.2.1
DcsString GetAIT2D();                     // 501.4
DcsString GetAIT2DBranch9();              // 501.9.1
DcsString GetAIT3D();                     // 501.5
DcsString GetAIT3DBranch10();             // 501.10.1
DcsString GetQR();                        // 501.6
DcsString GetTDR();                       // 501.3
DcsString GetCT32Bit();                   // 501.1.1
DcsString GetCTRaw32Bit();                // 501.7.2
DcsString GetCTCorrected32Bit();          // 501.8.2
DcsString GetDXProcessing32Bit();         // 501.2.2.1
DcsString GetDXPresentation32Bit();       // 501.2.1.1
DcsString GetAIT2D32Bit();                // 501.4.1
DcsString GetAIT2DBranch9_32Bit();        // 501.9.2
DcsString GetAIT3D32Bit();                // 501.5.1
DcsString GetAIT3DBranch10_32Bit();       // 501.10.2
DcsString GetCT64Bit();                   // 501.1.2
DcsString GetCTRaw64Bit();                // 501.7.3
DcsString GetCTCorrected64Bit();          // 501.8.3
DcsString GetDXProcessing64Bit();         // 501.2.2.2
DcsString GetDXPresentation64Bit();       // 501.2.1.2
DcsString GetAIT2D64Bit();                // 501.4.2
DcsString GetAIT3D64Bit();                // 501.5.2
DcsString GetCT32BitFloat();              // 501.1.3
DcsString GetCTRaw32BitFloat();           // 501.7.4
DcsString GetCTCorrected32BitFloat();     // 501.8.4
DcsString GetDXProcessing32BitFloat();    // 501.2.2.3
DcsString GetDXPresentation32BitFloat();  // 501.2.1.3
DcsString GetAIT2D32BitFloat();           // 501.4.3
DcsString GetAIT2DBranch9_32BitFloat();   // 501.9.3
DcsString GetAIT3D32BitFloat();           // 501.5.3
DcsString GetAIT3DBranch10_32BitFloat();  // 501.10.3
DcsString GetCTBranch8();                 // 501.1.8  (recognised only)
DcsString GetBranch11();                  // 501.11.1 (no pixel data)
DcsString GetBranch12();                  // 501.12.1 (in no predicate, not offered)
DcsString GetBranch13();                  // 501.13.1 (in no predicate, not offered)
DcsString GetCTBranch7();                 // 501.1.7  (recognised only)

// ---- Predicates ------------------------------------------------------------------
// True when the UID equals one member of the family exactly (same length, same
// 8-bit characters). No prefix matching: 501.1.7 and 501.1.8 are not CT. A value
// without text, or held as wide text, matches nothing.
bool IsCTSopClassUID(const DcsString& strUID);              // CT, CT raw, CT corrected, every width
bool IsDXProcessingSopClassUID(const DcsString& strUID);
bool IsDXPresentationSopClassUID(const DcsString& strUID);
bool IsAIT2DSopClassUID(const DcsString& strUID);           // AIT 2D and branch 9
bool IsAIT3DSopClassUID(const DcsString& strUID);           // AIT 3D and branch 10
bool IsTDRSopClassUID(const DcsString& strUID);
bool IsQRSopClassUID(const DcsString& strUID);
bool IsCTBranch8SopClassUID(const DcsString& strUID);
bool IsCTBranch7SopClassUID(const DcsString& strUID);
bool IsBranch11SopClassUID(const DcsString& strUID);
bool IsNonImageSopClassUID(const DcsString& strUID);        // QR, TDR, branch 11
// The pixel-data widths; together they partition the 34 image SOP classes.
bool Is16BitPixelDataSopClassUID(const DcsString& strUID);  // 8- or 16-bit integer
bool Is32BitPixelDataSopClassUID(const DcsString& strUID);
bool Is64BitPixelDataSopClassUID(const DcsString& strUID);
bool Is32BitFloatPixelDataSopClassUID(const DcsString& strUID);

// Appends the 35 SOP class UIDs offered and accepted by default (34 DICOS
// classes, then Verification 1.2.840.10008.1.1) after the list's entries; the
// list is not cleared. A UID that cannot be appended for lack of memory is left
// out, the others are still appended.
void AddSupportedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vUIDs);

}  // namespace ZORVA

#endif
