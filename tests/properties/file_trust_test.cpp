/*
 * Checks the trust codes and texts that CheckAuthenticode, VerifyFileTrust and SignatureResultText
 * give for executables signed during suite setup. SetUpTestSuite makes a test root, a foreign
 * root, leaf, expired, server-only and timestamping certificates. It signs one copy of a small
 * unsigned executable per case with osslsigncode, then derives tampered, re-checksummed, appended
 * and table-moved variants from the signed copy. All files live in one temp folder shared by every
 * test and removed after the last one. The tests pass the test root as the trust anchor, except
 * where the system store is meant.
 */
#include "properties/file_trust.h"
#include "properties/signature_check.h"
#include "properties/certificate_table.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <map>

#include "support/pe_builder.h"
#include "support/test_data.h"
#include "test_certificates.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using testing::CertificatePlan;
using testing::MakeCertificate;
using testing::TestCertificate;

// Signs one small executable per case with certificates made for the run.
class SignedFiles : public ::testing::Test {
 protected:
  // Runs once before the suite's tests; every file the tests open is made here.
  static void SetUpTestSuite() {
    temp_ = std::make_unique<test::TempFolder>();
    folder_ = temp_->Dir();
    const fs::path unsigned_ = folder_ / "unsigned.exe";
    testing::WriteBytes(unsigned_, testing::BuildPeWithComments("Inno Setup"));

    // The plan fields are the common name, the start and end of validity in days from now, and the
    // authority flag. The root is valid from ten days ago for 3650 days.
    const TestCertificate root = MakeCertificate({"Tavrix Test Root", -10, 3650, true}, nullptr);
    const TestCertificate otherRoot = MakeCertificate({"Unknown Root", -10, 3650, true}, nullptr);
    const TestCertificate signer = MakeCertificate({"Tavrix Signer"}, &root);
    // Valid from 30 days ago until 2 days ago, so it is expired now. It was still valid ten days
    // ago, the time given to the timestamps.
    const TestCertificate expired = MakeCertificate({"Expired Signer", -30, -2}, &root);
    // Its only extended usage is serverAuth, so it is not valid for code signing.
    const TestCertificate serverOnly = MakeCertificate({"Server", -1, 365, false, "serverAuth"}, &root);
    // Chains to the foreign root, which is never among the anchors passed.
    const TestCertificate stranger = MakeCertificate({"Stranger"}, &otherRoot);
    testing::WritePem(folder_ / "root.pem", {&root});

    // Valid from 40 days ago, which covers the timestamp time ten days back.
    const TestCertificate timestamper =
        MakeCertificate({"Tavrix Timestamps", -40, 365, false, "critical,timeStamping"}, &root);
    testing::WritePem(folder_ / "tsa.pem", {&timestamper, &root});
    testing::WriteKey(folder_ / "tsa.key", timestamper);
    // Seconds since the epoch ten days ago: now minus 10 × 86400.
    const std::string tenDaysAgo = std::to_string(std::time(nullptr) - 10 * 86400);
    const std::string timestamp = "-TSA-certs '" + (folder_ / "tsa.pem").string() + "' -TSA-key '" +
                                  (folder_ / "tsa.key").string() + "' -TSA-time " + tenDaysAgo;

    // Writes the chain and the leaf key beside the output, then signs the unsigned copy into
    // name.exe.
    auto sign = [&](const std::string& name, const TestCertificate& leaf,
                    std::initializer_list<const TestCertificate*> chain, const std::string& options = "") {
      testing::WritePem(folder_ / (name + ".pem"), chain);
      testing::WriteKey(folder_ / (name + ".key"), leaf);
      ASSERT_TRUE(testing::SignWithOsslsigncode(folder_ / (name + ".pem"), folder_ / (name + ".key"),
                                                unsigned_, folder_ / (name + ".exe"), options))
          << name;
    };
    sign("expired-timestamped", expired, {&expired, &root}, timestamp);
    const TestCertificate foreignTimestamper =
        MakeCertificate({"Foreign Timestamps", -40, 365, false, "critical,timeStamping"}, &otherRoot);
    testing::WritePem(folder_ / "foreign-tsa.pem", {&foreignTimestamper, &otherRoot});
    testing::WriteKey(folder_ / "foreign-tsa.key", foreignTimestamper);
    // Same expired signer, but timestamped under the foreign root. That timestamp cannot be
    // verified, so the check stays at the current time.
    sign("expired-foreign-timestamp", expired, {&expired, &root},
         "-TSA-certs '" + (folder_ / "foreign-tsa.pem").string() + "' -TSA-key '" +
             (folder_ / "foreign-tsa.key").string() + "' -TSA-time " + tenDaysAgo);
    sign("signed", signer, {&signer, &root});
    sign("expired", expired, {&expired, &root});
    sign("unknown-root", stranger, {&stranger, &otherRoot});
    // The chain holds only the leaf, so its issuer cannot be found and the result is a chaining
    // error.
    sign("no-issuer", stranger, {&stranger});
    sign("server-only", serverOnly, {&serverOnly, &root});

    std::string bytes = test::ReadWholeFile(folder_ / "signed.exe");
    std::string tampered = bytes;
    // One bit flipped inside the signed image makes the computed digest differ from the signed
    // one.
    tampered[0x210] ^= 0x01;
    testing::WriteBytes(folder_ / "tampered.exe", tampered);
    std::string rechecked = bytes;
    rechecked[0x40 + 24 + 64] ^= 0x5A;  // the checksum field, outside the digest
    testing::WriteBytes(folder_ / "checksum-changed.exe", rechecked);
    std::string appended = bytes + "trailing bytes after the signature";
    testing::WriteBytes(folder_ / "appended.exe", appended);
    // The table moved inside the image, the bytes it followed now after it: the digest
    // still covers the same bytes in the same order, but the table no longer ends the file.
    MemorySource source(bytes);
    const CertificateTable table = ReadCertificateTable(source);
    const std::size_t at = 0x200, tableAt = std::size_t(table.tableOffset);
    // Cuts the signed file at 0x200 and at the table offset and rejoins the pieces: the head, then
    // the table through the end of the file, then the bytes that lay between.
    std::string moved = bytes.substr(0, at) + bytes.substr(tableAt) + bytes.substr(at, tableAt - at);
    // Points the security directory entry's offset field at the table's new place, 0x200.
    testing::pe_detail::SetU32(moved, std::size_t(table.entryOffset), std::uint32_t(at));
    testing::WriteBytes(folder_ / "table-moved.exe", moved);
  }
  static void TearDownTestSuite() { temp_.reset(); }

