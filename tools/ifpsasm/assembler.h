// Builds a compiled [Code] container from a readable description, for the samples and tests.
#pragma once
#include <string>

namespace tavrix::ifpsasm {

// The description, one statement a line ("#" starts a comment):
//   build 23                                   container build (default 23)
//   type <Base> [export <NAME>]                next type number; Base as the listing names it
//   type array <element> | record <t>... | class <name> | set <bits> | static <el> <len> <start>
//   var <type> [export <NAME>]                 next global variable
//   import <NAME> [bits <r> <m>...]            engine-registered function: result flag, modes
//   import <NAME> dll <file> <function> <convention> [delayload] bits <r> <m>...
//                                              (~NAME: stored without a name, CALLed as NAME)
//   import <NAME> class <CLASS> <MEMBER> method <r> <m>...   a class's method, or its property
//   import <NAME> class <CLASS> <MEMBER> read|write <count>  read or written (count: object
//                                                           and index parameters)
//   proc <NAME> <decl...> [main]               script procedure, decl as stored ("-1 @3 !5"),
//     <MNEMONIC> <operand>, ...                then its instructions, in the listing's names,
//   <label>:                                   labels,
//   end                                        and the end of the procedure.
// Operands: G<n>, Result, Param<n>, Var<n>, Stack[<n>]; T<type>(<number or 'text'>), a set's
// bit mask as its number;
// <var>[<n>], <var>[<var>]; a procedure name for CALL; T<n> for PUSHTYPE; a label for jumps.
// False with "line N: reason" for anything it cannot assemble.
bool Assemble(const std::string& description, std::string& container, std::string& error);

}  // namespace tavrix::ifpsasm
