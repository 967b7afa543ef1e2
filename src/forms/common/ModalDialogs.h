#pragma once

#include <functional>

class QDialog;

// A stand-in for the user in front of one modal dialog: it gets the prepared dialog, may read or
// fill it, and returns the dialog's result.
using TModalAnswer = std::function<int(QDialog& ADialog)>;

// Every modal showing of the program goes through here. When an answer is queued, the next dialog
// gets it instead of an event loop, so that dialog flows can be driven without a screen.
int ExecModal(QDialog& ADialog);

void QueueModalAnswer(TModalAnswer AAnswer);
int QueuedModalAnswers();
void ClearModalAnswers();
