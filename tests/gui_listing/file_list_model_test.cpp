#include <gtest/gtest.h>

#include <QApplication>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "contents/file_list.h"
#include "contents/listing_parser.h"
#include "contents/type_icon_index.h"
#include "contents/ui/file_list_model.h"
#include "contents/ui/file_row_delegate.h"
#include "settings/contrast.h"
#include "contents/ui/file_type_icons.h"
#include "support/dark_palette.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

using namespace tavrix;
using tavrix::test::ReadListing;
using namespace tavrix::ui;

namespace {

class FileListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillFileList(ReadListing("normal"), list, icons);
    model = std::make_unique<FileListModel>(list, icons);
    view.setObjectName("ListView1");
    AttachFileListView(&view, model.get());
    view.setItemDelegate(&delegate);
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  QString Text(int row, int column) const { return model->index(row, column).data().toString(); }

  void ClickHeader(int column) {
    QHeaderView* header = view.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  QColor PixelInRow(int row, int column) {
    const QRect cell = view.visualRect(model->index(row, column));
    const QImage image = view.viewport()->grab().toImage();
    return image.pixelColor(cell.right() - 2, cell.top() + 2);
  }

  FileList list;
  TypeIconIndex icons;
  std::unique_ptr<FileListModel> model;
  FileRowDelegate delegate;
  QTableView view;
};

}  // namespace

TEST_F(FileListViewTest, ShowsTheListingInFourAlignedColumns) {
  ASSERT_EQ(model->rowCount(), 7);
  ASSERT_EQ(model->columnCount(), 4);
  EXPECT_EQ(Text(0, 0), "{app}\\");
  EXPECT_EQ(Text(0, 1), "readme.txt");
  EXPECT_EQ(Text(0, 2), "12.06 KB");
  EXPECT_EQ(Text(0, 3), "2015.03.01 10:20");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Size");
  const int alignments[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(model->index(0, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              alignments[column]);
  }
  EXPECT_FALSE(model->index(7, 0).data().isValid());
}

TEST_F(FileListViewTest, HeaderClicksSortAscendingDescendingAscending) {
  ClickHeader(ColumnName);
  EXPECT_EQ(Text(0, 1), "LICENSE");
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  ClickHeader(ColumnName);
  EXPECT_EQ(Text(0, 1), "tool.exe.txt");
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  ClickHeader(ColumnSize);
  EXPECT_EQ(Text(0, 1), "LICENSE");  // 0 bytes
  EXPECT_EQ(Text(6, 1), "helper.dll");
  ClickHeader(ColumnName);
  EXPECT_EQ(Text(0, 1), "LICENSE");
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), ColumnName);
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(FileListViewTest, SortingClearsTheSelection) {
  view.selectRow(2);
  ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
  ClickHeader(ColumnDate);
  EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
  EXPECT_EQ(Text(0, 3), "2009.12.31 23:59");
}

TEST_F(FileListViewTest, NewUnitRepaintsSizesAndCaptionWithoutReset) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
  view.selectRow(1);
  model->SetUnit(SizeUnit::KB);
  EXPECT_EQ(Text(1, 2), "1992");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Size (KB)");
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);  // selection survives
}

TEST_F(FileListViewTest, RowsReadAsEmptyWhileTheListIsRefilled) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  list.BeginUpdate();
  list.Clear();
  EXPECT_EQ(model->rowCount(), 7);  // the view learns of it when the bracket closes
  EXPECT_FALSE(model->index(5, 0).data().isValid());
  view.viewport()->repaint();  // painting stale rows must not touch the emptied list
  FillFileList(ReadListing("embedded"), list, icons);
  list.EndUpdate();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model->rowCount(), 6);
  EXPECT_EQ(Text(2, 1), "CompiledCode.bin");
}

struct TypeAheadCase {
  int current;
  const char* typed;
  int expected;
};

class TypeAheadTest : public FileListViewTest, public ::testing::WithParamInterface<TypeAheadCase> {};

TEST_P(TypeAheadTest, JumpsToTheNextRowWhosePathBeginsWithTheTypedText) {
  view.setFocus();
  view.setCurrentIndex(model->index(GetParam().current, 0));
  view.keyboardSearch(GetParam().typed);
  EXPECT_EQ(view.currentIndex().row(), GetParam().expected);
}

// Paths in listing order: {app}\ {tmp}\ \ {app}in\ {app}in\data\ {app}in\ {app}\ .
INSTANTIATE_TEST_SUITE_P(Cases, TypeAheadTest,
                         ::testing::Values(TypeAheadCase{0, "{TM", 1}, TypeAheadCase{3, "\\", 2},
                                           TypeAheadCase{0, "{app}\\bin\\d", 4}, TypeAheadCase{2, "{sys}", 2}));

TEST_F(FileListViewTest, IconsAreFetchedOncePerExtension) {
  const QVariant first = model->index(0, 0).data(Qt::DecorationRole);
  ASSERT_TRUE(first.canConvert<QIcon>());
  model->index(5, 0).data(Qt::DecorationRole);  // also .txt
  view.viewport()->repaint();
  for (int row = 0; row < model->rowCount(); ++row) model->index(row, 0).data(Qt::DecorationRole);
  EXPECT_EQ(model->IconFetchCount(), 6);  // .txt .dll .iss .exe .bin and none
  EXPECT_FALSE(model->index(0, 1).data(Qt::DecorationRole).isValid());
}

