/*
 * Group lookups on a copied match: a number that is negative or past the last reported group
 * yields "", -1 or false, so callers need no range check.
 */
#include "platform/data/RegExMatch.h"

namespace platform {

std::string RegExMatch::SubExpressionString(int group) const {
  if (group < 0 || group >= SubExpressionCount())
    return {};
  return groups_[group].Text;
}

long long RegExMatch::SubExpressionStartB(int group) const {
  if (!SubExpressionMatched(group))
    return -1;
  return static_cast<long long>(groups_[group].StartB);
}

bool RegExMatch::SubExpressionMatched(int group) const {
  return group >= 0 && group < SubExpressionCount() && groups_[group].Matched;
}

} // namespace platform
