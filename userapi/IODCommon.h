// IODCommon: the base of every user-level DICOS object (CT, AIT2D, AIT3D, DX, TDR, QR).
//
// It declares the virtual interface every user-level object offers (free, read,
// write, send, validate, modality, SOP Class UID), and it holds the values every
// DICOS object carries whatever its kind: the object of inspection, the general scan,
// series and equipment, the SOP common values, the references to other SOP
// instances, series and scans, and whether an OOI owner and an itinerary are present
// (their data live in the two bases). ReadFromModules copies them out of a module
// aggregate after a read; WriteToModules puts them into one before a write or a send,
// logging every value a module refuses.
//
// Each derived class declares after the interface below its own module factory and
// hooks, over its aggregate (CTModule, AIT2DModule, ...):
//     virtual Module* AllocateModule();                              // the caller deletes it
//     virtual bool WriteDerived_internal(Module& module, ErrorLog&);  // true here
//     virtual bool ReadDerived_internal(const Module& module, ErrorLog&);
// and runs them on every read, write, send and Validate. What a false hook does is the
// class's rule, stated with its hooks: a QR or TDR write fails with a message; a CT
// write logs one and goes on; AIT3D, AIT2D and DX writes, AIT2D and DX reads and QR's
// Initialize do not look at the result (what the hook logs counts); CT and AIT3D reads
// fail without a message of their own; a TDR or QR read stops before the shared values
// and the report. A class that overrides one Read, Write or SendOverNetwork overload
// brings the others in with a using-declaration.
//
// Records are never null: an allocation failure leaves a constructor as std::bad_alloc
// (an object without its record would crash at the first accessor a caller uses).
//
// Depends on core, memory, dicosfile, modules, modality (ScannerCommon) and listing.
#ifndef ZORVA_USERAPI_IODCOMMON_H
#define ZORVA_USERAPI_IODCOMMON_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Array1D.h"
#include "core/ClientMetrics.h"
#include "core/DcsDate.h"
#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/ImplHolder.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "listing/DicosFileListing.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modules/GeneralScanModule.h"
#include "modules/GeneralSeriesModule.h"
#include "modules/OOIModule.h"
#include "modules/OOIOwnerUser.h"
#include "userapi/ItineraryUser.h"

