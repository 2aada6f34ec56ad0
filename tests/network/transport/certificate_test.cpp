// Certificates from PEM, DER and PKCS#12 files made by the openssl tool (and names that
// are no regular file), the choice of a certificate by common name, passwords, and
// X.509 path validation against the trust store (the test CA, named by SSL_CERT_FILE).

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "TlsTestFiles.h"
#include "network/transport/Certificate.h"
#include "support/FifoRelease.h"

using namespace TransportTest;
using ZORVA::Network::Certificate;
using ZORVA::Network::CertificateStore;
using ZORVA::Network::VerifyCertificateChain;

TEST(TransportCertificate, FilesAreReadOrRefusedWithAReason)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        const char* strFile;
        bool bLoads;
        bool bHasKey;
        const char* strExpected;  // the subject CN, or a part of the reason
    } const cases[] = {
        {"client-bundle.pem", true, true, "zorva-client"},
        {"client.pem", true, false, "zorva-client"},
        {"client.der", true, false, "zorva-client"},
        {"chained-full.pem", true, true, "localhost"},
        {"encrypted-bundle.pem", false, false, "Cannot read the private key"},
        {"mismatch.pem", false, false, "does not belong to its first certificate"},
        {"garbage.pem", false, false, "No certificate in"},
        {"missing.pem", false, false, "Cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strFile);
        Certificate cert;
        EXPECT_EQ(cert.LoadFromFile(files.Path(c.strFile).c_str()), c.bLoads) << Text(cert.GetLastErrorText());
        EXPECT_EQ(cert.IsEmpty(), !c.bLoads);
        EXPECT_EQ(cert.HasPrivateKey(), c.bHasKey);
        if (c.bLoads) {
            EXPECT_EQ(Text(cert.GetSubjectCN()), c.strExpected);
        } else {
            EXPECT_NE(Text(cert.GetLastErrorText()).find(c.strExpected), std::string::npos) << Text(cert.GetLastErrorText());
            EXPECT_EQ(Text(cert.GetSubjectCN()), "");
        }
    }
    Certificate none;
    EXPECT_FALSE(none.LoadFromFile(""));
}

// A FIFO, a device or a folder named as a certificate file is refused at once with the
// reason (the opening of a FIFO used to block until a writer came).
TEST(TransportCertificate, NamesThatAreNoRegularFileAreRefused)
{
    char acFolder[] = "/tmp/zorva_cert_XXXXXX";
    ASSERT_NE(::mkdtemp(acFolder), nullptr);
    const std::string strFolder = acFolder;
    const std::string strFifo = strFolder + "/fifo.pem";
    ASSERT_TRUE(FifoTest::MakeFifo(strFifo));
    const struct Case {
        std::string strPath;
        const char* strReason;
    } cases[] = {
        {strFifo, "Not a regular file"},
        {"/dev/null", "Not a regular file"},
        {strFolder, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        const std::string strExpected = "Cannot open " + c.strPath + ": " + c.strReason;
        std::string strCertificate;
        std::string strStore;
        const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(10), {strFifo}, [&] {
            Certificate cert;
            EXPECT_FALSE(cert.LoadFromFile(c.strPath.c_str()));
            strCertificate = Text(cert.GetLastErrorText());
            CertificateStore store;
            EXPECT_FALSE(store.LoadPfxFile(c.strPath.c_str(), "test-only"));
            strStore = Text(store.GetLastErrorText());
        });
        EXPECT_TRUE(bInTime) << "a load blocked";
        EXPECT_EQ(strCertificate, strExpected);
        EXPECT_EQ(strStore, strExpected);
    }
    ::unlink(strFifo.c_str());
    ::rmdir(strFolder.c_str());
}

