// Throw-away certificate authorities and code-signing certificates made at test time,
// and osslsigncode to sign small executables with them.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tavrix::testing {

// Shared pointers own the OpenSSL objects and free them when the last copy goes, so a returned
// certificate can be copied and used as an issuer later.
struct TestCertificate {
  std::shared_ptr<X509> certificate;
  std::shared_ptr<EVP_PKEY> key;
};

struct CertificatePlan {
  std::string commonName;
  long validFromDays = -1;  // relative to now
  // End of validity in days from now; a negative value gives a certificate that is already
  // expired.
  long validToDays = 365;
  bool authority = false;
  // A null pointer skips the extended usage. Authorities never receive one.
  const char* extendedUsage = "codeSigning";
};

inline void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  // The context links subject and issuer so that the value hash is derived from the certificate
  // itself. No config database is given.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so the local extension is freed here.
  X509_EXTENSION_free(extension);
}

// A certificate signed by issuer, or self-signed when issuer is null.
inline TestCertificate MakeCertificate(const CertificatePlan& plan, const TestCertificate* issuer) {
  // Serials count up from 1 across all calls in the process, giving each certificate made in a run
  // its own number.
  static long serial = 1;
  TestCertificate made{std::shared_ptr<X509>(X509_new(), X509_free),
                       std::shared_ptr<EVP_PKEY>(EVP_RSA_gen(2048), EVP_PKEY_free)};
  X509* cert = made.certificate.get();
  // The value 2 means X.509 version 3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
  // Times are relative to now: -30 gives a notBefore 30 × 86400 seconds in the past.
  X509_gmtime_adj(X509_getm_notBefore(cert), plan.validFromDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), plan.validToDays * 86400);
  X509_set_pubkey(cert, made.key.get());
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(plan.commonName.c_str()), -1, -1, 0);
  // A self-signed certificate is its own issuer: its issuer name equals its subject name, and its
  // own key signs it.
  X509* issuerCert = issuer ? issuer->certificate.get() : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
  AddExtension(cert, issuerCert, NID_basic_constraints, plan.authority ? "critical,CA:TRUE" : "CA:FALSE");
  AddExtension(cert, issuerCert, NID_key_usage,
               plan.authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
  AddExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
  if (!plan.authority && plan.extendedUsage) AddExtension(cert, issuerCert, NID_ext_key_usage, plan.extendedUsage);
  // Signing comes last, because changes made after it would not be covered by the signature.
  X509_sign(cert, issuer ? issuer->key.get() : made.key.get(), EVP_sha256());
  return made;
}

inline void WritePem(const std::filesystem::path& path, std::initializer_list<const TestCertificate*> chain) {
  FILE* out = std::fopen(path.c_str(), "w");
  // Certificates are written in the order given, leaf first in the callers' chains.
  for (const TestCertificate* c : chain) PEM_write_X509(out, c->certificate.get());
  std::fclose(out);
}

inline void WriteKey(const std::filesystem::path& path, const TestCertificate& c) {
  FILE* out = std::fopen(path.c_str(), "w");
  // The key is written unencrypted, with no cipher or passphrase.
  PEM_write_PrivateKey(out, c.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
}

// Signs input with the first certificate of chainPem and its key; true on success.
inline bool SignWithOsslsigncode(const std::filesystem::path& chainPem, const std::filesystem::path& keyPem,
                                 const std::filesystem::path& input, const std::filesystem::path& output,
                                 const std::string& extraOptions = "") {
  // Removes any earlier output so that a stale file from a previous run never stands in for this
  // one.
  std::filesystem::remove(output);
  // Paths are wrapped in single quotes for the shell. extraOptions goes in unquoted, so callers
  // quote their own paths, as the timestamp options do.
  const std::string command = "osslsigncode sign -h sha256 -certs '" + chainPem.string() + "' -key '" +
                              keyPem.string() + "' " + extraOptions + " -in '" + input.string() + "' -out '" + output.string() +
                              "' >/dev/null 2>&1";
  // Success means the shell command exited with status 0; its output is discarded.
  return std::system(command.c_str()) == 0;
}

}  // namespace tavrix::testing
