// The storage of a host hash map as the interface glue's default values hold it: a table of
// (mask + 1) two-word entries, each the first and last node of one node list, and the array
// those node lists were carved from. An empty map has no table, mask -1 and no node lists.
//
//   HashMapStorage map;          // empty, load factor 0.65
//   DestroyHashMapStorage(map);  // frees what it holds and leaves it empty
#pragma once

#include "yarbo/base.h"
#include "yarbo/system_interface.h"

namespace yarbo {

struct HashMapNode
{
  HashMapNode* _next;
};

struct HashMapStorage
{
  struct Entry
  {
    HashMapNode* _first;
    HashMapNode* _last;
  };

  Entry* _table = nullptr;
  UInt _mask = ~UInt(0);
  void* _nodeLists = nullptr;
  Int _count = 0;
  Float32 _loadFactor = 0.65f;
};

// Unlinks and frees every node, counting the element count down, clears the entries, frees the
// table and the node-list array, and leaves the map empty.
inline void DestroyHashMapStorage(HashMapStorage& map)
{
  if (map._table)
  {
    for (UInt i = 0; i <= map._mask; ++i)
    {
      HashMapStorage::Entry& entry = map._table[i];
      while (HashMapNode* node = entry._first)
      {
        entry._first = node->_next;
        SystemInterface::Free(node);
        --map._count;
      }
      entry = HashMapStorage::Entry{};
    }
    SystemInterface::Free(map._table);
  }
  if (map._nodeLists)
    SystemInterface::Free(map._nodeLists);
  map._table = nullptr;
  map._mask = ~UInt(0);
  map._nodeLists = nullptr;
}

} // namespace yarbo
