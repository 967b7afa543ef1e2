#pragma once

#include <QWidget>
#include <memory>

// The base of the seven section pages the main window hosts one at a time. A page is set up once
// (InitialInstance) and holds no data until its first RefreshSection.
class TSectionBaseForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSectionBaseForm(QWidget* AParent = nullptr);

  // One-time set-up: font, captions, lists and grid sources, restored column widths.
  virtual void InitialInstance() {}
  // Applies the captions of every component.
  virtual void SetCaptions() {}
  // Reloads the page's data from the database.
  virtual void RefreshSection() {}
  virtual void OpenSection() {}
  virtual void CloseSection() {}
  virtual void UpdateCaptions() { SetCaptions(); }
};

// Creates a page fully set up: a constructor cannot call the page's own InitialInstance.
template <class T, class... A>
std::unique_ptr<T> CreateSectionForm(A&&... AArgs) {
  auto page = std::make_unique<T>(std::forward<A>(AArgs)...);
  page->InitialInstance();
  return page;
}
