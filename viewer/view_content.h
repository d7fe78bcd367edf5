// What the viewer shows: the five kinds of content and what each brings with it.
#pragma once
#include <string>
#include <vector>

namespace tavrix {

class LanguageTexts;

// Stored as the window's tag; the numbers are the ones the settings and menus use.
enum class ViewKind { None = 0, Registry = 1, Ini = 2, Code = 3, Script = 4, File = 5 };

enum class Highlighter { None, Ini, InnoScript, Assembler, Pascal };

// One content as the main window hands it over; build it with the functions below.
struct ViewerContent {
  ViewKind kind = ViewKind::None;
  std::string text;
  Highlighter highlighter = Highlighter::None;
  std::string fileName;      // a file view: the name shown and offered when saving
  bool jumpMenu = false;     // the section list of the text is offered
  bool stringsList = false;  // the strings list is offered
};

ViewerContent ScriptContent(std::string text);
ViewerContent RegistryContent(std::string text);
ViewerContent IniContent(std::string text);
// A decompiled listing (the rebuilt Pascal source, which opens with a { comment, or the
// bytecode listing alone), or (isListing false) a message standing in for it.
ViewerContent CodeContent(std::string text, bool isListing);
// A file taken from the installer: the colouring follows its extension (.ini and .reg as
// INI, .iss as a script, with its section list); others are plain text.
ViewerContent FileContent(std::string fileName, std::string text);

// The status bar's caption of a content: "Section: [Registry]", "File: install_script.iss"...
std::string StatusCaption(const ViewerContent& content, const LanguageTexts& texts);

// What the save dialog offers for a kind: the default name and the extensions of its
// filters in order (none: every file).
struct SaveOffer {
  std::string defaultName;
  std::vector<std::string> extensions;
};
SaveOffer SaveOfferFor(const ViewerContent& content);

// The name with its extension replaced by (or, without one, extended with) extension,
// which starts with a dot. Folders in the name are kept; an empty name stays empty.
std::string WithExtension(const std::string& name, const std::string& extension);

}  // namespace tavrix
