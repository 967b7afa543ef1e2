#pragma once

#include <QSet>
#include <memory>

#include "common/ManifestColumns.h"
#include "common/ManifestReader.h"
#include "forms/common/ListSectionFrm.h"
#include "operations/FrameManagerClasses.h"
#include "records/CrewLineDSClasses.h"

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
  QString ExportFileName() const override { return QStringLiteral("CrewImport"); }

 private:
  void OpenClick();
  void ReadSheet();
  void ShowMapping();
  void MappingChanged();
  void ShowProposal();
  TAllocationChoices Choices() const;

  QLineEdit* edtFile;
  QPushButton* btnOpen;
  QComboBox* cbbSheet;
  QComboBox* cbbStatus;
  QCheckBox* chkKeepCompanies;
  QCheckBox* chkSameBed;
  QPushButton* btnConfirm;
  QLabel* lblSummary;
  QTableWidget* MappingGrid;
  QString FFileName;
  TManifestSheet FSheet;
  QList<TCrewField> FMapping;
  // The list's lines the user left out: they stay out when beds are found again.
  QSet<int> FExcluded;
  TCrewProposal FProposal;
  TCrewLineList FLines;
  std::unique_ptr<TCrewLineDataSource> FLinesDS;
};
