// The external editors' records as the menus and the editors dialog use them: shown
// names, captions, saving and removing one editor, stepping between editors.
#pragma once
#include <optional>
#include <string>

#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"

namespace tavrix {

// Editor numbers: 1 the script editor, 2 to 4 file editors 1 to 3.
struct EditorRecord {
  std::string name, path, commandTemplate;
};

std::string EditorPlaceholder(int editor);  // "external", "external 1", ...
EditorRecord GetEditor(const ExtEditorSettings& editors, int editor);

// The name as shown: a name equal to its placeholder (any letter case) becomes the
// language's MainMmB4 text, followed by " 1" to " 3" for the file editors.
std::string EditorShownName(int editor, const std::string& name, const LanguageTexts& texts);
// EditorMenuCaption: MainMmB2 for the script editor, MainPm9 for the file editors,
// filled with the shown name.
std::string EditorMenuCaption(int editor, const ExtEditorSettings& editors, const LanguageTexts& texts);
// The editors dialog's caption.
std::string EditorDialogCaption(int editor, const LanguageTexts& texts);

// Stores the record (a name equal to the placeholder or the shown default name becomes
// the placeholder) and writes its three keys at once. False when the file could not be
// written; the record in memory is kept either way.
bool SaveEditor(const SettingsFile& file, ExtEditorSettings& editors, int editor, EditorRecord record,
                const LanguageTexts& texts);
// Back to the placeholder with no path and template; its three keys are deleted.
bool RemoveEditor(const SettingsFile& file, ExtEditorSettings& editors, int editor);

// The settings key of the folder the editor's browse button starts in.
std::string EditorLastFolderKey(int editor);
// The name field after a program was chosen with the browse button: a name still at its
// placeholder or shown default becomes the name of the folder that holds the program;
// any other name, or a program without a folder, leaves it as it is.
std::string NameAfterBrowse(int editor, const std::string& currentName, const std::string& programPath,
                            const LanguageTexts& texts);

// The editor the dialog's previous and next buttons open, if any; limit is ExtEditorsLimit.
std::optional<int> PreviousEditor(int editor);
std::optional<int> NextEditor(int editor, int limit);

}  // namespace tavrix
