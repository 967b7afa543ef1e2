#pragma once

#include "records/GuestDSClasses.h"

class QWidget;
class TGridView;

// Add, edit and delete of lodgers, shared by the Lodgers page and the lodger selection dialog:
// each keeps the list in step with what was saved and moves the grid's focus to the record.
// AForm is the screen, whose name is the caption section of its messages. True when done.
bool AddGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList);
bool EditSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList,
                       TGuestDataSource& AModel);
bool DeleteSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList);
