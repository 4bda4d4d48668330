// The Kaleidon framework's other declarations and the post-effect parameter identifiers that
// the host interns at activation and the module releases at unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text/interned_ids.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/interned_id.h"

namespace yarbo::testing {
namespace {

// Checks the Kaleidon framework's post-effect identifiers over their whole life, then where its
// value and class declarations stand. Holders collects the module's holders in declaration order,
// so index i there belongs to entry i of this table, and PostEffect turns an entry into its full
// text. The first two tests compare the host's count of interned identifiers before, during and
// after the module is active, and read reference counts to see who still holds an identifier. The
// last test walks the framework's declarations and compares a filtered list of them.
constexpr const char* kPostEffectParameters[] = {
  "cel_quantize",
  "dof_focal_length",
  "dof_fstop",
  "dof_focus_distance",
  "dof_camera_lens_scale",
  "dof_max_radius",
  "dof_vignetting_intensity",
  "dof_vignetting_offset",
  "dof_diaphragm_enabled",
  "dof_diaphragm_aperture_blades",
  "dof_diaphragm_shape_orientation",
  "dof_diaphragm_shape_bias",
  "dof_diaphragm_shape_anisotropy",
  "dof_per_transp_layer",
  "dof_fast_antialias",
  "fog_color",
  "fog_falloff",
  "fog_linear_falloff",
  "fog_affect_background",
  "colorconvert_profile_convert",
  "colorconvert_srgb_linear_to_srgb",
  "dither_apply_inverse_srgb",
  "bitmapoverlay_filename",
  "bitmapoverlay_strength",
  "whitebalance_enable",
  "whitebalance_temperature",
  "whitebalance_linear_workflow",
  "ztl_session_data",
  "ztl_frame_number",
  "ztl_strength",
};

// The holders of the Kaleidon framework, in the order of declaration.
std::vector<InternedIdHolder*> Holders(const ModuleUnderTest& module)
{
  // Stays empty when the framework record is not found; the callers' size assertions then stop the
  // test before an index is used.
  std::vector<InternedIdHolder*> holders;
  // The chain runs from the holder declared last to the first. Inserting at the front turns it
  // round, which the comparison by index with the table needs.
  if (const ModuleRecord* framework = module.FindRecord(kKaleidonId))
    for (InternedIdHolder* holder = framework->_internIds; holder; holder = holder->_next)
      holders.insert(holders.begin(), holder);
  return holders;
}

// For example, "fog_color" gives "net.yarbo.kaleidon.posteffect.fog_color".
std::string PostEffect(const char* name)
{
  return std::string("net.yarbo.kaleidon.posteffect.") + name;
}

TEST(FamilyDeclarations, TheThirtyPostEffectIdentifiersAreInternedAtActivation)
{
  // Taken before the load, so the later difference counts only what activation interned.
  const Int before = host::GetInternedIdCount();
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<InternedIdHolder*> holders = Holders(module);
  // An assertion, since the loop below uses one index for both lists.
  ASSERT_EQ(holders.size(), std::size(kPostEffectParameters));
  for (std::size_t i = 0; i < holders.size(); ++i)
  {
    SCOPED_TRACE(kPostEffectParameters[i]);
    EXPECT_EQ(holders[i]->_text, PostEffect(kPostEffectParameters[i]));
    // The holder stores the address of a pointer variable, and activation fills that variable with
    // the interned object.
    const InternedId* id = *holders[i]->_target;
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(View(id->_id), PostEffect(kPostEffectParameters[i]));
    EXPECT_EQ(LoadCountWord(id), kCountUnit) << "the module holds the only reference";
  }
  // The full 30 are added only if none of these texts was interned before the load; the next test
  // shows the case where one was.
  EXPECT_EQ(host::GetInternedIdCount(), before + 30);
  // The variables' addresses are copied out now, so the check after deactivation needs no holder.
  std::vector<const InternedId**> targets;
  for (InternedIdHolder* holder : holders)
    targets.push_back(holder->_target);
  host::DeactivateModule(module.Module()); // the at-exit functions, the module still mapped
  for (const InternedId** target : targets)
    EXPECT_EQ(*target, nullptr);
  EXPECT_EQ(host::GetInternedIdCount(), before) << "none is left";
}

TEST(FamilyDeclarations, AnIdentifierTheHostStillReferencesOutlivesTheUnload)
{
  // Interned before the module loads, so that activation finds this text already present.
  Result<const InternedId*> kept = host::InternId(PostEffect("fog_color"));
  ASSERT_TRUE(kept.IsOk());
  const Int before = host::GetInternedIdCount();
  {
    // The inner scope ends the module's life before the counts below are read again.
    YARBO_LOAD_TEST_MODULE(module);
    const std::vector<InternedIdHolder*> holders = Holders(module);
    ASSERT_EQ(holders.size(), 30u);
    // Position 15, counted from 0, is "fog_color" in the table.
    EXPECT_EQ(*holders[15]->_target, kept.GetValue()) << "one object per text";
    // One unit is the test's own reference, the other the module's.
    EXPECT_EQ(LoadCountWord(kept.GetValue()), 2 * kCountUnit);
    EXPECT_EQ(host::GetInternedIdCount(), before + 29);
  }
  EXPECT_EQ(host::GetInternedIdCount(), before);
  EXPECT_EQ(LoadCountWord(kept.GetValue()), kCountUnit);
  EXPECT_EQ(View(kept.GetValue()->_id), PostEffect("fog_color"));
  host::PrivateFreeInternedId(const_cast<InternedId*>(kept.GetValue())); // still referenced: stays
  EXPECT_EQ(host::GetInternedIdCount(), before);
  // The test's reference is given up by hand. With the count at zero, the same free call that
  // changed nothing above now removes the identifier.
  CountWordOf(kept.GetValue()) -= kCountUnit;
  host::PrivateFreeInternedId(const_cast<InternedId*>(kept.GetValue()));
  // One less than before, because that count already included the identifier interned by this
  // test.
  EXPECT_EQ(host::GetInternedIdCount(), before - 1);
}

// The framework's declarations other than interfaces, in order, with the interface each follows.
TEST(FamilyDeclarations, ValueAndClassDeclarationsStandAfterTheirInterfacesAndRegistries)
{
  YARBO_LOAD_TEST_MODULE(module);
  std::vector<std::string> order;
  const ModuleRecord* framework = module.FindRecord(kKaleidonId);
  ASSERT_NE(framework, nullptr);
  for (const RecordHead* record : host::DeclarationsInOrder(*framework))
  {
    const std::string id(View(record->_id));
    // Value and class records are listed with their kind number in front, which gives "4 " or "6 "
    // in the expected list. The five identifiers named below are listed bare and serve only as
    // landmarks for the position.
    if (record->_kind == RECORD_VALUE || record->_kind == RECORD_CLASS)
      order.push_back(std::to_string(record->_kind) + " " + id);
    else if (id == "net.yarbo.kaleidon.interface.kaleidoncommandbuffercacheitem" ||
             id == "net.yarbo.kaleidon.registry.kaleidondrawpassclasses" ||
             id == "net.yarbo.kaleidon.interface.kaleidonerror" ||
             id == "net.yarbo.kaleidon.registry.kaleidonredrawhelperclasses" ||
             id == "net.yarbo.kaleidon.interface.kaleidontexturesamplercacheitem")
      order.push_back(id);
  }
  // The whole list is compared, so an added, missing or moved value or class declaration fails
  // here, as does a landmark on the wrong side of one.
  EXPECT_EQ(order, (std::vector<std::string>{
                     "net.yarbo.kaleidon.interface.kaleidoncommandbuffercacheitem",
                     "4 net.yarbo.kaleidon.framebufferloadop",
                     "net.yarbo.kaleidon.registry.kaleidondrawpassclasses",
                     "6 net.yarbo.kaleidon.drawpassclass.base",
                     "net.yarbo.kaleidon.interface.kaleidonerror",
                     "4 net.yarbo.kaleidon.error.kaleidon",
                     "net.yarbo.kaleidon.registry.kaleidonredrawhelperclasses",
                     "4 net.yarbo.kaleidon.kaleidonspecification",
                     "4 net.yarbo.kaleidon.kaleidonprogramfactoryspecification",
                     "net.yarbo.kaleidon.interface.kaleidontexturesamplercacheitem",
                     "4 net.yarbo.kaleidon.framebuffertexturehandle",
                     "4 net.yarbo.kaleidon.kaleidonfinishednotificationdata",
                   }));
}

} // namespace
} // namespace yarbo::testing
