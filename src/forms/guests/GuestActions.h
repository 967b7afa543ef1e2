#pragma once

#include "records/GuestDSClasses.h"

class QWidget;
class TGridView;

// Deleting the selected lodger, as the Lodgers page and the lodger selection dialog do it: after
// the question, with the list in step. AForm is the screen, whose name is the caption section of
// its question. True when deleted.
bool DeleteSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList);
