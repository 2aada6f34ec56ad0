// Certificates from PEM and PKCS#12 files, distinguished names as text, and X.509 path
// validation against the system's trust store.

#include "network/transport/Certificate.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/File.h"
#include "network/transport/TransportInternal.h"

namespace ZORVA {
namespace Network {

namespace {

struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

// A file BIO over the named file, opened as every file the toolkit reads (a FIFO or a
// device at the name is refused instead of blocking); null with the reason in strError.
BioPtr OpenFileBio(const std::string& strName, std::string& strError)
{
    const int fd = OpenRegularFile(strName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        strError = OpenErrorText(errno);
        return nullptr;
    }
    BioPtr pBio(BIO_new_fd(fd, BIO_CLOSE));
    if (!pBio) {
        ::close(fd);
        strError = TakeOpenSslErrors("out of memory");
    }
    return pBio;
}

// The password callback of the PEM readers: never asks a terminal; an encrypted key
// fails to load.
int NoPassword(char*, int, int, void*)
{
    return -1;
}

// A copy of a secret text that is wiped when it goes.
class SecretText {
public:
    explicit SecretText(const DcsString& ds) : m_str(ToUTF8(ds)) {}
    explicit SecretText(const char* str) : m_str(str) {}
    ~SecretText() { Wipe(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    void Wipe()
    {
        if (!m_str.empty()) {
            OPENSSL_cleanse(&m_str[0], m_str.size());
        }
        m_str.clear();
    }
    const char* Get() const { return m_str.c_str(); }
    bool IsEmpty() const { return m_str.empty(); }
    // Appends with room reserved ahead, so that no shorter copy is left unwiped.
    void Append(const char* p, size_t n)
    {
        if (m_str.size() + n > m_str.capacity()) {
            std::string strGrown;
            strGrown.reserve(2 * (m_str.size() + n));
            strGrown = m_str;
            Wipe();
            m_str.swap(strGrown);
        }
        m_str.append(p, n);
    }
    bool Find(const char* strText) const { return m_str.find(strText) != std::string::npos; }
    const char* Data() const { return m_str.data(); }
    size_t Size() const { return m_str.size(); }

private:
    std::string m_str;
};

bool IsSelfIssued(X509* pCert)
{
    return X509_check_issued(pCert, pCert) == X509_V_OK;
}

// The text of the first common name of a certificate's subject ("" when none).
std::string SubjectCommonName(X509* pCert)
{
    const X509_NAME* pName = X509_get_subject_name(pCert);
    int nIndex = X509_NAME_get_index_by_NID(pName, NID_commonName, -1);
    if (nIndex < 0) {
        return std::string();
    }
    const ASN1_STRING* pData = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(pName, nIndex));
    unsigned char* pUtf8 = nullptr;
    int nLength = ASN1_STRING_to_UTF8(&pUtf8, pData);
    if (nLength < 0) {
        ERR_clear_error();
        return std::string();
    }
    std::string str(reinterpret_cast<const char*>(pUtf8), static_cast<size_t>(nLength));
    OPENSSL_free(pUtf8);
    return str;
}

bool EqualIgnoreAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) {
            return false;
        }
    }
    return true;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------------

void InitOpenSsl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    });
}

std::string TakeOpenSslErrors(const char* strFallback)
{
    std::string strText;
    const char* pData = nullptr;
    int nFlags = 0;
    unsigned long nError;
    while ((nError = ERR_get_error_all(nullptr, nullptr, nullptr, &pData, &nFlags)) != 0) {
        std::string strPiece;
        const char* pReason = ERR_reason_error_string(nError);
        if (pReason) {
            strPiece = pReason;
        } else {
            char buf[256];
            ERR_error_string_n(nError, buf, sizeof(buf));
            strPiece = buf;
        }
        if ((nFlags & ERR_TXT_STRING) && pData && *pData) {
            strPiece += " (";
            strPiece += pData;
            strPiece += ")";
        }
        if (strText.find(strPiece) != std::string::npos) {
            continue;
        }
        if (!strText.empty()) {
            strText += "; ";
        }
        strText += strPiece;
    }
    return strText.empty() ? std::string(strFallback) : strText;
}