  static std::string Path(const std::string& name) { return (folder_ / name).string(); }
  // Only the test root file is given as an anchor; the second field stays empty.
  static TrustAnchors TestRoot() { return {Path("root.pem"), ""}; }

  static std::unique_ptr<test::TempFolder> temp_;  // the suite's certificates and files
  static fs::path folder_;
};
std::unique_ptr<test::TempFolder> SignedFiles::temp_;
fs::path SignedFiles::folder_;

TEST_F(SignedFiles, CodesFollowSignatureAndChain) {
  // The checksum field lies outside the digest, so changing it keeps the file trusted. A PEM file
  // is not an executable, so its form is unknown.
  const std::map<std::string, std::int32_t> cases = {
      {"signed.exe", trust::kTrusted},
      {"checksum-changed.exe", trust::kTrusted},
      {"unsigned.exe", trust::kNoSignature},
      {"tampered.exe", trust::kBadDigest},
      {"appended.exe", trust::kBadDigest},
      {"table-moved.exe", trust::kBadDigest},
      {"expired.exe", trust::kExpired},
      {"unknown-root.exe", trust::kUntrustedRoot},
      {"no-issuer.exe", trust::kChaining},
      {"server-only.exe", trust::kWrongUsage},
      {"root.pem", trust::kSubjectFormUnknown},
  };
  for (const auto& [name, expected] : cases) {
    FileSource file(Path(name));
    EXPECT_EQ(CheckAuthenticode(file, true, TestRoot()), expected) << name;
  }
}

