// Records every piece appended to a `CString` through the host's CStringInterface while it
// lives, by putting a recording wrapper into the binary's Append slot.
#pragma once

#include <string>
#include <vector>

#include "yarbo/text_interface.h"

namespace yarbo::testing {

class PieceRecorder
{
public:
  PieceRecorder() : _saved(g_CStringInterface.Append)
  {
    s_active = this;
    g_CStringInterface.Append = &Record;
  }
  ~PieceRecorder()
  {
    g_CStringInterface.Append = _saved;
    s_active = nullptr;
  }
  PieceRecorder(const PieceRecorder&) = delete;
  PieceRecorder& operator=(const PieceRecorder&) = delete;

  const std::vector<std::string>& GetPieces() const { return _pieces; }

private:
  static Result<void> Record(CString& target, const CString& piece)
  {
    s_active->_pieces.emplace_back(piece.GetView());
    return s_active->_saved(target, piece);
  }

  static inline PieceRecorder* s_active = nullptr;
  decltype(CStringInterfaceTable::Append) _saved;
  std::vector<std::string> _pieces;
};

} // namespace yarbo::testing
