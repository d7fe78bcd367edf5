// How constants and procedures are written in the rebuilt source: texts as Pascal literals,
// booleans and the setup API's enumerations by name, and the named
// constants a call's declaration implies (MB_YESNO, HKEY_LOCAL_MACHINE ...).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

// A constant as a Pascal expression.
std::string ConstantName(const Container& c, const Value& v, unsigned codePage);

// The name of argument `index` (0 = first) of a call of `proc` when it is one of the setup
// API's named constants; empty otherwise.
std::string ArgumentConstant(const Container& c, std::uint32_t proc, std::size_t index,
                             const Value& v);

// The name of a constant compared with `left` in procedure `proc`: a message box's answer
// (IDYES) or, in the page events, a wizard page (wpReady); empty otherwise.
std::string ComparedConstant(const Container& c, std::uint32_t proc, const std::string& left,
                             const Value& v);

// The name of a value written to a property: a colour (clGray), a cursor (crHand) or a set by
// its elements ([fsBold, fsUnderline]); empty otherwise.
std::string PropertyConstant(const Container& c, const std::string& member, const Value& v);

// The name of a record's field: the setup program's own for its records stored by name
// (TFindRec.Name, TWindowsVersion.Major) and for TRect, else "Field<index>" as the type section declares it.
std::string RecordFieldName(const Container& c, std::uint32_t type, std::uint32_t index);

// The type the setup program declares an event function's parameter with where the
// container stores only the type underneath (TSetupStep, TUninstallStep); empty otherwise.
std::string EventParamType(const std::string& proc, std::size_t index);

// The parameter names the setup program gives an event function with `count` parameters
// (CurPageID, CurStep ...); empty for other procedures.
std::vector<std::string> EventParamNames(const std::string& proc, std::size_t count);

// A procedure's name in the source.
std::string PascalProcName(const Container& c, std::uint32_t proc);

}  // namespace tavrix::disasm
