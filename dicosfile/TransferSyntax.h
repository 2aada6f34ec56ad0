// Transfer-syntax, verification / query-retrieve SOP class and command-group
// constants, and the transfer-syntax family predicates.
//
// Each constant is returned by an accessor of the constant's name. The constants
// are built once per process, on first use, and never change afterwards; any
// thread may read them (and call the predicates) without locking, also during
// static initialisation of another file.
#ifndef ZORVA_DICOSFILE_TRANSFERSYNTAX_H
#define ZORVA_DICOSFILE_TRANSFERSYNTAX_H

#include <cstdint>

namespace ZORVA {

class DcsString;
class DcsUniqueIdentifier;
class Tag;

// ---- The 32 transfer syntaxes the toolkit reads, in table order --------------------
enum : uint32_t { TransferSyntaxUIDCount = 32 };

// Texts of the table, indexed by order (0-31); null for an order outside it.
const char* TransferSyntaxUIDText(uint32_t nOrder);
// The table itself: TransferSyntaxUIDCount constants in order.
const DcsUniqueIdentifier* TransferSyntaxUIDTable();

const DcsUniqueIdentifier& uidLittleEndianExplicit();                      //  0 1.2.840.10008.1.2.1
const DcsUniqueIdentifier& uidLittleEndianImplicit();                      //  1 1.2.840.10008.1.2
const DcsUniqueIdentifier& uidDeflatedLittleEndianExplicit();              //  2 1.2.840.10008.1.2.1.99
const DcsUniqueIdentifier& uidBigEndianExplicit();                         //  3 1.2.840.10008.1.2.2
const DcsUniqueIdentifier& uidLittleEndianExplicitExtended();              //  4 1.2.840.10008.1.2.1.64
const DcsUniqueIdentifier& uidJPEGBaseline();                              //  5 1.2.840.10008.1.2.4.50
const DcsUniqueIdentifier& uidJPEGExtended2And4();                         //  6 .51
const DcsUniqueIdentifier& uidJPEGExtended3And5();                         //  7 .52
const DcsUniqueIdentifier& uidJPEGSpectralSelection6And8();                //  8 .53
const DcsUniqueIdentifier& uidJPEGSpectralSelection7And9();                //  9 .54
const DcsUniqueIdentifier& uidJPEGFullProgression10And12();                // 10 .55
const DcsUniqueIdentifier& uidJPEGFullProgression11And13();                // 11 .56
const DcsUniqueIdentifier& uidJPEGLossless14();                            // 12 .57
const DcsUniqueIdentifier& uidJPEGLossless15();                            // 13 .58
const DcsUniqueIdentifier& uidJPEGExtendedHierarchical16And18();           // 14 .59
const DcsUniqueIdentifier& uidJPEGExtendedHierarchical17And19();           // 15 .60
const DcsUniqueIdentifier& uidJPEGSpectralSelectionHierarchical20And22();  // 16 .61
const DcsUniqueIdentifier& uidJPEGSpectralSelectionHierarchical21And23();  // 17 .62
const DcsUniqueIdentifier& uidJPEGFullProgressionHierarchical24And26();    // 18 .63
const DcsUniqueIdentifier& uidJPEGFullProgressionHierarchical25And27();    // 19 .64
const DcsUniqueIdentifier& uidJPEGLosslessHierarchical28();                // 20 .65
const DcsUniqueIdentifier& uidJPEGLosslessHierarchical29();                // 21 .66
const DcsUniqueIdentifier& uidLosslessJPEG();                              // 22 .70 (first-order prediction)
const DcsUniqueIdentifier& uidJPEGLSLossless();                            // 23 .80
const DcsUniqueIdentifier& uidJPEGLSNearLossless();                        // 24 .81
const DcsUniqueIdentifier& uidJPEG2000Lossless();                          // 25 .90
const DcsUniqueIdentifier& uidJPEG2000();                                  // 26 .91
const DcsUniqueIdentifier& uidJPEG2000Part2Lossless();                     // 27 .92
const DcsUniqueIdentifier& uidJPEG2000Part2();                             // 28 .93
const DcsUniqueIdentifier& uidJPIPReferenced();                            // 29 .94
const DcsUniqueIdentifier& uidJPIPReferencedDeflate();                     // 30 .95
const DcsUniqueIdentifier& uidLosslessRLE();                               // 31 1.2.840.10008.1.2.5

// ---- Family predicates (exact comparison: same length, same characters) -----------
// Explicit and implicit VR little endian, deflated, big endian, extended.
bool IsUncompressedTransferSyntax(const DcsString& uid);
// Explicit VR little endian with 64-bit value lengths (1.2.840.10008.1.2.1.64).
bool IsLittleEndianExplicitExtendedTransferSyntax(const DcsString& uid);
// Deflated explicit VR little endian and JPIP referenced deflate.
bool IsDeflatedTransferSyntax(const DcsString& uid);
// Every JPEG process (.50-.66, .70) and JPEG-LS (.80, .81).
bool IsJPEGTransferSyntax(const DcsString& uid);
// JPEG-LS lossless and near-lossless (.80, .81).
bool IsJPEGLSTransferSyntax(const DcsString& uid);
// JPEG 2000 and JPIP (.90-.95).
bool IsJPEG2000TransferSyntax(const DcsString& uid);
// RLE lossless.
bool IsRLETransferSyntax(const DcsString& uid);

// ---- Command-group tags -----------------------------------------------------------
const Tag& tagCommandGroupLength();                    // (0000,0000)
const Tag& tagAffectedSopClassUID();                   // (0000,0002)
const Tag& tagCommandField();                          // (0000,0100)
const Tag& tagMessageID();                             // (0000,0110)
const Tag& tagMessageIDBeingRespondedTo();             // (0000,0120)
const Tag& tagCommandDataSetType();                    // (0000,0800)
const Tag& tagMoveDestination();                       // (0000,0600)
const Tag& tagPriority();                              // (0000,0700)
const Tag& tagAffectedSopInstanceUID();                // (0000,1000)
const Tag& tagMoveOriginatorApplicationEntityTitle();  // (0000,1030)
const Tag& tagMoveOriginatorMessageID();               // (0000,1031)
const Tag& tagStatus();                                // (0000,0900)
const Tag& tagOffendingElement();                      // (0000,0901)
const Tag& tagErrorComment();                          // (0000,0902)
const Tag& tagAttributeIdentifierList();               // (0000,1005)
const Tag& tagErrorID();                               // (0000,0903)
const Tag& tagNumberOfRemainingSuboperations();        // (0000,1020)
const Tag& tagNumberOfCompletedSuboperations();        // (0000,1021)
const Tag& tagNumberOfFailedSuboperations();           // (0000,1022)
const Tag& tagNumberOfWarningSuboperations();          // (0000,1023)

// ---- Verification and query/retrieve SOP classes ----------------------------------
const DcsUniqueIdentifier& uidVerificationSopClass();          // 1.2.840.10008.1.1
const DcsUniqueIdentifier& uidPatientRootFindSopClass();       // 1.2.840.10008.5.1.4.1.2.1.1
const DcsUniqueIdentifier& uidStudyRootFindSopClass();         // 1.2.840.10008.5.1.4.1.2.2.1
const DcsUniqueIdentifier& uidPatientRootGetSopClass();        // 1.2.840.10008.5.1.4.1.2.1.3
const DcsUniqueIdentifier& uidStudyRootGetSopClass();          // 1.2.840.10008.5.1.4.1.2.2.3
const DcsUniqueIdentifier& uidPatientRootMoveSopClass();       // 1.2.840.10008.5.1.4.1.2.1.2
const DcsUniqueIdentifier& uidStudyRootMoveSopClass();         // 1.2.840.10008.5.1.4.1.2.2.2
const DcsUniqueIdentifier& uidPatientStudyOnlyFindSopClass();  // 1.2.840.10008.5.1.4.1.2.3.1

}  // namespace ZORVA

#endif