TEST_F(FileListViewTest, PaintsBundledAndSelectionModeRowsInTheirColours) {
  FileRowColors colors;
  colors.bundledBackground = QColor(10, 200, 30);
  colors.selectionMode = QColor(200, 20, 200);
  delegate.SetColors(colors);
  list.SetBundled(3, BundledState::Bundled);
  list.SetEncryption(0, EncryptionState::Encrypted);
  EXPECT_EQ(PixelInRow(3, 1), colors.bundledBackground);

  delegate.SetSelectionMode(true);
  view.selectRow(4);
  EXPECT_EQ(PixelInRow(4, 1), colors.selectionMode);
  EXPECT_NE(PixelInRow(5, 1), colors.selectionMode);
}

namespace {

double Contrast(const QColor& a, const QColor& b) {
  return ContrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

// The strongest contrast any pixel of the cell's text has on the cell's background.
double TextContrast(QTableView& view, const QModelIndex& index) {
  const QRect cell = view.visualRect(index);
  const QImage image = view.viewport()->grab().toImage();
  const QColor background = image.pixelColor(cell.right() - 1, cell.top() + 1);
  double best = 1;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) best = std::max(best, Contrast(image.pixelColor(x, y), background));
  return best;
}

}  // namespace

// On a dark palette the marked rows keep readable text: the encrypted colour (purple by
// default), the green of a running test and the text on the light bundled background.
TEST_F(FileListViewTest, MarkedRowsStayReadableOnADarkPalette) {
  const test::DarkPaletteScope dark;
  FileRowColors colors;
  colors.encrypted = QColor(0x80, 0x00, 0x80);
  delegate.SetColors(colors);
  list.SetEncryption(0, EncryptionState::Encrypted);
  list.SetEncryption(1, EncryptionState::Testing);
  list.SetBundled(3, BundledState::Bundled);
  view.viewport()->repaint();
  for (int row : {0, 1, 3}) EXPECT_GE(TextContrast(view, model->index(row, 1)), kReadableContrast) << row;
}

// The Name column takes the width the others leave, so the columns fill the list however
// wide the window; the others keep the widths they were given.
TEST_F(FileListViewTest, NameColumnFillsTheWidthTheOthersLeave) {
  QHeaderView* header = view.horizontalHeader();
  for (int column : {0, 2, 3}) header->resizeSection(column, 100);
  for (int width : {700, 1100, 500}) {
    view.resize(width, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->length(), view.viewport()->width()) << width;
    for (int column : {0, 2, 3}) EXPECT_EQ(header->sectionSize(column), 100) << width;
  }
}

namespace {

// A one-size icon theme in folder holding an icon of one colour for each given name.
void WriteIconTheme(const std::filesystem::path& folder, const std::vector<std::pair<QString, QColor>>& icons) {
  const auto theme = folder / "tavrixtest";
  std::filesystem::create_directories(theme / "16x16/mimetypes");
  test::WriteFile(theme / "index.theme",
                  "[Icon Theme]\nName=tavrixtest\nDirectories=16x16/mimetypes\n\n"
                  "[16x16/mimetypes]\nSize=16\nType=Fixed\n");
  for (const auto& [name, colour] : icons) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(QString::fromStdString((theme / "16x16/mimetypes").string()) + "/" + name + ".png");
  }
}

QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

// The theme's icon for the type, else for its generic kind, else the plain file icon; one
// look-up per type, shared by its extensions.
TEST(FileTypeIconsTest, ThemeIconByTypeElseGenericElseThePlainFile) {
  const test::TempFolder folder;
  WriteIconTheme(folder.Dir(), {{"text-plain", Qt::red}, {"text-x-generic", Qt::green}});
  const QStringList paths = QIcon::themeSearchPaths();
  const QString name = QIcon::themeName();
  QIcon::setThemeSearchPaths({QString::fromStdString(folder.Dir().string())});
  QIcon::setThemeName("tavrixtest");

  FileTypeIcons icons;
  EXPECT_EQ(Picture(icons.IconFor(".txt")).pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(Picture(icons.IconFor(".c")).pixelColor(8, 8), QColor(Qt::green));  // text/x-csrc: generic
  EXPECT_EQ(Picture(icons.IconFor(".zzqx")), Picture(QFileIconProvider().icon(QAbstractFileIconProvider::File)));
  EXPECT_EQ(icons.IconFor(".htm").cacheKey(), icons.IconFor(".html").cacheKey());
  EXPECT_EQ(icons.FetchCount(), 5);

  QIcon::setThemeName(name);
  QIcon::setThemeSearchPaths(paths);
}

// Dates as listed by default; in the locale's short format when chosen, the order staying
// chronological.
TEST_F(FileListViewTest, DatesInTheLocalesFormatOnRequest) {
  const std::string listed = list.DateText(0);  // yyyy.mm.dd hh:mm
  EXPECT_EQ(Text(0, ColumnDate).toStdString(), listed);
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  model->SetLocaleDates(true);
  EXPECT_EQ(changed.count(), 1);
  const std::string german = listed.substr(8, 2) + "." + listed.substr(5, 2) + "." + listed.substr(2, 2) + listed.substr(10);
  EXPECT_EQ(Text(0, ColumnDate).toStdString(), german);
  model->SetLocaleDates(false);
  EXPECT_EQ(Text(0, ColumnDate).toStdString(), listed);
  QLocale::setDefault(previous);
}
