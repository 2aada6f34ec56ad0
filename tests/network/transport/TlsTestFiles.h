#pragma once
// Certificates of the TLS tests, made once per test program by the openssl tool in a
// temporary folder (removed at exit): a test CA (trusted through SSL_CERT_FILE, set
// here before any TLS context exists), an intermediate CA, other CAs nobody trusts,
// server and client certificates, a wrong name, an expired one, PKCS#12 files and
// files that must be refused. EC P-256 keys but for one short RSA key. No credential here serves
// anything but these throw-away files.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TransportTestSupport.h"

namespace TransportTest {

struct TlsFiles {
    bool bReady = false;
    std::string strLog;
    std::string dir;
    std::string Path(const char* strName) const { return dir + "/" + strName; }
};

inline const char* TlsScript()
{
    return R"SH(set -e
key() { [ -f "$1.key" ] || openssl ecparam -name prime256v1 -genkey -noout -out "$1.key"; }
# leaf NAME CN SAN EKU ISSUER [KEY]
leaf() {
  k=${6:-$1}; key "$k"
  openssl req -new -key "$k.key" -subj "/CN=$2" -out "$1.csr"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\nsubjectAltName=%s\n' "$4" "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$5.pem" -CAkey "$5.key" -CAcreateserial -days 30 -extfile "$1.ext" -out "$1.pem"
  cat "$1.pem" "$k.key" > "$1-bundle.pem"
}
SAN='DNS:localhost,IP:127.0.0.1,IP:::1'
key ca
openssl req -x509 -new -key ca.key -utf8 -subj '/CN=Zorva Test CA/O=Zorva, Test/L=Zürich' -days 30 \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -out ca.pem
key other
openssl req -x509 -new -key other.key -subj '/CN=Other Test CA' -days 30 \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -out other.pem
key inter
openssl req -new -key inter.key -subj '/CN=Zorva Intermediate CA' -out inter.csr
printf 'basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n' > inter.ext
openssl x509 -req -in inter.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 -extfile inter.ext -out inter.pem

leaf server localhost "$SAN" serverAuth ca
leaf wrong wrong.example DNS:wrong.example serverAuth ca
leaf untrusted localhost "$SAN" serverAuth,clientAuth other
leaf client zorva-client email:client@example.invalid clientAuth ca
leaf chained localhost "$SAN" serverAuth inter
cat chained.pem inter.pem chained.key > chained-full.pem
leaf a zorva-a "$SAN" serverAuth,clientAuth ca
leaf b zorva-b "$SAN" serverAuth,clientAuth ca a
leaf c zorva-c "$SAN" serverAuth,clientAuth ca
# An RSA key too short for OpenSSL's default security level.
openssl genrsa -out weak.key 768
leaf weak localhost "$SAN" serverAuth ca

# A CA outside the trust store with a server and a client of its own; the server's
# PKCS#12 file holds that CA. Servers whose file holds no root: one whose root is trusted
# (through the intermediate), one whose root is nowhere.
key own
openssl req -x509 -new -key own.key -subj '/CN=Zorva Own CA' -days 30 \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -out own.pem
leaf ownserver localhost "$SAN" serverAuth own
leaf ownclient zorva-own-client email:own@example.invalid clientAuth own
openssl pkcs12 -export -inkey ownserver.key -in ownserver.pem -certfile own.pem -passout pass:test-only -out own.p12
openssl pkcs12 -export -inkey chained.key -in chained.pem -certfile inter.pem -passout pass:test-only -out chained.p12
openssl pkcs12 -export -inkey untrusted.key -in untrusted.pem -passout pass:test-only -out rootless.p12

# Expired: a validity period in the past, signed by the test CA.
mkdir -p db && : > db/index.txt && openssl rand -hex 8 > db/serial
cat > ca.cnf <<'EOF'
[ca]
default_ca = zca
[zca]
database = db/index.txt
new_certs_dir = db
serial = db/serial
default_md = sha256
policy = pol
unique_subject = no
copy_extensions = copy
[pol]
commonName = supplied
EOF
key expired
openssl req -new -key expired.key -subj '/CN=localhost' -addext "subjectAltName=$SAN" \
  -addext extendedKeyUsage=serverAuth,clientAuth -addext basicConstraints=CA:FALSE -out expired.csr
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in expired.csr \
  -startdate 20200101000000Z -enddate 20200201000000Z -out expired.pem
cat expired.pem expired.key > expired-bundle.pem

# PKCS#12: zorva-a with its key, zorva-b with the same key, zorva-c without its key, the CA.
cat b.pem c.pem ca.pem > two-extra.pem
openssl pkcs12 -export -inkey a.key -in a.pem -certfile two-extra.pem -passout pass:test-only -out two.p12
openssl pkcs12 -export -inkey client.key -in client.pem -passout pass: -out nopass.p12
openssl pkcs12 -export -nokeys -in c.pem -certfile ca.pem -passout pass:test-only -out certs-only.p12

# Files to refuse.
openssl ec -in client.key -aes256 -passout pass:test-only -out client-enc.key
cat client.pem client-enc.key > encrypted-bundle.pem
cat client.pem c.key > mismatch.pem
openssl x509 -in client.pem -outform DER -out client.der
echo 'not a certificate' > garbage.pem
)SH";
}

// The files, made on first use; SSL_CERT_FILE then names the test CA.
inline const TlsFiles& TlsTestFiles()
{
    static TlsFiles files = [] {
        TlsFiles f;
        char name[] = "/tmp/zorva_transport_XXXXXX";
        if (!::mkdtemp(name)) {
            f.strLog = "mkdtemp failed";
            return f;
        }
        f.dir = name;
        {
            std::ofstream script(f.Path("make.sh"));
            script << TlsScript();
        }
        const std::string strCommand = "cd '" + f.dir + "' && sh make.sh > make.log 2>&1";
        f.bReady = std::system(strCommand.c_str()) == 0;
        f.strLog = ReadFile(f.Path("make.log"));
        // Trust: the test CA only (the system folder stays, but nothing here chains to it).
        setenv("SSL_CERT_FILE", f.Path("ca.pem").c_str(), 1);
        static std::string strRemove = "rm -rf '" + f.dir + "'";
        std::atexit([] {
            if (std::system(strRemove.c_str()) != 0) {
                // left behind in /tmp
            }
        });
        return f;
    }();
    return files;
}

#define ZORVA_REQUIRE_TLS_FILES()                                                       \
    const ::TransportTest::TlsFiles& files = ::TransportTest::TlsTestFiles();          \
    ASSERT_TRUE(files.bReady) << "openssl could not make the test certificates:\n" << files.strLog

}  // namespace TransportTest
