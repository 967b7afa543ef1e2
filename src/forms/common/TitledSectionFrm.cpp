/*
 * Builds a page around one centred label. The constructor only creates and places it, so the label
 * stays empty until InitialInstance sets the fonts and calls SetCaptions, which can run again
 * whenever the captions change.
 */
#include "forms/common/TitledSectionFrm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "forms/common/FormUtils.h"

TTitledSectionForm::TTitledSectionForm(const QString& AName, const QString& ADefaultTitle,
                                       QWidget* AParent)
    : TSectionBaseForm(AParent), FDefaultTitle(ADefaultTitle), grpGroups(new QLabel(this)) {
  setObjectName(AName);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  grpGroups->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpGroups);
}

void TTitledSectionForm::InitialInstance() {
  SetDefaultFont(*this);
  grpGroups->setFont(BoldFont(16));
  SetCaptions();
}

void TTitledSectionForm::SetCaptions() {
  grpGroups->setText(GetComponentCaption(*this, *grpGroups, FDefaultTitle));
}
