// The About window (TForm3): the program's name and version, credits and its web pages.
#pragma once
#include <QDialog>
#include <functional>

#include "settings/language_texts.h"

class QLabel;

namespace tavrix::ui {

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  // openLink opens an address in the browser.
  AboutWindow(const LanguageTexts& texts, std::function<void(const QString&)> openLink, QWidget* parent = nullptr);
  void ApplyTexts();

 private:
  const LanguageTexts& texts_;
  QLabel* credits_;
};

}  // namespace tavrix::ui
