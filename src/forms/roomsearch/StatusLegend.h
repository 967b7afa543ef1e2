#pragma once

class QWidget;

// The key to the chart's colours: a swatch and the word of each reservation status, and the marks
// of today and of weekends.
QWidget* NewStatusLegend(QWidget& AParent);
