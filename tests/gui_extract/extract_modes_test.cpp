// Extraction of the demo installer from the window in each mode of the Extract dialog,
// checked byte for byte against the sample's own files.
#include <QItemSelectionModel>
#include <QTableView>

#include "contents/ui/file_list_model.h"
#include "extract_window_fixture.h"

namespace tavrix::test {
namespace {

using Files = std::map<std::string, std::string>;

// Reads the bytes of one of the demo sample's own files, with the path given relative to
// samples/demo/files, such as "{app}/license.txt".
std::string DemoSource(const std::string& path) {
  const fs::path samples = fs::path(TAVRIX_SOURCE_DIR) / "samples";
  return ReadBytes((samples / "demo" / "files" / path).string());
}

// Relative path in the output -> path of the sample file it must equal.
Files Expect(const std::map<std::string, std::string>& layout) {
  Files files;
  // Each output path gets the bytes of its source file, so two outputs can share one source, as
  // "{app}/license.txt" and "{app}/docs/license.txt" do in kApp.
  for (const auto& [path, source] : layout) files[path] = DemoSource(source);
  return files;
}

const std::map<std::string, std::string> kApp = {
    {"{app}/DemoApp.exe", "{app}/DemoApp.exe"},         {"{app}/readme_en.txt", "{app}/readme_en.txt"},
    {"{app}/readme_ru.txt", "{app}/readme_ru.txt"},     {"{app}/license.txt", "{app}/license.txt"},
    {"{app}/docs/license.txt", "{app}/license.txt"},    {"{app}/docs/manual.txt", "{app}/docs/manual.txt"},
    {"{app}/config.ini", "{app}/config.ini"}};
// Files in the other folders, which only the AllFiles mode and the language variants of
// RadioButton1 expect.
const std::map<std::string, std::string> kOthers = {
    {"{sys}/demohelper.dll", "{sys}/demohelper.dll"},
    {"{tmp}/setuphelper.dll", "{tmp}/setuphelper.dll"},
    {"{cf}/TavrixDemo/shared.dat", "{cf}/TavrixDemo/shared.dat"}};

// Returns a copy of a with b's entries added; on a shared key, b's source wins.
std::map<std::string, std::string> Join(std::map<std::string, std::string> a, const std::map<std::string, std::string>& b) {
  for (const auto& [k, v] : b) a[k] = v;
  return a;
}
// Returns a copy of a without key; a missing key leaves the copy unchanged.
std::map<std::string, std::string> Without(std::map<std::string, std::string> a, const std::string& key) {
  a.erase(key);
  return a;
}
std::map<std::string, std::string> StripApp(const std::map<std::string, std::string>& a) {
  std::map<std::string, std::string> out;
  // Drops the first six characters, the length of "{app}/", so "{app}/docs/manual.txt" becomes
  // "docs/manual.txt"; the shown callers pass only maps whose keys all start with "{app}/".
  for (const auto& [k, v] : a) out[k.substr(6)] = v;
  return out;
}

struct ModeCase {
  const char* name;
  const char* radio;     // RadioButton1..3
  const char* language;  // nullptr: language option off
  // File names matched against each list row's Name; every matching row is selected, and an empty
  // list selects none.
  std::vector<std::string> selectNames;
  // Output path to sample path, turned into expected bytes by Expect.
  std::map<std::string, std::string> expected;
};

class DemoModes : public ExtractWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DemoModes, GiveExactlyTheListedFilesByteForByte) {
  const ModeCase& c = GetParam();
  ui::MainWindow& w = StartOn(kDemo);
  for (std::size_t row = 0; row < w.Files().Count(); ++row)
    for (const std::string& name : c.selectNames)
      if (w.Files().Name(row) == name)
        w.ListView()->selectionModel()->select(w.ListView()->model()->index(static_cast<int>(row), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);

  ASSERT_TRUE(ExtractWithButton([&] {
    Control<QRadioButton>(c.radio)->setChecked(true);
    auto* withLanguage = Control<QCheckBox>("CheckBox1");
    // The language box is ticked only when the case names a language, and the language combo is
    // set only then.
    withLanguage->setChecked(c.language != nullptr);
    if (c.language) Control<QComboBox>("ComboBox3")->setCurrentText(c.language);
  }));

  Files files = FilesBelow(out_);
  // Extracting the whole installer also gives its script, as the unpacker writes it.
  const bool whole = std::string(c.radio) == "RadioButton1" && !c.language;
  EXPECT_EQ(files.erase("install_script.iss"), whole ? 1u : 0u);
  EXPECT_EQ(files, Expect(c.expected));
  const MessageRequest* report = messages_.Report();
  ASSERT_NE(report, nullptr);
  // rfind at position 0 is a prefix test, so the report must begin with the Msg17 text.
  EXPECT_EQ(report->text.rfind(w.Texts().Get("Msg17"), 0), 0u) << report->text;
  // The report must be the only message shown.
  EXPECT_EQ(messages_.shown.size(), 1u) << messages_.shown.front().text;
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "FilesList.txt"));
  EXPECT_TRUE(opened_.empty());
  // The window is back: Extract instead of Stop, the list usable, status ready.
  EXPECT_TRUE(w.Menus().extractAction->isVisible());
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
  EXPECT_TRUE(w.ListView()->isEnabled());
}

// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Demo, DemoModes,
    ::testing::Values(
        ModeCase{"AllFiles", "RadioButton1", nullptr, {}, Join(kApp, kOthers)},
        ModeCase{"SelectedFiles", "RadioButton2", nullptr, {"manual.txt", "demohelper.dll"},
                 {{"{app}/docs/manual.txt", "{app}/docs/manual.txt"}, {"{sys}/demohelper.dll", "{sys}/demohelper.dll"}}},
        ModeCase{"AppOnly", "RadioButton3", nullptr, {}, StripApp(kApp)},
        // A chosen language keeps that language's files and gives them their DestName.
        ModeCase{"AllFilesEnglish", "RadioButton1", "en", {},
                 Join(Join(Without(Without(kApp, "{app}/readme_en.txt"), "{app}/readme_ru.txt"),
                           {{"{app}/readme.txt", "{app}/readme_en.txt"}}), kOthers)},
        ModeCase{"AllFilesRussian", "RadioButton1", "ru", {},
                 Join(Join(Without(Without(kApp, "{app}/readme_en.txt"), "{app}/readme_ru.txt"),
                           {{"{app}/readme.txt", "{app}/readme_ru.txt"}}), kOthers)},
        ModeCase{"AppOnlyRussian", "RadioButton3", "ru", {},
                 StripApp(Join(Without(Without(kApp, "{app}/readme_en.txt"), "{app}/readme_ru.txt"),
                               {{"{app}/readme.txt", "{app}/readme_ru.txt"}}))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtractWindowTest, CtrlEAndTheContextMenuOpenTheDialogToo) {
  ui::MainWindow& w = StartOn(kDemo);
  ASSERT_TRUE(Extract([&] { w.Menus().extractEntries->trigger(); }));
  // 11 is the 7 kApp files, the 3 kOthers files and install_script.iss.
  EXPECT_EQ(FilesBelow(out_).size(), 11u);  // with install_script.iss
  EXPECT_EQ(folderNameShown_, "Tavrix Demo");  // the script's first folder-name suggestion
  // Cleared so that the second count sees only the second extraction's files.
  fs::remove_all(out_);
  w.ListView()->setFocus();
  // The key goes to the list, which has just been given focus.
  ASSERT_TRUE(Extract([&] { QTest::keyClick(w.ListView(), Qt::Key_E, Qt::ControlModifier); }));
  EXPECT_EQ(FilesBelow(out_).size(), 11u);
}

}  // namespace
}  // namespace tavrix::test
