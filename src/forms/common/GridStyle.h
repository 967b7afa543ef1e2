#pragma once

class QTableView;

// The one look of every grid: read-only, whole rows selected, white and light grey rows, a light
// blue selection that stays visible without focus, blue-grey grid lines.
void ApplyGridStyle(QTableView& AView);