std::string NameToText(const X509_NAME* pName)
{
    if (!pName) {
        return std::string();
    }
    BioPtr pBio(BIO_new(BIO_s_mem()));
    if (!pBio || X509_NAME_print_ex(pBio.get(), pName, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0) {
        ERR_clear_error();
        return std::string();
    }
    char* pText = nullptr;
    long nLength = BIO_get_mem_data(pBio.get(), &pText);
    return nLength > 0 ? std::string(pText, static_cast<size_t>(nLength)) : std::string();
}

X509_NAME* TextToName(const std::string& strText, std::string& strError)
{
    // Relative names separated by ',' (or ';'), attributes of one name by '+', each
    // "type=value"; a backslash escapes a special character or gives a byte as two hex
    // digits. Written most specific first: the name is built from the end.
    typedef std::vector<std::pair<std::string, std::string>> Rdn;
    std::vector<Rdn> vRdns(1);
    size_t i = 0;
    const size_t n = strText.size();
    while (true) {
        while (i < n && strText[i] == ' ') ++i;
        size_t nEquals = strText.find('=', i);
        if (nEquals == std::string::npos) {
            strError = "no \"type=value\" pair at offset " + std::to_string(i);
            return nullptr;
        }
        std::string strType = strText.substr(i, nEquals - i);
        while (!strType.empty() && strType.back() == ' ') strType.pop_back();
        if (strType.empty()) {
            strError = "attribute type missing at offset " + std::to_string(i);
            return nullptr;
        }
        i = nEquals + 1;
        while (i < n && strText[i] == ' ') ++i;
        if (i < n && strText[i] == '#') {
            strError = "attribute values in hexadecimal (#...) are not supported";
            return nullptr;
        }
        std::string strValue;
        size_t nKept = 0;  // the value without unescaped trailing spaces
        char cEnd = 0;
        while (i < n) {
            char c = strText[i];
            if (c == '\\') {
                if (i + 2 < n && IsHexDigit(strText[i + 1]) && IsHexDigit(strText[i + 2])) {
                    strValue += static_cast<char>(HexValue(strText[i + 1]) * 16 + HexValue(strText[i + 2]));
                    i += 3;
                } else if (i + 1 < n && std::strchr(",+\"\\<>;=# ", strText[i + 1]) != nullptr) {
                    strValue += strText[i + 1];
                    i += 2;
                } else {
                    strError = "bad escape at offset " + std::to_string(i);
                    return nullptr;
                }
                nKept = strValue.size();
                continue;
            }
            if (c == ',' || c == ';' || c == '+') {
                cEnd = c;
                ++i;
                break;
            }
            if (c == '"') {
                strError = "quoted values are not supported";
                return nullptr;
            }
            strValue += c;
            if (c != ' ') {
                nKept = strValue.size();
            }
            ++i;
        }
        strValue.resize(nKept);
        vRdns.back().emplace_back(strType, strValue);
        if (cEnd == 0) {
            break;
        }
        if (cEnd != '+') {
            vRdns.emplace_back();
        }
    }
    X509_NAME* pName = X509_NAME_new();
    if (!pName) {
        strError = TakeOpenSslErrors("out of memory");
        return nullptr;
    }
    for (auto it = vRdns.rbegin(); it != vRdns.rend(); ++it) {
        for (size_t j = 0; j < it->size(); ++j) {
            const auto& ava = (*it)[j];
            if (!X509_NAME_add_entry_by_txt(pName, ava.first.c_str(), MBSTRING_UTF8,
                                            reinterpret_cast<const unsigned char*>(ava.second.data()),
                                            static_cast<int>(ava.second.size()), -1, j == 0 ? 0 : -1)) {
                strError = "attribute \"" + ava.first + "\": " + TakeOpenSslErrors("not accepted");
                X509_NAME_free(pName);
                return nullptr;
            }
        }
    }
    return pName;
}

STACK_OF(X509)* BuildIssuerChain(X509* pCert, STACK_OF(X509)* pPool)
{
    STACK_OF(X509)* pChain = sk_X509_new_null();
    if (!pChain || !pCert) {
        return pChain;
    }
    X509* pCurrent = pCert;
    for (int nDepth = 0; nDepth < 16 && !IsSelfIssued(pCurrent); ++nDepth) {
        X509* pIssuer = nullptr;
        for (int k = 0; pPool && k < sk_X509_num(pPool); ++k) {
            X509* pCandidate = sk_X509_value(pPool, k);
            if (pCandidate == pCurrent || X509_cmp(pCandidate, pCert) == 0) {
                continue;
            }
            bool bUsed = false;
            for (int m = 0; m < sk_X509_num(pChain); ++m) {
                bUsed = bUsed || X509_cmp(sk_X509_value(pChain, m), pCandidate) == 0;
            }
            if (!bUsed && X509_check_issued(pCandidate, pCurrent) == X509_V_OK) {
                pIssuer = pCandidate;
                break;
            }
        }
        if (!pIssuer || IsSelfIssued(pIssuer)) {
            break;
        }
        if (!X509_up_ref(pIssuer) || !sk_X509_push(pChain, pIssuer)) {
            X509_free(pIssuer);
            break;
        }
        pCurrent = pIssuer;
    }
    ERR_clear_error();
    return pChain;
}

// ---- Certificate ----------------------------------------------------------------------

Certificate::CertificateImpl::CertificateImpl(const CertificateImpl& other) : m_strLastError(other.m_strLastError)
{
    if (other.m_pCert && X509_up_ref(other.m_pCert)) {
        m_pCert = other.m_pCert;
    }
    if (other.m_pKey && EVP_PKEY_up_ref(other.m_pKey)) {
        m_pKey = other.m_pKey;
    }
    if (other.m_pChain) {
        m_pChain = X509_chain_up_ref(other.m_pChain);
    }
}

void Certificate::CertificateImpl::Clear()
{
    X509_free(m_pCert);
    EVP_PKEY_free(m_pKey);
    sk_X509_pop_free(m_pChain, X509_free);
    m_pCert = nullptr;
    m_pKey = nullptr;
    m_pChain = nullptr;
}

void Certificate::CertificateImpl::Set(X509* pCert, EVP_PKEY* pKey, STACK_OF(X509)* pChain)
{
    Clear();
    m_pCert = pCert;
    m_pKey = pKey;
    m_pChain = pChain;
}

Certificate::Certificate() = default;
Certificate::Certificate(const Certificate& cert) = default;
Certificate& Certificate::operator=(const Certificate& cert) = default;
Certificate::~Certificate() = default;

void Certificate::FreeMemory()
{
    m_pImpl->Clear();
    m_pImpl->m_strLastError.clear();
}

bool Certificate::LoadFromFile(const DcsString& dsFilename)
{
    InitOpenSsl();
    ERR_clear_error();
    CertificateImpl& rec = *m_pImpl;
    rec.Clear();
    rec.m_strLastError.clear();
    const std::string strName = ToUTF8(dsFilename);
    if (strName.empty()) {
        rec.m_strLastError = "No certificate file name given";
        return false;
    }
    // The whole file in memory (wiped afterwards: it may hold a key), so that the
    // readers below can go over it more than once.
    SecretText content("");
    {
        std::string strError;
        BioPtr pFile(OpenFileBio(strName, strError));
        if (!pFile) {
            rec.m_strLastError = FormatString("Cannot open %s: %s", strName.c_str(), strError.c_str());
            return false;
        }
        char chunk[4096];
        int n;
        while ((n = BIO_read(pFile.get(), chunk, sizeof(chunk))) > 0) {
            content.Append(chunk, static_cast<size_t>(n));
        }
        OPENSSL_cleanse(chunk, sizeof(chunk));
    }
    const bool bHasKeyBlock = content.Find("PRIVATE KEY-----");
    BioPtr pBio(BIO_new_mem_buf(content.Data(), static_cast<int>(content.Size())));
    if (!pBio) {
        rec.m_strLastError = "Out of memory";
        return false;
    }
    X509* pLeaf = PEM_read_bio_X509(pBio.get(), nullptr, NoPassword, nullptr);
    STACK_OF(X509)* pPool = sk_X509_new_null();
    EVP_PKEY* pKey = nullptr;
    if (pLeaf) {
        while (X509* pMore = PEM_read_bio_X509(pBio.get(), nullptr, NoPassword, nullptr)) {
            if (!pPool || !sk_X509_push(pPool, pMore)) {
                X509_free(pMore);
            }
        }
        ERR_clear_error();
        if (bHasKeyBlock) {
            BioPtr pKeyBio(BIO_new_mem_buf(content.Data(), static_cast<int>(content.Size())));
            pKey = pKeyBio ? PEM_read_bio_PrivateKey(pKeyBio.get(), nullptr, NoPassword, nullptr) : nullptr;
            if (!pKey) {
                rec.m_strLastError = FormatString("Cannot read the private key in %s: %s", strName.c_str(),
                                                  TakeOpenSslErrors("unreadable").c_str());
            }
        }
    } else {
        ERR_clear_error();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(content.Data());
        pLeaf = d2i_X509(nullptr, &p, static_cast<long>(content.Size()));
        if (!pLeaf) {
            rec.m_strLastError = FormatString("No certificate in %s (PEM or DER): %s", strName.c_str(),
                                              TakeOpenSslErrors("unreadable").c_str());
        }
    }
    if (rec.m_strLastError.empty() && pKey && X509_check_private_key(pLeaf, pKey) != 1) {
        ERR_clear_error();
        rec.m_strLastError = FormatString("The private key in %s does not belong to its first certificate", strName.c_str());
    }
    if (!rec.m_strLastError.empty()) {
        X509_free(pLeaf);
        EVP_PKEY_free(pKey);
        sk_X509_pop_free(pPool, X509_free);
        return false;
    }
    STACK_OF(X509)* pChain = BuildIssuerChain(pLeaf, pPool);
    sk_X509_pop_free(pPool, X509_free);
    rec.Set(pLeaf, pKey, pChain);
    return true;
}

bool Certificate::IsEmpty() const
{
    return m_pImpl->m_pCert == nullptr;
}

bool Certificate::HasPrivateKey() const
{
    return m_pImpl->m_pKey != nullptr;
}

DcsString Certificate::GetSubjectCN() const
{
    return m_pImpl->m_pCert ? DcsString(SubjectCommonName(m_pImpl->m_pCert).c_str()) : DcsString("");
}

DcsString Certificate::GetSubjectDN() const
{
    return m_pImpl->m_pCert ? DcsString(NameToText(X509_get_subject_name(m_pImpl->m_pCert)).c_str()) : DcsString("");
}

DcsString Certificate::GetIssuerDN() const
{
    return m_pImpl->m_pCert ? DcsString(NameToText(X509_get_issuer_name(m_pImpl->m_pCert)).c_str()) : DcsString("");
}

DcsString Certificate::GetLastErrorText() const
{
    return DcsString(m_pImpl->m_strLastError.c_str());
}

// ---- CertificateStore -----------------------------------------------------------------

class CertificateStore::CertificateStoreImpl {
public:
    ~CertificateStoreImpl() { Clear(); }
    void Clear()
    {
        for (X509* p : m_vCerts) X509_free(p);
        for (EVP_PKEY* p : m_vKeys) EVP_PKEY_free(p);
        m_vCerts.clear();
        m_vKeys.clear();
    }
    // Keeps the certificates and keys of the bags (nested ones too).
    bool Collect(const STACK_OF(PKCS12_SAFEBAG)* pBags, const char* pPassword, int nDepth)
    {
        for (int i = 0; i < sk_PKCS12_SAFEBAG_num(pBags); ++i) {
            const PKCS12_SAFEBAG* pBag = sk_PKCS12_SAFEBAG_value(pBags, i);
            switch (PKCS12_SAFEBAG_get_nid(pBag)) {
            case NID_keyBag:
            case NID_pkcs8ShroudedKeyBag: {
                PKCS8_PRIV_KEY_INFO* pInfo = nullptr;
                bool bShrouded = PKCS12_SAFEBAG_get_nid(pBag) == NID_pkcs8ShroudedKeyBag;
                if (bShrouded) {
                    pInfo = PKCS12_decrypt_skey(pBag, pPassword, -1);
                }
                const PKCS8_PRIV_KEY_INFO* pPlain = bShrouded ? pInfo : PKCS12_SAFEBAG_get0_p8inf(pBag);
                EVP_PKEY* pKey = pPlain ? EVP_PKCS82PKEY(pPlain) : nullptr;
                PKCS8_PRIV_KEY_INFO_free(pInfo);  // wipes the decrypted key bytes
                if (!pKey) {
                    m_strLastError = "Cannot read a private key: " + TakeOpenSslErrors("unreadable");
                    return false;
                }
                m_vKeys.push_back(pKey);
                break;
            }
            case NID_certBag:
                if (PKCS12_SAFEBAG_get_bag_nid(pBag) == NID_x509Certificate) {
                    X509* pCert = PKCS12_SAFEBAG_get1_cert(pBag);
                    if (!pCert) {
                        m_strLastError = "Cannot read a certificate: " + TakeOpenSslErrors("unreadable");
                        return false;
                    }
                    m_vCerts.push_back(pCert);
                }
                break;
            case NID_safeContentsBag:
                if (nDepth < 8 && !Collect(PKCS12_SAFEBAG_get0_safes(pBag), pPassword, nDepth + 1)) {
                    return false;
                }
                break;
            default:
                break;  // CRL and secret bags: not used
            }
        }
        return true;
    }

    // The private key of the file that belongs to the certificate, or null.
    EVP_PKEY* KeyOf(X509* pCert) const
    {
        EVP_PKEY* pKey = nullptr;
        for (EVP_PKEY* pCandidate : m_vKeys) {
            if (X509_check_private_key(pCert, pCandidate) == 1) {
                pKey = pCandidate;
                break;
            }
        }
        ERR_clear_error();
        return pKey;
    }

    // The certificate with its key and the certificates of the file towards its issuer.
    bool Give(X509* pCert, Certificate::CertificateImpl& out)
    {
        EVP_PKEY* pKey = KeyOf(pCert);
        STACK_OF(X509)* pPool = sk_X509_new_null();
        for (X509* p : m_vCerts) {
            if (pPool) sk_X509_push(pPool, p);  // borrowed: the stack is freed without its elements
        }
        STACK_OF(X509)* pChain = BuildIssuerChain(pCert, pPool);
        sk_X509_free(pPool);
        if (!X509_up_ref(pCert)) {
            sk_X509_pop_free(pChain, X509_free);
            m_strLastError = "Out of memory";
            return false;
        }
        if (pKey && !EVP_PKEY_up_ref(pKey)) {
            pKey = nullptr;
        }
        out.Set(pCert, pKey, pChain);
        return true;
    }

    std::vector<X509*> m_vCerts;
    std::vector<EVP_PKEY*> m_vKeys;
    std::string m_strLastError;
};

CertificateStore::CertificateStore() : m_pImpl(new CertificateStoreImpl()) {}

CertificateStore::~CertificateStore()
{
    delete m_pImpl;
}

void CertificateStore::FreeMemory()
{
    m_pImpl->Clear();
    m_pImpl->m_strLastError.clear();
}

bool CertificateStore::LoadPfxFile(const DcsString& dsFilename, const DcsString& dsPassword)
{
    InitOpenSsl();
    ERR_clear_error();
    CertificateStoreImpl& rec = *m_pImpl;
    rec.Clear();
    rec.m_strLastError.clear();
    SecretText password(dsPassword);
    const std::string strName = ToUTF8(dsFilename);
    std::string strError = "no file name given";
    BioPtr pBio(strName.empty() ? nullptr : OpenFileBio(strName, strError));
    if (!pBio) {
        rec.m_strLastError = FormatString("Cannot open %s: %s", strName.c_str(), strError.c_str());
        return false;
    }
    PKCS12* pP12 = d2i_PKCS12_bio(pBio.get(), nullptr);
    if (!pP12) {
        rec.m_strLastError = FormatString("%s is no PKCS#12 file: %s", strName.c_str(), TakeOpenSslErrors("unreadable").c_str());
        return false;
    }
    // An empty password may stand for no password or the empty one (both occur).
    const char* pPassword = password.Get();
    bool bPasswordOk = true;
    if (PKCS12_mac_present(pP12)) {
        if (password.IsEmpty()) {
            if (PKCS12_verify_mac(pP12, nullptr, 0)) {
                pPassword = nullptr;
            } else {
                bPasswordOk = PKCS12_verify_mac(pP12, "", 0) == 1;
            }
        } else {
            bPasswordOk = PKCS12_verify_mac(pP12, pPassword, -1) == 1;
        }
    }
    if (!bPasswordOk) {
        ERR_clear_error();
        rec.m_strLastError = FormatString("The password of %s is wrong (integrity check failed)", strName.c_str());
        PKCS12_free(pP12);
        return false;
    }
    bool bOk = true;
    STACK_OF(PKCS7)* pSafes = PKCS12_unpack_authsafes(pP12);
    if (!pSafes) {
        rec.m_strLastError = "Cannot read the contents: " + TakeOpenSslErrors("unreadable");
        bOk = false;
    }
    for (int i = 0; bOk && i < sk_PKCS7_num(pSafes); ++i) {
        PKCS7* pSafe = sk_PKCS7_value(pSafes, i);
        STACK_OF(PKCS12_SAFEBAG)* pBags = nullptr;
        int nType = OBJ_obj2nid(pSafe->type);
        if (nType == NID_pkcs7_data) {
            pBags = PKCS12_unpack_p7data(pSafe);
        } else if (nType == NID_pkcs7_encrypted) {
            pBags = PKCS12_unpack_p7encdata(pSafe, pPassword, -1);
        } else {
            continue;
        }
        if (!pBags) {
            rec.m_strLastError = "Cannot read the contents: " + TakeOpenSslErrors("unreadable");
            bOk = false;
            break;
        }
        bOk = rec.Collect(pBags, pPassword, 0);
        sk_PKCS12_SAFEBAG_pop_free(pBags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(pSafes, PKCS7_free);
    PKCS12_free(pP12);
    password.Wipe();
    if (bOk && rec.m_vCerts.empty()) {
        rec.m_strLastError = "The file holds no certificate";
        bOk = false;
    }
    if (!bOk) {
        rec.m_strLastError = FormatString("%s: %s", strName.c_str(), rec.m_strLastError.c_str());
        rec.Clear();
    }
    return bOk;
}

uint32_t CertificateStore::GetNumCerts() const
{
    return static_cast<uint32_t>(m_pImpl->m_vCerts.size());
}

bool CertificateStore::FindCertBySubjectCN(const DcsString& dsCN, Certificate& cert)
{
    CertificateStoreImpl& rec = *m_pImpl;
    CertificateAccess::Record(cert).Clear();
    rec.m_strLastError.clear();
    const std::string strCN = ToUTF8(dsCN);
    for (X509* pCert : rec.m_vCerts) {
        if (EqualIgnoreAsciiCase(SubjectCommonName(pCert), strCN)) {
            return rec.Give(pCert, CertificateAccess::Record(cert));
        }
    }
    rec.m_strLastError = FormatString("No certificate with the subject common name \"%s\"", strCN.c_str());
    return false;
}

bool CertificateStore::FindCertWithPrivateKey(Certificate& cert)
{
    CertificateStoreImpl& rec = *m_pImpl;
    CertificateAccess::Record(cert).Clear();
    rec.m_strLastError.clear();
    for (X509* pCert : rec.m_vCerts) {
        if (rec.KeyOf(pCert)) {
            return rec.Give(pCert, CertificateAccess::Record(cert));
        }
    }
    rec.m_strLastError = "No certificate with its private key";
    return false;
}

bool CertificateStore::FindRootOf(const Certificate& cert, Certificate& root)
{
    CertificateStoreImpl& rec = *m_pImpl;
    const Certificate::CertificateImpl& in = CertificateAccess::Record(cert);
    Certificate::CertificateImpl& out = CertificateAccess::Record(root);
    rec.m_strLastError.clear();
    if (!in.m_pCert) {
        out.Clear();
        rec.m_strLastError = "No certificate";
        return false;
    }
    // The chain leaves self-signed roots out: its last certificate (or the certificate
    // itself) is the one a root of the file must have issued.
    const int nChain = in.m_pChain ? sk_X509_num(in.m_pChain) : 0;
    X509* pTop = nChain > 0 ? sk_X509_value(in.m_pChain, nChain - 1) : in.m_pCert;
    X509* pRoot = IsSelfIssued(pTop) ? pTop : nullptr;
    for (size_t i = 0; !pRoot && i < rec.m_vCerts.size(); ++i) {
        X509* pCandidate = rec.m_vCerts[i];
        if (IsSelfIssued(pCandidate) && X509_check_issued(pCandidate, pTop) == X509_V_OK) {
            pRoot = pCandidate;
        }
    }
    ERR_clear_error();
    if (!pRoot) {
        out.Clear();
        rec.m_strLastError = FormatString("The file holds no root certificate for \"%s\"",
                                          NameToText(X509_get_issuer_name(pTop)).c_str());
        return false;
    }
    if (!X509_up_ref(pRoot)) {
        out.Clear();
        rec.m_strLastError = "Out of memory";
        return false;
    }
    out.Set(pRoot, nullptr, nullptr);
    return true;
}

DcsString CertificateStore::GetLastErrorText() const
{
    return DcsString(m_pImpl->m_strLastError.c_str());
}

// ---- Path validation ------------------------------------------------------------------

bool VerifyCertificateChain(const Certificate& cert, DcsString& dsIssuerDN, CERTIFICATE_PURPOSE nPurpose,
                            DcsString* pdsError, Certificate* pRoot)
{
    InitOpenSsl();
    ERR_clear_error();
    dsIssuerDN = "";
    X509* pFoundRoot = nullptr;
    const Certificate::CertificateImpl& rec = CertificateAccess::Record(cert);
    std::string strError;
    if (!rec.m_pCert) {
        strError = "No certificate";
    }
    X509_STORE* pStore = nullptr;
    X509_STORE_CTX* pContext = nullptr;
    if (strError.empty()) {
        pStore = X509_STORE_new();
        pContext = X509_STORE_CTX_new();
        if (!pStore || !pContext || X509_STORE_set_default_paths(pStore) != 1 ||
            X509_STORE_CTX_init(pContext, pStore, rec.m_pCert, rec.m_pChain) != 1) {
            strError = "Cannot open the trust store: " + TakeOpenSslErrors("unknown reason");
        }
    }
    if (strError.empty() && nPurpose != enumPurposeAny) {
        int nId = nPurpose == enumPurposeTlsClient ? X509_PURPOSE_SSL_CLIENT : X509_PURPOSE_SSL_SERVER;
        if (X509_STORE_CTX_set_purpose(pContext, nId) != 1) {
            strError = "Cannot set the purpose: " + TakeOpenSslErrors("unknown reason");
        }
    }
    if (strError.empty()) {
        if (X509_verify_cert(pContext) == 1) {
            STACK_OF(X509)* pChain = X509_STORE_CTX_get0_chain(pContext);
            int nCount = pChain ? sk_X509_num(pChain) : 0;
            X509* pLast = nCount > 0 ? sk_X509_value(pChain, nCount - 1) : nullptr;
            if (pLast) {
                dsIssuerDN = NameToText(X509_get_issuer_name(pLast)).c_str();
                if (pRoot && X509_up_ref(pLast)) {
                    pFoundRoot = pLast;
                }
            } else {
                strError = "The chain is empty";
            }
        } else {
            int nCode = X509_STORE_CTX_get_error(pContext);
            strError = FormatString("%s (certificate %d of the chain)", X509_verify_cert_error_string(nCode),
                                    X509_STORE_CTX_get_error_depth(pContext) + 1);
        }
    }
    X509_STORE_CTX_free(pContext);
    X509_STORE_free(pStore);
    ERR_clear_error();
    if (pdsError) {
        *pdsError = strError.c_str();
    }
    if (pRoot) {
        // Taken by the record (freed by it), or freed here when the check failed.
        if (!strError.empty()) {
            X509_free(pFoundRoot);
            pFoundRoot = nullptr;
        }
        CertificateAccess::Record(*pRoot).Set(pFoundRoot, nullptr, nullptr);
    }
    return strError.empty();
}

}  // namespace Network
}  // namespace ZORVA
