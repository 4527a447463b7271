/*
 * Stores element records in segments: all but the last hold 65536 records, and the last holds
 * exactly as many as the table has. Grow reallocates only that last segment, widening a partial
 * one to full size before moving past it, and enlarges the segment pointer array when needed.
 */
#include "xml/XmlElementTable.h"

#include <algorithm>

namespace {

// Records are written in full when allocated: a fresh segment is not zeroed.
std::unique_ptr<XmlElementRecord[]> NewSegment(int records) {
  return std::make_unique_for_overwrite<XmlElementRecord[]>(static_cast<size_t>(records));
}

}  // namespace

int XmlElementTable::SegmentRecords(int s) const {
  if (size_ == 0) return 0;
  const int last = (size_ - 1) >> kSegmentShift;
  if (s < last) return kSegmentRecords;
  return s == last ? size_ - last * kSegmentRecords : 0;
}

int XmlElementTable::Grow(int n) {
  if (n <= size_) return size_;
  const int lastSeg = size_ > 0 ? (size_ - 1) >> kSegmentShift : 0;
  int target = (n - 1) >> kSegmentShift;
  // Example: size 100 and n 200000 give target 3, which is clamped to 1, so n becomes 131072 and
  // that smaller size is returned.
  if (target > lastSeg + 1) {  // one segment per call; later calls add more
    target = lastSeg + 1;
    n = (target + 1) * kSegmentRecords;
  }
  if (segmentSlots_ <= target) {
    const int slots = 2 * target + 4;
    auto grown = std::make_unique<Segment[]>(static_cast<size_t>(slots));
    const int existing = size_ > 0 ? lastSeg + 1 : 0;
    for (int i = 0; i < existing; ++i) grown[i] = std::move(segments_[i]);
    segments_ = std::move(grown);
    segmentSlots_ = slots;
  }
  const int inLast = size_ - lastSeg * kSegmentRecords;
  auto copyInto = [&](Segment& fresh) {
    if (inLast > 0) std::copy_n(segments_[lastSeg].get(), inLast, fresh.get());
    segments_[lastSeg] = std::move(fresh);
  };
  // Example: size 100 and n 70000 copy the 100 records into a full segment 0, then add segment 1
  // of 4464 records.
  if (target > lastSeg && inLast < kSegmentRecords) {
    Segment full = NewSegment(kSegmentRecords);
    copyInto(full);
  }
  Segment last = NewSegment(n - target * kSegmentRecords);
  if (target == lastSeg && size_ > 0)
    copyInto(last);
  else
    segments_[target] = std::move(last);
  size_ = n;
  return n;
}

void XmlElementTable::FreeSegments() {
  segments_.reset();
}

void XmlElementTable::Reset() {
  FreeSegments();
  size_ = 0;
  segmentSlots_ = 0;
}