namespace ZORVA {

class IMemoryManager;

namespace Network {
class DcsClient;
class DcsClientManager;
}  // namespace Network

// ---- The accessor families, each listed once ------------------------------------------
// The record holds each value under the member name the lists give it (m_str, m_n, m_b
// and the stem); the .cpp defines the accessors from the same lists.

// Texts that must pass their own VR rules: Set returns false, keeping the old value, for
// one that does not; Get gives the stored value. X(Stem, Type)
#define ZORVA_IOD_COMMON_VALIDATED_TEXTS(X)             \
    X(OOIID, DcsLongString)                             \
    X(OOIIDAssigningAuthority, DcsLongString)           \
    X(ScanID, DcsShortString)                           \
    X(ScanDescription, DcsLongString)                   \
    X(ScanInstanceUID, DcsUniqueIdentifier)             \
    X(SeriesInstanceUID, DcsUniqueIdentifier)           \
    X(DeviceSerialNumber, DcsLongString)                \
    X(MachineAddress, DcsShortText)                     \
    X(MachineLocation, DcsLongString)                   \
    X(MachineSubLocation, DcsLongString)                \
    X(MachineID, DcsShortString)                        \
    X(DeviceManufacturer, DcsLongString)                \
    X(DeviceManufacturerModelName, DcsLongString)       \
    X(DeviceSoftwareVersion, DcsLongString)

// Enumerations with a range: a value outside it stores 0 and Set returns false.
// X(Stem, Type, first, last)
#define ZORVA_IOD_COMMON_ENUMERATIONS(X)                                                        \
    X(OOIIDType, ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE, 1, 4)          \
    X(OOIType, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE, 1, 6)                       \
    X(ScanType, GeneralScanModule::SCAN_TYPE, 1, 2)                                             \
    X(SeriesAcquisitionStatus, GeneralSeriesModule::ACQUISITION_STATUS, 1, 8)

// Date and time pairs: Set<Stem>DateAndTime stores both only when the date, then the
// time, is non-empty and valid; Get<Stem>Date and Get<Stem>Time. X(Stem)
#define ZORVA_IOD_COMMON_DATE_TIMES(X) X(ScanStart) X(Series) X(DeviceCalibration) X(SopInstanceCreation)

// Optional numbers: Set stores the value and makes it present (Result void or bool,
// then always true); Get gives it when present, else 0; Has; Delete makes it absent.
// X(Stem, Type, Result)
#define ZORVA_IOD_COMMON_OPTIONAL_NUMBERS(X)         \
    X(NumberOfViewsInScan, uint16_t, void)           \
    X(NumberOfEnergiesInScan, uint16_t, void)        \
    X(SeriesView, uint16_t, void)                    \
    X(SeriesEnergy, uint16_t, void)                  \
    X(ClusterID, uint16_t, void)                     \
    X(BagRawPath, int16_t, void)                     \
    X(BagImagePath, int16_t, void)                   \
    X(FeedMode, int32_t, bool)                       \
    X(DataCollectionMode, int32_t, bool)             \
    X(HoldMode, int32_t, bool)                       \
    X(OperationMode, int32_t, bool)                  \
    X(TimeoutMode, int32_t, bool)                    \
    X(OperatorTimeout, uint16_t, void)               \
    X(MachineTimeout, float, bool)

// Optional texts: Set stores the text and makes it present (validated: false, nothing
// changed, for a text failing the LO rules); Get gives it when present, else an empty
// text; Has; Delete makes it absent. X(Stem, validated)
#define ZORVA_IOD_COMMON_OPTIONAL_TEXTS(X)  \
    X(SeriesViewDescription, true)          \
    X(SeriesEnergyDescription, true)        \
    X(BagDescription, false)

// Texts present when not empty: Set stores any text (as LO) and returns true; Get;
// Has (not empty); Delete empties it. X(Stem)
#define ZORVA_IOD_COMMON_NONEMPTY_TEXTS(X) X(ShowMode) X(BarCodeType)

// Presence of a part held by a base: Enable<Stem>, Disable<Stem>, Has<Stem>. X(Stem)
#define ZORVA_IOD_COMMON_PRESENCES(X) X(OOIOwner) X(Itinerary)

class IODCommon : public ObjectOfInspectionOwnerUser, public ItineraryUser {
public:
    class IODCommonImpl;

    // What GetModality answers, and the kind of a referenced SOP class.
    enum MODALITY {
        enumAIT2D = 0,
        enumAIT3D = 1,
        enumCT = 2,
        enumDX = 3,
        enumQR = 4,
        enumTDR = 5,
        enumCTBranch8 = 6,       // SOP class 1.2.840.10008.5.1.4.1.1.501.1.8
        enumBranch11 = 8,        // SOP class 1.2.840.10008.5.1.4.1.1.501.11.1
        enumCTBranch7 = 10,      // SOP class 1.2.840.10008.5.1.4.1.1.501.1.7
        enumUnknownModality = 11
    };

    // A referenced SOP instance: its SOP Instance UID and SOP Class UID.
    struct ReferencedSopInstance {
        ReferencedSopInstance() = default;
        ReferencedSopInstance(const DcsUniqueIdentifier& strSopInstanceUID, const DcsUniqueIdentifier& strSopClassUID)
            : m_strSopInstanceUID(strSopInstanceUID), m_strSopClassUID(strSopClassUID)
        {
        }
        bool operator==(const ReferencedSopInstance& instance) const;
        bool operator!=(const ReferencedSopInstance& instance) const { return !(*this == instance); }
        // The kind of the SOP class, the first matching test in the order CT, TDR,
        // AIT2D, AIT3D, DX (presentation or processing), QR, then the three single UIDs
        // of enumCTBranch8, enumBranch11 and enumCTBranch7; enumUnknownModality else.
        MODALITY GetModality() const;

