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

using Emitter = void (*)(Bool compatibilityMode, CString& out, UInt32 flags);

inline std::string Emit(Emitter emit, Bool compatibilityMode, UInt32 flags)
{
  return EmitToString([&](CString& out) { emit(compatibilityMode, out, flags); });
}

// Succeeds when each of `lines` (whole lines) starts a line of `text` after the one before,
// and the last one ends `text`.
inline ::testing::AssertionResult EndsWithLinesInOrder(std::string_view text,
                                                       const std::vector<std::string_view>& lines)
{
  std::size_t position = 0;
  for (std::string_view line : lines)
  {
    const std::size_t at = FindLine(text, line, position);
    if (at == std::string_view::npos)
      return ::testing::AssertionFailure()
             << "no line " << ::testing::PrintToString(line) << " after offset " << position << " in\n"
             << text;
    position = at + line.size();
  }
  if (position != text.size())
    return ::testing::AssertionFailure() << "the last line does not end\n" << text;
  return ::testing::AssertionSuccess();
}

// `text` with the REPEAT variant's changes undone: the R suffix of the header and of each
// four-dimensional call, and the repeat parameter and arguments.
inline std::string WithoutRepeat(std::string text)
{
  const auto replaceAll = [&](std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replaceAll("R(NoiseData", "(NoiseData");
  replaceAll(", int repeat)", ")");
  for (std::string_view callee : {"SNoise4d", "Turbulence4d", "Turbulence4dA", "Fbm4d"})
    replaceAll(std::string(callee) + "R(", std::string(callee) + "(");
  replaceAll(", repeat)", ")");
  return text;
}

} // namespace yarbo::testing
