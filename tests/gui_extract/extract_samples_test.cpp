// The other samples through the window: the encrypted installer with and without its
// password, the split installer whole and with a slice missing.
#include <QLineEdit>
#include <QTableView>

#include "extract_window_fixture.h"

namespace tavrix::test {
namespace {

std::string SampleFolder(const std::string& sample) {
  return (fs::path(TAVRIX_SOURCE_DIR) / "samples" / sample / "files" / "{app}").string();
}

struct SampleCase {
  const char* name;
  const char* installer;     // in the built samples
  const char* source;        // the sample's source folder
  const char* password;      // nullptr: the field is left empty
  const char* missingSlice;  // a slice removed from a copy of the set, or nullptr
  const char* failureKey;    // the unpacker failure the run must end in, or nullptr
};

class Samples : public ExtractWindowTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(Samples, ExtractTheirAppFolderOrEndInTheFailure) {
  const SampleCase& c = GetParam();
  std::string installer = std::string(TAVRIX_SAMPLES_DIR) + "/" + c.installer;
  if (c.missingSlice) {
    for (const auto& entry : fs::directory_iterator(TAVRIX_SAMPLES_DIR))
      if (entry.path().filename().string().rfind("split-", 0) == 0)
        fs::copy_file(entry.path(), temp_ + entry.path().filename().string());
    fs::remove(temp_ + c.missingSlice);
    installer = temp_ + c.installer;
  }
  ui::MainWindow& w = StartOn(installer);
  ASSERT_TRUE(ExtractWithButton([&] {
    Control<QRadioButton>("RadioButton3")->setChecked(true);
    auto* password = Control<QLineEdit>("Edit1");
    if (std::string(c.name).rfind("Encrypted", 0) == 0) {
      EXPECT_TRUE(password->isEnabled());
    }
    if (password->isEnabled()) password->setText(c.password ? c.password : "");
  }));
  if (!c.failureKey) {
    EXPECT_EQ(FilesBelow(out_), FilesBelow(SampleFolder(c.source)));
    ASSERT_NE(messages_.Report(), nullptr);
    EXPECT_EQ(messages_.shown.size(), 1u);
  } else {
    EXPECT_EQ(messages_.Report(), nullptr);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown.front().text.rfind(w.Texts().Get(c.failureKey), 0), 0u) << messages_.shown.front().text;
    EXPECT_EQ(w.Extraction()->LastJob().outcome, RunOutcome::Failed);
  }
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_TRUE(w.ListView()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Samples,
    ::testing::Values(SampleCase{"EncryptedWithPassword", "encrypted.exe", "encrypted", "tavrix-sample", nullptr, nullptr},
                      SampleCase{"EncryptedWithoutPassword", "encrypted.exe", "encrypted", nullptr, nullptr, "Msg59"},
                      SampleCase{"Split", "split-0.bin", "split", nullptr, nullptr, nullptr},
                      SampleCase{"SplitWithASliceMissing", "split-0.bin", "split", nullptr, "split-2.bin", "Msg53"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix::test
