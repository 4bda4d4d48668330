// The types of a method signature: what a method's hash covers, so that methods whose
// signatures differ only in their parameter names or their spacing share one hash.
//
// A signature text is "<result> (<parameters>)", optionally followed by " const"; each
// parameter is a type followed by its name, as in "Result<void> (const Id& key, Int count)".
// Its types read "Result<void>(const Id&,Int)": every parameter's last word is left out (a
// parameter of one word is a type alone), and a space stands only between two words.
//
//   static_assert(HaveSameTypes("void (const Matrix& camera)", "void (const Matrix &view)"));
#pragma once

#include <cstddef>
#include <string_view>

namespace yarbo {

// Reads the types of a signature text one character at a time.
class SignatureTypeReader
{
public:
  constexpr explicit SignatureTypeReader(std::string_view signature) : _text(signature) {}

  // The next character of the types, or 0 after the last.
  constexpr char Next()
  {
    if (_wordAt < _wordEnd)
      return _text[_wordAt++];
    while (_at < _text.size())
    {
      const char c = _text[_at];
      if (c == ' ')
      {
        ++_at;
        continue;
      }
      if (!IsWordCharacter(c))
      {
        ++_at;
        ReadPunctuation(c);
        _afterWord = false;
        return c;
      }
      const std::size_t start = _at;
      while (_at < _text.size() && IsWordCharacter(_text[_at]))
        ++_at;
      if (IsParameterName())
        continue;
      _parameterHasType = true;
      _wordAt = start;
      _wordEnd = _at;
      if (_afterWord)
        return ' ';
      _afterWord = true;
      return _text[_wordAt++];
    }
    return 0;
  }

private:
  static constexpr bool IsWordCharacter(char c)
  {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }

  // Whether the word that ends at `_at` is the name of a parameter: the last word of a
  // parameter that already has a type.
  constexpr bool IsParameterName() const
  {
    if (_parentheses != 1 || _angles != 0 || !_parameterHasType)
      return false;
    std::size_t next = _at;
    while (next < _text.size() && _text[next] == ' ')
      ++next;
    return next < _text.size() && (_text[next] == ',' || _text[next] == ')');
  }

  constexpr void ReadPunctuation(char c)
  {
    if (c == '(' || c == ')')
      _parentheses += c == '(' ? 1 : -1;
    else if (c == '<' || c == '>')
      _angles += c == '<' ? 1 : -1;
    const bool startsParameter = c == '(' ? _parentheses == 1 : c == ',' && _parentheses == 1 && _angles == 0;
    _parameterHasType = !startsParameter && _parentheses > 0;
  }

  std::string_view _text;
  std::size_t _at = 0;
  std::size_t _wordAt = 0; // the rest of the word being read
  std::size_t _wordEnd = 0;
  int _parentheses = 0;
  int _angles = 0;
  bool _afterWord = false;
  bool _parameterHasType = false;
};

// Whether two signature texts have the same types.
constexpr bool HaveSameTypes(std::string_view a, std::string_view b)
{
  SignatureTypeReader x(a);
  SignatureTypeReader y(b);
  for (;;)
  {
    const char c = x.Next();
    if (c != y.Next())
      return false;
    if (c == 0)
      return true;
  }
}

} // namespace yarbo
