/*
 * Sets the behaviour and colours that all grids share on a given table view.
 */
#include "forms/common/GridStyle.h"

#include <QHeaderView>
#include <QTableView>

void ApplyGridStyle(QTableView& AView) {
  AView.setEditTriggers(QAbstractItemView::NoEditTriggers);
  AView.setSelectionBehavior(QAbstractItemView::SelectRows);
  AView.setSelectionMode(QAbstractItemView::SingleSelection);
  AView.setAlternatingRowColors(true);
  AView.setWordWrap(false);
  AView.verticalHeader()->setVisible(false);
  // The row height follows the view's font: a font 13 pixels high gives rows of 19.
  AView.verticalHeader()->setDefaultSectionSize(AView.fontMetrics().height() + 6);
  AView.horizontalHeader()->setHighlightSections(false);
  QPalette palette = AView.palette();
  // The selection is pale, so selected text keeps the normal text colour instead of the system's
  // highlighted one.
  const QColor text = palette.color(QPalette::WindowText);
  // Setting the inactive group as well keeps the selection visible while another window has the
  // focus.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::AlternateBase, QColor(242, 242, 242));
    palette.setColor(group, QPalette::Highlight, QColor(215, 215, 255));
    palette.setColor(group, QPalette::HighlightedText, text);
  }
  AView.setPalette(palette);
  AView.setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(223, 223, 255); }"));
}
