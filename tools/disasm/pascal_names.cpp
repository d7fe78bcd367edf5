// Named constants of the setup API, chosen by the type of a constant or by the function and
// argument it is passed to.
#include "disasm/pascal_names.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "disasm/names.h"

namespace tavrix::disasm {

namespace {

// Copies up to the base type's width from the start of the bytes into an integer of that type;
// missing bytes stay zero. A byte 0xFF reads -1 as kS8 and 255 as kU8. U64 and non-integer bases
// set ok to false. c.types[v.type] is indexed unchecked, so each caller checks v.type first.
std::int64_t IntegerOf(const Container& c, const Value& v, bool& ok) {
  ok = true;
  auto load = [&](auto zero) {
    decltype(zero) x{};
    std::memcpy(&x, v.bytes.data(), std::min(sizeof x, v.bytes.size()));
    return static_cast<std::int64_t>(x);
  };
  switch (c.types[v.type].base) {
    case kU8: return load(std::uint8_t{});
    case kS8: return load(std::int8_t{});
    case kU16: return load(std::uint16_t{});
    case kS16: return load(std::int16_t{});
    case kU32: return load(std::uint32_t{});
    case kS32: return load(std::int32_t{});
    case kS64: return load(std::int64_t{});
    default: ok = false; return 0;
  }
}

// count must equal the length of the names array, because EnumerationName indexes names[n] only
// below count.
struct Enumeration {
  const char* type;  // the exported type name
  const char* const* names;
  std::size_t count;
};

const char* const kBoolean[] = {"False", "True"};
const char* const kMsgBoxType[] = {"mbInformation", "mbConfirmation", "mbError",
                                   "mbCriticalError"};
const char* const kSetupStep[] = {"ssPreInstall", "ssInstall", "ssPostInstall", "ssDone"};
const char* const kUninstallStep[] = {"usAppMutexCheck", "usUninstall", "usPostUninstall",
                                      "usDone"};
const char* const kExecWait[] = {"ewNoWait", "ewWaitUntilTerminated", "ewWaitUntilIdle"};
// Entries are matched by the exact upper-case export name of the type.
const Enumeration kEnumerations[] = {
    {"TEXECWAIT", kExecWait, 3},
    {"BOOLEAN", kBoolean, 2},
    {"TMSGBOXTYPE", kMsgBoxType, 4},
    {"TSETUPSTEP", kSetupStep, 4},
    {"TUNINSTALLSTEP", kUninstallStep, 4},
};

// Returns an empty string for an unlisted type or an n outside 0 to count-1. ("TSETUPSTEP", 2)
// gives "ssPostInstall", and ("TSETUPSTEP", 4) gives "".
std::string EnumerationName(std::string_view type, std::int64_t n) {
  for (const Enumeration& e : kEnumerations)
    if (type == e.type && n >= 0 && static_cast<std::size_t>(n) < e.count) return e.names[n];
  return "";
}

// The sets of the setup API's classes, by the set type's stored name and by the properties
// that hold them (older containers keep the set types without names).
struct SetKind {
  const char* type;
  std::vector<const char*> members;
  std::vector<const char*> elements;
};
// members are upper-case property names for PropertyConstant. TSHIFTSTATE has none, so it is only
// matched through a set type carrying that name.
const SetKind kSets[] = {
    {"TFONTSTYLES", {"STYLE", "ITEMFONTSTYLE", "SUBITEMFONTSTYLE"},
     {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}},
    {"TANCHORS", {"ANCHORS"}, {"akLeft", "akTop", "akRight", "akBottom"}},
    {"TBORDERICONS", {"BORDERICONS"}, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}},
    {"TSHIFTSTATE", {}, {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"}},
};

// "[fsBold, fsUnderline]" from the set's bit mask; empty when a bit has no element.
std::string SetText(const SetKind& kind, const std::string& bytes) {
  // Bit n is read from byte n/8, low bit first: a byte 0x05 gives "[fsBold, fsUnderline]". An
  // empty or all-zero mask gives "[]". A set bit beyond the element list gives "", so callers fall
  // back to the plain value.
  std::string out;
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    if (!(static_cast<unsigned char>(bytes[bit / 8]) >> (bit % 8) & 1)) continue;
    if (bit >= kind.elements.size()) return "";
    out += (out.empty() ? "" : ", ") + std::string(kind.elements[bit]);
  }
  return "[" + out + "]";
}

// Older containers store the setup API's enumerations as plain bytes, without the type's
// name: the argument's place tells it instead.
struct EnumeratedArgument {
  const char* function;
  std::size_t index;
  const char* type;
};
// index is the zero-based position of the argument in the call.
const EnumeratedArgument kEnumeratedArguments[] = {
    {"MSGBOX", 1, "TMSGBOXTYPE"},
    {"SUPPRESSIBLEMSGBOX", 1, "TMSGBOXTYPE"},
    {"EXEC", 4, "TEXECWAIT"},
    {"EXECASORIGINALUSER", 4, "TEXECWAIT"},
    {"SHELLEXEC", 5, "TEXECWAIT"},
    {"SHELLEXECASORIGINALUSER", 5, "TEXECWAIT"},
};

// Indexed directly by the button value, 0 to 5.
const char* const kButtons[] = {"MB_OK", "MB_OKCANCEL", "MB_ABORTRETRYIGNORE",
                                "MB_YESNOCANCEL", "MB_YESNO", "MB_RETRYCANCEL"};

// The root keys, and their 32- and 64-bit views (flag bits 0x01000000 and 0x02000000).
std::string RootKey(std::int64_t v) {
  const auto key = static_cast<std::uint32_t>(v);
  // The mask keeps every bit except the low three and the two view flags. The key must therefore
  // be 0x80000000 plus a base of 0 to 7 plus at least one view flag: 0x81000002 gives "HKLM32" and
  // 0x82000001 gives "HKCU64". A base of 4, 6 or 7, or both flags set, gives "".
  if ((key & 0xFCFFFFF8u) == 0x80000000u && (key & 0x03000000u) != 0) {
    static const char* const kShort[] = {"HKCR", "HKCU", "HKLM", "HKU", "", "HKCC"};
    if ((key & 7) > 5) return "";
    const char* base = kShort[key & 7];
    if (*base == 0 || (key & 0x03000000u) == 0x03000000u) return "";
    return std::string(base) + ((key & 0x01000000u) ? "32" : "64");
  }
  // Keys without view flags get the full names. 0x80000004 is not listed, so it gives "".
  switch (key) {
    case 0x80000000u: return "HKEY_CLASSES_ROOT";
    case 0x80000001u: return "HKEY_CURRENT_USER";
    case 0x80000002u: return "HKEY_LOCAL_MACHINE";
    case 0x80000003u: return "HKEY_USERS";
    case 0x80000005u: return "HKEY_CURRENT_CONFIG";
    default: return "";
  }
}

// Matches the upper-case stored names, by prefix or exactly.
bool IsRegistryFunction(std::string_view name) {
  return name.starts_with("REGQUERY") || name.starts_with("REGWRITE") ||
         name.starts_with("REGDELETE") || name.starts_with("REGGET") ||
         name == "REGKEYEXISTS" || name == "REGVALUEEXISTS";
}

std::string PageName(std::int64_t n) {
  static const char* const kPages[] = {"", "wpWelcome", "wpLicense", "wpPassword",
                                       "wpInfoBefore", "wpUserInfo", "wpSelectDir",
                                       "wpSelectComponents", "wpSelectProgramGroup",
                                       "wpSelectTasks", "wpReady", "wpPreparing",
                                       "wpInstalling", "wpInfoAfter", "wpFinished"};
  // Only 1 to 14 are named; 0 and every other value give "".
  return n >= 1 && n <= 14 ? kPages[n] : "";
}

}  // namespace

// Order: a set with a listed type name gives its elements, then an integer whose named type is an
// enumeration gives its enumerator, and otherwise SourceText. A set whose mask has an unnamed bit
// falls through; IntegerOf fails for sets, so it ends in SourceText.
std::string ConstantName(const Container& c, const Value& v, unsigned codePage) {
  if (v.type >= c.types.size()) return "?";
  const std::string& type = c.types[v.type].exportName;
  if (c.types[v.type].base == kSet && !type.empty())
    for (const SetKind& kind : kSets)
      if (type == kind.type)
        if (std::string text = SetText(kind, v.bytes); !text.empty()) return text;
  bool ok = false;
  const std::int64_t n = IntegerOf(c, v, ok);
  if (ok && !type.empty())
    if (const std::string named = EnumerationName(type, n); !named.empty()) return named;
  return SourceText(c, v, codePage);
}

// Only imported procedures are considered. The result "" means no name applies. Examples: MSGBOX
// argument 2 with value 4 gives "MB_YESNO", and EXEC argument 3 with value 1 gives
// "SW_SHOWNORMAL".
std::string ArgumentConstant(const Container& c, std::uint32_t proc, std::size_t index,
                             const Value& v) {
  if (proc >= c.procs.size() || !c.procs[proc].imported || v.type >= c.types.size()) return "";
  bool ok = false;
  const std::int64_t n = IntegerOf(c, v, ok);
  if (!ok) return "";
  const std::string& name = c.procs[proc].name;
  for (const EnumeratedArgument& a : kEnumeratedArguments)
    if (name == a.function && index == a.index) return EnumerationName(a.type, n);
  if ((name == "MSGBOX" || name == "SUPPRESSIBLEMSGBOX") && index == 2 && n >= 0 && n < 6)
    return kButtons[n];
  // Only the first argument of a registry function is a root key.
  if (IsRegistryFunction(name) && index == 0) return RootKey(n);
  static const char* const kShow[] = {"SW_HIDE", "SW_SHOWNORMAL", "SW_SHOWMINIMIZED",
                                      "SW_SHOWMAXIMIZED", "SW_SHOWNOACTIVATE", "SW_SHOW",
                                      "SW_MINIMIZE", "SW_SHOWMINNOACTIVE", "SW_SHOWNA",
                                      "SW_RESTORE", "SW_SHOWDEFAULT"};
  const bool showArgument = ((name == "EXEC" || name == "EXECASORIGINALUSER") && index == 3) ||
                            ((name == "SHELLEXEC" || name == "SHELLEXECASORIGINALUSER") && index == 4);
  if (showArgument && n >= 0 && n <= 10) return kShow[n];
  // The custom pages are placed after a page given by its number.
  if (name.starts_with("CREATE") && name.ends_with("PAGE") && index == 0) return PageName(n);
  return "";
}

// left is the text already built for the other operand. proc is the procedure holding the
// comparison, whose stored name picks the event rules. In NEXTBUTTONCLICK, "CurPageID" compared
// with 6 gives "wpSelectDir".
std::string ComparedConstant(const Container& c, std::uint32_t proc, const std::string& left,
                             const Value& v) {
  if (v.type >= c.types.size() || proc >= c.procs.size()) return "";
  bool ok = false;
  const std::int64_t n = IntegerOf(c, v, ok);
  if (!ok) return "";
  static const char* const kAnswers[] = {"", "IDOK", "IDCANCEL", "IDABORT", "IDRETRY",
                                         "IDIGNORE", "IDYES", "IDNO"};
  // Message box answers are recognised from the call's text alone, before the procedure's name is
  // looked at. Only the values 1 to 7 are named.
  if ((left.starts_with("MSGBOX(") || left.starts_with("SUPPRESSIBLEMSGBOX(")) && n >= 1 && n <= 7)
    return kAnswers[n];
  const std::string& name = c.procs[proc].name;
  const bool pageEvent = name == "NEXTBUTTONCLICK" || name == "BACKBUTTONCLICK" ||
                         name == "SHOULDSKIPPAGE" || name == "CURPAGECHANGED" ||
                         name == "CANCELBUTTONCLICK";
  if (pageEvent && (left == "CurPageID" || left == "PageID")) return PageName(n);
  if (name == "CURSTEPCHANGED" && left == "CurStep") return EnumerationName("TSETUPSTEP", n);
  if (name == "CURUNINSTALLSTEPCHANGED" && left == "CurUninstallStep")
    return EnumerationName("TUNINSTALLSTEP", n);
  return "";
}

// member is the upper-case property name. A set is named only through a property listed in kSets,
// and a mask with an unnamed bit still gives "".
std::string PropertyConstant(const Container& c, const std::string& member, const Value& v) {
  if (v.type >= c.types.size()) return "";
  if (c.types[v.type].base == kSet) {
    for (const SetKind& kind : kSets)
      for (const char* m : kind.members)
        if (member == m) return SetText(kind, v.bytes);
    return "";
  }
  bool ok = false;
  const std::int64_t n = IntegerOf(c, v, ok);
  if (!ok) return "";
  if (member == "COLOR") {
    static const struct {
      std::uint32_t value;
      const char* name;
    } kColors[] = {
        {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
        {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
        {0x1FFFFFFF, "clNone"}, {0x20000000, "clDefault"}, {0xFF000005, "clWindow"},
        {0xFF000008, "clWindowText"}, {0xFF00000D, "clHighlight"}, {0xFF00000E, "clHighlightText"},
        {0xFF00000F, "clBtnFace"}, {0xFF000011, "clGrayText"}, {0xFF000012, "clBtnText"},
        {0xFF00001A, "clHotLight"}};
    // The value is compared as unsigned 32-bit, so a signed Integer holding -16777211 matches
    // 0xFF000005, "clWindow".
    for (const auto& color : kColors)
      if (static_cast<std::uint32_t>(n) == color.value) return color.name;
  }
  if (member == "CURSOR") {
    // The VCL's cursors count down from crDefault; crHand is the setup program's own.
    static const char* const kCursors[] = {"crDefault", "crNone", "crArrow", "crCross", "crIBeam",
                                           "", "crSizeNESW", "crSizeNS", "crSizeNWSE", "crSizeWE",
                                           "crUpArrow", "crHourGlass", "crDrag", "crNoDrop",
                                           "crHSplit", "crVSplit", "crMultiDrag", "crSQLWait",
                                           "crNo", "crAppStart", "crHelp", "crHandPoint", "crSizeAll"};
    if (n == 1) return "crHand";
    // Cursor values 0 down to -22 index the table by their negation. Value -5 has an empty entry,
    // so it gives "".
    if (n <= 0 && n >= -22) return kCursors[-n];
  }
  return "";
}

std::string RecordFieldName(const Container& c, std::uint32_t type, std::uint32_t index) {
  struct Record {
    const char* type;
    std::vector<const char*> fields;  // the releases differ: told apart by the count
  };
  static const Record kRecords[] = {
      {"TFINDREC", {"Name", "Attributes", "SizeHigh", "SizeLow", "CreationTime", "LastAccessTime",
                    "LastWriteTime", "AlternateName", "FindHandle"}},
      {"TFINDREC", {"Name", "Attributes", "SizeHigh", "SizeLow", "Size", "CreationTime",
                    "LastAccessTime", "LastWriteTime", "AlternateName", "FindHandle"}},
      {"TWINDOWSVERSION", {"Major", "Minor", "Build", "ServicePackMajor", "ServicePackMinor",
                           "NTPlatform", "ProductType", "SuiteMask"}},
  };
  static const char* const kRect[] = {"Left", "Top", "Right", "Bottom"};
  // The rectangle is checked first, by its shape rather than its name.
  if (IsSetupRect(c, type) && index < 4) return kRect[index];
  // The two TFINDREC layouts (9 and 10 fields) are told apart by the field count. Any other type,
  // or an index past the known fields, gives "Field<index>".
  if (type < c.types.size())
    for (const Record& r : kRecords)
      if (c.types[type].exportName == r.type && c.types[type].fieldTypes.size() == r.fields.size() &&
          index < r.fields.size())
        return r.fields[index];
  return "Field" + std::to_string(index);
}

// Only the first parameter of the two step events gets a named enumeration type; every other case
// gives "".
std::string EventParamType(const std::string& proc, std::size_t index) {
  if (proc == "CURSTEPCHANGED" && index == 0) return "TSetupStep";
  if (proc == "CURUNINSTALLSTEPCHANGED" && index == 0) return "TUninstallStep";
  return "";
}

std::vector<std::string> EventParamNames(const std::string& proc, std::size_t count) {
  struct Event {
    const char* name;
    std::vector<std::string> params;
  };
  static const Event kEvents[] = {
      {"NEXTBUTTONCLICK", {"CurPageID"}},
      {"BACKBUTTONCLICK", {"CurPageID"}},
      {"CANCELBUTTONCLICK", {"CurPageID", "Cancel", "Confirm"}},
      {"SHOULDSKIPPAGE", {"PageID"}},
      {"CURPAGECHANGED", {"CurPageID"}},
      {"CURSTEPCHANGED", {"CurStep"}},
      {"CURINSTALLPROGRESSCHANGED", {"CurProgress", "MaxProgress"}},
      {"CHECKPASSWORD", {"Password"}},
      {"CHECKSERIAL", {"Serial"}},
      {"UPDATEREADYMEMO", {"Space", "NewLine", "MemoUserInfoInfo", "MemoDirInfo", "MemoTypeInfo",
                           "MemoComponentsInfo", "MemoGroupInfo", "MemoTasksInfo"}},
      {"REGISTERPREVIOUSDATA", {"PreviousDataKey"}},
      {"PREPARETOINSTALL", {"NeedsRestart"}},
      {"CURUNINSTALLSTEPCHANGED", {"CurUninstallStep"}},
  };
  // Both the event name and the parameter count must match. Otherwise the result is empty and the
  // caller keeps its Param<n> names.
  for (const Event& e : kEvents)
    if (proc == e.name && e.params.size() == count) return e.params;
  return {};
}

std::string PascalProcName(const Container& c, std::uint32_t proc) {
  // A DLL function imported without a script name goes by the function's own name.
  if (proc < c.procs.size() && c.procs[proc].name.empty() && c.procs[proc].decl.starts_with("dll:")) {
    const std::string& d = c.procs[proc].decl;
    // After "dll:" comes the DLL name up to a NUL, then the function name up to the next NUL:
    // "dll:lib\0Fn\0..." gives "Fn". A missing NUL, or an empty function name, falls through to
    // ProcName.
    const auto dllEnd = d.find('\0', 4);
    const auto fnEnd = dllEnd == std::string::npos ? dllEnd : d.find('\0', dllEnd + 1);
    if (fnEnd != std::string::npos && fnEnd > dllEnd + 1) return Printable(d.substr(dllEnd + 1, fnEnd - dllEnd - 1));
  }
  // The engine's own helpers are stored as "!ASSIGNED": the script wrote Assigned.
  const std::string name = ProcName(c, proc);
  // A leading '!' is dropped, so "!ASSIGNED" reads "ASSIGNED". A lone "!" is kept as it is.
  return name.size() > 1 && name[0] == '!' ? name.substr(1) : name;
}

}  // namespace tavrix::disasm
