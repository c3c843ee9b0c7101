/*
 * Keeps the last sixteen colour orders in a ring and reports when a new order matches a filled
 * slot, forwards or reversed. Restart must come before Advance; after wrapping, each Advance
 * overwrites the oldest slot.
 */
#include "codec/encode/search/order_ring.h"

#include "codec/encode/search/colour_order.h"

namespace quarn {

void OrderRing::Restart(const ColourOrder& first) {
  position_ = 0;
  wrapped_ = false;
  slot_[0] = first;
}

bool OrderRing::Advance(const double axis[3], const DistinctColours& distinct, int32_t budget) {
  position_ = (position_ + 1) % 16;
  if (position_ == 0) wrapped_ = true;
  slot_[position_] = OrderByProjection(axis, distinct, 0);
  bool repeats = CurrentRepeats();
  // A repeat is retried once with the other tie order (highest index first), unless the budget is
  // spent.
  if (repeats && budget != 0) {
    slot_[position_] = OrderByProjection(axis, distinct, 1);
    repeats = CurrentRepeats();
  }
  return repeats;
}

bool OrderRing::CurrentRepeats() const {
  const ColourOrder& order = slot_[position_];
  for (int32_t s = position_ - 1; s >= 0; --s) {
    if (SameOrder(order, slot_[s])) return true;
  }
  // Until the ring wraps, slots above the position hold orders from before Restart, so they are
  // skipped.
  if (wrapped_) {
    for (int32_t s = position_ + 1; s < 16; ++s) {
      if (SameOrder(order, slot_[s])) return true;
    }
  }
  return false;
}

}  // namespace quarn
