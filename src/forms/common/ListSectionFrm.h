#pragma once

#include <utility>
#include <vector>

#include "forms/common/SectionBaseFrm.h"

class QAbstractItemModel;
class QAction;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDateEdit;
class TGridView;
class TPeriodFields;

// A section page that lists records: a left panel with the page's title, its filter fields and
// the search button, a splitter, a "Data" tab with the grid and its count footer, and a bar with
// Add, Edit, Delete and the export picture (pages without records to edit hide the three
// buttons). Enter or a double click on a row runs Edit, Delete runs Delete, Insert runs Add,
// each only while its action is enabled; Enter in a filter box searches.
class TListSectionForm : public TSectionBaseForm {
  Q_OBJECT
 public:
  void SetCaptions() override;

 protected:
  TListSectionForm(const QString& AName, const QString& ADefaultTitle, const QString& AGridName,
                   QWidget* AParent);
  // A page whose grid is a view of its own kind (the page takes it over).
  TListSectionForm(const QString& AName, const QString& ADefaultTitle, TGridView* AGrid,
                   QWidget* AParent);

  // Adds a filter field with its label (named ALabelName, caption ADefaultCaption) above the
  // search button.
  void AddFilterField(const QString& ALabelName, const QString& ADefaultCaption, QWidget* AField);
  // A field with its label in the bar under the grid, beside the record commands.
  void AddCommandBarField(const QString& ALabelName, const QString& ADefaultCaption,
                          QWidget* AField);
  // A text filter box named AName; Enter in it searches.
  QLineEdit* AddFilterBox(const QString& ALabelName, const QString& ADefaultCaption,
                          const QString& AName);
  // The Period, From and To boxes with their note (see TPeriodFields), shown through the search
  // action.
  TPeriodFields* AddPeriodFields(TDateEdit* AFrom, TDateEdit* ATo);
  // For pages that only show: no Add, Edit and Delete.
  void HideRecordCommands();

  // Shows AModel in the grid: AColumnNames are its columns' component names (for captions and
  // stored widths), the footer counts the rows under column AFooterColumn (no footer without a
  // format).
  void SetUpGrid(QAbstractItemModel* AModel, const QStringList& AColumnNames,
                 const QString& AFooterFormat, int AFooterColumn);
  // A shown page has the grid in focus: arrows, Enter, Insert and Delete act at once.
  void showEvent(QShowEvent* AEvent) override;
  virtual void AddActionExecute() = 0;
  virtual void EditActionExecute() = 0;
  virtual void DeleteActionExecute() = 0;
  virtual void UpdateActions() = 0;
  virtual QString ExportFileName() const = 0;
  // The grid the Export button writes: a page of several grids exports the one in view.
  virtual TGridView& ExportedGrid() { return *MainGrid; }

  // Restores the column widths kept under the page's name.
  void LoadColumnWidths();
  // Keeps the column widths and lets go of the grid's source: the page's destructor calls it
  // while its list and source still exist.
  void FormDestroy();
  // Puts AWidget under the data part, behind a splitter that can collapse it.
  void AddLowerPart(QWidget* AWidget);

  QGroupBox* grpGroups;
  QPushButton* btnSearch;
  QSplitter* CaptionSplitter;
  QSplitter* DataSplitter;
  QTabWidget* MainPages;
  QWidget* DataPage;
  TGridView* MainGrid;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QToolButton* ExportImage;
  QAction* SearchAction;
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;

 private:
  void ExportImageClick();
  QHBoxLayout* FCommandBar;
  QString FDefaultTitle;
  std::vector<std::pair<QLabel*, QString>> FFilterLabels;
  QStringList FColumnNames;
  QStringList FColumnDefaults;
  bool FWidthsLoaded = false;
};