        DcsUniqueIdentifier m_strSopInstanceUID;
        DcsUniqueIdentifier m_strSopClassUID;
    };

    // A referenced series: its Series Instance UID and the instances referred to in it.
    struct ReferencedSeriesAndInstances {
        bool operator==(const ReferencedSeriesAndInstances& series) const;
        bool operator!=(const ReferencedSeriesAndInstances& series) const { return !(*this == series); }

        DcsUniqueIdentifier m_strSeriesInstanceUID;
        Array1D<ReferencedSopInstance> m_vReferencedSopInstances;
    };

    // Another scan's Scan Instance UID and the series referred to in it.
    struct OtherScansReferencedInstances {
        bool operator==(const OtherScansReferencedInstances& scan) const;
        bool operator!=(const OtherScansReferencedInstances& scan) const { return !(*this == scan); }

        DcsUniqueIdentifier m_strScanInstanceUID;
        Array1D<ReferencedSeriesAndInstances> m_vReferencedSeries;
    };

    // The three values of the Algorithm Routing Code.
    struct AlgorithmRoutingCode {
        DcsShortString m_strCodeValue;
        DcsShortString m_strCodingSchemeDesignator;
        DcsLongString m_strCodeMeaning;
    };

    // ---- Life cycle --------------------------------------------------------------------

    // Empty owner and itinerary, no references, and these defaults: "unknown" for the
    // OOI ID and its authority, the Scan ID and the seven equipment texts but the
    // sub-location; OOI ID type 1 (TEXT), OOI type 0, gender 4 (unknown), scan type 1
    // (OPERATIONAL), acquisition status 1 (SUCCESSFUL); new Scan, Series and SOP
    // Instance UIDs; today and now for the scan, the series, the calibration and the
    // instance creation; every optional value absent.
    IODCommon();
    // A record of its own with every value of the other's (references and source file
    // name included), its owner data, and its itinerary data when that is present.
    IODCommon(const IODCommon& object);
    ~IODCommon() override;

    // The other's values into this record (references and source file name included),
    // its owner data, and its itinerary data when present there (this itinerary is
    // kept, absent, when not).
    IODCommon& operator=(const IODCommon& object);
    // Every value up to the SOP Instance UID equal (optional ones absent on both sides
    // or present with equal values), the same presences of owner and itinerary, and
    // the present ones equal. References and the source file name take no part.
    bool operator==(const IODCommon& object) const;
    bool operator!=(const IODCommon& object) const;

    // Sets the object up for an object of inspection of type nOOIType (stored without a
    // range check): the virtual FreeMemory, then the record's defaults again.
    void Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType);

    // ---- The user-level interface ------------------------------------------------------

