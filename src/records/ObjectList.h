#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

enum class TListNotification { Added, Extracted, Deleted };

// Owning list of records: removing a record by Delete or Clear, or destroying the list, frees it.
// OnNotify runs after every change, once per record concerned; the record passed may already be
// freed and serves only as an identity.
template <class T>
class TObjectList {
 public:
  using TNotify = std::function<void(const T* APointer, TListNotification Action)>;
  // Told when a bracket of changes begins (true) and ends (false), so that an observer reacts
  // once per bracket instead of once per record.
  using TUpdateNotify = std::function<void(bool ABegin)>;

  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  virtual ~TObjectList() { Clear(); }

  int Add(std::unique_ptr<T> AItem) {
    FItems.push_back(std::move(AItem));
    Notify(FItems.back().get(), TListNotification::Added);
    return Count() - 1;
  }
  void Insert(int AIndex, std::unique_ptr<T> AItem) {
    if (AIndex < 0 || AIndex > Count()) IndexError(AIndex);
    const T* item = AItem.get();
    FItems.insert(FItems.begin() + AIndex, std::move(AItem));
    Notify(item, TListNotification::Added);
  }
  void Delete(int AIndex) {
    CheckIndex(AIndex);
    const T* item = FItems[static_cast<size_t>(AIndex)].get();
    FItems.erase(FItems.begin() + AIndex);
    Notify(item, TListNotification::Deleted);
  }
  void Clear() {
    if (FItems.empty()) return;
    TUpdate bracket(*this);
    std::vector<std::unique_ptr<T>> items;
    items.swap(FItems);
    for (const auto& item : items) Notify(item.get(), TListNotification::Deleted);
  }
  // Exchanges the records with AOther's, which has no observer; observers of this list hear of
  // one bracket.
  void SwapItems(TObjectList& AOther) {
    TUpdate bracket(*this);
    for (const auto& item : FItems) Notify(item.get(), TListNotification::Extracted);
    FItems.swap(AOther.FItems);
    for (const auto& item : FItems) Notify(item.get(), TListNotification::Added);
  }
  T* Items(int AIndex) const {
    CheckIndex(AIndex);
    return FItems[static_cast<size_t>(AIndex)].get();
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Reserve(int ACount) { FItems.reserve(static_cast<size_t>(ACount)); }

  const TNotify& OnNotify() const { return FOnNotify; }
  void SetOnNotify(TNotify AHandler) { FOnNotify = std::move(AHandler); }
  void SetOnUpdate(TUpdateNotify AHandler) { FOnUpdate = std::move(AHandler); }

  // A bracket of changes (brackets nest): the observer hears of the outermost one only.
  void BeginUpdate() {
    if (FUpdateCount++ == 0 && FOnUpdate) FOnUpdate(true);
  }
  void EndUpdate() {
    if (--FUpdateCount == 0 && FOnUpdate) FOnUpdate(false);
  }
  class TUpdate {
   public:
    explicit TUpdate(TObjectList& AList) : FList(AList) { FList.BeginUpdate(); }
    ~TUpdate() { FList.EndUpdate(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TObjectList& FList;
  };

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  void Notify(const T* AItem, TListNotification AAction) const {
    if (FOnNotify) FOnNotify(AItem, AAction);
  }
  void CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) IndexError(AIndex);
  }
  [[noreturn]] static void IndexError(int AIndex) {
    throw std::out_of_range(
        QStringLiteral("List index out of bounds (%1)").arg(AIndex).toStdString());
  }

  std::vector<std::unique_ptr<T>> FItems;
  TNotify FOnNotify;
  TUpdateNotify FOnUpdate;
  int FUpdateCount = 0;
};
