// A language's compiled messages as the setup headers store them: the 64-byte text
// "Inno Setup Messages (x.y.z)", a header (count, size, its complement, CRC-32 of the
// messages), then the messages, each ending in a zero character.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::inno {

struct MessagesBlock {
  std::string versionText;            // without its zero padding
  std::vector<std::string> messages;  // as stored: UTF-16LE or ANSI bytes, without the zero
};

// Nothing when the block is damaged: sizes that disagree, a failed checksum, fewer
// messages than counted.
std::optional<MessagesBlock> ReadMessagesBlock(std::string_view data, bool unicode);

}  // namespace tavrix::inno
