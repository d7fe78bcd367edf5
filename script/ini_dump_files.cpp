/*
 * Turns the installer paths of the INI dump into folder components below "{dumpedinifiles}",
 * refusing any that could lead out of it, and writes the files through the contained writer.
 * WriteIniDump takes the files in order. A refused name is reported and skipped. A write error
 * stops the loop and removes every file written so far, newest first, so such a report counts none
 * written. DumpIni builds the dump and writes it in one call.
 */
#include "script/ini_dump_files.h"

#include "core/ascii_text.h"
#include "platform/contained_write.h"

namespace tavrix {

namespace {

// Splits at "\" and at "/" (a separator of the host and of Windows alike); empty and "."
// components are dropped.
std::vector<std::string> Components(const std::string& path) {
  // Example: "a//.\b/c.ini" gives {"a", "b", "c.ini"}; ".." is kept here for the caller to refuse.
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

}  // namespace

// Example: "C:\Apps\My\app.ini" splits at the last backslash into the folder "C:\Apps\My\" and the
// name "app.ini"; the drive is dropped, giving {dumpedinifiles}, Apps, My, app.ini.
IniDumpTarget DumpTargetOf(const std::string& installerPath) {
  IniDumpTarget target;
  const std::size_t slash = installerPath.rfind('\\');
  const std::string name = slash == std::string::npos ? installerPath : installerPath.substr(slash + 1);
  std::string folder = slash == std::string::npos ? std::string() : installerPath.substr(0, slash + 1);
  if (folder.find(":\\") != std::string::npos) folder.erase(0, 3);
  if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);

  const std::string relative = folder + name;
  if (relative.find('\0') != std::string::npos) return {{}, "the name holds a NUL character"};
  if (!relative.empty() && (relative.front() == '\\' || relative.front() == '/'))
    return {{}, "an absolute path"};
  const std::vector<std::string> parts = Components(relative);
  // A path ending in a backslash has an empty name and is refused.
  if (name.empty() || name == "." || parts.empty()) return {{}, "no file name"};
  for (const auto& part : parts) {
    if (part == "..") return {{}, "a \"..\" folder leads outside the dump folder"};
    // Catches a drive colon still left in the folder and a stream suffix such as "a.ini:s".
    if (part.find(':') != std::string::npos) return {{}, "a drive letter or stream name"};
  }
  target.components.push_back(kDumpedIniFolder);
  target.components.insert(target.components.end(), parts.begin(), parts.end());
  return target;
}

IniDumpReport WriteIniDump(const IniDump& dump, const std::string& folder) {
  IniDumpReport report;
  // The files written so far, taken back when a later one fails: a failed dump leaves
  // nothing of itself behind.
  std::vector<std::pair<std::vector<std::string>, platform::ContainedWriteResult>> written;
  for (const auto& file : dump.files) {
    const IniDumpTarget target = DumpTargetOf(file.path);
    if (!target.refusal.empty()) {
      report.refused.push_back({file.path, target.refusal});
      continue;
    }
    auto result = platform::WriteFileBelow(folder, target.components, JoinLines(file.lines));
    switch (result.outcome) {
      case platform::ContainedWrite::Written:
        ++report.written;
        // Only written files are kept, each with the result that RemoveWrittenBelow needs to take
        // it back.
        written.emplace_back(target.components, std::move(result));
        break;
      case platform::ContainedWrite::LinkRefused:
        report.refused.push_back({file.path, "a symbolic link in the dump folder: " + result.detail});
        break;
      default: report.failed.push_back({file.path, result.detail}); break;
    }
    // Refused names and refused links go on to the next file; only a failure ends the loop.
    if (!report.failed.empty()) break;
  }
  if (report.failed.empty()) return report;
  for (auto it = written.rbegin(); it != written.rend(); ++it) platform::RemoveWrittenBelow(folder, it->first, it->second);
  report.written = 0;
  return report;
}

IniDumpReport DumpIni(const ScriptLines& lines, const DumpInputs& inputs) {
  return WriteIniDump(BuildIniDump(lines, inputs), inputs.folder);
}

}  // namespace tavrix
