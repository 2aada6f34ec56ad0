#pragma once
// The records behind the transport's certificates and what its sources share of
// OpenSSL. Included only by network/transport/*.cpp (no public header brings OpenSSL).

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

#include "network/transport/Certificate.h"

namespace ZORVA {
namespace Network {

class Certificate::CertificateImpl {
public:
    CertificateImpl() = default;
    // Shares the objects (OpenSSL reference counts).
    CertificateImpl(const CertificateImpl& other);
    CertificateImpl& operator=(const CertificateImpl& other) = delete;
    ~CertificateImpl() { Clear(); }

    // Frees the certificate, the key (OpenSSL wipes key material when it frees it) and
    // the chain.
    void Clear();
    // Takes ownership of the three (each may be null).
    void Set(X509* pCert, EVP_PKEY* pKey, STACK_OF(X509)* pChain);

    X509* m_pCert = nullptr;
    EVP_PKEY* m_pKey = nullptr;
    STACK_OF(X509)* m_pChain = nullptr;  // certificates towards the issuer, leaf not included
    std::string m_strLastError;
};

struct CertificateAccess {
    static Certificate::CertificateImpl& Record(Certificate& cert) { return *cert.m_pImpl; }
    static const Certificate::CertificateImpl& Record(const Certificate& cert) { return *cert.m_pImpl; }
};

// Loads OpenSSL's error texts once (OpenSSL frees what it holds at process exit by the
// handler it registers itself).
void InitOpenSsl();

// The reasons in OpenSSL's error queue of this thread, oldest first, joined by "; "
// (the queue is emptied); strFallback when it is empty.
std::string TakeOpenSslErrors(const char* strFallback);

// A distinguished name in the form of RFC 2253, UTF-8 unescaped.
std::string NameToText(const X509_NAME* pName);
// The name a text of that form gives; null (with the reason) when it is none.
X509_NAME* TextToName(const std::string& strText, std::string& strError);

// The certificates of pPool that lead from pCert towards its root, nearest first
// (self-signed roots left out); a new stack whose certificates are shared.
STACK_OF(X509)* BuildIssuerChain(X509* pCert, STACK_OF(X509)* pPool);

}  // namespace Network
}  // namespace ZORVA
