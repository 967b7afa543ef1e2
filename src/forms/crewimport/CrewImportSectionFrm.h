#pragma once

#include <QHash>
#include <QSet>
#include <memory>

#include "common/ManifestColumns.h"
#include "common/ManifestReader.h"
#include "forms/common/ListSectionFrm.h"
#include "operations/FrameManagerClasses.h"
#include "records/CrewImportDSClasses.h"
#include "records/CrewLineDSClasses.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// A contractor's crew list made into lodgers and stays in one step: open the file, check what
// each column was taken as, let the camp's rules find the beds, change what needs changing, and
// confirm it all as one save.
class TCrewImportSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TCrewImportSectionForm(QWidget* AParent = nullptr);
  ~TCrewImportSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  // Reads the rows again under the mapping and finds beds for them.
  void RefreshSection() override;
  // Opens AFileName as the page's list (its first sheet).
  void OpenFile(const QString& AFileName);
  // Saves the proposal; false when the user said no.
  bool Confirm();

 protected:
  void AddActionExecute() override {}
  // Another bed for the stay of the current line, from the free beds of its nights.
  void EditActionExecute() override;
  // Leaves the current line's worker out of the confirm, or takes him back in.
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override;
  TGridView& ExportedGrid() override;

 private:
  void OpenClick();
  void ReadSheet();
  // The sheet's rows again under the headings of the line chosen for them.
  void HeadingLineChosen();
  // Shows the headings and the rows of FSheet.
  void SheetRead();
  void ShowMapping();
  void MappingChanged();
  void ShowProposal();
  TAllocationChoices Choices() const;
  // When nothing of the list tells how its numeric dates are written, and the user left it to the
  // list, asks day first or month first.
  void AskDateOrder();
  // Cancels the stays not yet arrived of the import chosen in the list of past imports.
  void WithdrawClick();
  // A likely match becomes the lodger he resembles, or a new lodger again.
  void SamePersonClick();
  // Corrects what the current line says of its worker and his stay, kept for this list.
  void CorrectActionExecute();

  QLineEdit* edtFile;
  QPushButton* btnOpen;
  QComboBox* cbbSheet;
  QComboBox* cbbDateOrder;
  QComboBox* cbbHeadingLine;  // "12: Name, ID card, ...": the line the headings are taken from
  QLineEdit* edtBlocks;
  QLineEdit* edtRoomTypes;
  QComboBox* cbbStatus;
  QCheckBox* chkKeepCompanies;
  QCheckBox* chkSameBed;
  QPushButton* btnConfirm;
  QPushButton* btnWithdraw;
  QAction* CorrectAction;
  QPushButton* btnCorrect;
  QPushButton* btnSamePerson;
  QLabel* lblSummary;
  QTableWidget* MappingGrid;
  TGridView* ImportsGrid;
  QString FFileName;
  TManifestFile FFile;  // the list as read when it was opened: its sheets are read from it
  TManifestSheet FSheet;
  QList<TCrewField> FMapping;
  // The list's lines the user left out: they stay out when beds are found again.
  QSet<int> FExcluded;
  // The list's lines the user said are the lodger they resemble.
  QSet<int> FLikelyAccepted;
  // The list's lines as the user corrected them: they stand in for what the file says.
  QHash<int, TCrewRow> FCorrected;
  TCrewProposal FProposal;
  TCrewLineList FLines;
  std::unique_ptr<TCrewLineDataSource> FLinesDS;
  TCrewImportList FImports;
  std::unique_ptr<TCrewImportDataSource> FImportsDS;
};
