/*
 * Turns the file list's folder captions into a tree by splitting each caption at backslashes. Each
 * distinct prefix becomes a node, and that node is found again through its path text. Build then
 * counts each folder's files and bytes and adds every subtree into its ancestors in one backward
 * pass. Finally it sorts each node's children by name and records each child's position. The
 * queries (Files, Bytes, FolderMask, Find) only read the nodes that Build made, so they hold
 * meaning only until the list's next listing.
 */
#include "contents/folder_tree.h"

#include <algorithm>
#include <unordered_map>

#include "contents/file_list.h"
#include "core/ascii_text.h"
#include "settings/language_texts.h"

namespace tavrix {

namespace {

// Letter case ignored, then byte order, so "Bin" and "bin" keep one order.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal except for letter case fall back to byte order, so "Bin" comes before "bin" and
  // the ordering stays strict for the sort.
  return a < b;
}

}  // namespace

void FolderTree::Clear() {
  nodes_.clear();
  listFolders_ = 0;
}

void FolderTree::Build(const FileList& list) {
  // Node 0 is the root, whose name and path stay empty.
  Clear();
  listFolders_ = list.FolderCount();
  nodes_.emplace_back();  // the root

  // Each folder caption once: its components become nodes, found again by their path.
  std::unordered_map<std::string_view, std::size_t> byPath;
  std::vector<std::size_t> nodeOfFolder(list.FolderCount(), kRoot);
  for (std::size_t f = 0; f < list.FolderCount(); ++f) {
    const std::string_view caption = list.Folder(f);
    std::size_t node = kRoot;
    std::size_t start = 0;
    while (start < caption.size()) {
      std::size_t end = caption.find('\\', start);
      if (end == std::string_view::npos) end = caption.size();
      // Empty components, such as those from a leading "\" or a doubled backslash, are skipped, so
      // "\" leaves node at the root.
      if (end > start) {
        // The key keeps the trailing backslash: "{app}\bin\" gives the keys "{app}\" and then
        // "{app}\bin\". A last component without a backslash uses the whole caption.
        const std::string_view path = caption.substr(0, std::min(end + 1, caption.size()));
        auto found = byPath.find(path);
        if (found == byPath.end()) {
          FolderNode child;
          child.name = std::string(caption.substr(start, end - start));
          child.path = std::string(path);
          child.parent = node;
          nodes_.push_back(std::move(child));
          found = byPath.emplace(path, nodes_.size() - 1).first;
        }
        node = found->second;
      }
      start = end + 1;
    }
    // The top level ("\") has no node of its own: its files are the root's.
    if (node != kRoot) nodes_[node].folder = f;
    nodeOfFolder[f] = node;
  }

  for (std::size_t row = 0; row < list.Count(); ++row) {
    FolderNode& node = nodes_[nodeOfFolder[list.ItemAt(row).folder]];
    ++node.ownFiles;
    node.ownBytes += list.Bytes(row);
  }
  // A child is always made after its parent: one backward pass sums every subtree.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    FolderNode& node = nodes_[i];
    node.allFiles += node.ownFiles;
    node.allBytes += node.ownBytes;
    // Only the root has no parent.
    if (node.parent == FolderNode::kNone) continue;
    nodes_[node.parent].allFiles += node.allFiles;
    nodes_[node.parent].allBytes += node.allBytes;
    nodes_[node.parent].children.push_back(i);
  }
  for (FolderNode& node : nodes_) {
    std::sort(node.children.begin(), node.children.end(),
              [this](std::size_t a, std::size_t b) { return NameBefore(nodes_[a].name, nodes_[b].name); });
    for (std::size_t r = 0; r < node.children.size(); ++r) nodes_[node.children[r]].row = r;
  }
}

std::size_t FolderTree::Files(std::size_t node, bool withSubfolders) const {
  const FolderNode& n = nodes_[node];
  // The root always reports everything, because its own count holds only the top-level files.
  return node == kRoot || withSubfolders ? n.allFiles : n.ownFiles;
}

std::uint64_t FolderTree::Bytes(std::size_t node, bool withSubfolders) const {
  const FolderNode& n = nodes_[node];
  return node == kRoot || withSubfolders ? n.allBytes : n.ownBytes;
}

std::vector<char> FolderTree::FolderMask(std::size_t node, bool withSubfolders) const {
  std::vector<char> mask(listFolders_, 0);
  // An index beyond the tree gives a mask with every flag clear.
  if (node >= nodes_.size()) return mask;
  if (node == kRoot) {
    std::fill(mask.begin(), mask.end(), 1);
    return mask;
  }
  // Depth-first walk with an explicit stack. Nodes that exist only as path components have no list
  // folder, but their children are still visited.
  std::vector<std::size_t> pending{node};
  while (!pending.empty()) {
    const FolderNode& n = nodes_[pending.back()];
    pending.pop_back();
    if (n.folder != FolderNode::kNone) mask[n.folder] = 1;
    if (withSubfolders) pending.insert(pending.end(), n.children.begin(), n.children.end());
  }
  return mask;
}

std::size_t FolderTree::Find(std::string_view path) const {
  // Linear scan for an exact byte match. The root's empty path means Find("") returns the root.
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].path == path) return i;
  return FolderNode::kNone;
}

std::string FolderCaption(const FolderTree& tree, std::size_t node, const LanguageTexts& texts) {
  if (node == FolderTree::kRoot) return texts.Get("MainTree1");
  const FolderNode& n = tree.Node(node);
  // Only direct children of the root get a readable name; deeper folders show their own component.
  if (n.parent != FolderTree::kRoot) return n.name;
  const std::string_view key = FolderTextKey(n.name);
  // A top constant without a text key, or an ordinary folder name, is shown as it is.
  if (key.empty()) return n.name;
  return texts.Get(std::string(key)) + " (" + n.name + ")";
}

std::string_view FolderTextKey(std::string_view topName) {
  // Several constants map to the same text key. The first entry for which EqualsNoCase holds wins.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"{app}", "MainTree2"},           {"{tmp}", "MainTree3"},          {"{sys}", "MainTree4"},
      {"{syswow64}", "MainTree4"},      {"{win}", "MainTree5"},          {"{pf}", "MainTree6"},
      {"{autopf}", "MainTree6"},        {"{commonpf}", "MainTree6"},     {"{pf32}", "MainTree6"},
      {"{pf64}", "MainTree6"},          {"{commonpf32}", "MainTree6"},   {"{commonpf64}", "MainTree6"},
      {"{cf}", "MainTree7"},            {"{commoncf}", "MainTree7"},     {"{autocf}", "MainTree7"},
      {"{cf32}", "MainTree7"},          {"{cf64}", "MainTree7"},         {"{commonappdata}", "MainTree8"},
      {"{userappdata}", "MainTree9"},   {"{autoappdata}", "MainTree18"}, {"{localappdata}", "MainTree10"},
      {"{group}", "MainTree11"},        {"{autoprograms}", "MainTree12"}, {"{commonprograms}", "MainTree12"},
      {"{userprograms}", "MainTree12"}, {"{fonts}", "MainTree13"},       {"{src}", "MainTree14"},
      {"embedded", "MainTree15"},       {"{autodesktop}", "MainTree16"}, {"{commondesktop}", "MainTree16"},
      {"{userdesktop}", "MainTree16"},  {"{userdocs}", "MainTree17"},    {"{commondocs}", "MainTree17"},
      {"{autodocs}", "MainTree17"},
  };
  for (const auto& [name, key] : kNames)
    if (EqualsNoCase(name, topName)) return key;
  return {};
}

}  // namespace tavrix