TEST(TransportCertificate, NamesAreGivenInRfc2253Form)
{
    ZORVA_REQUIRE_TLS_FILES();
    Certificate ca, client;
    ASSERT_TRUE(ca.LoadFromFile(files.Path("ca.pem").c_str()));
    ASSERT_TRUE(client.LoadFromFile(files.Path("client.pem").c_str()));
    // Most specific first, the comma escaped, UTF-8 as it is.
    EXPECT_EQ(Text(ca.GetSubjectDN()), "L=Z\xC3\xBCrich,O=Zorva\\, Test,CN=Zorva Test CA");
    EXPECT_EQ(Text(ca.GetIssuerDN()), Text(ca.GetSubjectDN()));
    EXPECT_EQ(Text(client.GetIssuerDN()), Text(ca.GetSubjectDN()));
    EXPECT_EQ(Text(client.GetSubjectDN()), "CN=zorva-client");

    // A copy shares the certificate; freeing one leaves the other.
    Certificate copy(client);
    client.FreeMemory();
    EXPECT_TRUE(client.IsEmpty());
    EXPECT_EQ(Text(copy.GetSubjectCN()), "zorva-client");
}

TEST(TransportCertificate, APkcs12FileGivesTheCertificateOfTheCommonNameWithItsKey)
{
    ZORVA_REQUIRE_TLS_FILES();
    CertificateStore store;
    ASSERT_TRUE(store.LoadPfxFile(files.Path("two.p12").c_str(), "test-only")) << Text(store.GetLastErrorText());
    EXPECT_EQ(store.GetNumCerts(), 4u);
    struct Case {
        const char* strCN;
        bool bFound;
        bool bHasKey;
        const char* strSubjectCN;
    } const cases[] = {
        {"zorva-a", true, true, "zorva-a"},
        {"zorva-b", true, true, "zorva-b"},  // shares zorva-a's key
        {"ZORVA-B", true, true, "zorva-b"},  // ASCII letter case does not count
        {"zorva-c", true, false, "zorva-c"},  // its key is not in the file
        {"Zorva Test CA", true, false, "Zorva Test CA"},
        {"zorva", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strCN);
        Certificate cert;
        ASSERT_TRUE(cert.LoadFromFile(files.Path("client-bundle.pem").c_str()));
        EXPECT_EQ(store.FindCertBySubjectCN(c.strCN, cert), c.bFound);
        EXPECT_EQ(cert.IsEmpty(), !c.bFound);
        EXPECT_EQ(cert.HasPrivateKey(), c.bHasKey);
        EXPECT_EQ(Text(cert.GetSubjectCN()), c.strSubjectCN);
        if (!c.bFound) {
            EXPECT_NE(Text(store.GetLastErrorText()).find("No certificate with the subject common name"), std::string::npos);
        }
    }

    // The file's own certificate: the first with its key in the file.
    Certificate own;
    ASSERT_TRUE(store.FindCertWithPrivateKey(own));
    EXPECT_EQ(Text(own.GetSubjectCN()), "zorva-a");
    EXPECT_TRUE(own.HasPrivateKey());
    CertificateStore keyless;
    ASSERT_TRUE(keyless.LoadPfxFile(files.Path("certs-only.p12").c_str(), "test-only")) << Text(keyless.GetLastErrorText());
    EXPECT_EQ(keyless.GetNumCerts(), 2u);
    EXPECT_FALSE(keyless.FindCertWithPrivateKey(own));
    EXPECT_TRUE(own.IsEmpty());
    EXPECT_NE(Text(keyless.GetLastErrorText()).find("No certificate with its private key"), std::string::npos);
}