// Signed ten days ago, while the certificate was valid; it expired since.
TEST_F(SignedFiles, AVerifiedTimestampMovesTheCheckToTheSigningTimeUnlessLifetimeSigning) {
  FileSource file(Path("expired-timestamped.exe"));
  // The second argument false lets a verified timestamp set the check time. With true the current
  // time applies and the certificate is expired.
  EXPECT_EQ(CheckAuthenticode(file, false, TestRoot()), trust::kTrusted);
  EXPECT_EQ(CheckAuthenticode(file, true, TestRoot()), trust::kExpired);
  // No timestamp, or one from the foreign root, leaves the check at the current time.
  for (const char* name : {"expired.exe", "expired-foreign-timestamp.exe"}) {
    FileSource other(Path(name));
    EXPECT_EQ(CheckAuthenticode(other, false, TestRoot()), trust::kExpired) << name;
  }
}

TEST_F(SignedFiles, TheSystemStoreDoesNotTrustATestRoot) {
  FileSource file(Path("signed.exe"));
  // No anchors are passed, and the root made at run time is not among the system's roots.
  EXPECT_NE(CheckAuthenticode(file, true, {}), trust::kTrusted);
}

TEST_F(SignedFiles, ResultsCarryTheLanguageTexts) {
  LanguageTexts texts;
  // Only this key is overridden; every other case expects the default text.
  texts.Set("PropertiesLbl15", "Nicht signiert");
  struct Case {
    std::string file;
    std::int32_t code;
    std::string text;
  };
  const Case cases[] = {
      {"signed.exe", trust::kTrusted, "Trusted"},
      {"unsigned.exe", trust::kNoSignature, "Nicht signiert"},
      {"tampered.exe", trust::kBadDigest, "Digital signature of the object did not verify (code has been modified)"},
      {"expired.exe", trust::kExpired, "Signed but certificate expired"},
      {"unknown-root.exe", trust::kUntrustedRoot, "Signed but certificate root not trusted"},
      {"server-only.exe", trust::kWrongUsage,
       "Error: The certificate is not valid for the requested usage. [-2,146,762,480]"},
      {"gone.exe", trust::kNoCheck, "File not found"},
  };
  for (const Case& c : cases) {
    const TrustResult result = VerifyFileTrust(Path(c.file), false, true, texts, TestRoot());
    EXPECT_EQ(result.code, c.code) << c.file;
    EXPECT_EQ(result.text, c.text) << c.file;
  }
}

// Digits are grouped in threes from the right, with the sign kept before the first group: 1234
// gives 1.234 and -1234567 gives -1.234.567.
TEST(TrustErrorDescription, GroupsDigitsInThreesAfterTheSign) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {5, "[5]"},
      {-123, "[-123]"},
      {1234, "[1.234]"},
      {-1234567, "[-1.234.567]"},
      {std::int32_t(0x80000000u), "[-2.147.483.648]"},
  };
  for (const auto& [code, tail] : cases) {
    const std::string text = TrustErrorDescription(code, ".");
    // Only the bracketed tail is compared; the description before it varies with the code.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << code;
  }
}

TEST_F(SignedFiles, TheErrorNumberTakesTheLocalesSeparator) {
  const LanguageTexts texts;
  // A dot, a no-break space and no separator at all; the empty one runs the digits together, as in
  // [-2146762480].
  for (const std::string separator : {".", "\u00a0", ""}) {
    const std::string expected = "Error: The certificate is not valid for the requested usage. [-2" + separator + "146" +
                                 separator + "762" + separator + "480]";
    EXPECT_EQ(VerifyFileTrust(Path("server-only.exe"), false, true, texts, TestRoot(), separator).text, expected);
    // Both entry points must apply the separator the same way.
    EXPECT_EQ(SignatureResultText(Path("server-only.exe"), texts, TestRoot(), separator), expected);
  }
}

TEST(SignatureResultText, OnlyExecutablesAreCheckedWhateverTheirLetterCase) {
  LanguageTexts texts;
  // Names not ending in .exe, in any letter case, get the PropertiesLbl9 text without a check.
  // SETUP.EXE is checked, and since it is absent it gives File not found.
  EXPECT_EQ(SignatureResultText("/nowhere/setup-0.bin", texts), texts.Get("PropertiesLbl9"));
  EXPECT_EQ(SignatureResultText("/nowhere/setup", texts), texts.Get("PropertiesLbl9"));
  EXPECT_EQ(SignatureResultText("/nowhere/SETUP.EXE", texts), "File not found");
}

}  // namespace
}  // namespace tavrix
