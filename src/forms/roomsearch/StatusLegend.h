#pragma once

class QWidget;

// The key to the chart's colours: a swatch and the word of each reservation status.
QWidget* NewStatusLegend(QWidget& AParent);
