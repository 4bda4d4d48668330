/*
 * Checks how identifiers come to own their characters, share them and give them back. CopyId turns
 * an identifier that points at a caller's text into one with a counted block, ReleaseId returns
 * one reference and empties the identifier, and MakeIdOfText tests the length before it makes a
 * pointing one. The tests compare the host allocator's live block count before and after, so a
 * test has to let go of its blocks before the last comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/memory/allocator.h"
#include "host/text/text.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/owned_id.h"

namespace yarbo {
namespace {

// The empty text belongs here because its copy also gets a block, holding just the terminating
// zero.
constexpr const char* kTexts[] = {"", "GLSL", "net.yarbo.kaleidon.registry.kaleidonnoiseclasses"};

TEST(OwnedIdTest, CopyOwnsAZeroTerminatedCopyAndEqualsItsSource)
{
  for (const char* text : kTexts)
  {
    SCOPED_TRACE(text);
    std::string buffer = text;
    const Id source = MakeId(buffer);
    const Int before = host::GetLiveBlockCount();
    Result<Id> copy = CopyId(source, YARBO_HERE);
    ASSERT_TRUE(copy.IsOk());
    Id& id = copy.GetValue();
    EXPECT_TRUE(id.OwnsChars());
    // The words differ in the ownership bit alone, so the length and hash of "GLSL" are the same
    // in both.
    EXPECT_EQ(id._packed, source._packed | kIdOwnedBit);
    EXPECT_NE(id._chars, source._chars);
    EXPECT_EQ(id._chars[id.GetLength()], '\0');
    // Equality is checked while the buffer still holds the text. Once it is overwritten, source
    // points at other characters.
    EXPECT_EQ(id, source);
    EXPECT_EQ(source, id);
    // The copy outlives the caller's text.
    buffer.assign(buffer.size(), 'x');
    EXPECT_EQ(id.GetView(), text);
    EXPECT_EQ(host::GetLiveBlockCount(), before + 1);
    ReleaseId(id);
    EXPECT_EQ(id, Id{});
    EXPECT_EQ(host::GetLiveBlockCount(), before);
  }
}

TEST(OwnedIdTest, CopyOfAnOwnedIdSharesItsBlockUntilTheLastRelease)
{
  Result<Id> first = CopyId(MakeId("net.yarbo.kaleidon.noise.fbm"), YARBO_HERE);
  ASSERT_TRUE(first.IsOk());
  // Counted after the first copy, so this number includes the shared block and the last release
  // must leave one less.
  const Int before = host::GetLiveBlockCount();
  Result<Id> second = CopyId(first.GetValue(), YARBO_HERE);
  ASSERT_TRUE(second.IsOk());
  EXPECT_EQ(second.GetValue()._chars, first.GetValue()._chars);
  // One unit for each of the two holders.
  EXPECT_EQ(CountWordOf(first.GetValue()._chars), 2 * kCountUnit);
  // A kept copy takes a reference of its own, as every holder of an owned identifier does.
  Id kept = second.GetValue();
  AddReference(kept._chars);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
  ReleaseId(first.GetValue());
  ReleaseId(second.GetValue());
  EXPECT_EQ(kept.GetView(), "net.yarbo.kaleidon.noise.fbm");
  EXPECT_EQ(host::GetLiveBlockCount(), before);
  ReleaseId(kept);
  EXPECT_EQ(host::GetLiveBlockCount(), before - 1);
}

TEST(OwnedIdTest, ReleasingAConstantOnlyEmptiesTheId)
{
  // A literal has no count word, so the release must go by the missing ownership bit and leave the
  // characters alone.
  Id id = MakeId("GLSL");
  ReleaseId(id);
  EXPECT_EQ(id._chars, nullptr);
  EXPECT_EQ(id._packed, 0u);
}

TEST(OwnedIdTest, BadSourcesAreRefused)
{
  // A null pointer is fine when the packed word is 0. With the word of "GLSL" it promises 4
  // characters that are not there, and the copy fails.
  Result<Id> none = CopyId(Id{}, YARBO_HERE);
  ASSERT_TRUE(none.IsOk());
  EXPECT_EQ(none.GetValue(), Id{});
  Result<Id> missing = CopyId(Id{nullptr, MakeId("GLSL")._packed}, YARBO_HERE);
  ASSERT_FALSE(missing.IsOk());
  EXPECT_TRUE(missing.GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
}

TEST(OwnedIdTest, FailedCopyIsOutOfMemoryAndLeaksNothing)
{
  const Id source = MakeId("net.yarbo.kaleidon.noise.turbulence");
  testing::SweepAllocations(
    [&] {
      Result<Id> copy = CopyId(source, YARBO_HERE);
      if (copy.IsOk())
      {
        // The body accepts success and failure alike, and gives a successful copy back so that a
        // run keeps no block.
        EXPECT_EQ(copy.GetValue(), source);
        ReleaseId(copy.GetValue());
      }
      else
        EXPECT_TRUE(copy.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
    },
    [](bool) {});
}

TEST(OwnedIdTest, TextsTooLongForAnIdAreRefusedAtTheCaller)
{
  const std::string text(kIdTextLengthLimit, 'a');
  const Int live = host::GetLiveBlockCount();
  for (const std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{kIdTextLengthLimit - 1}})
  {
    SCOPED_TRACE(length);
    Result<Id> id = MakeIdOfText(std::string_view(text.data(), length), YARBO_HERE);
    ASSERT_TRUE(id.IsOk());
    EXPECT_EQ(id.GetValue().GetLength(), length);
    // The identifier points at the caller's text, so the text must outlive it.
    EXPECT_EQ(id.GetValue()._chars, text.data());
    EXPECT_FALSE(id.GetValue().OwnsChars());
  }
  for (const std::size_t length : {std::size_t{kIdTextLengthLimit}, std::size_t{kIdTextLengthLimit + 33}})
  {
    SCOPED_TRACE(length);
    const std::string longText(length, 'a');
    // This must stand directly above the call, because the error is expected to carry the line on
    // which YARBO_HERE is written.
    const Int line = __LINE__ + 1;
    Result<Id> id = MakeIdOfText(longText, YARBO_HERE);
    ASSERT_FALSE(id.IsOk());
    const Error& error = id.GetError();
    EXPECT_TRUE(error.Is(GetHostErrorClassId(HostError::IllegalArgument)));
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), error.Get());
    EXPECT_EQ(error.GetData()->_location._line, line);
    EXPECT_EQ(host::ToUtf8(error.GetData()->_message), "an identifier text of " + std::to_string(length) +
                                                         " bytes is longer than the 1048575 bytes an identifier holds");
  }
  // An over-long identifier made without the check is not copied either.
  const std::string longText(kIdTextLengthLimit, 'a');
  Result<Id> copy = CopyId(MakeId(std::string_view(longText)), YARBO_HERE);
  ASSERT_FALSE(copy.IsOk());
  EXPECT_TRUE(copy.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  // The result and the current error both keep an error alive, so both are emptied before live
  // blocks are compared.
  copy = Result<Id>(Id{});
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

} // namespace
} // namespace yarbo
