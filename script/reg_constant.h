// {reg:root\subkey,value|default} constants, answered from the registry of the running
// machine or, where it has none, by their default.
#pragma once
#include <string>
#include <string_view>

#include "script/constant_context.h"

namespace tavrix {

// "HKLM", "HKCU64", ... -> "HKEY_LOCAL_MACHINE", ...; blank for an unknown root.
std::string RegistryRootName(std::string_view root);
// "HKA", "hka64", ...: the root that stands for HKLM or HKCU as the installer runs.
bool IsAutoRoot(std::string_view root);

// Expands the first {reg:} constant of the text. A constant that cannot be parsed or that
// nests another constant leaves the text as it is, with only "%7B"/"%7D" decoded.
std::string ExpandRegConstant(std::string_view text, const ConstantContext& context);

}  // namespace tavrix
