#pragma once

#include <QWidget>
#include <memory>

// One page of the settings dialog. InitFrame runs once after construction (CreateOptionFrame):
// it sets the page's texts and title and loads the stored values into its boxes.
class TOptionBaseFrame : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  QString Title() const { return FTitle; }

  virtual void InitFrame() = 0;
  // Each time the page is shown: the focus goes to its first box.
  virtual void ShowFrame() = 0;
  // Stores the page's values.
  virtual void Apply() = 0;
  // Do the boxes differ from the stored values?
  virtual bool IsModified() const = 0;

 protected:
  QString FTitle;
};

template <class T>
std::unique_ptr<T> CreateOptionFrame() {
  auto frame = std::make_unique<T>();
  frame->InitFrame();
  return frame;
}
