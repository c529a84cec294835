/*
 * Keeps the set in one 64-bit mask in which a value's number is its bit, so copying and comparing
 * cost no more than an integer. The operators +, - and * give union, difference and intersection
 * as new sets, while Include and Exclude change the set in place.
 */
#pragma once
// A small set of enumeration values (up to 64), as the option and state sets of the
// framework use them.

#include <cstdint>
#include <initializer_list>

template <typename E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }

  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr void Include(E v) { FBits |= Bit(v); }
  constexpr void Exclude(E v) { FBits &= ~Bit(v); }
  constexpr bool Empty() const { return FBits == 0; }

  constexpr TSet operator+(TSet other) const { return FromBits(FBits | other.FBits); }
  constexpr TSet operator-(TSet other) const { return FromBits(FBits & ~other.FBits); }
  constexpr TSet operator*(TSet other) const { return FromBits(FBits & other.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  // The value must lie in 0 to 63, as a longer shift is undefined; 3 gives the mask 8.
  static constexpr uint64_t Bit(E v) { return uint64_t{1} << static_cast<unsigned>(v); }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  uint64_t FBits = 0;
};