    // Frees the owner and itinerary data and puts back the defaults: new UIDs, today and
    // now, "unknown" texts, every optional value absent (its old value stays behind the
    // presence), owner and itinerary absent. References and source file name stay.
    virtual void FreeMemory();
    // The files of one listed SOP instance, one log per file. Here: false.
    virtual bool Read(const DicosFileListing::SopInstance& sopinstance, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
                      IMemoryManager* pMemMgr);
    virtual bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) = 0;
    virtual bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) = 0;
    virtual bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) = 0;
    // One file per part under numbered names, one log per file. Here: false.
    virtual bool Write(const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
                       DicosFile::TRANSFER_SYNTAX nTransferSyntax);
    virtual bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) = 0;
    // To the server at nPort and dsIP: SendToHost.
    virtual bool SendOverNetwork(int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                                 const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog,
                                 const DcsString& dsUserID, const DcsString& dsPasscode);
    // Through a connected client. Here: sends nothing and returns false.
    virtual bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog);
    // To every client of a manager; the number of clients that received the object,
    // with one record per client in vSendTimes. Here: sends nothing and returns 0.
    // Every send form fails with UserNetworkSend::kMissingNetworkLayer while the
    // network layer is not installed.
    virtual int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                                std::vector<ClientMetrics>& vSendTimes);
    // WriteToModules into a scratch ScannerCommon and GeneralSeriesModule with the
    // caller's log: true when no error was logged.
    virtual bool Validate(ErrorLog& errorlog);
    virtual MODALITY GetModality() const = 0;
    virtual DcsUniqueIdentifier GetSopClassUID() const = 0;

    // The address form's body: the installed network layer's SendToHost (see
    // UserNetworkSend), which connects a client and calls the object's client form.
    static bool SendToHost(IODCommon& object, int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                           const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
                           const DcsString& dsPasscode);

    // ---- Module transfer ---------------------------------------------------------------

    // Copies the values, the references, and the owner and itinerary (present exactly
    // when the aggregate holds their modules) out of an aggregate's common part and its
    // modality series module. Nothing is logged; true.
    bool ReadFromModules(const ScannerCommon& common, const GeneralSeriesModule& series, ErrorLog& errorlog);
    // Puts them into the aggregate, value by value through the modules' setters; each
    // value refused is logged and the write goes on. Present owner and itinerary modules
    // are created when absent; an absent one leaves what the aggregate holds. True
    // when no error was logged.
    bool WriteToModules(ScannerCommon& common, GeneralSeriesModule& series, ErrorLog& errorlog) const;

    // ---- Values --------------------------------------------------------------------------

#define ZORVA_IOD_COMMON_DECLARE_VALIDATED(Stem, Type) \
    bool Set##Stem(const Type& value);                 \
    const Type& Get##Stem() const;
    ZORVA_IOD_COMMON_VALIDATED_TEXTS(ZORVA_IOD_COMMON_DECLARE_VALIDATED)
#undef ZORVA_IOD_COMMON_DECLARE_VALIDATED

#define ZORVA_IOD_COMMON_DECLARE_ENUMERATION(Stem, Type, nFirst, nLast) \
    bool Set##Stem(Type nValue);                                         \
    Type Get##Stem() const;
    ZORVA_IOD_COMMON_ENUMERATIONS(ZORVA_IOD_COMMON_DECLARE_ENUMERATION)
#undef ZORVA_IOD_COMMON_DECLARE_ENUMERATION

#define ZORVA_IOD_COMMON_DECLARE_DATE_TIME(Stem)                            \
    bool Set##Stem##DateAndTime(const DcsDate& date, const DcsTime& time);  \
    const DcsDate& Get##Stem##Date() const;                                 \
    const DcsTime& Get##Stem##Time() const;
    ZORVA_IOD_COMMON_DATE_TIMES(ZORVA_IOD_COMMON_DECLARE_DATE_TIME)
#undef ZORVA_IOD_COMMON_DECLARE_DATE_TIME

#define ZORVA_IOD_COMMON_DECLARE_OPTIONAL_NUMBER(Stem, Type, Result) \
    Result Set##Stem(Type nValue);                                    \
    Type Get##Stem() const;                                           \
    bool Has##Stem() const;                                           \
    void Delete##Stem();
    ZORVA_IOD_COMMON_OPTIONAL_NUMBERS(ZORVA_IOD_COMMON_DECLARE_OPTIONAL_NUMBER)
#undef ZORVA_IOD_COMMON_DECLARE_OPTIONAL_NUMBER

#define ZORVA_IOD_COMMON_DECLARE_OPTIONAL_TEXT(Stem, bValidated) \
    bool Set##Stem(const DcsLongString& strValue);                \
    DcsString Get##Stem() const;                                  \
    bool Has##Stem() const;                                       \
    void Delete##Stem();
    ZORVA_IOD_COMMON_OPTIONAL_TEXTS(ZORVA_IOD_COMMON_DECLARE_OPTIONAL_TEXT)
