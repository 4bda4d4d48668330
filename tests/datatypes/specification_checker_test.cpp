// Both specification types through the shared value-type checker.
#include "tests/datatypes/specification_values.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/value_type_checker.h"

namespace yarbo::testing {
namespace {

// Adapts the typed helpers to the untyped pointers the case table stores. Each cast names the
// concrete T first, so the conversion to the KaleidonSpecification reference the helpers take is
// done by the compiler.
template <typename T> struct Rows
{
  static void Sample(void* value, Int sample) { MakeSpecificationSample(*static_cast<T*>(value), sample); }
  static void Default(const void* value)
  {
    ExpectSpecificationDefault(*static_cast<const T*>(value));
    // The condition is resolved at compile time: the branch is dropped when T is
    // KaleidonSpecification, so that type need not have the member.
    if constexpr (std::is_same_v<T, KaleidonProgramFactorySpecification>)
    {
      EXPECT_EQ(static_cast<const T*>(value)->_programFactoryValue, 0u);
    }
  }
  static void Copied(const void* copy, const void* source)
  {
    ExpectSpecificationCopied(*static_cast<const T*>(copy), *static_cast<const T*>(source));
  }
  static std::string Text(const void* value) { return ExpectedSpecificationText(*static_cast<const T*>(value)); }
};

// Both cases share this list. The transient members and _programFactoryValue are absent from it,
// although the samples or the tests write them.
const std::vector<DescribedMember> kSpecificationMembers = {
  {"_flags", "uint32", 0},
  {"_drawPassTypeHash", "uint64", 0},
  {"_shadingLanguageId", "uint64", 0},
  {"_shadingLanguageVersion", "uint32", 0},
  {"_kaleidonTypeId", "uint64", 0},
  {"_kaleidonSubtypeId", "uint64", 0},
  {"_kaleidonVersion", "uint32", 0},
  {"_stageFlagsOffset", "char", 0},
  {"_data", "uchar", 2048},
};

// The 0 before the row functions is the value kind, so neither type claims trivial destruction or
// copying. `true` says copies may allocate, which the sample of 30 bytes needs, and the last
// nullptr means no error is expected from describing the members.
const ValueTypeCase kSpecificationCases[] = {
  {"KaleidonSpecification", "net.yarbo.kaleidon.kaleidonspecification", "yarbo::KaleidonSpecification",
   sizeof(KaleidonSpecification), alignof(KaleidonSpecification), 0, Rows<KaleidonSpecification>::Sample,
   Rows<KaleidonSpecification>::Default, Rows<KaleidonSpecification>::Copied, Equality::Values, true,
   Rows<KaleidonSpecification>::Text, kSpecificationMembers, nullptr},
  {"KaleidonProgramFactorySpecification", "net.yarbo.kaleidon.kaleidonprogramfactoryspecification",
   "yarbo::KaleidonProgramFactorySpecification", sizeof(KaleidonProgramFactorySpecification),
   alignof(KaleidonProgramFactorySpecification), 0, Rows<KaleidonProgramFactorySpecification>::Sample,
   Rows<KaleidonProgramFactorySpecification>::Default, Rows<KaleidonProgramFactorySpecification>::Copied,
   Equality::Values, true, Rows<KaleidonProgramFactorySpecification>::Text, kSpecificationMembers, nullptr},
};

YARBO_VALUE_TYPE_CHECKS(SpecificationTypesTest, kSpecificationCases)

} // namespace
} // namespace yarbo::testing
