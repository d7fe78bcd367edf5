// The installer's folders as a tree, made from the folder captions of the file list: the
// leading constants ({app}, {tmp}, embedded\ ...) are the top nodes, below a root that
// stands for every file. Each node counts its own files and bytes and those below it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

class FileList;
class LanguageTexts;

struct FolderNode {
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::string name;    // the path component ("{app}", "bin"); empty for the root
  std::string path;    // as the Path column shows it ("{app}\bin\"); empty for the root
  std::size_t parent = kNone;
  std::size_t row = 0;  // place among the parent's children
  std::vector<std::size_t> children;  // ordered by name, letter case ignored
  std::size_t folder = kNone;  // the list's folder index with exactly this path, if any
  std::size_t ownFiles = 0, allFiles = 0;  // in this folder; in it and below it
  std::uint64_t ownBytes = 0, allBytes = 0;
};

class FolderTree {
 public:
  static constexpr std::size_t kRoot = 0;

  // One pass over the entries and one over the folders' texts.
  void Build(const FileList& list);
  // No nodes at all (no installer is listed).
  void Clear();

  bool Empty() const { return nodes_.empty(); }
  std::size_t NodeCount() const { return nodes_.size(); }
  const FolderNode& Node(std::size_t index) const { return nodes_[index]; }
  // The files a choice of node shows: the root always shows every file; another node its
  // own folder's, and with subfolders also those of every folder below it.
  std::size_t Files(std::size_t node, bool withSubfolders) const;
  std::uint64_t Bytes(std::size_t node, bool withSubfolders) const;
  // One flag per folder of the list: the folders whose files the node shows.
  std::vector<char> FolderMask(std::size_t node, bool withSubfolders) const;
  // The node of a folder path ("{app}\bin\"); kNone when the tree has no such folder.
  std::size_t Find(std::string_view path) const;

 private:
  std::vector<FolderNode> nodes_;
  std::size_t listFolders_ = 0;
};

// What a node is called: "All files" for the root, a top folder's readable name with the
// constant beside it ("Application folder ({app})"), else the folder's own name.
std::string FolderCaption(const FolderTree& tree, std::size_t node, const LanguageTexts& texts);

// The text key of a top folder's readable name ("{app}" -> the key of "Application folder");
// empty for a constant without one.
std::string_view FolderTextKey(std::string_view topName);

}  // namespace tavrix