#undef ZORVA_IOD_COMMON_DECLARE_OPTIONAL_TEXT

#define ZORVA_IOD_COMMON_DECLARE_NONEMPTY_TEXT(Stem) \
    bool Set##Stem(const DcsString& strValue);        \
    DcsString Get##Stem() const;                      \
    bool Has##Stem() const;                           \
    void Delete##Stem();
    ZORVA_IOD_COMMON_NONEMPTY_TEXTS(ZORVA_IOD_COMMON_DECLARE_NONEMPTY_TEXT)
#undef ZORVA_IOD_COMMON_DECLARE_NONEMPTY_TEXT

#define ZORVA_IOD_COMMON_DECLARE_PRESENCE(Stem) \
    void Enable##Stem();                         \
    void Disable##Stem();                        \
    bool Has##Stem() const;
    ZORVA_IOD_COMMON_PRESENCES(ZORVA_IOD_COMMON_DECLARE_PRESENCE)
#undef ZORVA_IOD_COMMON_DECLARE_PRESENCE

    // Gender: any value is stored; true.
    bool SetOOIGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender);
    ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER GetOOIGender() const;

    // Mass: a negative mass returns false and keeps the old one; present when above 0.
    bool SetOOIMass(float fMass);
    float GetOOIMass() const;
    bool HasOOIMass() const;
    void DeleteOOIMass();

    // Other OOI IDs: ID and authority must pass the LO rules (the type is not tested);
    // one identifier appended.
    bool AddOtherOOIID(const DcsLongString& strID, const DcsLongString& strAssigningAuthority,
                       ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE nType);
    // False beyond the end.
    bool GetOtherOOIID(uint32_t nIndex, ObjectOfInspectionModule::IdInfo& info) const;
    // A copy of the list; true.
    bool GetOtherOOIIDs(std::vector<ObjectOfInspectionModule::IdInfo>& vInfos) const;
    uint32_t GetNumberOfOtherOOIIDs() const;
    void DeleteOtherOOIIDs();
    // Removes the first identifier whose ID equals the text.
    void RemoveOtherOOIID(const DcsString& strID);

    // Algorithm Routing Code: the three values must pass their own rules before any is
    // stored. The getter fills the three values; true.
    bool SetAlgorithmRoutingCode(const DcsShortString& strCodeValue, const DcsShortString& strCodingSchemeDesignator,
                                 const DcsLongString& strCodeMeaning);
    bool GetAlgorithmRoutingCode(AlgorithmRoutingCode& code) const;
    void DeleteAlgorithmRoutingCode();

    // OOI Type Descriptor: validated (LT).
    bool SetOOITypeDescriptor(const DcsLongText& strDescriptor);
    bool GetOOITypeDescriptor(DcsLongText& strDescriptor) const;
    DcsLongText GetOOITypeDescriptor() const;
    void DeleteOOITypeDescriptor();

    // Size: all three 0 or more, else false and nothing stored; written when all three
    // are above 0.
    bool SetOOISize(float fLength, float fWidth, float fHeight);
    bool GetOOISize(float& fLength, float& fWidth, float& fHeight) const;
    void DeleteOOISize();

    // Series Number: stored without a test; Get gives an empty value when absent.
    void SetSeriesNumber(const DcsInteger& nNumber);
    DcsInteger GetSeriesNumber() const;
    bool HasSeriesNumber() const;
    void DeleteSeriesNumber();

    // Printer names: validated (LO), appended; the list itself, to edit in place.
    bool AddPrinterName(const DcsLongString& strName);
    Array1D<DcsLongString>& GetPrinterNames();
    const Array1D<DcsLongString>& GetPrinterNames() const;
    bool HasPrinterNames() const;
    void DeletePrinterNames();

    // Scanner IP and Port list, entries "IP:port". SetScannerIPAndPorts: an empty array
    // returns false and changes nothing, otherwise the list becomes a copy (entries not
    // tested). AddScannerIPAndPort appends "ip:port" when both pass the LO rules;
    // SetScannerIPAndPort makes that entry the only one. GetScannerIP and GetScannerPort
    // read the first entry: its two parts when it splits at ":" into exactly two
    // non-empty parts, else an empty text.
    bool SetScannerIPAndPorts(const Array1D<DcsLongString>& vEntries);
    bool AddScannerIPAndPort(const DcsLongString& strIP, const DcsLongString& strPort);
    bool SetScannerIPAndPort(const DcsLongString& strIP, const DcsLongString& strPort);
    const Array1D<DcsLongString>& GetScannerIPAndPorts() const;
    DcsString GetScannerIP() const;
    DcsString GetScannerPort() const;
    bool HasScannerIPAndPorts() const;
    void DeleteScannerIPAndPorts();

    // SOP Instance UID: non-empty and valid.
    bool SetSopInstanceUID(const DcsUniqueIdentifier& strUID);
    const DcsUniqueIdentifier& GetSopInstanceUID() const;

    // New UIDs from the toolkit's generator.
    void GenerateScanInstanceUID();
    void GenerateSeriesInstanceUID();
    void GenerateSopInstanceUID();

    // The full path of the file a listing loaded the object from; never written.
    void SetSourceFilename(const std::string& strFilename);
    std::string GetSourceFilename() const;

    // ---- References ----------------------------------------------------------------------

    // Makes the list present and appends the pair unless an equal pair (both UIDs equal
    // ignoring letter case) is held; true. The UIDs are tested when written.
    bool AddReferencedSopInstance(const DcsUniqueIdentifier& strSopInstanceUID,
                                  const DcsUniqueIdentifier& strSopClassUID);
    // The UIDs of the list in order when it is present (the array emptied first).
    void GetReferencedSopInstanceUIDs(Array1D<DcsUniqueIdentifier>& vUIDs) const;
    void GetReferencedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vUIDs) const;
    bool HasReferencedSopInstances() const;
    void DeleteReferencedSopInstances();
    // Deep copies of the referenced series and of the other scans' references when
    // present (the array emptied first). They have no setters: a read fills them.
    void GetReferencedSeries(Array1D<ReferencedSeriesAndInstances>& vSeries) const;
    void GetOtherScansReferencedInstances(Array1D<OtherScansReferencedInstances>& vScans) const;

    IODCommonImpl* GetImpl();
    const IODCommonImpl* GetImpl() const;

