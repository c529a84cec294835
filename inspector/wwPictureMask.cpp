#include "inspector/wwPictureMask.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

bool IsDigitChar(char Ch) { return Ch >= '0' && Ch <= '9'; }

bool IsLetterChar(char Ch) {
  const auto c = static_cast<unsigned char>(Ch);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c > 128;
}

// Case conversion touches ASCII letters only: the text is UTF-8, and converting single
// bytes of a multi-byte character would break it.
char UpperChar(char Ch) { return (Ch >= 'a' && Ch <= 'z') ? static_cast<char>(Ch - 'a' + 'A') : Ch; }
char LowerChar(char Ch) { return (Ch >= 'A' && Ch <= 'Z') ? static_cast<char>(Ch - 'A' + 'a') : Ch; }

bool IsCompleteResult(TwwPicResult R) { return R == prComplete || R == prAmbiguous; }
bool IsIncompleteResult(TwwPicResult R) { return R == prIncomplete || R == prIncompNoFill; }

// Mask characters that end the literals auto-fill may append.
bool IsSpecialForFill(char Ch) { return Ch == '\0' || std::strchr("!#&*,?@[]{}~", Ch) != nullptr; }

// The matcher recurses once for every group and repetition an element lies in, and walks
// to the end of each enclosing group; no real mask nests more than a few levels, so a mask
// nested deeper than this is taken as malformed rather than allowed to exhaust the stack.
constexpr size_t kMaxNesting = 64;

// The deepest nesting of groups and repetitions in the mask. A repetition ends with the
// element it repeats: a character, or a group when its closing bracket comes.
size_t NestingDepth(const std::string& Pic) {
  std::vector<char> open;  // '[' and '{' for groups, '*' for repetitions
  size_t deepest = 0;
  auto endRepetitions = [&open] {
    while (!open.empty() && open.back() == '*') open.pop_back();
  };
  for (size_t k = 0; k < Pic.size(); ++k) {
    const char ch = Pic[k];
    if (ch == '*') {
      open.push_back('*');
      while (k + 1 < Pic.size() && IsDigitChar(Pic[k + 1])) ++k;
    } else if (ch == '[' || ch == '{') {
      open.push_back(ch);
    } else if (ch == ']' || ch == '}') {
      endRepetitions();
      if (!open.empty()) open.pop_back();
      endRepetitions();
    } else if (ch != ',') {
      if (ch == ';') ++k;
      endRepetitions();
    }
    deepest = std::max(deepest, open.size());
  }
  return deepest;
}

}  // namespace

TwwPictureValidator::TwwPictureValidator(const std::string& APic, bool AAutoFill) : Pic(APic) {
  Options = voOnAppend;
  if (AAutoFill) Options |= voFill;
  std::string empty;
  Status = ApplyPicture(empty, false) != prEmpty ? 1 : 0;
}

bool TwwPictureValidator::IsValidInput(std::string& S, bool NoAutoFill) {
  if (Pic.empty()) return true;
  const bool fill = (Options & voFill) != 0 && !NoAutoFill;
  return ApplyPicture(S, fill) != prError;
}

bool TwwPictureValidator::IsValid(const std::string& S) {
  if (Pic.empty()) return true;
  std::string copy = S;
  const TwwPicResult r = ApplyPicture(copy, false);
  return r == prComplete || r == prEmpty;
}

TwwPicResult TwwPictureValidator::ApplyPicture(std::string& Input, bool AutoFill) {
  const std::string original = Input;
  if (!SyntaxCheck()) return prSyntax;
  if (Input.empty()) return prEmpty;

  FInput = &Input;
  const int term = static_cast<int>(Pic.size()) + 1;
  I = J = 1;
  FLastBlankTaken = false;
  TwwPicResult r = ProcessPicture(term);
  if (r != prError && r != prSyntax && J <= static_cast<int>(Input.size())) r = prError;

  if (r == prIncomplete && AutoFill && AppendLiterals()) {
    I = J = 1;
    FLastBlankTaken = false;
    r = ProcessPicture(term);
    if (r == prError) {
      Input = original;
      r = prIncomplete;
    }
  }
  FInput = nullptr;
  if (r == prAmbiguous) return prComplete;
  if (r == prIncompNoFill) return prIncomplete;
  return r;
}

// Appends the literals that follow the mask position where matching stopped; true when
// anything was appended.
bool TwwPictureValidator::AppendLiterals() {
  bool appended = false;
  while (!IsSpecialForFill(PicAt(I))) {
    if (PicAt(I) == ';') ++I;
    if (PicAt(I) == '\0') break;
    FInput->push_back(PicAt(I));
    ++I;
    appended = true;
  }
  return appended;
}

