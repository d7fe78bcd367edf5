// The start of an assembled [Code] container that the decompiler's tests and benchmark share:
// types T0 Integer, T1 BOOLEAN, T2 UnicodeString; globals G0..G3 Integer, G4 BOOLEAN; the
// imports LOG and MSGBOX.
#pragma once

namespace tavrix::test {

inline constexpr const char* kIfpsHead = R"(
type Integer
type Byte export BOOLEAN
type UnicodeString
var 0
var 0
var 0
var 0
var 1
import LOG bits 0 0
import MSGBOX bits 1 0 0 0
)";

}  // namespace tavrix::test