protected:
    // Steps the derived classes' roads share. A hook's result, where the class's rule
    // fails the operation on it: false adds pMessage as an error (when one is given).
    static bool HookResult(bool bResult, ErrorLog& errorlog, const char* pMessage);

    // What a write of the aggregate checks before it encodes, without encoding: the SOP
    // Class UID selected for its pixel data (an error when none fits), then its Validate
    // (GetAttributes and IsValid into a scratch data set). True exactly when the
    // aggregate's Write would encode.
    template <class Module>
    static bool ValidateAsWritten(Module& module, ErrorLog& errorlog)
    {
        const bool bSelected = module.SelectSopClassUIDForWrite();
        if (!bSelected)
            errorlog.AddError(DcsString(kNoSopClassUID));
        const bool bValid = module.Validate(errorlog);
        return bSelected && bValid;
    }
    static const char* const kNoSopClassUID;

private:
    void ResetRecord();

    ImplHolder<IODCommonImpl> m_pImpl;
};

// The referenced series into a module sequence (the sequence freed first) and back (the
// array emptied first); true. UIDs are not tested here: the module's checks find them.
bool CopyToReferencedSeriesSequence(const Array1D<IODCommon::ReferencedSeriesAndInstances>& vSeries,
                                    ReferencedSeriesSequence& sequence);
bool CopyFromReferencedSeriesSequence(const ReferencedSeriesSequence& sequence,
                                      Array1D<IODCommon::ReferencedSeriesAndInstances>& vSeries);

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_IODCOMMON_H