bool TwwPictureValidator::SyntaxCheck() const {
  const size_t n = Pic.size();
  if (n == 0 || Pic[n - 1] == ';') return false;
  if (Pic[n - 1] == '*' && (n < 2 || Pic[n - 2] != ';')) return false;
  int brackets = 0, braces = 0;
  for (size_t k = 0; k < n; ++k) {
    switch (Pic[k]) {
      case '[': ++brackets; break;
      case ']': --brackets; break;
      case '{': ++braces; break;
      case '}': --braces; break;
      case ';': ++k; break;
      default: break;
    }
  }
  return brackets == 0 && braces == 0 && NestingDepth(Pic) <= kMaxNesting;
}

char TwwPictureValidator::PicAt(int Index) const {
  return Index >= 1 && Index <= static_cast<int>(Pic.size()) ? Pic[Index - 1] : '\0';
}

char TwwPictureValidator::InputAt(int Index) const {
  return Index >= 1 && Index <= static_cast<int>(FInput->size()) ? (*FInput)[Index - 1] : '\0';
}

void TwwPictureValidator::Consume(char Ch) {
  (*FInput)[J - 1] = Ch;
  ++I;
  ++J;
}

// Tries the comma-separated alternatives between I and Term. An incomplete alternative
// is remembered; a later complete one only wins when it got further into the text.
TwwPicResult TwwPictureValidator::ProcessPicture(int Term) {
  int oldI = I, oldJ = J;
  bool incomplete = false;
  int incompleteI = 0, incompleteJ = 0;
  for (;;) {
    TwwPicResult r = ScanPicture(Term);
    if (IsCompleteResult(r) && incomplete && J < incompleteJ) {
      r = prIncomplete;
      J = incompleteJ;
    }
    if (r != prError && r != prIncomplete) return (r == prComplete && incomplete) ? prAmbiguous : r;
    if (!incomplete && r == prIncomplete) {
      incomplete = true;
      incompleteI = I;
      incompleteJ = J;
    }
    I = oldI;
    J = oldJ;
    if (!SkipToComma(Term)) {
      if (!incomplete) return r;
      I = incompleteI;
      J = incompleteJ;
      return prIncomplete;
    }
    oldI = I;
  }
}

// Matches one alternative, from I up to Term or the next comma.
TwwPicResult TwwPictureValidator::ScanPicture(int Term) {
  TwwPicResult r = prEmpty;
  const int length = static_cast<int>(FInput->size());
  while (I < Term && PicAt(I) != ',') {
    if (J > length) return CheckCompleteRest(r, I, Term);
    const char ch = InputAt(J);
    switch (PicAt(I)) {
      case '#':
        if (!IsDigitChar(ch)) return prError;
        Consume(ch);
        break;
      case '?':
        if (!IsLetterChar(ch)) return prError;
        Consume(ch);
        break;
      case '&':
        if (!IsLetterChar(ch)) return prError;
        Consume(UpperChar(ch));
        break;
      case '~':
        if (!IsLetterChar(ch)) return prError;
        Consume(LowerChar(ch));
        break;
      case '!': Consume(UpperChar(ch)); break;
      case '@': Consume(ch); break;
      case '*':
        r = IterationElement(Term);
        if (!IsCompleteResult(r)) return r;
        break;
      case '{':
        r = GroupElement(Term);
        if (!IsCompleteResult(r)) return r;
        break;
      case '[':
        r = GroupElement(Term);
        if (IsIncompleteResult(r)) return r;
        if (r == prError) r = prAmbiguous;
        break;
      default: {
        if (PicAt(I) == ';') ++I;
        const char literal = PicAt(I);
        if (!MatchLiteral(literal, ch)) return prError;
        Consume(literal);
        break;
      }
    }
    r = (r == prAmbiguous) ? prIncompNoFill : prIncomplete;
  }
  return r == prIncompNoFill ? prAmbiguous : prComplete;
}

// A literal matches its character ignoring ASCII case, or the blank typed as the text's
// last character (the edit retries a refused key as a blank followed by the key, so
// that the literal is filled in).
bool TwwPictureValidator::MatchLiteral(char Literal, char Ch) {
  if (Literal == '\0') return false;
  const bool lastBlank = Ch == ' ' && J == static_cast<int>(FInput->size());
  if (UpperChar(Literal) == UpperChar(Ch)) {
    if (lastBlank) FLastBlankTaken = true;
    return true;
  }
  return lastBlank && !FLastBlankTaken;
}