TEST(TransportCertificate, Pkcs12PasswordsAreChecked)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        const char* strFile;
        const char* strPassword;
        bool bLoads;
        const char* strReason;
    } const cases[] = {
        {"two.p12", "test-only", true, ""},
        {"two.p12", "not-it", false, "password"},
        {"two.p12", "", false, "password"},
        {"nopass.p12", "", true, ""},
        {"nopass.p12", "test-only", false, "password"},
        {"client.pem", "test-only", false, "no PKCS#12 file"},
        {"missing.p12", "test-only", false, "Cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strFile) + " / " + c.strPassword);
        CertificateStore store;
        EXPECT_EQ(store.LoadPfxFile(files.Path(c.strFile).c_str(), c.strPassword), c.bLoads) << Text(store.GetLastErrorText());
        if (!c.bLoads) {
            EXPECT_EQ(store.GetNumCerts(), 0u);
            EXPECT_NE(Text(store.GetLastErrorText()).find(c.strReason), std::string::npos) << Text(store.GetLastErrorText());
            // The reason never repeats the password given.
            if (std::string(c.strPassword).size() > 0) {
                EXPECT_EQ(Text(store.GetLastErrorText()).find(c.strPassword), std::string::npos);
            }
        }
    }
    // A failed load empties what an earlier load kept.
    CertificateStore store;
    ASSERT_TRUE(store.LoadPfxFile(files.Path("two.p12").c_str(), "test-only"));
    EXPECT_FALSE(store.LoadPfxFile(files.Path("two.p12").c_str(), "not-it"));
    EXPECT_EQ(store.GetNumCerts(), 0u);
    Certificate cert;
    EXPECT_FALSE(store.FindCertBySubjectCN("zorva-a", cert));
}

TEST(TransportCertificate, ChainsAreValidatedAgainstTheTrustStore)
{
    ZORVA_REQUIRE_TLS_FILES();
    Certificate ca;
    ASSERT_TRUE(ca.LoadFromFile(files.Path("ca.pem").c_str()));
    const std::string strRoot = Text(ca.GetSubjectDN());
    using ZORVA::Network::CERTIFICATE_PURPOSE;
    struct Case {
        const char* strFile;
        CERTIFICATE_PURPOSE nPurpose;
        bool bValid;
        const char* strReason;
    } const cases[] = {
        {"server.pem", ZORVA::Network::enumPurposeTlsServer, true, ""},
        {"server.pem", ZORVA::Network::enumPurposeAny, true, ""},
        {"client-bundle.pem", ZORVA::Network::enumPurposeTlsClient, true, ""},
        {"client-bundle.pem", ZORVA::Network::enumPurposeTlsServer, false, "unsuitable certificate purpose"},
        {"ca.pem", ZORVA::Network::enumPurposeAny, true, ""},
        {"chained-full.pem", ZORVA::Network::enumPurposeTlsServer, true, ""},  // through the intermediate it carries
        {"chained.pem", ZORVA::Network::enumPurposeTlsServer, false, "unable to get local issuer certificate"},
        {"untrusted.pem", ZORVA::Network::enumPurposeAny, false, "unable to get local issuer certificate"},
        {"other.pem", ZORVA::Network::enumPurposeAny, false, "self-signed certificate"},
        {"expired.pem", ZORVA::Network::enumPurposeAny, false, "certificate has expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strFile);
        Certificate cert;
        ASSERT_TRUE(cert.LoadFromFile(files.Path(c.strFile).c_str())) << Text(cert.GetLastErrorText());
        ZORVA::DcsString dsIssuer = "left over", dsError;
        EXPECT_EQ(VerifyCertificateChain(cert, dsIssuer, c.nPurpose, &dsError), c.bValid) << Text(dsError);
        if (c.bValid) {
            EXPECT_EQ(Text(dsIssuer), strRoot);
            EXPECT_EQ(Text(dsError), "");
        } else {
            EXPECT_EQ(Text(dsIssuer), "");
            EXPECT_NE(Text(dsError).find(c.strReason), std::string::npos) << Text(dsError);
        }
    }
    Certificate empty;
    ZORVA::DcsString dsIssuer;
    EXPECT_FALSE(VerifyCertificateChain(empty, dsIssuer));

    // A certificate picked from a PKCS#12 file chains like one read from PEM.
    CertificateStore store;
    ASSERT_TRUE(store.LoadPfxFile(files.Path("two.p12").c_str(), "test-only"));
    Certificate picked;
    ASSERT_TRUE(store.FindCertBySubjectCN("zorva-b", picked));
    EXPECT_TRUE(VerifyCertificateChain(picked, dsIssuer, ZORVA::Network::enumPurposeTlsClient));
    EXPECT_EQ(Text(dsIssuer), strRoot);
}
