#pragma once
// Named saved positions of a document. Nothing in the program adds a map, so
// the collection stays empty; every parse clears it.
#include <memory>
#include <string>
#include <vector>

struct XmlSavedPosition {
  std::u16string name;
  int parent = 0;
  int current = 0;
  int child = 0;
};

struct XmlSavedPositionMap {
  std::vector<std::vector<XmlSavedPosition>> buckets;
};

struct XmlSavedPositionMaps {
  std::vector<std::unique_ptr<XmlSavedPositionMap>> maps;
  void Clear() { maps.clear(); }
};