// "*n e": the element e exactly n times; "*e": any number of times, zero included.
TwwPicResult TwwPictureValidator::IterationElement(int Term) {
  ++I;
  int count = 0;
  while (IsDigitChar(PicAt(I))) {
    const int digit = PicAt(I) - '0';
    count = count > (INT_MAX - digit) / 10 ? INT_MAX : count * 10 + digit;
    ++I;
  }
  if (I > Term) return prSyntax;
  const int k = I;
  int elementEnd = k;
  ToGroupEnd(elementEnd, Term);
  TwwPicResult r = prEmpty;

  if (count > 0) {
    for (int pass = 0; pass < count; ++pass) {
      I = k;
      const int passStart = J;
      r = ProcessPicture(elementEnd);
      if (!IsCompleteResult(r)) {
        if (r == prEmpty) return PicAt(k) == '[' ? prComplete : prIncomplete;
        return r;
      }
      // A pass that took no character leaves the same state for every later pass.
      if (J == passStart) break;
    }
    I = elementEnd;
    return r;
  }

  int passStart;
  do {
    I = k;
    passStart = J;
    r = ProcessPicture(elementEnd);
  } while (IsCompleteResult(r) && J != passStart);
  if (r == prEmpty || r == prError) r = prAmbiguous;
  I = elementEnd;
  return r;
}

// "{...}" or "[...]": the alternatives inside the group.
TwwPicResult TwwPictureValidator::GroupElement(int Term) {
  int groupEnd = I;
  ToGroupEnd(groupEnd, Term);
  ++I;
  const TwwPicResult r = ProcessPicture(groupEnd - 1);
  if (!IsIncompleteResult(r)) I = groupEnd;
  return r;
}

// An incomplete match may stop at Start when everything left up to Term is optional:
// then the answer is prAmbiguous.
TwwPicResult TwwPictureValidator::CheckCompleteRest(TwwPicResult Result, int Start, int Term) const {
  if (!IsIncompleteResult(Result)) return Result;
  int k = Start;
  while (k < Term) {
    const char ch = PicAt(k);
    if (ch == '[') {
      ToGroupEnd(k, Term);
    } else if (ch == '*' && !IsDigitChar(PicAt(k + 1))) {
      ++k;
      ToGroupEnd(k, Term);
    } else if (ch == '*' && PicAt(k + 2) == '[' && k + 2 < Term) {
      k += 2;
      ToGroupEnd(k, Term);
    } else if (ch == ',') {
      SkipBraceGroupEnd(k, Term);
    } else if (ch == '{' && BraceGroupIsOptional(k, Term)) {
      ToGroupEnd(k, Term);
    } else {
      return Result;
    }
  }
  return prAmbiguous;
}

// True when one of the brace group's alternatives consists only of optional parts.
bool TwwPictureValidator::BraceGroupIsOptional(int Start, int Term) const {
  int groupEnd = Start;
  ToGroupEnd(groupEnd, Term);
  const int inner = groupEnd - 1;
  int k = Start + 1;
  while (k <= inner) {
    int alternativeEnd = k;
    while (alternativeEnd < inner && PicAt(alternativeEnd) != ',') ToGroupEnd(alternativeEnd, inner);
    if (CheckCompleteRest(prIncomplete, k, alternativeEnd) == prAmbiguous) return true;
    k = alternativeEnd + 1;
  }
  return false;
}

// Advances K past one element: a character (with its escape), a group, or a repetition.
void TwwPictureValidator::ToGroupEnd(int& K, int Term) const {
  int brackets = 0, braces = 0;
  do {
    if (K >= Term) return;
    switch (PicAt(K)) {
      case '[': ++brackets; break;
      case ']': --brackets; break;
      case '{': ++braces; break;
      case '}': --braces; break;
      case ';': ++K; break;
      case '*':
        ++K;
        while (K < Term && IsDigitChar(PicAt(K))) ++K;
        ToGroupEnd(K, Term);
        continue;
      default: break;
    }
    ++K;
  } while (brackets > 0 || braces > 0);
}

// From inside a brace group to just after its closing brace (or Term).
void TwwPictureValidator::SkipBraceGroupEnd(int& K, int Term) const {
  int brackets = 0, braces = 1;
  do {
    if (K >= Term) return;
    switch (PicAt(K)) {
      case '[': ++brackets; break;
      case ']': --brackets; break;
      case '{': ++braces; break;
      case '}': --braces; break;
      case ';': ++K; break;
      default: break;
    }
    ++K;
  } while (brackets != 0 || braces != 0);
}

// Moves I past the next comma of this level; true when another alternative follows.
bool TwwPictureValidator::SkipToComma(int Term) {
  do {
    ToGroupEnd(I, Term);
  } while (I < Term && PicAt(I) != ',');
  if (I < Term && PicAt(I) == ',') ++I;
  return I < Term;
}
