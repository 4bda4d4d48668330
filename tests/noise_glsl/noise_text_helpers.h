// Small helpers for the tests of emitted noise text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "yarbo/text_interface.h"

namespace yarbo::testing {

// The text that `emit` appends to a new, empty output.
inline std::string EmitToString(const std::function<void(CString&)>& emit)
{
  CString out;
  emit(out);
  return std::string(out.GetView());
}

inline CString MakeCString(std::string_view text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.IsOk() ? r.GetValue() : CString();
}

// The first place at or after `from` where `line` (one or more whole lines) starts a line
// of `text`, or npos.
inline std::size_t FindLine(std::string_view text, std::string_view line, std::size_t from)
{
  for (std::size_t at = text.find(line, from); at != std::string_view::npos; at = text.find(line, at + 1))
  {
    if (at == 0 || text[at - 1] == '\n')
      return at;
  }
  return std::string_view::npos;
}

inline std::vector<std::string_view> SplitLines(std::string_view text)
{
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();)
  {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

// True when `text` is `full` with some of its whole lines left out.
inline bool IsFullTextWithLinesLeftOut(std::string_view text, std::string_view full)
{
  const std::vector<std::string_view> kept = SplitLines(text);
  const std::vector<std::string_view> all = SplitLines(full);
  std::size_t k = 0;
  for (std::size_t a = 0; a < all.size() && k < kept.size(); ++a)
  {
    if (all[a] == kept[k])
      ++k;
  }
  return k == kept.size();
}

} // namespace yarbo::testing
