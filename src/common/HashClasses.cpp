/*
 * Keeps owned objects in singly linked chains; a key's chain is its hash masked with the bucket
 * count less one, so that count must stay a power of two. Inserting and growing both place nodes
 * through one splice step, which needs the bucket array and mask to match already. Lookup lends a
 * pointer that stays the table's property and dies with its entry.
 */
#include "common/HashClasses.h"

#include <stdexcept>

THashTable::THashTable() {
  Clear();
}

THashTable::~THashTable() {
  // Long chains are unlinked iteratively so destruction never recurses deeply.
  for (PHashNode& head : FDataList)
    while (head) head = std::move(head->Next);
}

quint32 THashTable::HashOf(const QString& Key) {
  quint32 h = 0;
  for (const QChar c : Key) h = h * 5u + static_cast<quint32>(c.unicode()) * 37u;
  return h;
}

int THashTable::BucketCountFor(int ASize) {
  if (ASize <= 0) throw std::logic_error("Assertion failure");
  int bits = 0;
  for (unsigned n = static_cast<unsigned>(ASize); n != 0; n >>= 1) ++bits;
  return 1 << bits;
}

THashTable::PHashNode* THashTable::FindLink(const QString& AKey) {
  // Stops at the link holding the first equal key, or else at the chain's empty last link, so
  // Splice needs no special case for an empty bucket.
  PHashNode* link = &FDataList[HashOf(AKey) & FHashMask];
  while (*link && (*link)->Key != AKey) link = &(*link)->Next;
  return link;
}

void THashTable::Splice(PHashNode ANode) {
  PHashNode* link = FindLink(ANode->Key);
  ANode->Next = std::move(*link);
  *link = std::move(ANode);
}

void THashTable::UniqueInsert(const QString& Key, std::unique_ptr<TObject> Value) {
  auto node = std::make_unique<THashNode>();
  node->Key = Key;
  node->Value = std::move(Value);
  Splice(std::move(node));
  ++FCount;
  // At 32 entries this asks for 64, and as BucketCountFor goes strictly above that, the table gets
  // 128 buckets.
  if (FCount == FCapacity) Resize(2 * FCapacity);
}

void THashTable::Resize(int ASize) {
  FCapacity = BucketCountFor(ASize);
  FHashMask = static_cast<quint32>(FCapacity - 1);
  std::vector<PHashNode> old(static_cast<size_t>(FCapacity));
  old.swap(FDataList);
  // The new mask and array must be in place by now, because Splice looks up each node's bucket
  // through them.
  for (PHashNode& head : old) {
    while (head) {
      PHashNode node = std::move(head);
      head = std::move(node->Next);
      Splice(std::move(node));
    }
  }
}

void THashTable::Clear() {
  for (PHashNode& head : FDataList)
    while (head) head = std::move(head->Next);
  FCount = 0;
  // Capacity is zero only in the constructor's call; a later Clear keeps the size the table has
  // grown to.
  if (FCapacity == 0) FCapacity = 32;
  FDataList.clear();
  FDataList.resize(static_cast<size_t>(FCapacity));
  FHashMask = static_cast<quint32>(FCapacity - 1);
}

TObject* THashTable::FindObjectByKey(const QString& Key) const {
  for (const THashNode* node = FDataList[HashOf(Key) & FHashMask].get(); node;
       node = node->Next.get())
    if (node->Key == Key) return node->Value.get();
  return nullptr;
}
