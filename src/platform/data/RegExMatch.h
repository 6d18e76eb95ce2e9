#pragma once
// A copied match of a RegEx: the texts and byte offsets of the whole match and of its groups.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class RegExMatch {
public:
  struct Group {
    bool Matched = false;
    size_t StartB = 0; // byte offset in the target
    std::string Text;
  };

  RegExMatch() = default;
  explicit RegExMatch(std::vector<Group> groups) : groups_(std::move(groups)) {}

  // Group 0 and every group up to the highest-numbered one that took part.
  int SubExpressionCount() const { return static_cast<int>(groups_.size()); }
  // "" for a group that took no part or lies beyond SubExpressionCount.
  std::string SubExpressionString(int group) const;
  // Byte offset of the group's start; -1 when it took no part.
  long long SubExpressionStartB(int group) const;
  bool SubExpressionMatched(int group) const;
  const std::string &MatchText() const { return groups_.at(0).Text; }
  size_t MatchStartB() const { return groups_.at(0).StartB; }

private:
  std::vector<Group> groups_;
};

} // namespace platform
