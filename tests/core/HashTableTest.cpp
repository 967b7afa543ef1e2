/*
 * Exercises THashTable through inserting, looking up, growing and clearing. Find turns a lookup
 * into the stored text, so a missing key compares as a fixed placeholder, and the Live counter of
 * TCounted tells how many stored objects still exist. The expected numbers pin down the hash
 * formula, the points at which the table grows and which of two equal keys is found.
 */
#include <gtest/gtest.h>

#include "common/HashClasses.h"
#include "records/HashStrDSClasses.h"

namespace {

// Counts live instances so a test sees the table free what it owns.
struct TCounted : THashStr {
  static inline int Live = 0;
  explicit TCounted(const QString& AText) : THashStr(AText) { ++Live; }
  ~TCounted() override { --Live; }
};

QString Find(const THashTable& ATable, const QString& AKey) {
  const auto* value = static_cast<const THashStr*>(ATable.FindObjectByKey(AKey));
  return value ? value->Str() : QStringLiteral("<none>");
}

}  // namespace

// The insert that brings the count up to the capacity makes the table four times as large: the
// 32nd takes it from 32 to 128, the 128th from 128 to 512. Clear drops the entries but keeps the
// grown capacity.
TEST(HashTable, GrowsWhenCountReachesCapacity) {
  THashTable table;
  EXPECT_EQ(table.Capacity(), 32);
  for (int i = 0; i < 31; ++i)
    table.UniqueInsert(QString::number(i), std::make_unique<THashStr>(QString::number(i)));
  EXPECT_EQ(table.Capacity(), 32);
  table.UniqueInsert(QStringLiteral("31"), std::make_unique<THashStr>(QStringLiteral("31")));
  EXPECT_EQ(table.Capacity(), 128);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(Find(table, QString::number(i)), QString::number(i));
  for (int i = 32; i < 128; ++i)
    table.UniqueInsert(QString::number(i), std::make_unique<THashStr>());
  EXPECT_EQ(table.Capacity(), 512);
  table.Clear();
  EXPECT_EQ(table.Capacity(), 512);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(Find(table, QStringLiteral("5")), QStringLiteral("<none>"));
}

TEST(HashTable, DuplicateKeysKeepBothAndReverseOnGrowth) {
  TCounted::Live = 0;
  {
    THashTable table;
    table.UniqueInsert(QStringLiteral("Form_btnOK"),
                       std::make_unique<TCounted>(QStringLiteral("first")));
    table.UniqueInsert(QStringLiteral("Form_btnOK"),
                       std::make_unique<TCounted>(QStringLiteral("second")));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(Find(table, QStringLiteral("Form_btnOK")), QStringLiteral("second"));
    EXPECT_EQ(Find(table, QStringLiteral("form_btnok")), QStringLiteral("<none>"));
    // Thirty more inserts bring the count from 2 to 32 and so trigger growth, after which the
    // older of the two equal keys is found first.
    for (int i = 2; i < 32; ++i)
      table.UniqueInsert(QString::number(i), std::make_unique<TCounted>(QString()));
    EXPECT_EQ(table.Capacity(), 128);
    EXPECT_EQ(Find(table, QStringLiteral("Form_btnOK")), QStringLiteral("first"));
    EXPECT_EQ(TCounted::Live, 32);
    table.Clear();
    EXPECT_EQ(TCounted::Live, 0);
    // An empty key is an ordinary key that hashes to 0, and a null object can be stored too.
    table.UniqueInsert({}, std::make_unique<TCounted>(QStringLiteral("empty key")));
    table.UniqueInsert(QStringLiteral("none"), nullptr);
    EXPECT_EQ(Find(table, {}), QStringLiteral("empty key"));
    EXPECT_EQ(THashTable::HashOf({}), 0u);
  }
  EXPECT_EQ(TCounted::Live, 0);
}

TEST(HashTable, HashAndBucketRule) {
  // h = h * 5 + c * 37 over UTF-16 code units.
  EXPECT_EQ(THashTable::HashOf(QStringLiteral("A")), 65u * 37u);
  EXPECT_EQ(THashTable::HashOf(QStringLiteral("AB")), 65u * 37u * 5u + 66u * 37u);
  // The results match the smallest power of two strictly above the argument: 64 already is one and
  // still gives 128.
  EXPECT_EQ(THashTable::BucketCountFor(64), 128);
  EXPECT_EQ(THashTable::BucketCountFor(65), 128);
  EXPECT_EQ(THashTable::BucketCountFor(1), 2);
  EXPECT_THROW(THashTable::BucketCountFor(0), std::logic_error);
  EXPECT_THROW(THashTable::BucketCountFor(-3), std::logic_error);
}
