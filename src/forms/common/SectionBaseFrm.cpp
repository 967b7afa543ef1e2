/*
 * Lets section pages show tooltips even while their window is inactive.
 */
#include "forms/common/SectionBaseFrm.h"

TSectionBaseForm::TSectionBaseForm(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_AlwaysShowToolTips);
}
