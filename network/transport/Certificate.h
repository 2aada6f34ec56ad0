#pragma once
// Certificates for the TLS connections of the network layer: a certificate with its
// private key and the certificates that lead to its issuer, read from a PEM file or
// picked by subject common name from a PKCS#12 (PFX) file, and X.509 path validation
// against the trust store of the system.
//
// The trust store is OpenSSL's default: the system's certificate bundle and folder,
// which the variables SSL_CERT_FILE and SSL_CERT_DIR of OpenSSL replace. Private keys
// stay inside the objects and are wiped when they are freed; passwords are used for
// the one load and wiped at once.

#include <cstdint>

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {
namespace Network {

class Certificate {
public:
    class CertificateImpl;

    Certificate();
    // A copy shares the certificate, key and chain (they are never changed in place).
    Certificate(const Certificate& cert);
    Certificate& operator=(const Certificate& cert);
    ~Certificate();

    // Forgets the certificate, its key (wiped) and its chain.
    void FreeMemory();

    // Reads a PEM file (the certificate first, then the certificates of its chain in
    // any order, and optionally its private key, not encrypted) or a DER certificate.
    // False with the reason in GetLastErrorText; the object is then empty.
    bool LoadFromFile(const DcsString& dsFilename);

    bool IsEmpty() const;
    bool HasPrivateKey() const;

    // The subject's common name, the subject and the issuer as distinguished names in
    // the form of RFC 2253 ("CN=Zorva CA,O=Zorva"; UTF-8 text unescaped). Empty texts
    // for an empty object.
    DcsString GetSubjectCN() const;
    DcsString GetSubjectDN() const;
    DcsString GetIssuerDN() const;

    DcsString GetLastErrorText() const;

private:
    friend struct CertificateAccess;  // the transport's own sources reach the record
    ImplHolder<CertificateImpl> m_pImpl;
};

// The certificates and keys of a PKCS#12 (PFX) file.
class CertificateStore {
public:
    class CertificateStoreImpl;

    CertificateStore();
    ~CertificateStore();
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;

    // Forgets every certificate and key (keys wiped).
    void FreeMemory();

    // Reads the file with its password (checked against the file's integrity code)
    // and keeps every certificate and private key in it. The password is wiped from
    // the working copies once read. False with the reason in GetLastErrorText (a wrong
    // password among them); the store is then empty.
    bool LoadPfxFile(const DcsString& dsFilename, const DcsString& dsPassword);

    uint32_t GetNumCerts() const;

    // The first certificate whose subject common name equals dsCN ignoring ASCII letter
    // case, with the private key of the file that belongs to it (none when the file has
    // no such key) and the certificates of the file that lead to its issuer. False with
    // GetLastErrorText when there is none; cert is then emptied.
    bool FindCertBySubjectCN(const DcsString& dsCN, Certificate& cert);
    // The file's own certificate: the first one whose private key the file holds, with
    // that key and its issuers as above. False with GetLastErrorText when there is none.
    bool FindCertWithPrivateKey(Certificate& cert);
    // The root of cert's chain when the file holds it: cert itself when it is
    // self-signed, else the self-signed certificate of the file that issued the last
    // certificate of cert's chain (no key). False with GetLastErrorText when the file
    // holds no such certificate; root is then emptied.
    bool FindRootOf(const Certificate& cert, Certificate& root);

    DcsString GetLastErrorText() const;

private:
    CertificateStoreImpl* m_pImpl;
};

// What a certificate is checked for besides its chain: nothing more, a TLS client or
// a TLS server (key usage and extended key usage).
enum CERTIFICATE_PURPOSE { enumPurposeAny = 0, enumPurposeTlsClient = 1, enumPurposeTlsServer = 2 };

// X.509 path validation of the certificate against the trust store, at the current
// time and for the purpose: every signature, validity period and CA constraint of the
// chain from the certificate (with the certificates that came with it) up to a trusted
// root. True when the chain reaches a trusted root; dsIssuerDN is then the issuer of
// the chain's last certificate (the root's own name), else empty. pdsError, when given,
// receives the reason of a failure; pRoot, when given, the chain's last certificate
// (the trusted root, no key), emptied on failure.
bool VerifyCertificateChain(const Certificate& cert, DcsString& dsIssuerDN,
                            CERTIFICATE_PURPOSE nPurpose = enumPurposeAny, DcsString* pdsError = nullptr,
                            Certificate* pRoot = nullptr);

}  // namespace Network
}  // namespace ZORVA
