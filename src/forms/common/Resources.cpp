/*
 * Draws the program's SVG pictures into pixmaps and icons; a picture that cannot be loaded gives a
 * null one.
 */
#include "forms/common/Resources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap Render(QSvgRenderer& ARenderer, const QSize& ASize, qreal ARatio) {
  // Works in real pixels: 97 at a ratio of 2 makes 194, and the ratio set at the end lets it show
  // as 97 again.
  QPixmap pixmap(ASize * ARatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  ARenderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(ARatio);
  return pixmap;
}

}  // namespace

QPixmap ResourcePixmap(const QString& AName, const QSize& ASize) {
  QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(AName));
  if (!renderer.isValid()) return {};
  return Render(renderer, ASize, qApp->devicePixelRatio());
}

QIcon ResourceIcon(const QString& AName) {
  QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(AName));
  if (!renderer.isValid()) return {};
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) icon.addPixmap(Render(renderer, {size, size}, 1));
  return icon;
}
