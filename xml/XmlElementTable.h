#pragma once
// The segmented element table: records live in segments of 65536, so growing
// the table copies at most one segment and the segment pointer array.
#include <cstdint>
#include <memory>

#include "xml/XmlElementRecord.h"

class XmlElementTable {
 public:
  static constexpr int kSegmentShift = 16;
  static constexpr int kSegmentRecords = 1 << kSegmentShift;

  XmlElementTable() = default;
  XmlElementTable(const XmlElementTable&) = delete;
  XmlElementTable& operator=(const XmlElementTable&) = delete;

  // Grows to n records (n > size); adds at most one segment per call. Returns the new size.
  int Grow(int n);
  void FreeSegments();
  void Reset();

  int size() const { return size_; }
  int segmentSlots() const { return segmentSlots_; }
  // The caller keeps 0 <= i < size().
  XmlElementRecord& operator[](int i) {
    return segments_[i >> kSegmentShift][i & (kSegmentRecords - 1)];
  }
  const XmlElementRecord& operator[](int i) const {
    return segments_[i >> kSegmentShift][i & (kSegmentRecords - 1)];
  }
  // Records held by segment s (0 past the last one).
  int SegmentRecords(int s) const;

 private:
  using Segment = std::unique_ptr<XmlElementRecord[]>;
  std::unique_ptr<Segment[]> segments_;
  int size_ = 0;
  int segmentSlots_ = 0;
};
