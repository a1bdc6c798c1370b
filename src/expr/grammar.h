// The grammar of the function language, written once: a precedence table of the binary
// operators and one procedure per rule, over an actions type that says what a rule's
// result is. The evaluator instantiates it with values (expr/evaluator.cpp), the
// symbolic layer with trees (symbolic/parse.cpp), so the two read every text alike.
//
//   expression    = term { ("+" | "-") term }             level 0 of kBinaryLevels
//   term          = power { ("*" | "/") power }            level 1
//   power         = signed-factor { "^" signed-factor }    level 2
//   signed-factor = [ "-" ] factor                          ReadSignedFactor
//   factor        = number | "(" expression [ ")" ] | application   ReadFactor
//   application   = function-name factor                    ReadApplication
//
// Every level associates from left to right (2^3^2 is (2^3)^2); a factor carries at
// most one minus, which binds looser than a function application and tighter than "^";
// a missing ")" is read as though it stood there. Before reading, the first character
// of the text gets the start rules (StartRulesOf): a leading "." gets a "0" in front, a
// leading "+" is deleted, a leading "-" gets "1*" after it, so that it negates the whole
// first term.
//
// An actions type A provides, as plain member functions (no virtual dispatch):
//   using Value                       what a rule gives
//   int Current()                     the character being read, never a blank;
//                                     kEndOfText past the end
//   void Advance()                    on to the next character that is not a blank
//   int Mark()                        where Current stands, for the actions' own notes
//   const FunctionWord* WordAtCurrent()  the lexicon's name that starts at Current
//   void SkipWord(const FunctionWord&)   past that name and the blanks after it
//   Value Number()                    a number that starts at Current (a digit or ".")
//   Value NoFactor()                  where a factor must stand and no rule applies
//   Value Negate(Value)               the minus of a signed factor
//   Value Binary(char op, Value left, Value right, const OperandMarks&)
//   Value Applied(const FunctionWord&, Value argument, int argumentFirst)
//   bool Stopped(const Value&)        true when reading must end at once (the tree has
//                                     no counterpart for what it read); the evaluator
//                                     never stops
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "expr/lexicon.h"

namespace curvatel {

// Current past the last character. No byte of a text has this value, so that any
// character typed into a text (a carriage return too) is an ordinary one.
inline constexpr int kEndOfText = -1;

// The binary operators by level, from the loosest binding to the tightest.
struct BinaryLevel {
  char first;
  char second;  // 0 where the level has one operator
};
inline constexpr std::array<BinaryLevel, 3> kBinaryLevels = {{
    {kPlus, kMinus},
    {kTimes, kDivide},
    {kPower, 0},
}};

// Where the parts of one binary operation began, as Mark gave them: the running left
// operand (from the first operand of the level on), the operator, the right operand.
struct OperandMarks {
  int leftFirst;
  int operatorAt;
  int rightFirst;
};

inline constexpr bool IsNumberChar(int c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// The start rules that apply to a text, in their order, each to what the previous one
// left: a leading "." gets a "0" in front (and then neither other rule applies), a
// leading "+" is deleted, a "-" then first gets "1*" after it.
struct StartRules {
  bool zeroInFront = false;
  bool plusDeleted = false;
  bool oneTimesAfterMinus = false;
};

constexpr StartRules StartRulesOf(std::string_view text) {
  StartRules r;
  if (!text.empty() && text[0] == '.') {
    r.zeroInFront = true;
    return r;
  }
  r.plusDeleted = !text.empty() && text[0] == kPlus;
  const size_t first = r.plusDeleted ? 1 : 0;
  r.oneTimesAfterMinus = text.size() > first && text[first] == kMinus;
  return r;
}

namespace grammar {

template <class A>
typename A::Value ReadExpression(A& a);
template <class A>
typename A::Value ReadFactor(A& a);

// "(" expression [ ")" ].
template <class A>
typename A::Value ReadParenthesised(A& a) {
  a.Advance();
  typename A::Value value = ReadExpression(a);
  if (!a.Stopped(value) && a.Current() == kClose) a.Advance();
  return value;
}

// function-name factor: the argument takes no minus of its own.
template <class A>
typename A::Value ReadApplication(A& a) {
  const FunctionWord* word = a.WordAtCurrent();
  if (word == nullptr) return a.NoFactor();
  a.SkipWord(*word);
  const int first = a.Mark();
  typename A::Value argument = ReadFactor(a);
  if (a.Stopped(argument)) return argument;
  return a.Applied(*word, std::move(argument), first);
}

template <class A>
typename A::Value ReadFactor(A& a) {
  const int c = a.Current();
  if (IsNumberChar(c)) return a.Number();
  if (c == kOpen) return ReadParenthesised(a);
  return ReadApplication(a);
}

template <class A>
typename A::Value ReadSignedFactor(A& a) {
  if (a.Current() == kMinus) {
    a.Advance();
    typename A::Value factor = ReadFactor(a);
    if (a.Stopped(factor)) return factor;
    return a.Negate(std::move(factor));
  }
  return ReadFactor(a);
}

template <size_t kLevel, class A>
typename A::Value ReadLevel(A& a);

// An operand of level kLevel: the next level, or a signed factor below the last.
template <size_t kLevel, class A>
typename A::Value ReadOperand(A& a) {
  if constexpr (kLevel + 1 < kBinaryLevels.size()) {
    return ReadLevel<kLevel + 1>(a);
  } else {
    return ReadSignedFactor(a);
  }
}

// One level of kBinaryLevels: its operands, joined from left to right by its operators.
template <size_t kLevel, class A>
typename A::Value ReadLevel(A& a) {
  constexpr BinaryLevel level = kBinaryLevels[kLevel];
  const int leftFirst = a.Mark();
  typename A::Value value = ReadOperand<kLevel>(a);
  while (!a.Stopped(value)) {
    const int c = a.Current();
    if (c != level.first && (level.second == 0 || c != level.second)) break;
    const int at = a.Mark();
    a.Advance();
    const int rightFirst = a.Mark();
    typename A::Value right = ReadOperand<kLevel>(a);
    if (a.Stopped(right)) return right;
    const OperandMarks marks{leftFirst, at, rightFirst};
    // The operator passed as the level's constant, so that an action can be chosen
    // where the grammar is instantiated rather than while the text is read.
    if (c == level.first) {
      value = a.Binary(level.first, std::move(value), std::move(right), marks);
    } else {
      value = a.Binary(level.second, std::move(value), std::move(right), marks);
    }
  }
  return value;
}

template <class A>
typename A::Value ReadExpression(A& a) {
  return ReadLevel<0>(a);
}

}  // namespace grammar
}  // namespace curvatel
