// For tests: puts one slot of this binary's table of a host interface back to its stub for the
// lifetime of the object, so that the slot behaves as one the host never filled.
//
//   UnresolvedSlot unresolved(NoiseInterface::kId, &g_NoiseInterface.Init);
#pragma once

#include <gtest/gtest.h>

#include "yarbo/host_interface.h"

namespace yarbo::testing {

class UnresolvedSlot
{
public:
  template <typename Slot> UnresolvedSlot(const Id& id, Slot* slot) : _slot(reinterpret_cast<void**>(slot))
  {
    const HostInterfaceReference* r = GetHostInterfaceReferences();
    while (r && !(r->_id == id))
      r = r->_next;
    EXPECT_NE(r, nullptr) << "the binary does not use interface " << id.GetView();
    if (!r)
      return;
    _saved = *_slot;
    *_slot = r->_stubs[_slot - r->_slots];
  }
  ~UnresolvedSlot()
  {
    if (_saved)
      *_slot = _saved;
  }
  UnresolvedSlot(const UnresolvedSlot&) = delete;
  UnresolvedSlot& operator=(const UnresolvedSlot&) = delete;

private:
  void** _slot;
  void* _saved = nullptr;
};

} // namespace yarbo::testing
