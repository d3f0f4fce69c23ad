/*
 * Splits a key's bits between the bucket number and a rest, as the byte budget allows.
 */
#include "solver/compact_table.h"

namespace solver {

bool CompactTable::Fits(int holes, std::size_t bytes) {
  const int rest = holes - BucketBits(bytes);
  return holes <= 38 && rest >= 0 && rest <= 15;
}

CompactTable::CompactTable(int holes, std::size_t bytes)
    : bits_(BucketBits(bytes)), rest_(holes - bits_), words_(Bytes(bytes) / 8) {
  mask_ = (std::uint64_t{1} << holes) - 1;
  shift_ = (holes + 1) / 2;
  base_ = reinterpret_cast<std::uint16_t*>(words_.data());
}

// The largest b whose 64 << b bytes fit: 200 gives 1, anything under 128 gives 0.
int CompactTable::BucketBits(std::size_t bytes) {
  int b = 0;
  while ((std::size_t{64} << (b + 1)) <= bytes) ++b;
  return b;
}

}  // namespace solver
