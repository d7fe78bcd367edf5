// The packer's description file: key=value lines that say how to build one package.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "package/package_writer.h"

namespace tavrix::packer {

// Keys (repeatable ones marked *):
//   version=5.5.0  unicode=yes|no  custom=yes|no  compression=lzma2  password=<text>
//   encrypt=<mask>*  slices=<n>  date=yyyy.mm.dd hh:mm  file_date=<path>=<date>*
//   script=install_script.iss  script_charset=CP1251  files=<folder>*  add=<path>=<file>*
//   duplicate=<new path>=<existing path>*  compiled_code=<file>
//   language=<Name>:<file>[:<charset>]*  exe=yes|no  exe_version=1.5.0.0  exe_comments=<text>
//   exe_string=<key>=<value>*
// Relative file names are taken from the description's folder; "#" starts a comment line.
// Source texts are UTF-8; a charset converts them to that 8-bit code page in the package.
bool BuildSpec(const std::string& descriptionPath,
               const std::vector<std::pair<std::string, std::string>>& extraFiles,
               package::WriteSpec& plan, std::string& error);

// Converts UTF-8 text to the charset (an iconv name); false when a character has no form.
// `out` may be the same string as the one `text` was copied from.
bool ConvertFromUtf8(std::string text, const std::string& charset, std::string& out);

}  // namespace tavrix::packer
