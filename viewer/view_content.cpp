/*
 * Builds the ViewerContent record for each kind the viewer opens: its highlighter, shown name, and
 * whether the section list or strings list is offered. StatusCaption and SaveOfferFor then switch
 * on that record's kind to give the status bar text and the save dialog's default name and
 * filters. WithExtension fits a chosen save name to the picked filter.
 */
#include "viewer/view_content.h"

#include "core/ascii_text.h"
#include "settings/language_texts.h"

namespace tavrix {

namespace {

// Gives the text from the last dot on, passed through AsciiLower, so "Setup.INI" yields ".ini". It
// gives an empty string when there is no dot or when the dot sits before the last slash or
// backslash, so "conf.d/readme" has no extension.
std::string LowerExtension(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return AsciiLower(std::string_view(name).substr(dot));
}

}  // namespace

ViewerContent ScriptContent(std::string text) {
  return {ViewKind::Script, std::move(text), Highlighter::InnoScript, "install_script.iss", true,
          false};
}

ViewerContent RegistryContent(std::string text) {
  return {ViewKind::Registry, std::move(text), Highlighter::Ini, {}, false, false};
}

ViewerContent IniContent(std::string text) {
  return {ViewKind::Ini, std::move(text), Highlighter::Ini, {}, false, false};
}

ViewerContent CodeContent(std::string text, bool isListing) {
  Highlighter highlighter = Highlighter::Ini;
  // Only listings are checked: text opening with "{" gets Pascal colouring, any other listing gets
  // Assembler. A non-listing message keeps the Ini highlighter.
  if (isListing) highlighter = text.starts_with("{") ? Highlighter::Pascal : Highlighter::Assembler;
  return {ViewKind::Code, std::move(text), highlighter, {}, false, isListing};
}

ViewerContent FileContent(std::string fileName, std::string text) {
  const std::string ext = LowerExtension(fileName);
  Highlighter highlighter = Highlighter::None;
  if (ext == ".ini" || ext == ".reg") highlighter = Highlighter::Ini;
  if (ext == ".iss") highlighter = Highlighter::InnoScript;
  // The full name, folders included, is kept for the caption. Only ".iss" turns on the section
  // list, and no file view offers the strings list.
  return {ViewKind::File, std::move(text), highlighter, std::move(fileName), ext == ".iss", false};
}

// Registry, Ini and Code share text ViewerSbt6 with a bracketed tag; Script and File use
// ViewerSbt7 followed by a name. None, or any other value, falls through to an empty caption.
std::string StatusCaption(const ViewerContent& content, const LanguageTexts& texts) {
  switch (content.kind) {
    case ViewKind::Registry: return texts.Get("ViewerSbt6") + " [Registry]";
    case ViewKind::Ini: return texts.Get("ViewerSbt6") + " [INI]";
    case ViewKind::Code: return texts.Get("ViewerSbt6") + " [Code]";
    case ViewKind::Script: return texts.Get("ViewerSbt7") + " install_script.iss";
    case ViewKind::File: return texts.Get("ViewerSbt7") + " " + content.fileName;
    case ViewKind::None: break;
  }
  return {};
}

SaveOffer SaveOfferFor(const ViewerContent& content) {
  switch (content.kind) {
    case ViewKind::Registry: return {"dump.reg", {".reg", ".txt"}};
    case ViewKind::Ini: return {"dump.ini", {".ini", ".txt"}};
    case ViewKind::Code: return {"code.txt", {".txt"}};
    case ViewKind::Script: return {"install_script.iss", {".iss", ".txt"}};
    case ViewKind::File: {
      // Only the bare name is offered, never a folder the installer named.
      const std::size_t slash = content.fileName.find_last_of("/\\");
      // For example, "sub\\dir/readme.txt" becomes "readme.txt". The empty extension list means
      // the dialog offers every file.
      return {slash == std::string::npos ? content.fileName : content.fileName.substr(slash + 1), {}};
    }
    case ViewKind::None: break;
  }
  return {};
}

std::string WithExtension(const std::string& name, const std::string& extension) {
  if (name.empty()) return name;
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  // A dot counts only after the last separator, so "a.b/name" with ".txt" becomes "a.b/name.txt",
  // while "dump.reg" becomes "dump.txt".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? name.substr(0, dot) : name) + extension;
}

}  // namespace tavrix
