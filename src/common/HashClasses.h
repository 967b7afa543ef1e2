#pragma once

#include <QString>
#include <memory>
#include <vector>

// Root of the objects a THashTable owns.
class TObject {
 public:
  virtual ~TObject() = default;
};

// Chained hash table from exact, case-sensitive keys to owned objects. An equal key is neither
// rejected nor replaced: the newer entry stands before it, and a growth reverses their order.
class THashTable {
 public:
  THashTable();
  ~THashTable();
  THashTable(const THashTable&) = delete;
  THashTable& operator=(const THashTable&) = delete;

  void UniqueInsert(const QString& Key, std::unique_ptr<TObject> Value);
  void Clear();
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  TObject* FindObjectByKey(const QString& Key) const;

  static quint32 HashOf(const QString& Key);
  // Smallest power of two strictly greater than ASize; ASize must be positive.
  static int BucketCountFor(int ASize);

 private:
  struct THashNode {
    std::unique_ptr<THashNode> Next;
    QString Key;
    std::unique_ptr<TObject> Value;
  };
  using PHashNode = std::unique_ptr<THashNode>;

  void Resize(int ASize);
  void Splice(PHashNode ANode);
  PHashNode* FindLink(const QString& AKey);

  int FCount = 0;
  int FCapacity = 0;
  quint32 FHashMask = 0;
  std::vector<PHashNode> FDataList;
};
