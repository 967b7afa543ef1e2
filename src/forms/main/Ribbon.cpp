/*
 * Builds the ribbon as nested widgets: each tab is a scroll area around a page, the page lays its
 * groups out in a row, and a group stacks a row of buttons over a caption label. Apart from what
 * Qt holds, no pointers to these parts are kept. Later calls find them again by layout position or
 * object name, so the structure made while adding is a contract for the other methods. Tabs come
 * first, then groups, then buttons; captions and the height follow once the content is there.
 */
#include "forms/main/Ribbon.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

constexpr int IconSize = 32;

// The blue scheme of the ribbon.
const char* const RibbonStyle = R"(
TRibbon::pane { border: 1px solid #8DB2E3; top: -1px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FAFCFF, stop:1 #DCE8F7); }
TRibbon > QTabBar::tab { color: #15428B; padding: 4px 16px; margin-left: 2px;
  border: 1px solid transparent; border-bottom: none; }
TRibbon > QTabBar::tab:selected { background: #FAFCFF; border-color: #8DB2E3; }
TRibbon > QTabBar::tab:hover:!selected { background: #E8F0FB; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
QLabel[ribbonGroup="true"] { color: #3E6AAA; }
QFrame[ribbonSeparator="true"] { color: #AFC8E8; }
QToolButton { color: #15428B; border: 1px solid transparent; border-radius: 3px;
  padding: 2px 6px; }
QToolButton:hover { background: #FFE9A8; border-color: #F1C15F; }
QToolButton:checked, QToolButton:pressed { background: #FFD27A; border-color: #C2A05B; }
)";

// The cast is unchecked: AWidget must be a page from AddTab or a group from AddGroup, as both
// carry a box layout.
QBoxLayout& BoxLayout(QWidget& AWidget) {
  return *static_cast<QBoxLayout*>(AWidget.layout());
}

}  // namespace

TRibbon::TRibbon(QWidget* AParent) : QTabWidget(AParent) {
  setObjectName(QStringLiteral("MainMenu"));
  setDocumentMode(false);
  setStyleSheet(QString::fromLatin1(RibbonStyle));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* TRibbon::AddTab(const QString& AName) {
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  page->setObjectName(AName);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(4, 3, 4, 1);
  layout->setSpacing(4);
  // This stretch keeps the groups at the left and must stay the last item, because AddGroup
  // inserts in front of it.
  layout->addStretch();
  scroll->setWidget(page);
  // The tab widget holds the scroll area, not the page that is returned, so widget(i) can be cast
  // to QScrollArea elsewhere.
  addTab(scroll, AName);
  return page;
}

QWidget* TRibbon::AddGroup(QWidget& ATab, const QString& AName) {
  QBoxLayout& tabLayout = BoxLayout(ATab);
  // Groups go before the closing stretch; a separator after every group.
  const int at = tabLayout.count() - 1;
  auto* group = new QWidget(&ATab);
  auto* separator = new QFrame(&ATab);
  separator->setFrameShape(QFrame::VLine);
  separator->setProperty("ribbonSeparator", true);
  // With one group present the items are group, separator, stretch: the count is 3, so the new
  // group goes to 2, its separator to 3, and the stretch moves to 4.
  tabLayout.insertWidget(at, group);
  tabLayout.insertWidget(at + 1, separator);

  auto* caption = new QLabel(group);
  caption->setObjectName(AName);
  caption->setProperty("ribbonGroup", true);
  caption->setAlignment(Qt::AlignCenter);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(1);
  // The button row has to remain item 0 of the group, since AddButton looks it up by that index.
  layout->addLayout(buttons, 1);
  layout->addWidget(caption);
  return group;
}

QToolButton* TRibbon::AddButton(QWidget& AGroup, QAction& AAction, const QString& AName) {
  auto* button = new QToolButton(&AGroup);
  button->setObjectName(AName);
  // The button takes text, icon, tooltip and enabled state from the action and follows its later
  // changes.
  button->setDefaultAction(&AAction);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setIconSize({IconSize, IconSize});
  button->setAutoRaise(true);
  // Never narrower than its caption: a tab too wide for the window scrolls instead.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  static_cast<QBoxLayout*>(BoxLayout(AGroup).itemAt(0)->layout())->addWidget(button);
  return button;
}

void TRibbon::FitHeight() {
  for (int i = 0; i < count(); ++i) {
    auto* scroll = static_cast<QScrollArea*>(widget(i));
    // The scroll bar's height is added even while no bar shows, so its appearance does not cover
    // the captions: a page of 90 and a bar of 15 give 105.
    scroll->setFixedHeight(scroll->widget()->sizeHint().height() +
                           scroll->horizontalScrollBar()->sizeHint().height());
  }
}

void TRibbon::SetTabCaption(const QString& AName, const QString& ACaption) {
  for (int i = 0; i < count(); ++i) {
    const auto* scroll = static_cast<const QScrollArea*>(widget(i));
    if (scroll->widget()->objectName() == AName) setTabText(i, ACaption);
  }
}

void TRibbon::SetGroupCaption(const QString& AName, const QString& ACaption) {
  // The search covers the whole ribbon and takes the first match, so group names must be unique
  // across tabs; an unknown name changes nothing.
  if (auto* label = findChild<QLabel*>(AName)) label->setText(ACaption);
}
